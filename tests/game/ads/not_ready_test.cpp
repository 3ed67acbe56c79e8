// The not-ready panels on the real screens: with no network each shows without asking the service (the
// showroom's tests see its watch button go with it); with the network up and nothing ready the claims
// still say so.
#include <functional>

#include "ads_game_fixture.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/race/raceMonitor.hpp"

using namespace adsgame;

namespace {

struct Screen {
    const char* name;
    SceneId scene;
    bool claim;                              // a claim video (its own placement), or the rewarded video
    std::function<void(engine::Scene&)> ask; // the player's request
    std::function<engine::Object*(engine::Scene&)> panel; // the panel that must show
};

const Screen screens[] = {
    {"the showroom's watch button", SceneId::Garage, false,
     [](engine::Scene& s) { s.findObjectOfType<game::changeCar>()->ShowRewardedVedioAds(); },
     [](engine::Scene& s) { return s.findObjectOfType<game::changeCar>()->NotReadyPanel; }},
    {"the race's claim button", SceneId::SingleGame, false,
     [](engine::Scene& s) { s.findObjectOfType<game::raceMonitor>()->ShowClaimAd(); },
     [](engine::Scene& s) { return s.findObjectOfType<game::raceMonitor>()->NotReadyPanel; }},
    {"the race's own claim video", SceneId::SingleGame, true,
     [](engine::Scene& s) { s.findObjectOfType<game::AdManager>()->ShowClaimVideoSingleGame(); },
     [](engine::Scene& s) { return s.findObjectOfType<game::raceMonitor>()->NotReadyPanel; }},
    {"the career's claim button", SceneId::CheckPointMode, true,
     [](engine::Scene& s) { s.findObjectOfType<game::CheckPointMonitor>()->ShowClaimAd(); },
     [](engine::Scene& s) { return s.findObjectOfType<game::CheckPointMonitor>()->NotReadyPanel; }},
};

struct NotReady : AdsGameFixture {
    NotReady() {
        returningPlayer(0);
        profile->setInt(game::keys::OpenLevel, 0);
    }
    void openScreen(const Screen& s) {
        profile->setInt(game::keys::Multiplayer, s.scene == SceneId::CheckPointMode ? 12 : 11);
        open(s.scene);
    }
};

TEST_F(NotReady, WithoutANetworkEachPanelShowsAndTheServiceIsNotAsked) {
    network.up = false;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        openScreen(s);
        engine::Scene& scene = *rt.activeScene();
        ASSERT_NE(s.panel(scene), nullptr);
        ASSERT_FALSE(shown(s.panel(scene)));
        video.readyQueries = 0;
        s.ask(scene);
        EXPECT_TRUE(shown(s.panel(scene)));
        EXPECT_EQ(video.readyQueries, 0);
        EXPECT_TRUE(video.shown.empty());
    }
}

TEST_F(NotReady, WithTheNetworkUpAndNothingReadyTheClaimsSaySoAndTheRewardedVideoWaits) {
    video.defaults.ready = false;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        openScreen(s);
        engine::Scene& scene = *rt.activeScene();
        s.ask(scene);
        EXPECT_EQ(shown(s.panel(scene)), s.claim) << "the rewarded request does nothing then";
        EXPECT_TRUE(video.shown.empty());
    }
}

} // namespace
