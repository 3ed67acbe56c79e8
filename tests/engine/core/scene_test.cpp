// Scene list loads, objects kept across loads, and scene search.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

// Drives a Runtime through scene loads, object keeping and searches, with a fixture that starts
// each test in a scene "First" holding one Marker. Loads asked for by loadScene or loadSceneAsync
// are checked across calls to frame, because the switch comes at a frame's end, while
// loadSceneImmediately switches on the spot only when no frame or builder is running. A static
// count of onDestroy calls shows that the old scene was really torn down, and a memory sink holds
// the log lines to compare. The search tests change activity, tags and parents between queries to
// show that results follow the present state.
class Marker : public Component {
public:
    static inline int destroyed = 0;
    void onDestroy() override { ++destroyed; }
};
class Other : public Component {};

struct Scenes : ::testing::Test {
    Runtime rt;
    // Shared with the log, so a test can still read the lines after the runtime has its own
    // handle.
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
    void SetUp() override {
        rt.log().addSink(sink);
        // The count is static and outlives a test, so without this reset one test's teardown would
        // add to the next one's numbers.
        Marker::destroyed = 0;
        rt.sceneList().add(0, "First", [](Scene& s) { s.createObject("a").addComponent<Marker>(); });
        // Index 3 leaves a gap after 0: scenes are looked up by the index given here, not by their
        // place in the list.
        rt.sceneList().add(3, "HomeMenu", [](Scene& s) {
            s.createObject("menu").tag = "menu";
            s.createObject("hidden").setActive(false);
        });
        // No frame is running, so the scene is active when this returns and tests can use
        // activeScene() at once.
        rt.loadSceneImmediately(0);
    }
};

} // namespace

TEST_F(Scenes, LoadSwitchesAtTheEndOfTheFrame) {
    EXPECT_EQ(rt.activeSceneName(), "First");
    EXPECT_TRUE(rt.loadScene(3));
    EXPECT_EQ(rt.activeSceneIndex(), 0); // still the old scene until the frame ends
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeSceneIndex(), 3);
    EXPECT_TRUE(rt.isSceneLoaded("HomeMenu"));
    EXPECT_FALSE(rt.isSceneLoaded("First"));
    // The one Marker on "a" went with the old scene, and its hook ran exactly once.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(rt.loadScene("First"));
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeSceneName(), "First");
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALogLine) {
    EXPECT_FALSE(rt.loadScene(42));
    EXPECT_FALSE(rt.loadScene("Nowhere"));
    EXPECT_TRUE(sink->contains("no scene with index 42"));
    // A refused load must leave nothing pending, so a whole frame later the first scene is still
    // active.
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
}

TEST_F(Scenes, BackgroundLoadReportsProgressThenSwitches) {
    auto load = rt.loadSceneAsync(3);
    std::vector<float> progress;
    // The bound of ten frames makes a load that never finishes fail at the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        // Sampled before the frame and only while the load is unfinished, so the final 1.0 is not
        // among the values and the last one can be held to 0.9.
        progress.push_back(load->progress);
        rt.frame(0.016f);
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(rt.activeSceneIndex(), 3);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_LE(progress.back(), 0.9f);
}

TEST_F(Scenes, KeptObjectsSurviveLoadsAndAreFound) {
    Object& music = rt.activeScene()->createObject("music");
    music.addComponent<Other>();
    rt.keepAcrossLoads(music);
    rt.loadScene(3);
    rt.frame(0.016f);
    Scene& now = *rt.activeScene();
    // Comparing addresses shows that the very same object moved to the new scene, so references
    // taken before the load stay valid. "a" was not kept and is gone.
    EXPECT_EQ(now.find("music"), &music);
    EXPECT_NE(now.findObjectOfType<Other>(), nullptr);
    EXPECT_EQ(now.find("a"), nullptr);
}

TEST_F(Scenes, SearchSkipsInactiveUnlessAsked) {
    rt.loadScene(3);
    rt.frame(0.016f);
    Scene& s = *rt.activeScene();
    EXPECT_NE(s.findWithTag("menu"), nullptr);
    EXPECT_EQ(s.find("hidden"), nullptr);
    EXPECT_NE(s.find("hidden", true), nullptr);
    Object& parent = s.createObject("parent");
    Object& kid = s.createObject("kid", &parent);
    kid.addComponent<Other>();
    // The kid's own flag is untouched, yet the search must skip it because its parent is inactive.
    parent.setActive(false);
    EXPECT_EQ(s.findObjectOfType<Other>(), nullptr);
    EXPECT_NE(s.findObjectOfType<Other>(true), nullptr);
    parent.setActive(true);
    EXPECT_EQ(s.findObjectsOfType<Other>().size(), 1u);
    EXPECT_EQ(parent.findChild("kid"), &kid);
    EXPECT_EQ(parent.getComponentInChildren<Other>(), kid.getComponent<Other>());
}

TEST_F(Scenes, RepeatedSearchesFollowCreationActivityAndDestruction) {
    Scene& s = *rt.activeScene();
    // Runs the search anew on each call, so every count below reflects the scene at that moment.
    auto tagged = [&] { return s.findAllWithTag("cp").size(); };
    EXPECT_EQ(tagged(), 0u);
    Object& a = s.createObject("a1");
    a.tag = "cp";
    Object& b = s.createObject("b1");
    b.tag = "cp";
    EXPECT_EQ(tagged(), 2u); // the same frame: creation is seen at once
    b.setActive(false);
    EXPECT_EQ(tagged(), 1u);
    // Finds nothing first, on purpose: the component added next, to an object that is still
    // inactive, must turn up once the object is active again.
    EXPECT_EQ(s.findObjectOfType<Other>(), nullptr);
    Other& other = b.addComponent<Other>();
    b.setActive(true);
    EXPECT_EQ(s.findObjectOfType<Other>(), &other);
    // The destroyed object leaves the results in the same frame, before any frame has run to
    // finish its removal.
    a.destroy();
    EXPECT_EQ(tagged(), 1u);
    // Only the tag changes here, with nothing created, destroyed or switched, and the search must
    // still notice.
    b.tag = "renamed";
    EXPECT_EQ(tagged(), 0u);
    rt.frame(0.016f);
    b.tag = "cp";
    EXPECT_EQ(tagged(), 1u);
}

namespace {

// Asks for a load that builds at once from inside its own update, then keeps using its scene. What it saw
// is kept in statics: the component itself goes with its scene at the end of the frame.
class LoadsFromItsUpdate : public Component {
public:
    static inline bool sceneStillThere = false;
    static inline bool lateRan = false;
    void update() override {
        if (asked) return;
        asked = true;
        runtime().loadSceneImmediately(3);
        sceneStillThere = scene().find("a") != nullptr; // the scene under this hook is the old one still
    }
    void lateUpdate() override { lateRan = true; }

private:
    bool asked = false;
};

} // namespace

TEST_F(Scenes, AnImmediateLoadAskedInsideAFrameWaitsForItsEnd) {
    // Statics keep their values from earlier runs in the same process, so both are cleared first.
    LoadsFromItsUpdate::sceneStillThere = false;
    LoadsFromItsUpdate::lateRan = false;
    rt.activeScene()->createObject("asker").addComponent<LoadsFromItsUpdate>();
    rt.frame(0.016f);
    EXPECT_TRUE(LoadsFromItsUpdate::sceneStillThere);
    EXPECT_TRUE(LoadsFromItsUpdate::lateRan); // the old scene finished its frame
    EXPECT_EQ(rt.activeSceneName(), "HomeMenu");
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(sink->contains(
        "scene 3 asked to load at once from inside a running scene; it loads at the end of the frame"));
}

TEST_F(Scenes, AScenesBuilderThatLoadsAnotherGetsItAfterTheNextFrame) {
    // The builder captures the fixture to reach rt, and asks for scene 3 while scene 5 is still
    // being built.
    rt.sceneList().add(5, "Redirect", [this](Scene& s) {
        s.createObject("redirect");
        rt.loadSceneImmediately(3);
    });
    rt.loadSceneImmediately(5);
    EXPECT_EQ(rt.activeSceneName(), "Redirect"); // built whole, not torn down under its builder
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeSceneName(), "HomeMenu");
}

TEST_F(Scenes, UnloadingFromInsideAHookWaitsForTheEndOfTheFrame) {
    class Unloads : public Component {
    public:
        void update() override { runtime().unloadScenes(); }
    };
    rt.activeScene()->createObject("unloader").addComponent<Unloads>();
    rt.frame(0.016f);
    // With no scene left, activeScene() gives null, so callers must check it after an unload.
    EXPECT_EQ(rt.activeScene(), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
}
