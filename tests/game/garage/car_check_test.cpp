// The quick race's car check (checkScriptForMulti on scene 6): the stored car with select when owned, buy
// and its lock when not; buying it there; select on to the tracks.
#include "game/garage/checkScriptForMulti.hpp"
#include "garage_fixture.hpp"

using namespace garagetest;

namespace {

// Each test fills the profile, opens the quick race's car screen and reads the buttons after a
// frame. The stored "playerCar" picks the car, ownership picks select or buy, and a purchase made
// here goes through the same panels as in the garage. The helpers look the check up in the active
// scene on every call, so they need an open screen and stay valid after a scene switch.
struct CarCheck : GarageFixture {
    game::checkScriptForMulti& check() {
        return *rt.activeScene()->findObjectOfType<game::checkScriptForMulti>();
    }
    bool selectShown() { return shown(check().selectCar); }
    bool buyShown() { return shown(check().buyButton); }
    bool lockShown(int car) { return shown(check().lockOf(car)); }
};

} // namespace

TEST_F(CarCheck, TheStoredCarShowsSelectWhenOwnedAndBuyWithItsLockWhenNot) {
    struct Case {
        const char* what;
        int stored; // -1: no "playerCar"
        int shownCar;
        bool owned;
    };
    // Index 40 lies past the last car, 18, so the check falls back to car 0, which is owned
    // without any key.
    for (const Case& c :
         {Case{"fresh profile", -1, 0, true}, Case{"stored car 1, rapidgt at 0", 1, 1, true},
          Case{"stored car 8 never bought", 8, 8, false}, Case{"an index past the row", 40, 0, true}}) {
        SCOPED_TRACE(c.what);
        // Keys from the previous case would leak into the next. The runtime holds a plain pointer,
        // so the new profile must be provided before the screen opens.
        profile = engine::Profile::inMemory();
        rt.provide<engine::Profile>(profile.get());
        returningPlayer(0);
        // The fresh case leaves the key unwritten, which is not the same as storing -1.
        if (c.stored >= 0) profile->setInt("playerCar", c.stored);
        open(SceneId::SinglePlayerCar);
        EXPECT_EQ(check().currentCar, c.shownCar);
        EXPECT_EQ(showroom().currentCar, c.shownCar) << "the car on show is the one checked";
        EXPECT_EQ(selectShown(), c.owned);
        EXPECT_EQ(buyShown(), !c.owned);
        EXPECT_EQ(lockShown(c.shownCar), !c.owned);
    }
    EXPECT_EQ(check().lockOf(8), check().lockvoltic);
    EXPECT_EQ(check().lockOf(0), check().lockbucaneer);
}

TEST_F(CarCheck, BuyingTheStoredCarThereSwitchesToSelectOnTheNextFrameAndSelectLeadsToTheTracks) {
    returningPlayer(70000);
    profile->setInt("playerCar", 8);
    open(SceneId::SinglePlayerCar);
    ASSERT_TRUE(buyShown());
    press("OpenConfirmPanel");
    press("buyCars");
    EXPECT_EQ(profile->getInt("voltic"), 1);
    // Car 8 costs 65000, so 5000 coins remain. Profile and balance change within the press; the
    // buttons follow on the next frame.
    EXPECT_EQ(coins(), 70000 - 65000);
    frame();
    EXPECT_TRUE(selectShown());
    EXPECT_FALSE(buyShown());
    EXPECT_FALSE(lockShown(8));
    press("TrackSinglePlayer");
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::SinglePlayerTrack));
}

TEST_F(CarCheck, TooFewCoinsBuyNothingAndTheGarageIsOneButtonAway) {
    // One coin short of the 65000 price, the closest balance that must be refused.
    returningPlayer(64999);
    profile->setInt("playerCar", 8);
    open(SceneId::SinglePlayerCar);
    press("OpenConfirmPanel");
    press("buyCars");
    EXPECT_TRUE(shown(showroom().notenoughcash));
    EXPECT_EQ(profile->getInt("voltic"), 0);
    EXPECT_EQ(coins(), 64999);
    press("CloseNotEnoughCash");
    press("gotoHome");
    frames(2); // the switch, then the garage's first frame
    EXPECT_EQ(active(), game::sceneIndex(SceneId::Garage));
    EXPECT_EQ(showroom().currentCar, 8) << "the garage opens on the car the check showed";
}
