// Settings: reading the two files, checking every value by its kind, one line per problem.
#include "engine/app/settings.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/web/web_url.hpp"

namespace engine {

namespace {

using nlohmann::json;

const std::string kEmpty;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The host of an http(s) address, without user part, port or brackets.
std::string_view hostOf(std::string_view url) {
    const std::size_t start = url.find("://") + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return authority.substr(1, close == std::string_view::npos ? close : close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isThisMachine(std::string_view host) {
    std::string h(host);
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (h == "localhost" || h == "::1") return true;
    // 127.x.y.z, written as an address: a name that merely starts so is somebody else's host.
    if (h.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : h) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

bool isIdCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-_.:/~@").find(c) != std::string_view::npos;
}

std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

std::string usedInstead(std::string_view value) {
    return value.empty() ? "the service stays off" : "using " + inQuotes(value);
}

const SettingSpec* specFor(std::span<const SettingSpec> schema, std::string_view key) {
    for (const SettingSpec& s : schema)
        if (s.key == key) return &s;
    return nullptr;
}

// The file's top-level object, or null with the reason logged. A missing user file is normal.
bool readObject(const std::string& path, bool required, json& out, Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (required) log.warning("settings: " + path + ": cannot be read; every service stays off");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = json::parse(text.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        log.warning("settings: " + path + ": not a JSON object of settings; " +
                    (required ? std::string("every service stays off") : std::string("using the defaults")));
        return false;
    }
    return true;
}

// Takes the file's valid values into `into`; `fallback` names what stays when a value is refused.
void apply(std::span<const SettingSpec> schema, const std::string& path, const json& file, bool isDefaults,
           Settings& into, Log& log) {
    for (const SettingSpec& spec : schema) {
        const std::string key(spec.key);
        auto it = file.find(key);
        const std::string& fallback = into.get(spec.key);
        if (it == file.end()) {
            if (isDefaults)
                log.warning("settings: " + path + ": " + inQuotes(key) + " is missing; " +
                            usedInstead(fallback));
            continue;
        }
        if (!it->is_string()) {
            log.warning("settings: " + path + ": " + inQuotes(key) + " is " + it->dump() +
                        ", not a text in quotes; " + usedInstead(fallback));
            continue;
        }
        const std::string value = it->get<std::string>();
        if (const std::string problem = settingProblem(spec.kind, value); !problem.empty()) {
            log.warning("settings: " + path + ": " + inQuotes(key) + " is " + inQuotes(value) + ": " +
                        problem + "; " + usedInstead(fallback));
            continue;
        }
        into.set(spec.key, value);
    }
    for (auto it = file.begin(); it != file.end(); ++it)
        if (!specFor(schema, it.key()))
            log.warning("settings: " + path + ": " + inQuotes(it.key()) + " is no setting; ignored");
}

} // namespace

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

Endpoint parseEndpoint(std::string_view text) {
    Endpoint e;
    std::string_view host, port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return e;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return e;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return e; // IPv6 needs its brackets
    }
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

std::string settingProblem(SettingKind kind, std::string_view value) {
    if (value.empty()) return {};
    switch (kind) {
    case SettingKind::WebAddress:
        if (isHttpsUrl(value)) return {};
        if (isWebUrl(value) && startsWithNoCase(value, "http://") && isThisMachine(hostOf(value))) return {};
        return "must be an https address (plain http only to this machine)";
    case SettingKind::Id:
        if (value.size() > 128) return "must be an id of at most 128 characters";
        for (char c : value)
            if (!isIdCharacter(c)) return "must be an id of letters, digits and - _ . : / ~ @";
        return {};
    case SettingKind::Endpoint:
        if (parseEndpoint(value).ok) return {};
        return "must be host:port (a host name or address and a port from 1 to 65535)";
    }
    return {};
}

Settings loadSettings(std::span<const SettingSpec> schema, const std::string& defaultsPath,
                      const std::string& userPath, Log& log) {
    Settings s;
    json file;
    if (readObject(defaultsPath, true, file, log)) apply(schema, defaultsPath, file, true, s, log);
    if (!userPath.empty() && readObject(userPath, false, file, log))
        apply(schema, userPath, file, false, s, log);
    return s;
}

std::string userSettingsPath(const std::string& profilePath) {
    return (std::filesystem::path(profilePath).parent_path() / "settings.json").string();
}

} // namespace engine
