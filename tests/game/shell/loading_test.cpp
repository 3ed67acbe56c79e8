// The loading screen's fee and progress, and the plain scene changers.
#include <string>

#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/AllScreenLoaders.hpp"
#include "game/shell/SceneChanger.hpp"
#include "game/shell/loadingScript.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;
using game::SceneId;

namespace {

// Every scene of the list, empty but for the loaders, under its own name.
struct Loaders : ShellFixture {
    game::loadingScript* loading = nullptr;
    game::AllScreenLoaders* loaders = nullptr;
    engine::Button* play = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* percent = nullptr;
    std::vector<std::string> shown; // the progress text, each frame of a load

    Loaders() {
        // Kept across loads, so that the last value written before the switch can still be read.
        percent = &rt.keptScene().createObject("progressText").addComponent<engine::Text>();
        for (std::size_t i = 0; i < game::sceneListSize; ++i) {
            const auto id = static_cast<SceneId>(i);
            scene(static_cast<int>(i), std::string(game::sceneName(id)),
                  [this](engine::Scene& s) { fill(s); });
        }
    }
    void fill(engine::Scene& s) {
        engine::Object& o = s.createObject("Loaders");
        loading = &o.addComponent<game::loadingScript>();
        loaders = &o.addComponent<game::AllScreenLoaders>();
        o.addComponent<game::SceneChanger>();
        play = &s.createObject("loadLevel").addComponent<engine::Button>();
        engine::Object& screenObject = s.createObject("LoadingScreen");
        screenObject.setActive(false);
        bar = &s.createObject("slider", &screenObject).addComponent<engine::Slider>();
        loading->PlayButton = play;
        loading->loadingScreen = &screenObject;
        loading->slider = bar;
        loading->progressText = percent;
    }
    void open(SceneId id) { rt.loadSceneImmediately(game::sceneIndex(id)); }
    // Frames until the scene switched, noting the progress text as the load began and after each frame.
    void loadTo(SceneId id) {
        shown = {percent->text};
        const int from = rt.activeSceneIndex();
        for (int i = 0; i < 20 && rt.activeSceneIndex() == from; ++i) {
            ASSERT_LE(bar->value(), 1.0f);
            frame();
            shown.push_back(percent->text);
        }
        ASSERT_EQ(rt.activeSceneIndex(), game::sceneIndex(id));
    }
};

} // namespace

TEST_F(Loaders, TheFeeIsChargedInTheTwoTrackSelectionsOnly) {
    struct Case {
        SceneId from;
        int coinsAfter;
        bool playStaysInteractable;
    };
    const Case cases[] = {
        {SceneId::SinglePlayerTrack, -500, false}, // no balance check: 500 coins go negative, the race loads
        {SceneId::TrackSelCustom, -500, false},
        {SceneId::CheckPointTrack, 500, false}, // the career pays nothing, but play is spent
        {SceneId::HomeMenu, 500, true},         // anywhere else: neither
    };
    for (const Case& c : cases) {
        profile->setInt("coins", 500);
        open(c.from);
        loading->loadLevel(SceneId::SingleGame);
        EXPECT_EQ(profile->getInt("coins"), c.coinsAfter) << game::sceneName(c.from);
        EXPECT_EQ(play->interactable, c.playStaysInteractable) << game::sceneName(c.from);
        loadTo(SceneId::SingleGame);
    }
}

TEST_F(Loaders, GoingBackChargesNothingAndLeavesPlayAlone) {
    profile->setInt("coins", 500);
    open(SceneId::SinglePlayerTrack);
    loading->GoBackLevel(SceneId::HomeMenu);
    EXPECT_EQ(profile->getInt("coins"), 500);
    EXPECT_TRUE(play->interactable);
    loadTo(SceneId::HomeMenu);
}

TEST_F(Loaders, TheProgressTextCountsToAFullBarAndNeverPastIt) {
    open(SceneId::SinglePlayerTrack);
    loading->loadLevel(SceneId::SingleGame);
    EXPECT_TRUE(loading->loadingScreen->activeSelf());
    loadTo(SceneId::SingleGame);
    // The engine's loader reports 0, 0.3, 0.6 and 0.9, the last counted as full, in the float's own form:
    // the bar is full on the frame before the switch. Asked between frames, the load takes its first step
    // at the end of the next one.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "0%", "33.333336%", "66.66667%", "100%"}));
}

TEST_F(Loaders, TheFixedExitsLoadTheirScenes) {
    open(SceneId::SingleGame);
    rt.time().timeScale = 0.0f; // quitting from the pause menu
    loaders->SingleQuit(SceneId::CheckPointMode);
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::SinglePlayerTrack)) << "whatever it is passed";
    EXPECT_EQ(rt.time().timeScale, 1.0f);

    loaders->changeScene();
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::CheckPointTrack));
    loaders->gotoHome(SceneId::LowPolyCity);
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::LowPolyCity));
    rt.activeScene()->find("Loaders")->getComponent<game::SceneChanger>()->changeScene();
    frame();
    EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::HomeMenu));
}

TEST_F(Loaders, TheTrackExitsWorkOnlyFromTheirOwnScene) {
    struct Case {
        void (*leave)(game::AllScreenLoaders&);
        SceneId from, to;
    };
    const Case cases[] = {
        {[](game::AllScreenLoaders& l) { l.TrackSinglePlayer(); }, SceneId::SinglePlayerCar,
         SceneId::SinglePlayerTrack},
        {[](game::AllScreenLoaders& l) { l.TrackMultiPlayer(); }, SceneId::MultiplayerGame,
         SceneId::TrackSelCustom},
        {[](game::AllScreenLoaders& l) { l.TrackCustomeRoom(); }, SceneId::PlayWithFriends,
         SceneId::TrackSelCustom},
    };
    for (const Case& c : cases) {
        open(SceneId::HomeMenu);
        c.leave(*loaders);
        frame();
        EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(SceneId::HomeMenu)) << "nothing elsewhere";
        open(c.from);
        c.leave(*loaders);
        frame();
        EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(c.to));
    }
}
