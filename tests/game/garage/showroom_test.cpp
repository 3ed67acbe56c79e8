// The showroom (changeCar on scene 2): what a fresh profile owns, browsing to the ends, selecting, the
// purchase and its refusals, the first run's hold on the controls, the video offer, keys.
#include <SDL_scancode.h>

#include "engine/ui/button.hpp"
#include "game/scenes/garage.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/shared/rewarded_video.hpp"
#include "garage_fixture.hpp"

using namespace garagetest;

namespace {

// The tests prepare the profile, open the garage and drive the showroom by its buttons, its
// methods or the keyboard. Browsing changes only the car on show; selecting writes "playerCar",
// and buying writes the car's key and the balance. Panels and labels react within the call, while
// select, buy, lock and price tag are refreshed by the next frame, so the tests run one before
// reading them. That refresh waits until "conti" is set, because the first run holds those
// controls before then.
struct Showroom : GarageFixture {
    // Steps through the arrows' own methods, so only one of the loops does any work. The car must
    // lie between 0 and the last index: browsing stops at the ends, and a target beyond them would
    // loop forever. The closing frame brings buy, select, lock and tag up to date.
    void browseTo(int car) {
        while (showroom().currentCar < car) showroom().ChangeCarFor();
        while (showroom().currentCar > car) showroom().ChangeCarPrev();
        frame();
    }
    // The arrows are greyed out at the ends rather than hidden, so the tests read interactable and
    // not visibility.
    bool prevEnabled() { return showroom().prevButton->interactable; }
    bool nextEnabled() { return showroom().nextButton->interactable; }
    bool buyShown() { return shown(showroom().buybutton); }
    bool selectShown() { return shown(showroom().selectButton); }
    bool lockShown(int car) { return shown(showroom().lockOf(car)); }
    bool tagShown(int car) { return shown(showroom().priceTagOf(car)); }
    // Searches inactive children too, since the select button is hidden on a car not owned.
    engine::Text& selectLabel() {
        return *showroom().selectButton->getComponentInChildren<engine::Text>(true);
    }
};

// Stands in for the ads' AdManager: counts the videos asked for.
struct CountingVideos : game::RewardedVideoFront {
    int asked = 0;
    void ShowRewardedVideo() override { ++asked; }
};

} // namespace

TEST_F(Showroom, AFreshProfileOwnsTheTwoStarterCarsAndOffersTheThirdAt15000) {
    profile->setInt("conti", 1); // past the first run, and no car key ever written
    open(SceneId::Garage);
    EXPECT_EQ(showroom().currentCar, 0) << "no \"playerCar\": the first car";
    EXPECT_FALSE(prevEnabled());
    EXPECT_TRUE(nextEnabled());
    // Cars 0 and 1 count as owned by their index; no key in the profile says so.
    for (int car : {0, 1}) {
        browseTo(car);
        EXPECT_TRUE(selectShown()) << car;
        EXPECT_FALSE(buyShown()) << car;
        EXPECT_FALSE(lockShown(car)) << car;
        EXPECT_FALSE(tagShown(car)) << car;
    }
    browseTo(2);
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(selectShown());
    EXPECT_TRUE(lockShown(2));
    EXPECT_TRUE(tagShown(2));
    // The tag's text and the showroom's price field must carry the same number, or the player
    // would be shown one price and charged another.
    EXPECT_EQ(text("zondaPrice"), "15000 COINS");
    EXPECT_EQ(showroom().zonda, 15000);
}

TEST_F(Showroom, ThePriceDecidesThePurchaseAndNeitherHalfOfItHappensAlone) {
    struct Case {
        int car;
        int coins;
        bool bought;
    };
    // The pairs sit on the edge of each price: 15000 buys car 2 and leaves 0, while 14999 buys
    // nothing and stays 14999. Car 18 repeats this at 240000, and car 9 has coins to spare.
    for (const Case& c : {Case{2, 15000, true}, Case{2, 14999, false}, Case{18, 240000, true},
                          Case{18, 239999, false}, Case{9, 1000000, true}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " with " << c.coins);
        // Each case needs its own profile, or a car bought earlier would already be owned and its
        // coins already spent.
        profile = engine::Profile::inMemory();
        rt.provide<engine::Profile>(profile.get());
        returningPlayer(c.coins);
        open(SceneId::Garage);
        browseTo(c.car);
        press("OpenConfirmPanel");
        EXPECT_TRUE(shown(showroom().ConfirmMenu));
        press("buyCars");
        EXPECT_FALSE(shown(showroom().ConfirmMenu));
        const int price = showroom().priceOf(c.car);
        // Coins and car key are checked together: a refused purchase must leave both as they were,
        // and a successful one must change both.
        EXPECT_EQ(coins(), c.bought ? c.coins - price : c.coins);
        EXPECT_EQ(profile->getInt(game::keys::cars[c.car]), c.bought ? 1 : 0);
        EXPECT_EQ(shown(showroom().notenoughcash), !c.bought);
        frame();
        EXPECT_EQ(selectShown(), c.bought) << "the new state shows on the next frame";
        EXPECT_EQ(buyShown(), !c.bought);
        EXPECT_EQ(lockShown(c.car), !c.bought);
        EXPECT_EQ(tagShown(c.car), !c.bought);
    }
    // The fixture still holds the last case's profile, so this checks car 9 against a fixed
    // number, 960000, and not against the price the showroom itself reports.
    EXPECT_EQ(coins(), 1000000 - 40000) << "the gauntlet's price, from the catalog";
}

TEST_F(Showroom, BuyOnACarAlreadyOwnedSaysSoInsteadOfConfirming) {
    returningPlayer(500000);
    own(5);
    open(SceneId::Garage);
    for (int car : {0, 1, 5}) {
        SCOPED_TRACE(car);
        browseTo(car);
        // Called directly because the buy button is hidden on an owned car. The method has to
        // check ownership by itself.
        showroom().OpenConfirmPanel();
        EXPECT_TRUE(shown(showroom().alreadypurchased));
        EXPECT_FALSE(shown(showroom().ConfirmMenu));
        press("CloseAlreadypurchased");
        EXPECT_FALSE(shown(showroom().alreadypurchased));
        // And should a confirmation be pressed all the same, an owned car is not paid for twice.
        showroom().buyCars();
        EXPECT_EQ(coins(), 500000);
    }
    // These are the keys of cars 0 and 1. They stay 0 because the refused purchase writes nothing.
    EXPECT_EQ(profile->getInt("bucaneer"), 0) << "the starter cars stay owned";
    EXPECT_EQ(profile->getInt("rapidgt"), 0);
}

TEST_F(Showroom, BrowsingStopsAtBothEndsAndEveryPressClosesThePanels) {
    returningPlayer(0);
    open(SceneId::Garage);
    const int last = showroom().lastIndex();
    ASSERT_EQ(last, 18);
    showroom().ChangeCarPrev();
    EXPECT_EQ(showroom().currentCar, 0) << "no wrap-around at the first car";
    browseTo(last);
    EXPECT_TRUE(prevEnabled());
    EXPECT_FALSE(nextEnabled());
    const glm::vec3 car = showroom().cars[last]->transform.position();
    EXPECT_EQ(showroom().transform().position(), car + glm::vec3(0.0f, 4.0f, -25.0f))
        << "the viewpoint stands 25 back and 4 up from the car on show";

    showroom().OpenConfirmPanel();
    showroom().buyCars(); // not enough: the refusal panel opens
    // Ready and the "Selected" label are set by hand, since car 18 is not owned and selecting it
    // would offer it for sale instead.
    showroom().readyButton->setActive(true);
    selectLabel().text = "Selected";
    ASSERT_TRUE(shown(showroom().notenoughcash));
    // The step goes nowhere at the last car, yet it must still close the panels and reset the
    // label.
    showroom().ChangeCarFor();
    EXPECT_EQ(showroom().currentCar, last) << "no wrap-around at the last car";
    for (engine::Object* panel : {showroom().readyButton, showroom().alreadypurchased,
                                  showroom().notenoughcash, showroom().ConfirmMenu})
        EXPECT_FALSE(shown(panel)) << panel->name;
    EXPECT_EQ(selectLabel().text, "Select");
    EXPECT_EQ(selectLabel().color, game::changeCar::selectColour);
}

TEST_F(Showroom, SelectingStoresTheCarAndBrowsingAloneNeverDoes) {
    returningPlayer(0);
    own(3);
    own(5);
    profile->setInt("playerCar", 3);
    open(SceneId::Garage);
    EXPECT_EQ(showroom().currentCar, 3) << "the showroom opens on the stored car";
    // Stops at an owned car and then at a starter car, both of which could be selected, so an
    // unwanted write would show in "playerCar".
    browseTo(5);
    browseTo(0);
    EXPECT_EQ(profile->getInt("playerCar"), 3) << "the race uses the last selected car";

    browseTo(5);
    press("selectCar");
    EXPECT_EQ(profile->getInt("playerCar"), 5);
    EXPECT_EQ(selectLabel().text, "Selected");
    EXPECT_EQ(selectLabel().color, game::changeCar::selectedColour);
    EXPECT_TRUE(shown(showroom().readyButton));
    // The label and the ready button changed within the press; the ring moves only with this
    // frame.
    frame();
    EXPECT_TRUE(shown("SelectedMarker"));
    EXPECT_EQ(object("SelectedMarker")->transform.position(), object("Spot5")->transform.position())
        << "the ring moves under the selected car";
    press("gotoHome");
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::HomeMenu)) << "ready leads to the home menu";
}

TEST_F(Showroom, WhileTheFirstRunHoldsTheControlsBrowsingChangesNoPurchaseObject) {
    // Paid, not yet continued: the arrows are back, the purchase controls still the first run's.
    profile->setInt("isgiven", 1);
    profile->setInt("coins", 10000);
    open(SceneId::Garage);
    game::changeCar& s = showroom();
    // Records 40 flags: buy and select, then lock and tag for each of the 19 cars. One comparison
    // at the end then covers every purchase object, not just those of the car on show.
    auto snapshot = [&] {
        std::vector<bool> state = {buyShown(), selectShown()};
        for (int car = 0; car < 19; ++car) {
            state.push_back(lockShown(car));
            state.push_back(tagShown(car));
        }
        return state;
    };
    const std::vector<bool> before = snapshot();
    // Both show at once, which the showroom's own rule would not allow for a single car. This
    // proves that its refresh is not running yet.
    EXPECT_TRUE(buyShown());
    EXPECT_TRUE(selectShown());
    // Eighteen presses lead from car 0 to car 18. Viewpoint and arrows must follow each one, even
    // though the purchase objects stand still.
    for (int car = 1; car <= 18; ++car) {
        press("ChangeCarFor");
        frame();
        EXPECT_EQ(s.currentCar, car);
        EXPECT_EQ(s.transform().position(),
                  s.cars[car]->transform.position() + glm::vec3(0.0f, 4.0f, -25.0f));
        EXPECT_TRUE(prevEnabled());
        EXPECT_EQ(nextEnabled(), car != 18);
    }
    EXPECT_EQ(snapshot(), before);

    // Selecting a car not owned offers it for sale rather than racing it for nothing.
    press("selectCar");
    // The panel opens although 10000 coins would not pay for car 18, as the balance is only
    // checked when the purchase is confirmed.
    EXPECT_TRUE(shown(s.ConfirmMenu));
    EXPECT_FALSE(profile->hasKey("playerCar"));
}

TEST_F(Showroom, WithoutANetworkTheWatchButtonsSayNoVideoIsReady) {
    returningPlayer(0);
    open(SceneId::Garage);
    press("OpenwatchAd");
    ASSERT_TRUE(shown(showroom().watchad));
    press("ShowRewardedVedioAds");
    EXPECT_TRUE(shown(showroom().NotReadyPanel));
    EXPECT_FALSE(shown(showroom().watchad));
    press("CloseNotReadyPanel");
    EXPECT_FALSE(shown(showroom().NotReadyPanel));

    // With 0 coins the purchase of car 2 is refused, which opens the panel holding the "Rewarded"
    // button.
    browseTo(2);
    showroom().OpenConfirmPanel();
    press("buyCars");
    press("Rewarded"); // the not-enough panel's offer
    EXPECT_TRUE(shown(showroom().NotReadyPanel));

    // With another front in the scene's AdManager's place, both buttons start its video and open nothing
    // themselves.
    press("CloseNotReadyPanel");
    // The frame after this lets the destroyed object leave the scene before another takes its
    // name; otherwise the buttons might still find the old front.
    rt.activeScene()->find("AdManager")->destroy();
    frames(1);
    auto& videos = rt.activeScene()->createObject("AdManager").addComponent<CountingVideos>();
    press("Rewarded");
    showroom().ShowRewardedVedioAds();
    // One request came from the not-enough panel's button and one from the watch panel's method.
    EXPECT_EQ(videos.asked, 2);
    EXPECT_FALSE(shown(showroom().NotReadyPanel));
}

TEST_F(Showroom, AStoredCarOutsideTheRowOpensOnTheFirstCar) {
    returningPlayer(0);
    // The nearest indices outside the row of 0 to 18, one on each side.
    for (int stored : {19, -1}) {
        profile->setInt("playerCar", stored);
        open(SceneId::Garage);
        EXPECT_EQ(showroom().currentCar, 0) << stored;
        EXPECT_FALSE(prevEnabled());
        // Exactly one line per opening: a message repeated every frame would fail here. The value
        // is part of the searched text, so the two rounds do not count each other's lines.
        EXPECT_EQ(linesStarting("changeCar: \"playerCar\" holds " + std::to_string(stored)).size(), 1u);
    }
}

TEST_F(Showroom, LeftAndRightBrowseEnterSelectsOrBuysEscapeClosesThePanelThenLeaves) {
    returningPlayer(20000);
    open(SceneId::Garage);
    // No separate frame is needed after a tap; its effect can be read at once, even when it
    // switches the scene.
    tapKey(SDL_SCANCODE_RIGHT);
    tapKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(showroom().currentCar, 2);
    tapKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(showroom().currentCar, 1);
    // From car 1 the first Left reaches car 0 and the second has nowhere to go.
    tapKey(SDL_SCANCODE_LEFT);
    tapKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(showroom().currentCar, 0) << "Left at the first car does nothing";

    tapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(profile->getInt("playerCar"), 0) << "Enter selects an owned car";
    // Two steps from car 0 reach car 2, which is not owned, so the same key now opens the
    // confirmation.
    tapKey(SDL_SCANCODE_RIGHT);
    tapKey(SDL_SCANCODE_RIGHT);
    tapKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(shown(showroom().ConfirmMenu)) << "and offers one for sale";
    // An open panel takes Escape for itself. Only the second press, with no panel left, leaves the
    // garage.
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shown(showroom().ConfirmMenu));
    EXPECT_EQ(active(), game::sceneIndex(SceneId::Garage));
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(active(), game::sceneIndex(SceneId::HomeMenu)) << "Escape on the showroom itself leads home";
}

TEST_F(Showroom, ARefusedCatalogShowsWhyAndTheWayHomeInsteadOfAHalfShowroom) {
    // Builds a scene of its own from a catalog path that does not exist. The builder reports
    // failure through stage.ok and stage.error, and the caller puts up the refusal screen in its
    // place.
    scene(20, "BrokenGarage", [](engine::Scene& s) {
        const game::GarageScreen g = game::buildGarage(s, "/no/such/cars.json");
        EXPECT_FALSE(g.stage.ok);
        if (!g.stage.ok) game::showRefusal(s, "BrokenGarage", "The showroom cannot open:", g.stage.error);
    });
    rt.loadSceneImmediately(20);
    frame();
    // Looked up directly, because the showroom() helper dereferences the result and here it must
    // be null.
    EXPECT_EQ(rt.activeScene()->findObjectOfType<game::changeCar>(), nullptr);
    // The reason has to name the file, so that whoever reads the screen knows which catalog
    // failed.
    EXPECT_NE(text("Reason").find("/no/such/cars.json"), std::string::npos) << text("Reason");
    EXPECT_EQ(linesStarting("BrokenGarage refused: ").size(), 1u);
    press("changeScene");
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::HomeMenu));
}
