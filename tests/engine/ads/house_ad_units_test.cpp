// House ad units: loads that answer after the delay (or fail offline), interstitials, rewarded ads and
// rewards.
#include "ads_fixture.hpp"

using namespace adstest;

namespace {

// Every event of one ad as a line: "loaded", "failed to load no network", "opening", "reward coins 1"...
struct AdEvents {
    std::vector<std::string> lines;
    // The handlers capture this, so the AdEvents object must stay at its address for as long as
    // the watched ad can raise events.
    void watch(UnitAd& ad) {
        ad.onAdLoaded.addListener([this] { lines.push_back("loaded"); });
        ad.onAdFailedToLoad.addListener(
            [this](std::string_view m) { lines.push_back("failed to load " + std::string(m)); });
        ad.onAdOpening.addListener([this] { lines.push_back("opening"); });
        ad.onAdFailedToShow.addListener(
            [this](std::string_view m) { lines.push_back("failed to show " + std::string(m)); });
        ad.onAdClosed.addListener([this] { lines.push_back("closed"); });
        ad.onUserEarnedReward.addListener([this](const AdReward& r) {
            // The cast drops the fraction so that 5.0 reads "reward coins 5" and not the six
            // decimals std::to_string gives a double.
            lines.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
    }
};

struct AdUnitsTest : AdsFixture {
    HouseAdUnits& units() { return ads.adUnits(); }
    AdEvents events;
    // Makes an ad, records its events from before the load, and runs just past the one-second load
    // delay. With the network down the load has failed by then, so callers that need a loaded ad
    // must have it up.
    std::shared_ptr<UnitAd> loaded(bool rewarded) {
        auto ad =
            rewarded ? units().createRewarded("unit-rewarded") : units().createInterstitial("unit-inter");
        events.watch(*ad);
        ad->load();
        run(1.1f);
        return ad;
    }
};

} // namespace

TEST_F(AdUnitsTest, InitialiseCompletesOnceFromTheFrameStep) {
    int completions = 0;
    units().initialize([&] { ++completions; });
    // Adding 100 makes the two callbacks tell apart in one number: 1 means only the first ran, 101
    // would mean both did.
    units().initialize([&] { completions += 100; });
    EXPECT_EQ(completions, 0);
    run(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(units().isInitialized());
}

TEST_F(AdUnitsTest, LoadAnswersAfterTheDelayNeverInsideTheCall) {
    auto ad = units().createInterstitial("unit-inter");
    events.watch(*ad);
    EXPECT_EQ(ad->format(), AdFormat::Interstitial);
    EXPECT_EQ(ad->adUnitId(), "unit-inter");
    ad->load();
    EXPECT_TRUE(events.lines.empty());
    // The checks at 0.9 s and 1.1 s bracket the load delay, so an answer that comes too early
    // fails as surely as one that comes too late.
    run(0.9f);
    EXPECT_FALSE(ad->isLoaded());
    run(0.2f);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded"}));
}

TEST_F(AdUnitsTest, OfflineLoadsFailAndUnloadedAdsCannotShow) {
    // The network has to go down before loaded() runs, because the load is answered inside that
    // helper.
    network.up = false;
    auto ad = loaded(true);
    EXPECT_FALSE(ad->isLoaded());
    ad->show();
    frame();
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"failed to load no network", "failed to show the ad is not loaded"}));
    EXPECT_FALSE(card().isOpen());
}

TEST_F(AdUnitsTest, InterstitialSkippedAfterFiveSecondsPaysNothing) {
    auto ad = loaded(false);
    ad->show();
    frame();
    EXPECT_TRUE(card().isOpen());
    // Together with the frame above, this stops just short of five seconds. The next 0.3 s crosses
    // the mark, so the skip button must appear within that window.
    run(4.8f);
    EXPECT_FALSE(card().skipShown());
    run(0.3f);
    ASSERT_TRUE(card().skipShown());
    card().skipButton()->press();
    frame();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
}

TEST_F(AdUnitsTest, RewardedPaysAtItsEndThenClosesWhenThePlayerDoes) {
    units().reward = {"coins", 5.0};
    auto ad = loaded(true);
    ad->show();
    // Running past the 15 s length pays the reward while the card is still open, so "closed" must
    // not be in the list yet.
    run(15.1f);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded", "opening", "reward coins 5"}));
    card().closeButton()->press();
    frame();
    EXPECT_EQ(events.lines.back(), "closed");
    // Closing comes after the reward was paid, and the count shows that it does not pay a second
    // time.
    EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "reward coins 5"), 1);
}

TEST_F(AdUnitsTest, RewardedClosedEarlyPaysNothing) {
    auto ad = loaded(true);
    ad->show();
    run(8.0f);
    card().closeButton()->press();
    // 8 s plus 10 s goes beyond the 15 s length, so a countdown still running behind the closed
    // card would show up here as a late reward.
    run(10.0f);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdUnitsTest, AReplacedAdIsForgottenAndTheShownOneLivesUntilClosed) {
    // The game's closed handler makes a fresh ad and drops the one on screen.
    std::shared_ptr<UnitAd> current = loaded(true);
    // The handler captures current by reference and overwrites it, dropping the test's own
    // reference to the ad whose closed event is still being raised. The service must therefore
    // hold the shown ad until its handlers return. The new ad is not watched, so its load adds no
    // line to events.
    current->onAdClosed.addListener([&] {
        current = units().createRewarded("unit-rewarded");
        current->load();
    });
    current->show();
    frame();
    run(3.0f);
    card().closeButton()->press();
    frame();
    EXPECT_EQ(events.lines.back(), "closed");
    run(1.1f);
    EXPECT_TRUE(current->isLoaded());
    // The closed ad is gone and just the replacement counts. Resetting the last pointer then
    // brings the count to 0, which shows that the service does not keep an idle ad alive.
    EXPECT_EQ(units().liveAds(), 1u);
    current.reset();
    EXPECT_EQ(units().liveAds(), 0u);
    run(0.5f); // nothing left to step, and no crash
}

TEST_F(AdUnitsTest, AVideoAdOnTheCardBlocksAnAdUnit) {
    readyUp();
    video().show("video");
    // The ad unit loads while the video's card is up, so only its show is refused, not its load.
    auto ad = loaded(false);
    ad->show();
    frame();
    EXPECT_EQ(events.lines.back(), "failed to show another ad is on screen");
    EXPECT_TRUE(ad->isLoaded()) << "it can still be shown later";
}
