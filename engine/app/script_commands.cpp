// The command table of player scripts and the argument readers the commands share.
#include "engine/app/script_commands.hpp"

#include <charconv>
#include <cmath>

#include "engine/app/arg_checks.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

namespace {

// Holds the table that turns the words of a script command into an action, with shared readers
// that check arguments. add files a factory under a name of one or two words; make finds the name,
// passes the words after it to that factory and adds the usage to the factory's refusal. The
// readers return false with a message in error, which a factory can pass on by returning null. The
// finished action does its work later, in step.
constexpr double kDay = 86400.0; // seconds: the longest wait a script may ask for

// Runs its function and ends on that same step: an empty string means done, other text is the
// reason for failure.
class OnceAction : public ScriptAction {
public:
    explicit OnceAction(std::function<std::string(ScriptContext&)> run) : run(std::move(run)) {}
    ScriptStatus step(ScriptContext& context) override {
        std::string why = run(context);
        return why.empty() ? ScriptStatus::done() : ScriptStatus::failed(std::move(why));
    }

private:
    std::function<std::string(ScriptContext&)> run;
};

// Accepts the text only if the whole of it is a finite number: "2.5" passes, "2s" stops before the
// end, and "inf" parses but is refused.
bool readNumber(const std::string& text, double& value) {
    const char* first = text.data();
    auto [end, ec] = std::from_chars(first, first + text.size(), value);
    return !text.empty() && ec == std::errc() && end == first + text.size() && std::isfinite(value);
}

} // namespace

double ScriptContext::now() const {
    return runtime.time().unscaledTime;
}

std::unique_ptr<ScriptAction> ScriptAction::once(std::function<std::string(ScriptContext&)> run) {
    return std::make_unique<OnceAction>(std::move(run));
}

// The first command to take a name keeps it; a duplicate returns false and changes nothing.
bool ScriptCommands::add(std::string name, std::string usage, ScriptFactory make) {
    if (commands.count(name) != 0) return false;
    commands.emplace(std::move(name), Command{std::move(usage), std::move(make)});
    return true;
}

// Needs at least one word. The two-word name is tried first, so "expect text hi" finds "expect
// text" with one argument left, while "wait 2" misses and is looked up again as "wait".
std::unique_ptr<ScriptAction> ScriptCommands::make(const std::vector<std::string>& words,
                                                   std::string& error) const {
    auto found = commands.end();
    std::size_t used = 0;
    if (words.size() >= 2) {
        found = commands.find(words[0] + " " + words[1]);
        used = 2;
    }
    if (found == commands.end()) {
        found = commands.find(words[0]);
        used = 1;
    }
    if (found == commands.end()) {
        error = "unknown command \"" + words[0] + "\"";
        // A known first word of two-word commands: say which ones there are.
        std::string family;
        // The space is part of the comparison, so "print" matches "print texts" but not a name
        // that merely starts with the same letters.
        for (const auto& [name, command] : commands)
            if (name.size() > words[0].size() && name.compare(0, words[0].size() + 1, words[0] + " ") == 0)
                family += (family.empty() ? "" : ", ") + name;
        if (!family.empty())
            error = "unknown command \"" + words[0] + (words.size() > 1 ? " " + words[1] : "") +
                    "\" (there are " + family + ")";
        return nullptr;
    }
    const ScriptArgs args(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
    std::string why;
    std::unique_ptr<ScriptAction> action = found->second.make(args, why);
    if (!action) error = (why.empty() ? "bad arguments" : why) + " (usage: " + found->second.usage + ")";
    return action;
}

bool readSeconds(const std::string& text, double& seconds, std::string& error) {
    if (readNumber(text, seconds) && seconds >= 0.0 && seconds <= kDay) return true;
    error = "\"" + text + "\" is not a number of seconds from 0 to " + readableNumber(kDay);
    return false;
}

bool readTimeout(const std::string& text, double& seconds, std::string& error) {
    if (readNumber(text, seconds) && seconds > 0.0 && seconds <= kDay) return true;
    error = "\"" + text + "\" is not a number of seconds above 0 up to " + readableNumber(kDay);
    return false;
}

bool readSceneIndex(const std::string& text, int& index, std::string& error) {
    const char* first = text.data();
    // from_chars reads a minus sign, so "-1" parses and is turned away by the range test.
    auto [end, ec] = std::from_chars(first, first + text.size(), index);
    if (!text.empty() && ec == std::errc() && end == first + text.size() && index >= 0) return true;
    error = "\"" + text + "\" is not a scene index (a whole number from 0)";
    return false;
}

std::string joinWords(const ScriptArgs& args, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) text += ' ';
        text += args[i];
    }
    return text;
}

} // namespace engine
