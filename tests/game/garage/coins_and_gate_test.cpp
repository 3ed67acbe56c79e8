// The coin display on every screen that shows coins, and the online gate on the home menu.
#include "engine/store/profile.hpp"
#include "game/race/raceMonitor.hpp"
#include "garage_fixture.hpp"

#include <cstdlib>
#include <filesystem>

using namespace garagetest;

namespace {

// The tests write balance or points into the profile, open a screen and compare what it shows
// after a frame. The online gate compares "rp" with a threshold and records its verdict in
// "notenough": 2 for open, 1 for shut. The last test swaps in a profile on disk to count writes.
struct Coins : GarageFixture {
    // The racing flag is global and outlives the fixture, so opening the race screen here must not
    // leave it set for a later test.
    ~Coins() override { game::raceMonitor::racing = false; }
};

} // namespace

TEST_F(Coins, EveryScreenWithCoinsShowsTheBalanceMinusSignIncluded) {
    returningPlayer(-1500);
    for (SceneId id : {SceneId::Garage, SceneId::HomeMenu, SceneId::SinglePlayerTrack,
                       SceneId::SinglePlayerCar, SceneId::SingleGame}) {
        SCOPED_TRACE(std::string(game::sceneName(id)));
        open(id);
        // In the race it sits on the result panel, which the finish opens.
        if (id == SceneId::SingleGame) object("GameOverPanel")->setActive(true);
        frame();
        ASSERT_TRUE(shown("coins"));
        EXPECT_EQ(text("coins"), "-1500");
        profile->setInt("coins", 250);
        frame();
        EXPECT_EQ(text("coins"), "250") << "refreshed every frame";
        // The next screen in the loop expects the negative balance again.
        profile->setInt("coins", -1500);
    }
}

TEST_F(Coins, WithNoPointsNeededTheOnlineGateStandsOpen) {
    profile->setInt("ClosedFeedbackPanel", 1);
    open(SceneId::HomeMenu);
    // "rp" was never written and reads as 0, and reaching the threshold is enough: 0 against 0
    // opens the gate.
    EXPECT_EQ(profile->getInt("notenough"), 2) << "\"rp\" 0 reaches the threshold 0";
    EXPECT_FALSE(shown("overLapPanel"));
    press("PlaywithFriendsMode");
    EXPECT_FALSE(shown("notEnoughPanel"));
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::PlayWithFriends));
    EXPECT_EQ(profile->getInt(game::keys::Multiplayer), 0) << "the private-room mode";
}

TEST_F(Coins, BelowTheThresholdTheGateStaysShutAndSaysSo) {
    profile->setInt("ClosedFeedbackPanel", 1);
    profile->setInt("rp", -5);
    open(SceneId::HomeMenu);
    EXPECT_EQ(profile->getInt("notenough"), 1);
    EXPECT_TRUE(shown("overLapPanel"));
    // Presses the button component directly, since overLapPanel is up at this moment.
    object("PlaywithFriendsMode")->getComponent<engine::Button>()->press();
    EXPECT_TRUE(shown("notEnoughPanel"));
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::HomeMenu)) << "no lobby behind a shut gate";
    press("closePanel");
    EXPECT_FALSE(shown("notEnoughPanel"));
}

TEST_F(Coins, TheGateWritesItsKeyOnceNotEveryFrame) {
    // On a profile file: a key rewritten every frame with the same value must cost the file nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-gate-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the folder's path can be copied only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    auto file = engine::Profile::open((dir / "profile.db").string(), rt.log());
    ASSERT_TRUE(file->isPersistent());
    file->setInt("ClosedFeedbackPanel", 1);
    rt.provide<engine::Profile>(file.get());
    open(SceneId::HomeMenu);
    // Counted after the first frame, so the gate's one write is already included and the 30 frames
    // that follow must add none.
    const std::int64_t after = file->storageWrites();
    frames(30);
    EXPECT_EQ(file->storageWrites(), after);
    EXPECT_EQ(file->getInt("notenough"), 2);
    // The order matters: the scenes go first while their profile still exists, then the runtime
    // returns to the fixture's profile, and only then is the file closed and its folder removed.
    rt.unloadScenes();
    rt.provide<engine::Profile>(profile.get());
    file.reset();
    std::filesystem::remove_all(dir);
}
