// `kestrune profile list|get|set|reset`: the profile store for players and support.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

// `args` are the words after "profile":
//   list                          one line per key, sorted: KEY<TAB>TYPE<TAB>VALUE, key and value escaped
//                                 (profile_list.hpp), so that a newline in a value cannot start a line
//   list --json                   the same as one JSON object
//   get KEY                       the value alone on a line; a key never written prints 0, as getInt reads it
//   set KEY int|float|string VALUE
//   reset                         removes every key, keeping a backup copy, and prints where it is
// Returns 0 on success, 2 with a usage line on `err` for bad arguments, and 1 when the profile file cannot
// be opened or written (the reason goes to `err`). Meant for when the game is not running: a running game
// works from its own copy in memory and would neither see a change nor keep it.
int runProfileCommand(const std::vector<std::string>& args, const std::string& profilePath, std::ostream& out,
                      std::ostream& err);

} // namespace engine
