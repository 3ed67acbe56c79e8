// The kestrune command line: headless runs, bad arguments, the missing display and the profile command.
#include "cli_run.hpp"

#include <algorithm>

using namespace clitest;

// Each test starts the built program in a fresh process through run() and judges it by its exit
// code and by stdout and stderr merged into one text. The fixture gives every test its own folder
// and profile, so what one command writes is there for the next command of the same test and for
// no other test. The codes told apart here are 0 for a finished run, 1 for a game without a
// display and 2 for refused arguments.
TEST_F(Cli, HeadlessRunStopsAfterItsFramesOrSeconds) {
    Result frames = run("--headless --frames 5 " + profile);
    EXPECT_EQ(frames.code, 0) << frames.out;
    // The first splash leads on after 3 s: the second one logs the displays.
    Result seconds = run("--headless --verbose --seconds 2.9 --frame-dt 0.05 --seed 3 " + profile);
    EXPECT_EQ(seconds.code, 0) << seconds.out;
    EXPECT_EQ(seconds.out.find("displays connected: 0"), std::string::npos) << seconds.out;
    // At 0.05 s a frame, 2.9 s is 58 frames and 3.2 s is 64, so the two runs end on either side of
    // the splash's 60th frame.
    Result longer = run("--headless --verbose --seconds 3.2 --frame-dt 0.05 --seed 3 " + profile);
    EXPECT_EQ(longer.code, 0) << longer.out;
    EXPECT_NE(longer.out.find("displays connected: 0"), std::string::npos) << longer.out;
}

TEST_F(Cli, BadArgumentsAndUnknownScenesExitWithTwo) {
    // In turn: a scene index that does not exist, two limits at once, a negative count and an
    // unknown option.
    for (const char* args : {"--headless --scene 99 --frames 1", "--headless --frames 1 --seconds 1",
                             "--headless --frames -3", "--no-such-option"}) {
        Result r = run(std::string(args) + " " + profile);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_FALSE(r.out.empty()) << args;
    }
}

TEST_F(Cli, WithoutADisplayTheGameSaysSoAndPointsToHeadless) {
    // SDL_VIDEODRIVER goes too, since a value such as offscreen would let SDL start without a
    // display.
    Result r = run(profile, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    // One newline means one line in all: a library's warning on stderr would fail this as well.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST_F(Cli, ProfileCommandSetsGetsListsAndResets) {
    EXPECT_EQ(run(profile + " profile get coins").out, "0\n"); // never written reads as 0
    EXPECT_EQ(run(profile + " profile set coins int -500").code, 0);
    // The double quotes are eaten by the shell that run() uses; the program gets the bare
    // apostrophe, which would end a string literal in SQL put together from text.
    EXPECT_EQ(run(profile + " profile set playerName string \"O'Brien\"").code, 0);
    EXPECT_EQ(run(profile + " profile get coins").out, "-500\n");
    EXPECT_EQ(run(profile + " profile get playerName").out, "O'Brien\n");
    Result list = run(profile + " profile list");
    EXPECT_NE(list.out.find("coins"), std::string::npos);
    // The game sees what the command wrote.
    EXPECT_EQ(run("--headless --frames 1 " + profile).code, 0);
    EXPECT_EQ(run(profile + " profile get coins").out, "-500\n");

    // An unknown type, a fraction for an int, a word for a float, a missing key and an unknown
    // subcommand.
    for (const char* bad : {"profile set coins number 3", "profile set coins int 3.5",
                            "profile set hud float abc", "profile get", "profile frobnicate"}) {
        Result r = run(profile + " " + bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << bad << "\n" << r.out;
    }
    Result reset = run(profile + " profile reset");
    EXPECT_EQ(reset.code, 0) << reset.out;
    EXPECT_EQ(run(profile + " profile get coins").out, "0\n");
    bool backup = false;
    // Only file names are searched, so the folder's own path cannot satisfy the check.
    for (auto& e : std::filesystem::directory_iterator(dir))
        backup |= e.path().filename().string().find("backup") != std::string::npos;
    EXPECT_TRUE(backup);
}

TEST_F(Cli, HeadlessRunsAndTheSimulatorNeverLoadTheWindowOrSoundLibraries) {
    // The dynamic loader names every library it maps, linked or opened later.
    for (const char* args : {"--headless --scene 11 --frames 3", "sim --cars 1 --laps 1"}) {
        // The simulator's arguments start with 's' and get no profile. The loader writes its
        // LD_DEBUG report to stderr, which run() folds into the output.
        Result r = run(std::string(args) + " " + (args[0] == 's' ? "" : profile), "env LD_DEBUG=files");
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_NE(r.out.find("libBulletDynamics"), std::string::npos) << args; // the check sees libraries
        EXPECT_EQ(r.out.find("libSDL2"), std::string::npos) << args;
        EXPECT_EQ(r.out.find("libopenal"), std::string::npos) << args;
    }
}
