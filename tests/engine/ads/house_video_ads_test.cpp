// House video ads: readiness after the load delay and only online, the card's countdown, skip and close.
#include "ads_fixture.hpp"

using namespace adstest;

using Placements = AdsFixture;

TEST_F(Placements, ReadyOnlyAfterInitialiseAndTheLoadDelay) {
    // Two seconds is well beyond the load delay, so a load that started without initialise would
    // have finished by now.
    run(2.0f);
    EXPECT_FALSE(video().isReady("video")) << "nothing loads before the service is initialised";
    video().initialize("desktop-game", true);
    EXPECT_TRUE(video().isInitialized());
    EXPECT_EQ(video().gameId(), "desktop-game");
    EXPECT_TRUE(video().testMode());
    run(0.9f);
    EXPECT_FALSE(video().isReady("video"));
    run(0.2f);
    EXPECT_TRUE(video().isReady("video"));
    EXPECT_TRUE(video().isReady("rewardedVideo"));
    EXPECT_FALSE(video().isReady("ClaimAd")) << "a placement nobody added is never ready";
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
}

TEST_F(Placements, InitialisingAgainChangesNothing) {
    readyUp();
    // A copy of the calls made so far, so that any further callback from the loop below shows as a
    // difference.
    const auto calls = listener.calls;
    for (int i = 0; i < 100; ++i) {
        // Even steps pass another id and each step passes test mode as true. Neither may replace
        // what the first initialise set.
        video().initialize(i % 2 ? "desktop-game" : "another-id", true);
        frame();
    }
    EXPECT_EQ(video().gameId(), "desktop-game");
    EXPECT_FALSE(video().testMode());
    EXPECT_EQ(listener.calls, calls);
    EXPECT_TRUE(video().isReady("video"));
}

TEST_F(Placements, AnEmptyGameIdIsRefusedOnce) {
    // Ten refused calls spread over ten frames must yield a single error, since the game calls
    // initialise every frame and would otherwise flood its listeners.
    for (int i = 0; i < 10; ++i) {
        video().initialize("", false);
        frame();
    }
    EXPECT_FALSE(video().isInitialized());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"error video ads: no game id to initialise with"}));
}

TEST_F(Placements, OfflineNothingIsReady) {
    network.up = false;
    video().initialize("desktop-game", false);
    // Ten seconds offline must count for nothing. If they did, the placement would be ready at the
    // 0.5 s check below; instead it needs 0.5 s plus 0.6 s after the network returns.
    run(10.0f);
    EXPECT_FALSE(video().isReady("video"));
    EXPECT_TRUE(listener.calls.empty());
    network.up = true;
    run(0.5f);
    EXPECT_FALSE(video().isReady("video")) << "the load starts counting when the network is back";
    run(0.6f);
    EXPECT_TRUE(video().isReady("video"));
    network.up = false;
    // No frame runs between the network dropping and this query, so isReady must look at the
    // network itself and not rely on a state stored by the last step.
    EXPECT_FALSE(video().isReady("video")) << "a remote service cannot be reached to play it";
}

TEST_F(Placements, ShowingWhatIsNotReadyFailsWithoutACard) {
    struct Case {
        const char* placement;
        bool initialise;
        bool online;
        const char* error;
    } cases[] = {
        {"video", false, true, "error video ads: not initialised; cannot show \"video\""},
        {"ClaimAd", true, true, "error video ads: no placement \"ClaimAd\""},
        {"video", true, false, "error video ads: placement \"video\" is not ready"},
    };
    // The cases share one service, and initialising it is not undone between them, so the
    // uninitialised case has to come first.
    for (const Case& c : cases) {
        network.up = c.online;
        if (c.initialise) readyUp();
        // Drops what readyUp caused, such as the ready callbacks, so that the emptiness check
        // after show() sees that call alone.
        listener.calls.clear();
        video().show(c.placement);
        EXPECT_TRUE(listener.calls.empty()) << "callbacks come from the frame step, not from show()";
        frame();
        EXPECT_FALSE(card().isOpen()) << c.placement;
        // The check must stop the test when it fails, because the next line subtracts 2 from the
        // size and would wrap round on a shorter list.
        ASSERT_GE(listener.calls.size(), 2u) << c.placement;
        EXPECT_EQ(listener.calls[listener.calls.size() - 2], c.error);
        EXPECT_EQ(listener.calls.back(), std::string("finish ") + c.placement + " 0");
    }
}

TEST_F(Placements, SkipAppearsAfterFiveSecondsAndSkipping) {
    readyUp();
    listener.calls.clear();
    video().show("video");
    EXPECT_TRUE(card().isOpen());
    EXPECT_TRUE(listener.calls.empty());
    frame();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"start video"}));
    // One frame has already passed, so slightly less than 15 s is left. The text still says 15
    // because the seconds are rounded up.
    EXPECT_EQ(cardText("Countdown")->text, "Ends in 15 s");
    EXPECT_EQ(cardText("Label")->text, "Advertisement");
    EXPECT_FALSE(video().isReady("video")) << "on screen, it is not ready a second time";
    run(4.8f);
    EXPECT_FALSE(card().skipShown());
    EXPECT_FALSE(card().closeShown()) << "an interstitial cannot be left in its first seconds";
    card().skipButton()->press(); // a hidden button does nothing
    // Brings the elapsed time to a little over 5.1 s, past the skip mark. The card still being
    // there also shows that the press on the hidden button did not end it.
    run(0.3f);
    EXPECT_TRUE(card().skipShown());
    EXPECT_EQ(card().skipButton()->object().name, "skip");
    // A little under 9.9 s remains, which rounds up to 10.
    EXPECT_EQ(cardText("Countdown")->text, "Ends in 10 s");
    EXPECT_EQ(ui.focus(), card().skipButton()) << "keyboard players get the skip button";
    card().skipButton()->press();
    frame();
    // The recorder prints the result as a number: 0 is failed, 1 is skipped and 2 is finished.
    EXPECT_EQ(listener.calls.back(), "finish video 1");
    EXPECT_FALSE(card().isOpen());
    EXPECT_FALSE(card().root()->activeSelf());
}

TEST_F(Placements, WatchedToTheEndShowsFinishedThenCloseReportsFinished) {
    readyUp();
    video().show("video");
    // Just past the 15 s length, so the card has switched from its countdown to its finished state
    // but nobody has closed it.
    run(15.1f);
    EXPECT_TRUE(card().reachedEnd());
    EXPECT_TRUE(cardText("Finished")->object().activeInHierarchy());
    EXPECT_FALSE(cardText("Countdown")->object().activeInHierarchy());
    EXPECT_FALSE(card().skipShown());
    EXPECT_TRUE(card().closeShown());
    EXPECT_EQ(listener.count("finish video 2"), 0u) << "the finish comes when the player closes the card";
    run(3.0f);
    EXPECT_TRUE(card().isOpen()) << "the finished state stays until closed";
    EXPECT_EQ(card().closeButton()->object().name, "close");
    card().closeButton()->press();
    frame();
    EXPECT_EQ(listener.count("finish video 2"), 1u);
    EXPECT_FALSE(card().isOpen());
}

TEST_F(Placements, RewardedCannotBeSkippedAndClosingEarlyCountsAsSkipped) {
    readyUp();
    video().show("rewardedVideo");
    frame();
    EXPECT_EQ(cardText("Label")->text, "Rewarded video");
    EXPECT_EQ(cardText("Countdown")->text, "Reward in 15 s");
    EXPECT_TRUE(card().closeShown()) << "the player may give up the reward";
    // Stays short of the 15 s end yet far past the five seconds after which an interstitial offers
    // its skip button. Closing here therefore reports 1, skipped, and earns no finish.
    run(14.0f);
    EXPECT_FALSE(card().skipShown()) << "no skip, ever";
    card().closeButton()->press();
    frame();
    EXPECT_EQ(listener.calls.back(), "finish rewardedVideo 1");
}

TEST_F(Placements, RewardedWatchedToTheEndIsFinished) {
    readyUp();
    video().show("rewardedVideo");
    run(15.1f);
    EXPECT_FALSE(card().skipShown());
    ASSERT_TRUE(card().closeShown());
    card().closeButton()->press();
    frame();
    // Both results are counted, so a run that reported skipped as well as finished would fail even
    // if the last callback looked right.
    EXPECT_EQ(listener.count("finish rewardedVideo 2"), 1u);
    EXPECT_EQ(listener.count("finish rewardedVideo 1"), 0u);
}

TEST_F(Placements, AShownPlacementLoadsAgain) {
    readyUp();
    video().show("video");
    // Six seconds is past the skip mark, so the button is live when pressed.
    run(6.0f);
    card().skipButton()->press();
    frame();
    EXPECT_FALSE(video().isReady("video"));
    run(1.1f);
    EXPECT_TRUE(video().isReady("video"));
    // One ready comes from the first load in readyUp and the second from the reload after the
    // show.
    EXPECT_EQ(listener.count("ready video"), 2u);
}

TEST_F(Placements, OneCardAtATime) {
    readyUp();
    video().show("video");
    // Asked for while the first card is open, this show is refused with an error and a failed
    // finish of its own, and the video on screen carries on undisturbed.
    video().show("rewardedVideo");
    frame();
    EXPECT_EQ(listener.calls.back(), "finish rewardedVideo 0");
    EXPECT_EQ(listener.count("error video ads: another ad is on screen"), 1u);
    EXPECT_EQ(video().showing(), "video");
}

TEST_F(Placements, PlaysOnWhileTheGameIsPausedAndAcrossSceneLoads) {
    readyUp();
    // A zero time scale stops scaled game time, so the skip button can appear below only if the
    // card counts real frame time.
    rt.time().timeScale = 0.0f;
    video().show("video");
    // The scene change goes through during the run that follows, with the card open, so the card
    // must not belong to the scene being replaced.
    rt.loadScene(1);
    run(5.5f);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    ASSERT_TRUE(card().skipShown());
    // A scripted player finds the card's buttons by name, like any other.
    Object* skip = rt.activeScene()->find("skip");
    ASSERT_NE(skip, nullptr);
    skip->getComponent<Button>()->press();
    frame();
    EXPECT_EQ(listener.calls.back(), "finish video 1");
}

TEST_F(Placements, TheCardTakesEveryPointer) {
    readyUp();
    video().show("video");
    frame();
    bool blocked = false;
    // A null result alone could mean empty space. The flag tells that apart from a pointer
    // swallowed by the card.
    EXPECT_EQ(ui.raycast({100.0f, 360.0f}, &blocked), nullptr);
    EXPECT_TRUE(blocked) << "nothing of the game under the card can be pressed";
}

TEST_F(Placements, PromosShowInTurn) {
    ads.setPromos({{"Showroom", "Nineteen cars", {0.8f, 0.2f, 0.1f, 1.0f}},
                   {"Career", "Ten timed levels", {0.1f, 0.6f, 0.2f, 1.0f}}});
    readyUp();
    std::vector<std::string> titles;
    // Three shows with two promos make the choice wrap round, so the third must repeat the first.
    for (int i = 0; i < 3; ++i) {
        video().show("video");
        frame();
        titles.push_back(cardText("Promo/Title")->text);
        run(5.5f);
        card().skipButton()->press();
        // Delivers the finish and also covers the reload delay; without it the next show would
        // find the placement not ready.
        run(1.1f);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Showroom", "Career", "Showroom"}));
    EXPECT_EQ(cardText("Promo/Message")->text, "Nineteen cars");
}

TEST_F(Placements, AListenerMayLeaveDuringItsCallback) {
    // Removes itself while the service is still going through its listeners, which must neither
    // skip the others nor call this one again.
    struct Leaver : VideoAdListener {
        VideoAds* ads = nullptr;
        int finishes = 0;
        void onAdsReady(std::string_view) override {}
        void onAdsError(std::string_view) override {}
        void onAdsStart(std::string_view) override {}
        void onAdsFinish(std::string_view, ShowResult) override {
            ++finishes;
            ads->removeListener(*this);
        }
    } leaver;
    leaver.ads = &video();
    // The service lives in the fixture and outlasts this local listener, so the listener has to be
    // removed before the test ends. Its own finish callback does that.
    video().addListener(leaver);
    readyUp();
    video().show("video");
    run(5.5f);
    card().skipButton()->press();
    frame();
    EXPECT_EQ(leaver.finishes, 1);
    EXPECT_EQ(listener.calls.back(), "finish video 1") << "the others still hear it";
}

TEST_F(Placements, TheCardIsBuiltAgainAfterItsSceneIsTornDown) {
    readyUp();
    video().show("video");
    frame();
    rt.unloadScenes(); // as at shutdown: the kept scene goes with the card on it
    rt.loadSceneImmediately(0);
    // The service notices in its frame step that the card's objects are gone and ends the show, so
    // the game still gets its finish.
    frame();
    EXPECT_EQ(listener.calls.back(), "finish video 1") << "a card that vanished counts as skipped";
    run(1.1f);
    video().show("video");
    frame();
    // Stops the test if the card was not rebuilt, since the next line follows the pointer.
    ASSERT_NE(card().root(), nullptr);
    EXPECT_TRUE(card().root()->activeInHierarchy());
}
