// BackupAds: its ads loaded ahead of time, the fallback when the video-ad service has nothing ready, a
// fresh load on every show, DoFunction, a reward paid once per ad, the handlers' lines, and events of an
// ad that outlives the component.
#include "ads_game_fixture.hpp"
#include "game/ads/BackupAds.hpp"

using namespace adsgame;
using engine::AdFormat;

namespace {

// Puts a BackupAds beside an ad manager on one object and drives both through the fakes. Each test
// sets what the fake services have ready, asks for a show, runs frames so that the callbacks
// arrive, then reads which ad was shown and what the balance gained. The constructor leaves both
// of the component's own ads loaded and the balance at zero, so the tests compare coins with
// absolute figures.
struct Backup : AdsGameFixture {
    static constexpr int backupScene = 22;
    game::BackupAds* backup = nullptr;
    engine::Object* panel = nullptr;

    Backup() {
        scene(backupScene, "BackupScene", [this](engine::Scene& s) {
            game::AdManager& m = game::addAdManager(s);
            backup = &m.object().addComponent<game::BackupAds>();
            panel = &s.createObject("NotReadyPanel");
            panel->setActive(false);
            backup->NotReadyPanel = panel;
        });
        profile->setInt("coins", 0);
        openAdScene(backupScene);
        settle(); // the ads loaded ahead of time have loaded
    }
    // The tests rely on the order of creation: the first is the ad loaded ahead, the last the
    // newest replacement.
    std::vector<adstest::FakeAdUnits::Ad*> made(AdFormat f) const { return units.ads(f); }
    int coins() const { return profile->getInt("coins"); }
};

TEST_F(Backup, ItInitialisesTheServiceAndLoadsBothAdsAheadOfTime) {
    EXPECT_EQ(units.initializeCalls, 1);
    ASSERT_EQ(made(AdFormat::Rewarded).size(), 1u);
    ASSERT_EQ(made(AdFormat::Interstitial).size(), 1u);
    EXPECT_EQ(made(AdFormat::Rewarded)[0]->adUnitId(), "unit/rewarded");
    EXPECT_EQ(made(AdFormat::Interstitial)[0]->adUnitId(), "unit/interstitial");
    EXPECT_TRUE(backup->rewardedAd->isLoaded());
    EXPECT_TRUE(backup->interstitial->isLoaded());
}

TEST_F(Backup, WhenTheFirstServiceIsNotReadyItsOwnRewardedAdStandsInAndPaysOnce) {
    video.placement("rewardedVideo").ready = false;
    // Taken before the show, because showing starts a fresh load and backup->rewardedAd then
    // points at the replacement.
    adstest::FakeAdUnits::Ad* ahead = made(AdFormat::Rewarded)[0];
    backup->ShowRewardedAd();
    settle();
    EXPECT_EQ(ahead->shows, 1);
    EXPECT_TRUE(video.shown.empty());
    EXPECT_EQ(coins(), 5000);
    EXPECT_FALSE(panel->activeSelf());
    // The same reward reported once more pays nothing.
    ahead->onUserEarnedReward.invoke(engine::AdReward{"coins", 1.0});
    EXPECT_EQ(coins(), 5000);
}

TEST_F(Backup, WithTheFirstServiceReadyItShowsThatAndPaysNothingItself) {
    backup->ShowRewardedAd();
    settle();
    EXPECT_EQ(video.shown, std::vector<std::string>{"rewardedVideo"});
    // Goes over the replacement too, so neither the old ad nor the new one may have been shown.
    for (auto* ad : made(AdFormat::Rewarded)) EXPECT_EQ(ad->shows, 0);
    // Were the component to pay as well, the balance would read 10000.
    EXPECT_EQ(coins(), 5000) << "the ad manager's reward, once";
}

TEST_F(Backup, WithNeitherServiceReadyTheNotReadyPanelOpens) {
    video.placement("rewardedVideo").ready = false;
    // Set after the fixture's ads have loaded, so it only affects later ones: the first show still
    // has an ad to use, and the second finds a replacement that failed.
    units.rewarded.loads = false;
    backup->ShowRewardedAd(); // the ad loaded ahead goes to this show
    settle();
    backup->ShowRewardedAd(); // its replacement failed to load
    EXPECT_TRUE(panel->activeSelf());
    settle();
    // Two shows were asked for, but just the first had an ad, so one reward of 5000 is paid.
    EXPECT_EQ(coins(), 5000);
}

// No frame runs inside the loop, so the replacement has to be created and told to load during the
// show call itself, not in a later callback. After round i there are 1 + i ads of each format: the
// one loaded ahead and one per show, four at the end.
TEST_F(Backup, EveryShowStartsAFreshLoad) {
    video.defaults.ready = false;
    for (int i = 1; i <= 3; ++i) {
        backup->ShowRewardedAd();
        backup->ShowInterstitialAd();
        EXPECT_EQ(made(AdFormat::Rewarded).size(), static_cast<std::size_t>(1 + i));
        EXPECT_EQ(made(AdFormat::Interstitial).size(), static_cast<std::size_t>(1 + i));
        EXPECT_EQ(made(AdFormat::Rewarded).back()->loads, 1);
        EXPECT_EQ(made(AdFormat::Interstitial).back()->loads, 1);
        EXPECT_EQ(backup->rewardedAd.get(), made(AdFormat::Rewarded).back());
        EXPECT_EQ(backup->interstitial.get(), made(AdFormat::Interstitial).back());
    }
}

TEST_F(Backup, TheInterstitialFallsBackToItsOwnAdAndKeepsTheGap) {
    backup->ShowInterstitialAd();
    EXPECT_EQ(video.shown, std::vector<std::string>{"video"}) << "the first service's, when ready";
    video.placement("video").ready = false;
    // Moves the clock 200 s on, past the three-minute (180 s) gap, so the show above cannot hold
    // back the next one.
    rt.time().unscaledTime += 200.0;
    settle();
    adstest::FakeAdUnits::Ad* ahead = made(AdFormat::Interstitial).back();
    backup->ShowInterstitialAd();
    settle();
    EXPECT_EQ(ahead->shows, 1);
    adstest::FakeAdUnits::Ad* next = made(AdFormat::Interstitial).back();
    // Makes sure the ad could be shown, so that the zero shows below can only come from the gap.
    ASSERT_TRUE(next->isLoaded());
    backup->ShowInterstitialAd();
    settle();
    EXPECT_EQ(next->shows, 0) << "within three minutes of the last";
    EXPECT_EQ(coins(), 0);
}

TEST_F(Backup, DoFunctionPaysOnlyForRewardOne) {
    // Values on both sides of 1, and a negative one, must leave the balance alone.
    for (int i : {0, 2, -1}) backup->DoFunction(i);
    EXPECT_EQ(coins(), 0);
    backup->DoFunction(1);
    EXPECT_EQ(coins(), 5000);
}

// The handlers are called directly, without a show. The two "Loaded" lines are not produced by
// these calls; they come from the loads the fixture waited for. The amounts also pin the number
// format: 1.0 is written as "1" and 2.5 as "2.5".
TEST_F(Backup, TheHandlersWriteTheirLines) {
    const engine::UnitAd& ad = *backup->rewardedAd;
    backup->HandleRewardedAdFailedToLoad(ad, "no fill");
    backup->HandleRewardedAdFailedToShow(ad, "not loaded");
    backup->HandleUserEarnedReward(ad, {"coins", 1.0});
    backup->HandleUserEarnedReward(ad, {"gems", 2.5});
    backup->HandleOnAdLeavingApplication(ad);
    for (const char* line : {"HandleRewardedAdLoaded event received", "HandleAdLoaded event received",
                             "HandleRewardedAdFailedToLoad event received with message: no fill",
                             "HandleRewardedAdFailedToShow event received with message: not loaded",
                             "HandleRewardedAdRewarded event received for 1 coins",
                             "HandleRewardedAdRewarded event received for 2.5 gems",
                             "HandleAdLeavingApplication event received"})
        EXPECT_GE(lines(line), 1u) << line;
}

TEST_F(Backup, AnAdOnScreenWhenTheSceneGoesPaysNothingAfterwards) {
    video.placement("rewardedVideo").ready = false;
    adstest::FakeAdUnits::Ad* ahead = made(AdFormat::Rewarded)[0];
    backup->ShowRewardedAd();
    open(SceneId::HomeMenu);
    // Raised by hand once the scene is gone. A handler still bound to the component would run on a
    // destroyed object or pay 5000.
    ahead->onUserEarnedReward.invoke(engine::AdReward{"coins", 1.0});
    ahead->onAdClosed.invoke();
    EXPECT_EQ(coins(), 0);
}

} // namespace
