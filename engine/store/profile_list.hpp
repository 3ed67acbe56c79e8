// The two forms of `profile list`: escaped tab-separated lines, and one JSON object.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/profile.hpp"

namespace engine {

// Backslash escapes so that one entry is always one line of three tab-separated fields: "\\", "\t", "\n",
// "\r", and "\xHH" for the other control bytes. Bytes from 0x80 up (UTF-8) pass unchanged.
std::string escapeListField(std::string_view text);

// KEY<TAB>TYPE<TAB>VALUE a line, key and value escaped.
void writeListLines(const std::vector<Profile::Entry>& entries, std::ostream& out);

// {"KEY":{"type":"int","value":-500},...} on one line. Ints and finite floats are JSON numbers in the
// listing's own text (so 0.1 stays 0.1); "nan", "inf" and "-inf" are strings; bytes that are not UTF-8
// become U+FFFD, as JSON cannot carry them.
void writeListJson(const std::vector<Profile::Entry>& entries, std::ostream& out);

} // namespace engine
