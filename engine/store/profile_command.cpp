// The profile command: argument checks first, so that bad words never touch the file.
#include "engine/store/profile_command.hpp"

#include "engine/core/log.hpp"
#include "engine/store/profile.hpp"
#include "engine/store/profile_list.hpp"

#include <ostream>

namespace engine {

namespace {

constexpr const char* usage =
    "usage: kestrune profile list [--json] | get KEY | set KEY int|float|string VALUE | reset";

// The store's log lines (damaged file moved aside, file not writable) are what the user needs to read.
class StreamSink : public LogSink {
public:
    explicit StreamSink(std::ostream& stream) : stream(stream) {}
    void write(LogLevel level, std::string_view line) override {
        if (level == LogLevel::Info) return; // the command prints its own result
        stream << (level == LogLevel::Warning ? "warning: " : "error: ") << line << '\n';
    }

private:
    std::ostream& stream;
};

int badArguments(std::ostream& err, const std::string& why) {
    err << "profile: " << why << '\n' << usage << '\n';
    return 2;
}

struct Request {
    std::string command;
    std::string key;
    ProfileValue value;
    bool json = false; // list --json
};

// Empty `why` when the words make a request.
Request parse(const std::vector<std::string>& args, std::string& why) {
    Request request;
    if (args.empty()) {
        why = "missing subcommand";
        return request;
    }
    request.command = args[0];
    std::size_t expected = 0;
    if (request.command == "list" || request.command == "reset")
        expected = 1;
    else if (request.command == "get")
        expected = 2;
    else if (request.command == "set")
        expected = 4;
    if (expected == 0) {
        why = "unknown subcommand \"" + request.command + "\"";
        return request;
    }
    if (request.command == "list" && args.size() == 2 && args[1] == "--json") {
        request.json = true;
        return request;
    }
    if (args.size() != expected) {
        why = "wrong number of arguments for " + request.command;
        return request;
    }
    if (expected >= 2) request.key = args[1];
    if (request.command != "set") return request;

    if (std::optional<ProfileValue> value = parseValue(args[2], args[3], why))
        request.value = std::move(*value);
    return request;
}

} // namespace

int runProfileCommand(const std::vector<std::string>& args, const std::string& profilePath, std::ostream& out,
                      std::ostream& err) {
    std::string why;
    Request request = parse(args, why);
    if (!why.empty()) return badArguments(err, why);

    Log log;
    log.addSink(std::make_shared<StreamSink>(err));
    auto profile = Profile::open(profilePath, log);
    // list and get still show what could be read; the status says the file is not usable.
    int status = profile->isPersistent() ? 0 : 1;

    if (request.command == "list") {
        if (request.json)
            writeListJson(profile->entries(), out);
        else
            writeListLines(profile->entries(), out);
    } else if (request.command == "get") {
        auto entry = profile->entry(request.key);
        out << (entry ? entry->value : "0") << '\n';
    } else if (request.command == "set") {
        if (status != 0) return status; // nothing would be saved
        profile->set(request.key, request.value);
        if (!profile->isPersistent()) return 1; // the write failed; the log line says why
    } else if (request.command == "reset") {
        if (status != 0) return status;
        std::string backup;
        if (!profile->reset(&backup)) return 1;
        out << "Profile reset; the old profile is kept at " << backup << '\n';
    }
    return status;
}

} // namespace engine
