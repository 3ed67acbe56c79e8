// Profile file locations and side names.
#include "engine/store/profile_paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool usable(std::string_view dir) {
    return !dir.empty() && dir.front() == '/';
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A service account may run without HOME; the password database still knows its home folder.
std::string homeFromPasswd() {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

} // namespace

std::string defaultProfilePath() {
    std::string home = envOrEmpty("HOME");
    if (!usable(home)) home = homeFromPasswd();
    return defaultProfilePath(envOrEmpty("XDG_DATA_HOME"), home);
}

std::string defaultProfilePath(std::string_view xdgDataHome, std::string_view home) {
    fs::path dir;
    if (usable(xdgDataHome))
        dir = fs::path(xdgDataHome) / "kestrune";
    else if (usable(home))
        dir = fs::path(home) / ".local" / "share" / "kestrune";
    else
        dir = fs::path("kestrune"); // no home at all: next to where the game was started
    // A folder that cannot be made is reported when the profile is opened, with the reason.
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return (dir / "profile.db").string();
}

std::string freeSideName(const std::string& path, std::string_view tag, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + "." + std::string(tag) + "-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
    return name;
}

std::string moveAside(const std::string& path, std::string_view tag, std::string* error) {
    std::string target = freeSideName(path, tag, std::time(nullptr));
    std::error_code ec;
    // Journals first: a journal left behind would be replayed into the fresh file that takes the name.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string companion = path + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) {
            if (error) *error = companion + ": " + ec.message();
            return "";
        }
    }
    fs::rename(path, target, ec);
    if (ec) {
        if (error) *error = ec.message();
        return "";
    }
    return target;
}

} // namespace engine
