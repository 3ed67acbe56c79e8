// Settings: reading the two files, checking every value by its kind, one line per problem.
#include "engine/app/settings.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/quoted.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/web/web_url.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Loads settings in two passes over one Settings object: the defaults file first, then the user's
// file, so that a later valid value replaces an earlier one. Each pass parses the file to an
// object, checks the values against the schema by kind and stores those that pass. Problems end as
// warnings in the log and never stop the load. This string is what get refers to for an unknown
// key; it has to outlive the call, as get returns a reference.
const std::string kEmpty;

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool isIdCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-_.:/~@").find(c) != std::string_view::npos;
}

std::string usedInstead(std::string_view value) {
    return value.empty() ? "the service stays off" : "using " + inQuotes(value);
}

const SettingRule* ruleFor(std::span<const SettingRule> schema, std::string_view key) {
    for (const SettingRule& s : schema)
        if (s.key == key) return &s;
    return nullptr;
}

// The file's top-level object, or false with the reason logged. A missing user file is normal.
bool readObject(const std::string& path, bool required, json& out, Log& log) {
    // Only the optional file may be absent without a word; a required one goes on to load, and its
    // failure is logged below.
    if (!required && !std::filesystem::exists(path)) return false;
    JsonFile file(path);
    if (file.load(out) && !out.is_object()) file.failFile("must hold one object of settings");
    if (file.ok()) return true;
    log.warning("settings: " + file.error() + "; " +
                (required ? std::string("every service stays off") : std::string("using the defaults")));
    return false;
}

// Takes the file's valid values into `into`; a refused one leaves what is there (the default, or off).
// Each problem gets its own line, worded by the JSON field reader.
void apply(std::span<const SettingRule> schema, const std::string& path, const json& values, bool isDefaults,
           Settings& into, Log& log) {
    for (const SettingRule& rule : schema) {
        // A fresh JsonFile for each rule, so that ok() and error() below speak of this key alone
        // and one bad value does not taint the next.
        JsonFile file(path);
        JsonObject top(file, values);
        const json* v = top.find(rule.key, isDefaults ? Need::Required : Need::Optional);
        if (v && !v->is_string()) {
            top.expected(rule.key, "an address or id in quotes", *v);
        } else if (v) {
            const std::string value = v->get<std::string>();
            // An empty value passes the check and is stored, so a user can switch off a service
            // that the defaults file switches on.
            if (const std::string wanted = settingExpectation(rule.kind, value); !wanted.empty())
                top.expected(rule.key, wanted, *v);
            else
                into.set(rule.key, value);
        }
        // Read after the attempt to store: in the user's pass this is still the default, in the
        // defaults pass it is empty, which means off.
        if (!file.ok()) log.warning("settings: " + file.error() + "; " + usedInstead(into.get(rule.key)));
    }
    // The loop above goes by the schema and cannot see misspelt keys; this one goes by the file to
    // find them.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!ruleFor(schema, it.key())) {
            JsonFile file(path);
            file.fail("", it.key(), "is no setting");
            log.warning("settings: " + file.error() + "; ignored");
        }
}

} // namespace

// Keep the reference only until the next set, which may overwrite the string or move the list when
// it grows.
const std::string& Settings::get(std::string_view key) const {
    for (const auto& [k, v] : values)
        if (k == key) return v;
    return kEmpty;
}

void Settings::set(std::string_view key, std::string value) {
    for (auto& [k, v] : values)
        if (k == key) {
            v = std::move(value);
            return;
        }
    values.emplace_back(std::string(key), std::move(value));
}

// Each early return hands back an Endpoint with ok false and its other fields untouched; they are
// filled only once all checks have passed. "[::1]:8080" has its bracket at 4, which gives host
// "::1" and port "8080".
Endpoint parseEndpoint(std::string_view text) {
    Endpoint e;
    std::string_view host, port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return e;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // The last colon splits off the port. "::1:80" would leave the host "::1", which the colon
        // check below refuses.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return e;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return e; // IPv6 needs its brackets
    }
    // At most five digits keep n at 99999 or less, so the sum below cannot overflow; 70000 gets
    // through here and is refused by the range check.
    if (!isPlainHost(host) || port.empty() || port.size() > 5) return e;
    int n = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return e;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return e;
    e.ok = true;
    e.host = std::string(host);
    e.port = n;
    return e;
}

std::string settingExpectation(SettingKind kind, std::string_view value) {
    if (value.empty()) return {};
    switch (kind) {
    case SettingKind::WebAddress:
        if (isHttpsUrl(value) || isLocalHttpUrl(value)) return {};
        return "an https address (plain http only to this machine)";
    case SettingKind::Id:
        if (value.size() <= 128 && std::all_of(value.begin(), value.end(), isIdCharacter)) return {};
        return "an id of at most 128 letters, digits and - _ . : / ~ @";
    case SettingKind::Endpoint:
        if (parseEndpoint(value).ok) return {};
        return "host:port, a host name or address and a port from 1 to 65535";
    }
    return {};
}

Settings loadSettings(std::span<const SettingRule> schema, const std::string& defaultsPath,
                      const std::string& userPath, Log& log) {
    Settings s;
    json file;
    if (readObject(defaultsPath, true, file, log)) apply(schema, defaultsPath, file, true, s, log);
    if (!userPath.empty() && readObject(userPath, false, file, log))
        apply(schema, userPath, file, false, s, log);
    return s;
}

std::string userSettingsPath(const std::string& profilePath) {
    // "saves/p1.json" gives "saves/settings.json"; a bare "p1.json" gives "settings.json",
    // relative to the working directory.
    return (std::filesystem::path(profilePath).parent_path() / "settings.json").string();
}

} // namespace engine
