// The quick-race finish: result panel, place texts, the place reward paid once, the video request, restarts.
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/nameUIController.hpp"
#include "quickrace_fixture.hpp"
#include "tests/engine/ads/ads_fixture.hpp"
#include "tests/engine/ads/fake_video_ads.hpp"

namespace {

using quickrace_test::QuickRaceFixture;

// Takes a loaded quick race over the line and checks what raceMonitor makes of it: the panel, the
// texts, the coins and the video request. No car is really driven there; finishIn and the tests
// write lap, checkpoint and time into the cars' counters, the name tags report them to
// leaderBoard, and the result rows and the monitor follow. The static racing flag decides when a
// finish counts, so it is held off until the standings are in place. Fakes for video and network
// record or steer what the monitor asks for.
struct FinishFixture : QuickRaceFixture {
    game::Drive* player = nullptr;
    std::vector<game::Drive*> others;

    adstest::FakeVideoAds videoAds;
    adstest::SwitchableNetwork network;

    void SetUp() override {
        QuickRaceFixture::SetUp();
        // A balance other than zero, so that a reward shows as added to the coins and not as
        // replacing them.
        profile->setInt("coins", 100);
        profile->setInt("firstRaceOver", 1); // the first race shows no interstitial
        // Starts offline, which the claim test relies on; the video after a finish is still
        // requested in this state.
        network.up = false;
        // Both fakes are provided before load, so they are in place when the scene is built.
        rt.provide<engine::VideoAds>(&videoAds);
        rt.provide<engine::NetworkStatus>(&network);
        load();
        frames(1);
        for (game::Drive* d : cars()) {
            // The player is known by the monitor's pCar, so the order in which the cars are found
            // does not matter.
            if (&d->object() == monitor().pCar)
                player = d;
            else
                others.push_back(d);
        }
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(others.size(), 3u);
    }

    // The player across the line in `place` (1 to 4): the cars ahead of it further on, the others behind.
    // The rows follow one frame later, so the board settles with the race held before the finish counts.
    void finishIn(int place) {
        game::raceMonitor::racing = false;
        auto& me = counter(*player);
        me.lap = 2;
        me.checkPoint = 0;
        me.timeEntered = 50.0f;
        for (int i = 0; i < 3; ++i) {
            auto& c = counter(*others[i]);
            // For place 3, others 0 and 1 get lap 2 with times 40 and 41, ahead of the player's 50
            // at the same key of 2000. Other 2 gets 1 * 1000 + 5 = 1005 and stays behind.
            const bool ahead = i < place - 1;
            c.lap = ahead ? 2 : 1;
            c.checkPoint = ahead ? 0 : 5;
            c.timeEntered = ahead ? 40.0f + i : 45.0f;
        }
        frames(2);
        game::raceMonitor::racing = true;
        // The one frame in which the finish counts: the race is on again and the player's lap is
        // already past the last.
        frames(1);
    }

    // A missing object counts as not shown.
    bool shown(engine::Object* o) const { return o && o->activeSelf(); }
};

// The coins are what the place adds, on top of the 100 from SetUp.
struct RewardCase {
    int place;
    int coins;
};

class Reward : public FinishFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, ThePlaceDecidesTheCoinsAndTheTexts) {
    const RewardCase c = GetParam();
    finishIn(c.place);
    game::raceMonitor& m = monitor();
    EXPECT_EQ(profile->getInt("coins"), 100 + c.coins);
    EXPECT_TRUE(logged->contains("Working"));
    EXPECT_FALSE(game::raceMonitor::racing);
    EXPECT_TRUE(shown(m.gameoverPanel));
    engine::Object* headings[4] = {m.firstText, m.secondText, m.thirdText, m.fourthText};
    engine::Object* cash[4] = {m.cashfirst, m.cashSecond, m.cashthird, m.cashFourth};
    for (int i = 0; i < 4; ++i) {
        // Exactly the heading and the cash text of the player's place are on; the other three of
        // each stay hidden.
        EXPECT_EQ(shown(headings[i]), i == c.place - 1) << headings[i]->name;
        EXPECT_EQ(shown(cash[i]), i == c.place - 1) << cash[i]->name;
    }
    // The sources are disabled, not merely stopped.
    EXPECT_FALSE(player->highAccel->enabled());
    EXPECT_FALSE(player->skidSound->enabled());

    // Paid once: the race duties stop with the race, and a restarted race would not pay again either.
    frames(20);
    // The player's lap still says finished, so switching the race on again invites a second
    // payment; for first place that would make 10100 instead of 5100.
    game::raceMonitor::racing = true;
    frames(3);
    EXPECT_EQ(profile->getInt("coins"), 100 + c.coins);
}

// The first three rewards equal 5000 divided by the place in whole numbers, so third gets 5000 / 3
// = 1666. Fourth breaks the pattern and gets nothing.
INSTANTIATE_TEST_SUITE_P(Places, Reward,
                         ::testing::Values(RewardCase{1, 5000}, RewardCase{2, 2500}, RewardCase{3, 1666},
                                           RewardCase{4, 0}));

TEST_F(FinishFixture, TheVideoIsAskedForASecondLaterAndOnlyOnce) {
    finishIn(1);
    const std::vector<std::string> once{"video"};
    EXPECT_TRUE(videoAds.shown.empty());
    const double finished = rt.time().time;
    // Brackets the delay from both sides: nothing after 0.9 seconds, one request by 1.1, and still
    // only that one after 3.
    runUntil(finished + 0.9);
    EXPECT_TRUE(videoAds.shown.empty());
    runUntil(finished + 1.1);
    EXPECT_EQ(videoAds.shown, once);
    runUntil(finished + 3.0);
    EXPECT_EQ(videoAds.shown, once);
}

TEST_F(FinishFixture, AStoredNameOnNoRowPaysNothingAndShowsNoPlace) {
    profile->setString("playerName", "Somebody Else");
    finishIn(1);
    game::raceMonitor& m = monitor();
    EXPECT_EQ(profile->getInt("coins"), 100);
    // The panel does not depend on finding the name; only the coins and the place texts do.
    EXPECT_TRUE(shown(m.gameoverPanel));
    for (engine::Object* o : {m.firstText, m.secondText, m.thirdText, m.fourthText}) EXPECT_FALSE(shown(o));
}

TEST_F(FinishFixture, AComputerCarWithThePlayersNameAboveItPaysTheHigherPlace) {
    // The car just ahead of the player races under the player's own name.
    auto* tag = others[0]->playerName->getComponent<game::nameUIController>();
    // The tag registered during the frame in SetUp, so its number is valid here and the entry can
    // be renamed before the finish.
    game::leaderBoard::lb[tag->carRego].name = "Tester";
    finishIn(2);
    const auto* board = scene().findObjectOfType<game::displayLeaderboard>();
    ASSERT_EQ(board->First->text, "Tester");
    ASSERT_EQ(board->Second->text, "Tester");
    // Both top rows carry the name, and the upper one decides: 5000 coins, although the player's
    // own car came second and would earn 2500.
    EXPECT_EQ(profile->getInt("coins"), 100 + 5000);
}

// The player passes the leader between the last checkpoint and the line: the rows of the frame before still
// show the leader first, but the place is the one the finishing frame gives.
TEST_F(FinishFixture, APassOnTheLastStretchIsPaidAndToldTheNewPlace) {
    game::raceMonitor::racing = false;
    auto& me = counter(*player);
    // Checkpoints count from 0, so the last is the count minus one; 27 stands in when the car has
    // no count yet.
    const int last = me.checkPointCount > 0 ? me.checkPointCount - 1 : 27;
    me.lap = 1;
    me.checkPoint = last;
    me.timeEntered = 45.0f;
    auto& leader = counter(*others[0]);
    leader.lap = 1;
    leader.checkPoint = last;
    // Same lap and checkpoint as the player, but reached at 44 against 45, so the leader is first
    // on the rows.
    leader.timeEntered = 44.0f;
    for (int i = 1; i < 3; ++i) {
        counter(*others[i]).lap = 1;
        counter(*others[i]).checkPoint = 5;
    }
    frames(2);
    const auto* board = scene().findObjectOfType<game::displayLeaderboard>();
    ASSERT_NE(board->First->text, "Tester") << "the leader is ahead on the rows";
    ASSERT_EQ(board->Second->text, "Tester");

    // Across the line in this frame, the leader not yet.
    me.lap = 2;
    // Crossing the line makes the player's key 2 * 1000 + 0 = 2000, while the leader remains at
    // 1000 plus the last checkpoint.
    me.checkPoint = 0;
    me.timeEntered = static_cast<float>(rt.time().time);
    game::raceMonitor::racing = true;
    // Report, ranking and payment all have to happen within this one frame. Paying by the rows as
    // they stood before would give 2500 and the heading for second place.
    frames(1);
    EXPECT_EQ(profile->getInt("coins"), 100 + 5000);
    EXPECT_TRUE(shown(monitor().firstText));
    EXPECT_FALSE(shown(monitor().secondText));
    EXPECT_EQ(board->First->text, "Tester");
}

TEST_F(FinishFixture, AfterTheFinishTheCounterShowsTheFullCount) {
    const int count = counter(*player).checkPointCount;
    ASSERT_GT(count, 0);
    finishIn(3);
    frames(10);
    // The player's counter was set to checkpoint 0 by finishIn, so the full count on both sides
    // comes from the finish and not from the checkpoint number.
    const std::string full = std::to_string(count) + "/" + std::to_string(count);
    EXPECT_EQ(monitor().totalCheckPoints->text, full);
}

TEST_F(FinishFixture, RestartLevelReloadsTheRaceUnfrozen) {
    // Begins as from an open pause menu, with the clock stopped and the race on; the restart has
    // to undo both.
    rt.time().timeScale = 0.0f;
    game::raceMonitor::racing = true;
    const int before = builds;
    monitor().restartLevel();
    EXPECT_FALSE(game::raceMonitor::racing);
    EXPECT_EQ(rt.time().timeScale, 1.0f);
    // The flag and the clock change within the call itself, while the new scene is looked for
    // after one more frame.
    frames(1);
    EXPECT_EQ(builds, before + 1);
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(game::SceneId::SingleGame));
}

TEST_F(FinishFixture, RestartGameLoadsTheQuickRaceAndNothingInACareerLevel) {
    // Mode 12 is a career level, where the same call must leave the scene alone; the switch back
    // to 11 shows that only the mode made the difference.
    profile->setInt("Multiplayer", 12);
    const int before = builds;
    monitor().RestartGame();
    frames(1);
    EXPECT_EQ(builds, before);
    profile->setInt("Multiplayer", 11);
    monitor().RestartGame();
    frames(1);
    EXPECT_EQ(builds, before + 1);
}

TEST_F(FinishFixture, TheClaimIsTheRewardedVideoWithTheRacesNoticeWhenOffline) {
    // Offline, the claim opens the notice and asks for no video.
    monitor().ShowClaimAd();
    EXPECT_TRUE(videoAds.shown.empty());
    EXPECT_TRUE(monitor().NotReadyPanel->activeSelf());
    monitor().CloseNotReadyPanel();
    EXPECT_FALSE(monitor().NotReadyPanel->activeSelf());

    network.up = true;
    monitor().ShowClaimAd();
    // Back online, the same call requests the rewarded video, not the plain one shown after a
    // finish, and the notice stays closed.
    EXPECT_EQ(videoAds.shown, std::vector<std::string>{"rewardedVideo"});
    EXPECT_FALSE(monitor().NotReadyPanel->activeSelf());
}

} // namespace
