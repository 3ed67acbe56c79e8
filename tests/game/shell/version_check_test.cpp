// The version check against a server on loopback: labels that match or not, no answer, a huge body, and
// the splash screens around it.
#include <atomic>
#include <string>

#include "../../engine/web/loopback_http_server.hpp"
#include "engine/web/web_services.hpp"
#include "game/scenes/splash_scenes.hpp"
#include "game/shell/VersionControl.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;

namespace {

// Runs the version check in a real runtime against a small HTTP server on loopback and looks at
// where it ends: at the update prompt or in scene 2. start() leaves address, label and time-out in
// the fixture's fields and loads scene 5, whose builder copies them into a new check. The tests
// then run frames and read the outcome from the prompt, the active scene and the log. The last two
// tests put the check inside the splash scenes, where the splash's own time counts too.
struct VersionCheck : ShellFixture {
    // Headless, so each answer arrives on the frame after its request, whatever the machine's speed.
    engine::WebServices web{rt, engine::ReachabilitySettings{}, true};
    // Both point into scene 5 and are set by its builder, so they are null until start() has run
    // and must not be read once that scene is gone.
    game::VersionControl* check = nullptr;
    engine::Object* prompt = nullptr;

    // The scene builder takes nothing but the scene, so start() hands its arguments over through
    // these fields and has to fill them before it loads.
    std::string url, current;
    float timeout = 5.0f;

    VersionCheck() {
        rt.addFrameSystem(web);
        settings.set("storePage", "https://example.org/store/kestrune");
        scene(2, "Garage");
        // The check alone in a scene: its own rules, without the splash timer around it.
        scene(5, "CheckAlone", [this](engine::Scene& s) {
            prompt = &s.createObject("UpdatePanel");
            prompt->setActive(false);
            check = &s.createObject("Check").addComponent<game::VersionControl>();
            check->updatePanel = prompt;
            check->currentVersion = current;
            check->versionFileUrl = url;
            check->timeoutSeconds = timeout;
        });
    }
    ~VersionCheck() override {
        // web is a member here and is destroyed before the base destructor runs, so the scene and
        // the frame system have to go now; the base's own unloading would come too late.
        rt.unloadScenes();
        rt.removeFrameSystem(web);
    }
    void start(const std::string& address, const std::string& label = "1.0", float seconds = 5.0f) {
        url = address;
        current = label;
        timeout = seconds;
        rt.loadSceneImmediately(5);
    }
    // Frames until the check has its answer.
    void settle() {
        // The scene index is tested first because check and prompt are gone once scene 5 has been
        // left. A match ends the wait through holdsBoot(), a differing label through the prompt;
        // neither within 10 s of game time is a failure.
        ASSERT_TRUE(runUntil(
            [&] { return rt.activeSceneIndex() != 5 || !check->holdsBoot() || prompt->activeSelf(); }));
    }
};

} // namespace

TEST_F(VersionCheck, LabelsEitherMatchOrOfferTheUpdate) {
    struct Case {
        const char* body;
        const char* current;
        bool prompt;
        const char* why;
    };
    // The last character of the body is dropped and the rest compared exactly: 1.0 with a line-end
    // becomes 1.0 and matches, while a bare 1.0 becomes "1." and does not.
    const Case cases[] = {
        {"1.0\n", "1.0", false, "the label and one line-end"},
        {"1.1\n", "1.0", true, "one character off"},
        {"v1.0-RC\n", "v1.0-rc", true, "differing only in letter case"},
        {"1.0", "1.0", true, "no final line-end: the last character goes"},
        {"<html>Not the label</html>\n", "1.0", true, "an error page served as a 200"},
    };
    for (const Case& c : cases) {
        webtest::LoopbackHttpServer server([&](const std::string&) { return webtest::answer(200, c.body); });
        start(server.url("/version.txt"), c.current);
        settle();
        EXPECT_EQ(prompt->activeSelf(), c.prompt) << c.why;
        EXPECT_EQ(rt.activeSceneIndex(), 5) << c.why << ": the scene stays while the player decides or waits";
        rt.unloadScenes();
    }
}

TEST_F(VersionCheck, AMatchGoesOnToScene2ThreeSecondsLater) {
    webtest::LoopbackHttpServer server([](const std::string&) { return webtest::answer(200, "1.0\n"); });
    start(server.url());
    settle();
    EXPECT_EQ(check->latestVersion, "1.0");
    const double waited = secondsUntilScene(2);
    // Counted from the moment the answer was in, not from start(); two frames, about 0.033 s,
    // allow for the steps of game time.
    EXPECT_NEAR(waited, 3.0, 2.0 * kFrame);
    EXPECT_TRUE(linesStarting("version check").empty()) << "a match needs no word";
}

TEST_F(VersionCheck, NoLabelWithinTheTimeOutGoesOnWithOneLine) {
    struct Case {
        const char* name;
        webtest::Reply reply;
        const char* says;
    };
    webtest::Reply silent;
    silent.kind = webtest::Reply::Kind::Silent;
    const Case cases[] = {
        {"no answer", silent, "time-out"},
        {"an HTTP error", webtest::answer(404, "Not found\n"), "404"},
        {"an empty file", webtest::answer(200, ""), "is empty"},
    };
    for (const Case& c : cases) {
        logged->clear();
        webtest::LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        start(server.url("/version.txt"), "1.0", 0.3f); // a short time-out, so the test stays quick
        // Under a second means the 3 s wait of a match does not apply here: 0.3 s of time-out
        // leaves room for the frames around it. A scene that never comes counts as 1e9 and fails
        // too.
        EXPECT_LT(secondsUntilScene(2), 1.0) << c.name;
        const auto said = linesStarting("version check:");
        ASSERT_EQ(said.size(), 1u) << c.name;
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("going on"), std::string::npos) << said[0];
        rt.unloadScenes();
    }
    logged->clear();
    // Uses the 5 s time-out of start(), so arriving within 1 s shows that the refusal itself ends
    // the wait.
    start("http://127.0.0.1:" + std::to_string(webtest::closedPort()) + "/version.txt");
    EXPECT_LT(secondsUntilScene(2), 1.0) << "nothing listening";
    ASSERT_EQ(linesStarting("version check:").size(), 1u);
    EXPECT_NE(linesStarting("version check:")[0].find("refused"), std::string::npos);
    rt.unloadScenes();
    logged->clear();
    start("");
    EXPECT_LT(secondsUntilScene(2), 1.0) << "no address set";
    EXPECT_EQ(linesStarting("version check:"),
              std::vector<std::string>{"version check: no version file address is set; going on"});
}

TEST_F(VersionCheck, AHugeBodyIsNoLabelAndOffersTheUpdate) {
    webtest::Reply huge;
    huge.kind = webtest::Reply::Kind::Stream;
    // 8 << 20 is 8,388,608 bytes, far past the 1024 that the expected log line names.
    huge.streamBytes = 8 << 20;
    webtest::LoopbackHttpServer server([&](const std::string&) { return huge; });
    start(server.url());
    settle();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(rt.activeSceneIndex(), 5);
    EXPECT_EQ(
        linesStarting("version check:"),
        std::vector<std::string>{"version check: the version file is over 1024 bytes; offering the update"});
}

TEST_F(VersionCheck, ThePromptsButtonsUpdateOrGoOn) {
    webtest::LoopbackHttpServer server([](const std::string&) { return webtest::answer(200, "2.0\n"); });
    start(server.url());
    settle();
    ASSERT_TRUE(prompt->activeSelf());
    check->UpdateGame();
    frame();
    EXPECT_EQ(lines("link: https://example.org/store/kestrune"), 1u)
        << "the store page, as a headless run opens it";
    EXPECT_TRUE(prompt->activeSelf()) << "the prompt stays";
    // 300 frames are 5 s, longer than the 3 s after which a match would have moved on.
    frames(300);
    EXPECT_EQ(rt.activeSceneIndex(), 5) << "nothing leaves by itself";
    check->continueButton();
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), 2);
}

TEST_F(VersionCheck, TheSplashesLeadOnAfterThreeSecondsEach) {
    webtest::LoopbackHttpServer server([](const std::string&) { return webtest::answer(200, "1.0\n"); });
    scene(0, "Splash1", game::buildSplash1Scene);
    scene(1, "Splash2", [&](engine::Scene& s) { game::buildSplash2(s, server.url()); });
    rt.loadSceneImmediately(0);
    // Each waits its 3 s from its first frame; the switch comes at the end of a frame.
    EXPECT_NEAR(secondsUntilScene(1), 3.0, 3.0 * kFrame);
    EXPECT_TRUE(displays.keptAwake()) << "the screen stays awake from the second splash on";
    EXPECT_EQ(lines("displays connected: 0"), 1u);
    // The check runs alongside the splash's time: a match here must not add its own 3 s to make 6.
    EXPECT_NEAR(secondsUntilScene(2), 3.0, 3.0 * kFrame);
}

TEST_F(VersionCheck, TheSecondSplashWaitsForThePlayersAnswer) {
    webtest::LoopbackHttpServer server([](const std::string&) { return webtest::answer(200, "0.9\n"); });
    game::Splash2Screen screen;
    // The builder fills screen while the scene loads, so its pointers can be used only after
    // loadSceneImmediately().
    scene(1, "Splash2", [&](engine::Scene& s) { screen = game::buildSplash2(s, server.url()); });
    rt.loadSceneImmediately(1);
    frames(600);
    EXPECT_EQ(rt.activeSceneIndex(), 1) << "the prompt stays up past the splash's 3 s";
    ASSERT_TRUE(screen.updatePanel->activeSelf());
    press("continueButton");
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), 2);
}
