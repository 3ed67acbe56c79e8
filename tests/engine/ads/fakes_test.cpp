// The fakes the game's tests use: scripted readiness, results, delays and repeated finishes.
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "fake_ad_units.hpp"
#include "fake_video_ads.hpp"

using namespace adstest;

// Three shows are queued before the first tick, and the delays decide which tick delivers each
// callback. The first tick brings rewardedVideo's start and first finish, plus the error and
// failed finish of video. The second brings rewardedVideo's repeat, which was queued one tick
// later. The third brings both of ClaimAd's callbacks, whose delay of 2 had to count down to 0
// first.
TEST(FakeVideoAds, ScriptedResultsDelaysAndRepeats) {
    FakeVideoAds fake;
    RecordingListener l;
    fake.addListener(l);
    // placement() returns a reference into a vector that grows with each new name, so the script
    // is looked up again on each line instead of being held across calls.
    fake.placement("rewardedVideo").finishCount = 2;
    fake.placement("ClaimAd").delayTicks = 2;
    fake.placement("ClaimAd").result = ShowResult::Skipped;
    fake.placement("video").ready = false;

    fake.show("rewardedVideo");
    fake.show("ClaimAd");
    fake.show("video");
    EXPECT_TRUE(l.calls.empty());
    fake.tick();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo 2",
                                                 "error not ready: video", "finish video 0"}));
    fake.tick();
    EXPECT_EQ(l.calls.back(), "finish rewardedVideo 2") << "the same finish, reported twice";
    fake.tick();
    EXPECT_EQ(l.calls.back(), "finish ClaimAd 1");
    EXPECT_TRUE(fake.idle());
    EXPECT_EQ(fake.shown, (std::vector<std::string>{"rewardedVideo", "ClaimAd", "video"}));
}

TEST(FakeVideoAds, NeedsInitialiseWhenAsked) {
    FakeVideoAds fake;
    fake.needsInitialize = true;
    EXPECT_FALSE(fake.isReady("video"));
    fake.initialize("id", false);
    // The second call is counted but leaves the first id in place, which is why the count is 2
    // while gameId stays "id".
    fake.initialize("other", true);
    EXPECT_TRUE(fake.isReady("video"));
    EXPECT_EQ(fake.initializeCalls, 2);
    EXPECT_EQ(fake.gameId, "id");
}

TEST(FakeAdUnits, LoadsShowsAndRewards) {
    FakeAdUnits fake;
    // With loadTicks at 1, the first tick only lowers the counter to 0 and the second answers. The
    // interstitial keeps 0 and so answers on the first tick.
    fake.rewarded.loadTicks = 1;
    fake.interstitial.loads = false;
    auto r = fake.createRewarded("r");
    auto i = fake.createInterstitial("i");
    std::vector<std::string> seen;
    r->onAdLoaded.addListener([&] { seen.push_back("r loaded"); });
    r->onUserEarnedReward.addListener([&](const AdReward& w) { seen.push_back("r reward " + w.type); });
    r->onAdClosed.addListener([&] { seen.push_back("r closed"); });
    i->onAdFailedToLoad.addListener(
        [&](std::string_view m) { seen.push_back("i failed " + std::string(m)); });
    r->load();
    i->load();
    fake.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"i failed no fill"}));
    fake.tick();
    ASSERT_TRUE(r->isLoaded());
    r->show();
    // One tick carries the whole show: opening, then the reward, then closing.
    fake.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"i failed no fill", "r loaded", "r reward coins", "r closed"}));
    EXPECT_EQ(fake.ads(AdFormat::Rewarded).front()->loads, 1);
    EXPECT_EQ(fake.ads(AdFormat::Rewarded).front()->shows, 1);
}
