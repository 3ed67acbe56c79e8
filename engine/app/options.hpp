// The command line of the game binary: run options and the subcommand words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool headless = false;
    bool verbose = false; // every log line on the console, not only warnings and errors
    int scene = 0;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string profilePath; // empty: the user's data folder
    float frameDt = 1.0f / 60.0f;
    double pace = 0.0; // headless: game seconds per wall-clock second; 0 runs frames as fast as they go
    std::string screenshot;
    std::string contentDir; // --content: the content folder to use instead of the one found
    std::string script;     // --script: a player script to play, then quit
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;      // --no-vsync for benchmarks
    bool reportFps = false; // print the median frame rate of the run at the end
    double reportFpsFrom = 0.0; // seconds of unscaled game time before the frames the report counts
    std::string subcommand; // "profile", "sim" or empty
    std::vector<std::string> subcommandArgs;
};

struct ParseResult {
    Options options;
    int exitCode = -1; // >= 0: stop with this code (help shown, or bad arguments)
};

ParseResult parseOptions(int argc, char** argv);

} // namespace engine
