// `kestrune racing-lines`: works out the racing line of every track that has one and writes them to
// content/tracks/racing_lines.json, or with --check says whether the file still holds them all.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

int runRacingLines(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tools
