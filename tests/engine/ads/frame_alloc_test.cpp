// What runs every frame allocates nothing: initialising again, readiness checks and a card counting down.
#include "ads_fixture.hpp"
#include "tests/common/alloc_counter.hpp"

using namespace adstest;

TEST_F(AdsFixture, SteadyFramesAllocateNothing) {
    ads.videoAds().addPlacement("ClaimAdSingleGame", CardKind::Rewarded);
    auto unit = ads.adUnits().createRewarded("unit-rewarded-with-a-long-id");
    unit->load();
    readyUp();
    video().show("rewardedVideo");
    run(0.5f); // the card is built and its first texts are set

    auto steady = [&](float seconds) {
        return alloctest::countAllocations([&] {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
                video().initialize("desktop-game", false); // as the game does every frame
                (void)video().isReady("ClaimAdSingleGame");
                (void)unit->isLoaded();
                frame();
            }
        });
    };
    EXPECT_EQ(steady(12.0f), 0) << "counting down on the card";
    card().closeButton()->press();
    run(2.0f); // the finish and the reload's ready go out
    EXPECT_EQ(steady(3.0f), 0) << "idle, everything ready";
}
