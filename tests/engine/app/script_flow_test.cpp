// Player scripts' waits, checks and prints, their failure lines, and the commands a game adds.
#include "script_fixture.hpp"

using namespace scripttest;

// These tests hand short scripts to the fixture's play(), which loads the text against the command
// table and the environment map, then alternates one script step with one frame of 1/60 s. What
// comes back, the runner's state, its output, its error text and the number of frames run, is
// compared exactly. A line that needs no waiting therefore shows up as zero frames, and a wait as
// its seconds times 60. The profile, the active scene and the command table belong to the fixture,
// so within one test a later play() sees what an earlier one left behind.
TEST_F(ScriptScene, WaitLetsItsGameSecondsPass) {
    // At 60 frames a second, 1 s takes 60 frames and 0.25 s takes 15, which makes 75. The zero
    // wait adds none, because play() steps before it runs a frame and stops as soon as a step
    // reports the end.
    Outcome o = play("wait 1\nwait 0.25\nwait 0");
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    EXPECT_EQ(o.frames, 75u);
}

TEST_F(ScriptScene, UntilWaitsForTheSceneOrTextAndFailsAfterItsTimeOut) {
    // The trailing 2 is a time-out in seconds. The quotes keep "Lap 1" one word; without them the
    // 1 would be read as a time-out, as the third case below shows.
    Outcome reached = play("press Play\nuntil scene 1 2\nuntil text \"Lap 1\"\nprint scene");
    EXPECT_EQ(reached.state, ScriptRunner::State::Finished) << reached.err;
    EXPECT_EQ(reached.out, "scene: 1 Race\n");

    struct Case {
        const char* script;
        std::uint64_t frames;
        const char* line;
    };
    // The frame counts are the time-outs times 60: 0.5 s gives 30 and the unquoted "Lap 1" waits 1
    // s for "Lap", so 60. With no time-out given, the limit is 30 s, or 1800 frames.
    const Case late[] = {
        {"until scene 0 1", 0, ""}, // already there: no frame needed
        {"until scene 1 0.5", 30,
         "script: line 1: scene 1 did not come within 0.5 s; the scene is 0 \"Menu\"\n"},
        {"until text Lap 1", 60,
         "script: line 1: the text \"Lap\" did not show within 1 s; on screen: \"Main Menu\", \"Play\", "
         "\"Quit\", \"Shop\", \"Your name\"\n"},
        {"until scene 1", 1800,
         "script: line 1: scene 1 did not come within 30 s; the scene is 0 \"Menu\"\n"},
    };
    for (const Case& c : late) {
        SCOPED_TRACE(c.script);
        // The play above ended in scene 1, and the cases expect to start from the menu.
        rt.loadSceneImmediately(0);
        Outcome o = play(c.script);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.err, c.line);
    }
}

TEST_F(ScriptScene, ExpectPassesQuietlyAndFailsWithWhatIsThere) {
    profile->setInt("coins", -500);
    profile->setString("playerName", "Asha Rao");
    // Words after "expect text" or after a profile key are joined, so quotes are optional here,
    // unlike in "until text". Numbers are compared by their written form. A key that was never
    // written passes for both 0 and the empty text.
    Outcome passed = play("expect text \"Main Menu\"\nexpect text Main Menu\nexpect scene 0\n"
                          "expect profile coins -500\nexpect profile playerName Asha Rao\n"
                          "expect profile neverWritten 0\nexpect profile neverWritten \"\"");
    EXPECT_EQ(passed.state, ScriptRunner::State::Finished) << passed.err;
    EXPECT_EQ(passed.out + passed.err, "");
    // Checks finish within the step that reaches them, so play() leaves its loop before running a
    // single frame.
    EXPECT_EQ(passed.frames, 0u);

    // Text must match in case here, whereas press ignores it. An unset key fails against any value
    // other than its defaults, and the message then says "is not set" instead of quoting a stored
    // value.
    const std::pair<const char*, const char*> failures[] = {
        {"expect text \"main menu\"",
         "the text \"main menu\" is not on screen; on screen: \"Main Menu\", \"Play\", \"Quit\", \"Shop\", "
         "\"Your name\""},
        {"expect scene 1", "the scene is 0 \"Menu\", not 1"},
        {"expect profile coins 500", "profile key \"coins\" is \"-500\", not \"500\""},
        {"expect profile DownTown 2", "profile key \"DownTown\" is not set, not \"2\""},
    };
    for (const auto& [script, why] : failures) {
        SCOPED_TRACE(script);
        Outcome o = play(script);
        EXPECT_EQ(o.state, ScriptRunner::State::Failed);
        EXPECT_EQ(o.err, std::string("script: line 1: ") + why + "\n");
    }
}

TEST_F(ScriptScene, ProfileSetWritesUnderTheTypeGivenAndRefusesAValueNotOfIt) {
    Outcome o = play("profile set coins int 20000\nprofile set hud float 0.5\nprofile set playerName string "
                     "\"Asha Rao\"\nexpect profile coins 20000");
    // The last script line reads the number back through the script, and the getters below confirm
    // that each value was stored under the type named.
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    EXPECT_EQ(profile->getInt("coins"), 20000);
    EXPECT_EQ(profile->getFloat("hud"), 0.5f);
    EXPECT_EQ(profile->getString("playerName"), "Asha Rao");

    const std::pair<const char*, const char*> refused[] = {
        {"profile set coins int lots",
         "script: line 1: not a 32-bit int: \"lots\" (usage: profile set KEY int|float|string VALUE)\n"},
        {"profile set coins 5",
         "script: line 1: bad arguments (usage: profile set KEY int|float|string VALUE)\n"},
    };
    for (const auto& [script, line] : refused) {
        SCOPED_TRACE(script);
        Outcome bad = play(script);
        EXPECT_EQ(bad.state, ScriptRunner::State::Failed);
        EXPECT_EQ(bad.err, line);
    }
    // Neither refused line may touch the stored value, so the 20000 written by the first script
    // has to survive both.
    EXPECT_EQ(profile->getInt("coins"), 20000);
}

TEST_F(ScriptScene, PrintWritesOneEscapedLinePerItem) {
    profile->setString("playerName", "two\nlines");
    // An inactive object's label is not on screen, so "Shop" must be absent from the texts printed
    // below.
    rt.activeScene()->find("Shop")->setActive(false);
    Outcome o = play("print scene\nprint texts\nprint profile playerName\nprint profile coins");
    EXPECT_EQ(o.state, ScriptRunner::State::Finished) << o.err;
    // The newline inside the name is printed as a backslash and an n, which keeps one item to one
    // line of output. The coins key was never set in this test and prints as 0.
    EXPECT_EQ(o.out, "scene: 0 Menu\n"
                     "text: Main Menu\ntext: Play\ntext: Quit\ntext: Your name\n"
                     "profile: playerName two\\nlines\n"
                     "profile: coins 0\n");
}

TEST_F(ScriptScene, BadLinesAreFoundBeforeAnythingRuns) {
    // The variable is set so that "expect profile ${TRACK}" gets past the lookup and becomes
    // "expect profile 2", a key without a value, which is refused for its arguments and not for a
    // missing variable.
    environment["TRACK"] = "2";
    const std::pair<const char*, const char*> cases[] = {
        {"print scene\nautopilot on", "script: line 2: unknown command \"autopilot\"\n"},
        {"until sceen 1",
         "script: line 1: unknown command \"until sceen\" (there are until scene, until text)\n"},
        {"wait -1", "script: line 1: \"-1\" is not a number of seconds from 0 to 86400 (usage: wait S)\n"},
        {"wait nan", "script: line 1: \"nan\" is not a number of seconds from 0 to 86400 (usage: wait S)\n"},
        {"wait", "script: line 1: bad arguments (usage: wait S)\n"},
        {"until scene x",
         "script: line 1: \"x\" is not a scene index (a whole number from 0) (usage: until scene "
         "N [T])\n"},
        {"until scene 1 0",
         "script: line 1: \"0\" is not a number of seconds above 0 up to 86400 (usage: until "
         "scene N [T])\n"},
        {"key Hyper",
         "script: line 1: unknown key \"Hyper\" (keys: Left, Right, Up, Down, Space, Return, Tab, "
         "Escape, Backspace, Delete, Home, End, F1-F12, a-z, 0-9) (usage: key NAME [S])\n"},
        {"expect profile ${TRACK}", "script: line 1: bad arguments (usage: expect profile KEY VALUE)\n"},
        {"print\n\n  press \"Play", "script: line 3: a quote is not closed\n"},
        {"expect text ${NOPE}", "script: line 1: ${NOPE} is not set in the environment\n"},
    };
    for (const auto& [script, line] : cases) {
        SCOPED_TRACE(script);
        Outcome o = play(script);
        EXPECT_EQ(o.state, ScriptRunner::State::Failed);
        EXPECT_EQ(o.err, line);
        // The first case has a valid print before its bad line. Empty output and zero frames show
        // that the whole script is checked before its first line runs.
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.frames, 0u);
    }
}

TEST_F(ScriptScene, AGameAddsItsOwnCommands) {
    std::vector<std::string> heard;
    // The factory receives the words after the command name. It returns an action, or sets the
    // error and returns null, and the usage text given here is then added to that error, as the
    // last check of this test shows.
    ASSERT_TRUE(
        commands.add("autopilot", "autopilot on|off",
                     [&heard](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                         if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
                             error = "say on or off";
                             return nullptr;
                         }
                         // The word is copied into the action, so the action does not depend on
                         // the argument list once the factory has returned. An empty string from
                         // the callback means success, and other text fails the line with that
                         // text.
                         return ScriptAction::once([&heard, on = args[0]](ScriptContext&) {
                             heard.push_back(on);
                             return on == "off" ? std::string("no driver to hand back to") : std::string();
                         });
                     }));
    // The wait in the next script still has to work, which shows that the refused null factory did
    // not replace the built-in one.
    EXPECT_FALSE(commands.add("wait", "wait S", nullptr)) << "a name already taken stays as it was";

    Outcome o = play("autopilot on\nwait 0.5\nautopilot off");
    EXPECT_EQ(o.state, ScriptRunner::State::Failed);
    EXPECT_EQ(o.err, "script: line 3: no driver to hand back to\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(play("autopilot maybe").err, "script: line 1: say on or off (usage: autopilot on|off)\n");
}
