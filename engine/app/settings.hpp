// Settings: the outside services' addresses and ids, read from a defaults file and the user's own file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;

// What a setting holds; each kind has its own check.
enum class SettingKind {
    WebAddress, // an https address; plain http only to this machine (localhost, 127.x, ::1), for tests
    Id,         // an identifier of an outside service: letters, digits and - _ . : / ~ @, up to 128
    Endpoint,   // host:port of a server: a plain host name or address ([::1] for IPv6) and a port 1-65535
};

struct SettingRule {
    std::string_view key;
    SettingKind kind;
};

// An empty value switches the service it feeds off; every check lets it through.
class Settings {
public:
    // The value, or "" for a key that is not set (or not in the schema).
    const std::string& get(std::string_view key) const;
    void set(std::string_view key, std::string value);

private:
    std::vector<std::pair<std::string, std::string>> values;
};

// A server's address split up; ok is false for an empty or unreadable one.
struct Endpoint {
    bool ok = false;
    std::string host;
    int port = 0;
};
Endpoint parseEndpoint(std::string_view text);

// What a value of the kind must be ("an https address ..."), or "" when this one passes.
std::string settingExpectation(SettingKind kind, std::string_view value);

// Reads the defaults file, then lays the user's file over it. Every key of the schema is expected in the
// defaults file; the user's file may name any of them, or be missing. A missing or malformed setting
// costs one line naming the file, the key, the value found and what was expected, and the value used
// instead (the default, or off).
Settings loadSettings(std::span<const SettingRule> schema, const std::string& defaultsPath,
                      const std::string& userPath, Log& log);

// The user's settings file: settings.json in the folder of the profile.
std::string userSettingsPath(const std::string& profilePath);

} // namespace engine
