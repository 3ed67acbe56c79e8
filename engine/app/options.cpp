// Parses the command line with CLI11; bad arguments give a usage line and exit code 2.
#include "engine/app/options.hpp"

#include "engine/app/arg_checks.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>

namespace engine {

// Turns argv into Options in three stages: the options are registered with their checks, CLI11
// parses the words and writes the values, and a last part fills in the fields that depend on
// whether an option was given. exitCode stays -1 when the run should go on; help and bad arguments
// set it and return before that last part, so the options are then incomplete. The words after a
// subcommand are collected here, not interpreted.
ParseResult parseOptions(int argc, char** argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App app{"Kestrune: a 3D car-racing game", "kestrune"};
    app.add_flag("--verbose", o.verbose, "print every log line on the console, not only warnings and errors");
    app.add_flag("--headless", o.headless, "run without window or sound, with a fixed frame time");
    app.add_option("--scene", o.scene, "scene index to open (default 0)")
        ->check(wholeNumber(0, std::numeric_limits<int>::max(), "a scene index"));
    // Parsed into plain locals first, as the matching fields in Options are optionals that must
    // stay empty when the option is absent.
    long long frames = 0;
    double seconds = 0;
    auto* framesOpt =
        app.add_option("--frames", frames, "quit after this many frames")
            ->check(wholeNumber(1, std::numeric_limits<long long>::max(), "a whole number of frames"));
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "quit after this many seconds of game time")
            ->check(finiteNumber(0.0, std::numeric_limits<double>::max(), true, "a number of seconds"));
    // Giving both limits is a parse error, so at most one of frames and seconds is set.
    framesOpt->excludes(secondsOpt);
    auto* seedOpt = app.add_option("--seed", o.seed, "seed of the game's random generator (0 to 2^64-1)")
                        ->check(seedNumber());
    app.add_option("--profile", o.profilePath, "profile database to use instead of the user's");
    // The false lets the lower limit itself through, unlike --seconds, where the limit of 0 is
    // refused.
    app.add_option("--frame-dt", o.frameDt, "headless frame time in seconds (default 1/60)")
        ->check(finiteNumber(1e-4, 1.0, false, "a number of seconds"));
    app.add_option("--pace", o.pace,
                   "headless: keep the game clock at this many times the wall clock (1: real time), as "
                   "online play with other games needs; default as fast as the frames go")
        ->check(finiteNumber(0.01, 1000.0, false, "a speed-up"));
    app.add_option("--screenshot", o.screenshot, "write the last frame as PNG to this file");
    app.add_option("--width", o.width, "window width")->check(wholeNumber(160, 8192, "a size in pixels"));
    app.add_option("--height", o.height, "window height")->check(wholeNumber(120, 8192, "a size in pixels"));
    app.add_option("--content", o.contentDir,
                   "content folder to use instead of the one beside the binary or "
                   "in the install's share folder");
    app.add_option("--script", o.script, "play this player script (one command a line), then quit");
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "do not wait for the display between frames (benchmarks)");
    app.add_flag("--report-fps", o.reportFps, "print the median frames per second of the run when it ends");
    app.add_option("--report-fps-from", o.reportFpsFrom,
                   "count only the frames after this many seconds in the fps report (a race's countdown)")
        ->check(finiteNumber(0.0, std::numeric_limits<double>::max(), false, "a number of seconds"));

    auto* profile = app.add_subcommand("profile", "read or change the profile: list | get KEY | "
                                                  "set KEY int|float|string VALUE | reset");
    profile->allow_extras();
    profile->prefix_command();
    auto* sim =
        app.add_subcommand("sim", "run a headless race of computer cars and print its results as one JSON "
                                  "line: sim [--track 0|1|2] [--cars N] [--laps L] [--seed S]");
    // Extras are allowed and parsing stops at the first word the subcommand does not know, so "sim
    // --seed 5" keeps "--seed" and "5" as sim's own words and leaves o.seed at 1.
    sim->allow_extras();
    sim->prefix_command();
    auto* racingLines = app.add_subcommand(
        "racing-lines", "work out the tracks' racing lines and store them in content: racing-lines [--check]");
    racingLines->allow_extras();
    racingLines->prefix_command();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it has to be caught first; exit prints the help
        // and gives the code for it, 0 for success.
        result.exitCode = app.exit(e);
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "usage: kestrune [--headless] [--scene N] [--frames N | --seconds S] [--seed N] "
                     "[--profile PATH] [--frame-dt S] [--pace X] [--screenshot FILE] [--width W] [--height H] "
                     "[--fullscreen] [--no-vsync] [--report-fps] [--content DIR] [--script FILE] | profile "
                     "... | sim ... | racing-lines [--check]\n"
                  << "error: " << e.what() << "\n";
        result.exitCode = 2;
        return result;
    }
    o.vsync = !noVsync;
    // An option converts to true when it was on the command line, which tells a given value from
    // an untouched local.
    if (*framesOpt) o.frames = frames;
    if (*secondsOpt) o.seconds = seconds;
    // The default seed is 1, so the value alone could not tell "--seed 1" from no seed at all.
    o.seedGiven = static_cast<bool>(*seedOpt);
    for (auto* sub : {profile, sim, racingLines})
        if (sub->parsed()) {
            o.subcommand = sub->get_name();
            o.subcommandArgs = sub->remaining();
        }
    return result;
}

} // namespace engine
