// Where the profile file lives, and the names of the copies kept beside it (damaged files, backups).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/kestrune/profile.db, else $HOME/.local/share/kestrune/profile.db; creates the folder.
std::string defaultProfilePath();
// The same rule with the two variables given (empty or relative counts as unset), so that it can be tested.
std::string defaultProfilePath(std::string_view xdgDataHome, std::string_view home);

// "<path>.<tag>-YYYYMMDD-HHMMSS" in local time, with "-2", "-3"... added when that name is taken, so that
// two copies made in the same second both stay.
std::string freeSideName(const std::string& path, std::string_view tag, std::time_t when);

// Renames the file and SQLite's companion files (-wal, -shm, -journal) to "<path>.<tag>-<time>", since a
// journal belongs to its file. Returns the new name of the file, or an empty string with `error` set when
// something could not be renamed.
std::string moveAside(const std::string& path, std::string_view tag, std::string* error);

} // namespace engine
