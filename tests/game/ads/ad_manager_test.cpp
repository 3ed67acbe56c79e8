// AdManager: what each video pays and when it pays nothing, the career claim of the level just played,
// the every-frame initialise, the listener's lifetime, and a reward that ends in the next scene.
#include <vector>

#include "ads_game_fixture.hpp"

using namespace adsgame;

namespace {

struct AdManagerTest : AdsGameFixture {
    AdManagerTest() { openAdScene(); }
};

struct RewardCase {
    const char* placement;
    ShowResult result;
    int reports; // finish callbacks the service sends for the one show
    int coins;   // what the balance gains
};

TEST_F(AdManagerTest, AVideoPaysOnceWhenItFinishedAndNothingOtherwise) {
    const RewardCase cases[] = {
        {"rewardedVideo", ShowResult::Finished, 1, 5000},
        {"rewardedVideo", ShowResult::Finished, 2, 5000},
        {"rewardedVideo", ShowResult::Skipped, 1, 0},
        {"rewardedVideo", ShowResult::Failed, 1, 0},
        {"ClaimAdSingleGame", ShowResult::Finished, 2, 5000},
        {"ClaimAdSingleGame", ShowResult::Skipped, 1, 0},
        {"video", ShowResult::Finished, 1, 0},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::to_string(static_cast<int>(c.result)) + " x" +
                     std::to_string(c.reports));
        profile->setInt("coins", 100);
        adstest::FakeVideoAds::Script& s = video.placement(c.placement);
        s.result = c.result;
        s.finishCount = c.reports;
        const std::size_t warnings = lines("The ad did not finish due to an error.");
        const std::string placement = c.placement;
        if (placement == "rewardedVideo") manager().ShowRewardedVideo();
        if (placement == "ClaimAdSingleGame") manager().ShowClaimVideoSingleGame();
        if (placement == "video") manager().ShowInterstitial();
        ASSERT_EQ(video.shown.back(), placement);
        settle();
        EXPECT_EQ(profile->getInt("coins"), 100 + c.coins);
        EXPECT_EQ(lines("The ad did not finish due to an error."),
                  warnings + (c.result == ShowResult::Failed ? 1 : 0));
    }
}

TEST_F(AdManagerTest, AFinishThatNoShowAskedForPaysNothing) {
    profile->setInt("coins", 100);
    video.reportFinish("rewardedVideo", ShowResult::Finished);
    video.reportFinish("ClaimAd", ShowResult::Finished);
    settle();
    EXPECT_EQ(profile->getInt("coins"), 100);
}

struct ClaimCase {
    int openLevel;           // 0-based, as "OpenLevel" holds it
    std::vector<int> passed; // 0-based levels whose pass key reads 1
    int coins;
};

TEST_F(AdManagerTest, TheCareerClaimPaysTheLevelJustPlayedOnceItIsPassed) {
    const ClaimCase cases[] = {
        {2, {}, 0},        // nothing passed
        {2, {0, 1}, 0},    // level 3 played and not passed: the earlier passes pay nothing now
        {2, {0, 2}, 5000}, // level 3 just passed, whatever was passed before
        {0, {0}, 3000},    {9, {0, 9}, 12000}, {10, {0, 1, 2}, 0}, // no such level
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE("OpenLevel " + std::to_string(c.openLevel));
        profile->setInt("coins", 0);
        profile->setInt("OpenLevel", c.openLevel);
        for (int n = 0; n < 10; ++n) profile->setInt(game::keys::levelPassed[static_cast<std::size_t>(n)], 0);
        for (int n : c.passed) profile->setInt(game::keys::levelPassed[static_cast<std::size_t>(n)], 1);
        manager().ShowClaimVideoCheckPointMode();
        ASSERT_EQ(video.shown.back(), "ClaimAd");
        settle();
        EXPECT_EQ(profile->getInt("coins"), c.coins);
    }
}

TEST_F(AdManagerTest, TheServiceIsInitialisedEveryFrameWithThePlatformsIdAndTestModeOff) {
    const int before = video.initializeCalls;
    frames(10);
    EXPECT_EQ(video.initializeCalls, before + 10);
    EXPECT_EQ(video.gameId, "desktop-id");
    EXPECT_FALSE(video.testMode);
}

TEST_F(AdManagerTest, ItListensWhileItExists) {
    EXPECT_EQ(video.listenerCount(), 1u);
    rt.loadSceneImmediately(game::sceneIndex(SceneId::HomeMenu));
    frame();
    EXPECT_EQ(video.listenerCount(), 0u);
}

// At shutdown the run withdraws (and frees) its ad service before the scene goes: the manager must not
// reach the withdrawn one.
TEST_F(AdManagerTest, AServiceWithdrawnBeforeTheSceneGoesIsLeftAlone) {
    rt.provide<engine::VideoAds>(nullptr);
    rt.unloadScenes();
    EXPECT_EQ(video.listenerCount(), 1u) << "the withdrawn service was called";
    rt.provide<engine::VideoAds>(&video);
}

TEST_F(AdManagerTest, TheRewardedVideoHidesItsOfferWhenItStartsAndWaitsWhileNotReady) {
    video.placement("rewardedVideo").ready = false;
    manager().ShowRewardedVideo();
    EXPECT_TRUE(video.shown.empty());
    EXPECT_TRUE(watchAdPanel->activeSelf()) << "not ready: nothing happens";
    EXPECT_FALSE(notReady->activeSelf());

    video.placement("rewardedVideo").ready = true;
    manager().ShowRewardedVideo();
    EXPECT_EQ(video.shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_FALSE(watchAdPanel->activeSelf());
}

TEST_F(AdManagerTest, AVideoThatEndsInTheNextScenePaysThereOnce) {
    profile->setInt("coins", 0);
    video.placement("rewardedVideo").delayTicks = 3;
    video.placement("rewardedVideo").finishCount = 2;
    manager().ShowRewardedVideo();
    openAdScene(otherAdScene);
    settle();
    EXPECT_EQ(profile->getInt("coins"), 5000);
}

} // namespace
