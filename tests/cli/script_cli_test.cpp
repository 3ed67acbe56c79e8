// `kestrune --script FILE` through the real game: exit codes, the failure line, and the same output for
// the same seed.
#include "cli_run.hpp"

using namespace clitest;

namespace {

// Scripts are written to the test's folder and played by the real game, whose exit code and merged
// output are then checked. The stream here is a temporary that closes at the end of the statement,
// so the whole text is on disk before run() starts the game. A script that plays to its end gives
// 0, one that fails on the way gives 1 with the line number, and one that cannot be opened gives
// 2.
void writeScript(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST_F(Cli, AScriptPlaysTheGameAndTheSameSeedGivesTheSameOutput) {
    const fs::path script = dir / "race.txt";
    // The text reaches the game through a file that no shell reads, so the game itself has to fill
    // in ${RACE_MENU}; the env prefix below sets it to 4.
    writeScript(script, "# through the first run into a quick race\n"
                        "until text \"WELCOME TO KESTRUNE\" 10\n"
                        "focus playerName\n"
                        "type Asha\n"
                        "press next\n"
                        "press addcash\n"
                        "press continue\n"
                        "press Select\n"
                        "press ready\n"
                        "until scene 3\n"
                        "press \"not now\"\n"
                        "press \"quick race\"\n"
                        "press TrackSinglePlayer\n"
                        "until scene ${RACE_MENU}\n"
                        "press Select\n"
                        "press PLAY\n"
                        "until scene 9\n"
                        "wait 6\n"
                        "print scene\n"
                        "print texts\n"
                        "print profile DownTown\n");
    // Runs are compared as whole texts, stderr included, so a clock time or a memory address in
    // the output would break the match.
    std::string first;
    // The first 5 sets the reference, the second must equal it and 6 must differ.
    for (const char* seed : {"5", "5", "6"}) {
        std::error_code ec;
        // The script walks through the first run, which a profile left by the previous seed would
        // no longer show. With the error code, a file that is not there on the first round does no
        // harm.
        fs::remove(dir / "profile.db", ec);
        Result r =
            run("--headless --seed " + std::string(seed) + " --script " + script.string() + " " + profile,
                "env RACE_MENU=4");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("scene: 9 SingleGame\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("profile: DownTown 0\n"), std::string::npos) << r.out;
        if (first.empty())
            first = r.out;
        else if (std::string(seed) == "5")
            EXPECT_EQ(r.out, first);
        else
            EXPECT_NE(r.out, first) << "another seed, another grid of names";
    }
}

TEST_F(Cli, AScriptThatFailsOrCannotBeReadSaysWhereAndExitsNonZero) {
    const fs::path script = dir / "fail.txt";
    writeScript(script, "print scene\n\npress Nothing\nprint scene\n");
    Result failed = run("--headless --script " + script.string() + " " + profile);
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.out.find("scene: 0 Splash1\n"), std::string::npos) << failed.out;
    // The match stops before the list of buttons, which may change with the screen.
    EXPECT_NE(
        failed.out.find("script: line 3: no active, interactable button is named or labelled \"Nothing\"; "
                        "buttons on screen: "),
        std::string::npos)
        << failed.out;

    // Without --scene the game starts on the first splash, scene 0, where no car exists yet.
    writeScript(script, "autopilot on\n");
    Result noCar = run("--headless --script " + script.string() + " " + profile);
    EXPECT_EQ(noCar.code, 1);
    EXPECT_NE(noCar.out.find("script: line 1: there is no player's car on this screen"), std::string::npos)
        << noCar.out;

    writeScript(script, "expect car zonda\n");
    // Scene 9 is the race itself, so there is a player's car to compare and the failure is about
    // its name.
    Result otherCar = run("--headless --scene 9 --script " + script.string() + " " + profile);
    EXPECT_EQ(otherCar.code, 1);
    EXPECT_NE(otherCar.out.find("script: line 1: the player's car is a bucaneer, not a zonda"),
              std::string::npos)
        << "a fresh profile races the first car: " << otherCar.out;

    // Only the first word is taken as the command, so the message quotes "fly" without "away".
    writeScript(script, "fly away\n");
    Result unknown = run("--headless --script " + script.string() + " " + profile);
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.out.find("script: line 1: unknown command \"fly\""), std::string::npos) << unknown.out;

    // This file is never written; it is refused like a bad argument, with 2, before any line is
    // played.
    Result missing = run("--headless --script " + (dir / "none.txt").string() + " " + profile);
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("--script: " + (dir / "none.txt").string() + ": No such file or directory"),
              std::string::npos)
        << missing.out;

    // Ten frames run out before the wait is over. A plain --frames run ends with 0 at its limit,
    // but a script cut short counts as failed.
    writeScript(script, "wait 5\n");
    Result limited = run("--headless --frames 10 --script " + script.string() + " " + profile);
    EXPECT_EQ(limited.code, 1);
    EXPECT_NE(limited.out.find("script: line 1: the run reached its --frames or --seconds limit first"),
              std::string::npos)
        << limited.out;
}
