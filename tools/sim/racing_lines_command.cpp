// The racing lines of the quick-race tracks, worked out once and stored for every later start.
#include "tools/sim/racing_lines_command.hpp"

#include <fstream>
#include <ostream>

#include "game/scenes/race_world_file.hpp"
#include "game/scenes/racing_line_store.hpp"

namespace tools {

namespace {

// Works out the racing lines from the race world file, then either compares them with the stored
// file or writes that file anew. The exit code is 2 for an unknown argument, 1 for a failed load,
// calculation or write or for a stale file, and 0 otherwise.
constexpr const char* kUsage = "usage: kestrune racing-lines [--check]\n"
                               "  writes content/tracks/racing_lines.json anew; --check only says whether it is "
                               "up to date (exit 1 when not)\n";

} // namespace

int runRacingLines(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool check = false;
    for (const std::string& a : args) {
        if (a == "--check") {
            check = true;
        } else {
            err << kUsage << "error: unknown argument " << a << "\n";
            return 2;
        }
    }
    const game::RaceWorldFile world = game::loadRaceWorldFile(game::defaultRaceWorldPath());
    if (!world.ok) {
        err << world.error << "\n";
        return 1;
    }
    std::string error;
    const std::vector<game::StoredRacingLine> lines = game::workedOutRacingLines(world, error);
    if (!error.empty()) {
        err << error << "\n";
        return 1;
    }
    const std::string path = game::defaultRacingLinesPath();
    if (check) {
        int stale = 0;
        // The offsets must match exactly, and the loop goes on after a mismatch so that each stale
        // track gets its own message.
        for (const game::StoredRacingLine& line : lines)
            if (game::storedRacingLine(path, line.key, line.offsets.size()) != line.offsets) {
                out << line.track << ": " << path << " does not hold its racing line as worked out now\n";
                ++stale;
            }
        if (stale == 0) out << path << " is up to date\n";
        return stale == 0 ? 0 : 1;
    }
    // Opening empties the old file, so this waits until the lines have been worked out without an
    // error.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << game::racingLinesText(lines);
    // Closing flushes what is still buffered, so a write that fails this late still shows in the
    // test below.
    file.close();
    if (!file) {
        err << path << ": cannot be written\n";
        return 1;
    }
    out << path << ": " << lines.size() << " racing lines written\n";
    return 0;
}

} // namespace tools
