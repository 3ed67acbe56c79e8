// Every screen of the scene list: its index and name, its buttons named after what they do, the ways
// between screens, and Escape as the way back.
#include <map>
#include <set>
#include <string>

#include "../shell/shell_fixture.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/scene_ids.hpp"

using namespace shelltest;
using game::SceneId;

namespace {

// Drives the registered scenes through one fixture: a test loads a scene by id, presses buttons by
// name or taps keys, then reads the outcome from the active scene index, the object tree and the
// profile. Profile values that a screen should start from are written before open(), which loads
// the scene and runs one frame so that it has started before anything is read. A press that
// changes scene is followed by a frame before the new index is checked. The destructor clears
// raceMonitor::racing because it is static and would otherwise carry over into the next test.
struct Screens : ShellFixture {
    Screens() { game::registerScenes(rt.sceneList()); }
    ~Screens() override { game::raceMonitor::racing = false; }
    void open(SceneId id) {
        rt.loadSceneImmediately(game::sceneIndex(id));
        frame();
    }
    int active() const { return rt.activeSceneIndex(); }
    // By default this finds active buttons only. The naming test passes true so that buttons
    // inside closed panels are checked as well.
    std::vector<engine::Button*> buttons(bool includeInactive = false) const {
        return rt.activeScene()->findObjectsOfType<engine::Button>(includeInactive);
    }
};

// The menu screens (the race screens are the race's own).
const SceneId kMenus[] = {SceneId::Splash1,         SceneId::Splash2,           SceneId::Garage,
                          SceneId::HomeMenu,        SceneId::SinglePlayerTrack, SceneId::TrackSelCustom,
                          SceneId::SinglePlayerCar, SceneId::PlayWithFriends,   SceneId::MultiplayerGame,
                          SceneId::CheckPointTrack, SceneId::CheckPointMode};

} // namespace

TEST_F(Screens, TheListHoldsEverySceneUnderItsNameAndIndex) {
    const auto& all = rt.sceneList().all();
    ASSERT_EQ(all.size(), game::sceneListSize);
    // Casting every index from 0 up to SceneId works because the ids are consecutive. A gap in the
    // list makes find() return null and stops the test before the name is read.
    for (std::size_t i = 0; i < game::sceneListSize; ++i) {
        const engine::SceneEntry* e = rt.sceneList().find(static_cast<int>(i));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->name, game::sceneName(static_cast<SceneId>(i)));
    }
}

TEST_F(Screens, EveryButtonOfAMenuHasItsOwnNameAndALabel) {
    for (SceneId id : kMenus) {
        open(id);
        // Names are unique on each layer (a canvas): a panel over the menu may repeat what the menu offers.
        std::map<const engine::Object*, std::set<std::string>> names;
        // The map is made anew for each scene, because its keys are pointers to objects of the
        // scene now loaded. The loop below climbs to the topmost parent, so a button nested
        // several objects deep still counts for its own canvas.
        for (engine::Button* b : buttons(true)) {
            const std::string& name = b->object().name;
            const engine::Object* layer = &b->object();
            while (layer->parent()) layer = layer->parent();
            EXPECT_NE(name, "Button") << game::sceneName(id) << ": a button named after nothing";
            // insert() reports false in second when the name is already in this layer's set, so
            // the failure falls on the second button of the pair.
            EXPECT_TRUE(names[layer].insert(name).second)
                << game::sceneName(id) << ": two buttons named " << name;
            const engine::Text* label = b->label();
            ASSERT_TRUE(label) << name;
            // The binding buttons show their keys once the panel starts; every other label is set at once.
            const bool binding = name.starts_with("bindKey") || name.starts_with("bindPad");
            if (!binding) {
                EXPECT_FALSE(label->text.empty()) << game::sceneName(id) << ": " << name << " has no label";
            }
        }
        // Layers are entered only when a button is found, so an empty map means a screen without
        // buttons. Splash1 is the one menu allowed to have none.
        EXPECT_FALSE(names.empty() && id != SceneId::Splash1) << game::sceneName(id) << " has no button";
    }
}

TEST_F(Screens, TheCarCheckLeadsToTheTracksAndEscapeBackHome) {
    open(SceneId::SinglePlayerCar);
    frame();
    press("TrackSinglePlayer");
    frame();
    EXPECT_EQ(active(), game::sceneIndex(SceneId::SinglePlayerTrack))
        << "the car check leads on to the tracks";
    // Escape does not retrace the path: the tracks were reached from the car check, yet the way
    // back goes straight to the home menu.
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(active(), game::sceneIndex(SceneId::HomeMenu)) << "and the tracks back home";
}

TEST_F(Screens, TheModeButtonsStoreTheModeAndOpenTheirScreen) {
    struct Case {
        const char* button;
        int mode; // -1: the mode is left as it was
        SceneId to;
    };
    // QuickRace and FreeDrive store the same mode, 11, and differ only in the screen they open, so
    // both columns are needed to tell them apart.
    const Case cases[] = {
        {"QuickRace", 11, SceneId::SinglePlayerCar},
        {"CareerMode", 12, SceneId::CheckPointTrack},
        {"PlaywithFriendsMode", 0, SceneId::PlayWithFriends},
        {"FreeDrive", 11, SceneId::LowPolyCity},
        {"Garage", -1, SceneId::Garage},
    };
    // With this flag stored the rating prompt stays closed, so it cannot cover the menu or take
    // the input meant for it.
    profile->setInt("ClosedFeedbackPanel", 1);
    for (const Case& c : cases) {
        // 99 is written afresh for each case so that a value left by the case before cannot pass
        // for a stored one. It also shows a real write of 0 for PlaywithFriendsMode, and for
        // Garage it must still be 99 afterwards.
        profile->setInt("Multiplayer", 99);
        open(SceneId::HomeMenu);
        press(c.button);
        frame();
        EXPECT_EQ(active(), game::sceneIndex(c.to)) << c.button;
        EXPECT_EQ(profile->getInt("Multiplayer"), c.mode < 0 ? 99 : c.mode) << c.button;
    }
}

TEST_F(Screens, TheMenusSchemeButtonsLeaveManualTiltAlone) {
    profile->setInt("ClosedFeedbackPanel", 1);
    profile->setInt("Controls", 2); // chosen in a race
    open(SceneId::HomeMenu);
    press("OpenControlPanel");
    frame();
    EXPECT_FALSE(rt.activeScene()->find("AllUiData")) << "the rest of the menu hides";
    // The label is looked up at each call and its text returned as a copy, so every check sees the
    // state after the latest press.
    auto labelOf = [&](const char* name) { return button(name)->label()->text; };
    EXPECT_EQ(labelOf("GyroManualButton"), "Selected");
    // While the stored scheme is 2, both presses must be ignored. The value and the labels are
    // checked separately, since either could change without the other.
    press("SelectArrowControl");
    press("SelectGyroAutoControl");
    EXPECT_EQ(profile->getInt("Controls"), 2) << "neither the value";
    EXPECT_EQ(labelOf("SelectArrowControl"), "Select") << "nor the labels change";
    EXPECT_EQ(labelOf("GyroManualButton"), "Selected");

    // The value is changed behind the open panel, whose labels still mark manual tilt. The next
    // press therefore has to store 1 and also refresh all three labels, including the one that
    // loses its mark.
    profile->setInt("Controls", 0);
    press("SelectGyroAutoControl");
    EXPECT_EQ(profile->getInt("Controls"), 1);
    EXPECT_EQ(labelOf("SelectGyroAutoControl"), "Selected");
    // Label colours are compared in the 0 to 255 range, not 0 to 1. The unselected colour further
    // down, glm::vec4(255.0f), sets all four components to 255.
    EXPECT_EQ(button("SelectGyroAutoControl")->label()->color, glm::vec4(0.0f, 255.0f, 0.0f, 186.0f));
    EXPECT_EQ(labelOf("SelectArrowControl"), "Select");
    EXPECT_EQ(button("SelectArrowControl")->label()->color, glm::vec4(255.0f));
    EXPECT_EQ(labelOf("GyroManualButton"), "Select");
    // The scheme is already 1 here, so this press changes no value and must not toggle the mark
    // off.
    press("SelectGyroAutoControl");
    EXPECT_EQ(labelOf("SelectGyroAutoControl"), "Selected") << "pressed again, marked again";
    press("CloseControlPanel");
    frame();
    EXPECT_TRUE(rt.activeScene()->find("AllUiData"));
}

TEST_F(Screens, EscapeClosesTheInnermostPanelThenLeavesTheGame) {
    open(SceneId::HomeMenu);
    // Nothing has stored ClosedFeedbackPanel in this test, which is why the prompt is open on
    // arrival and has to be closed before the menu's own panels are tried.
    ASSERT_TRUE(rt.activeScene()->find("FeedbackPanel")) << "a new player is asked to rate";
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(rt.activeScene()->find("FeedbackPanel"));
    EXPECT_EQ(profile->getInt("ClosedFeedbackPanel"), 1) << "Escape is the prompt's close button";
    press("onClickSetting");
    frame();
    ASSERT_TRUE(rt.activeScene()->find("SettingPanel"));
    EXPECT_TRUE(rt.activeScene()->find("quitGame")) << "the settings button shows the exit button";
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(rt.activeScene()->find("SettingPanel"));
    press("OpenHelp");
    frame();
    ASSERT_TRUE(rt.activeScene()->find("HelpPanel"));
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(rt.activeScene()->find("HelpPanel"));
    // Three Escapes have been used by now, one for each panel. None of them may also reach the
    // menu, or the game would be asked to quit while a panel was closing.
    EXPECT_FALSE(rt.quitRequested());
    tapKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(rt.quitRequested()) << "on the menu itself, as a phone's back button";
}

TEST_F(Screens, TheMenuIsPlayedByKeyboardWithAVisibleFocus) {
    profile->setInt("ClosedFeedbackPanel", 1);
    open(SceneId::HomeMenu);
    tapKey(SDL_SCANCODE_DOWN);
    // With nothing focused yet, the first arrow key has to pick a starting button. The assertion
    // guards the dereferences that follow.
    ASSERT_NE(ui.focus(), nullptr);
    EXPECT_EQ(ui.focus()->object().name, "QuickRace") << "the first stop is the first mode";
    EXPECT_TRUE(ui.focus()->focusVisible());
    tapKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(ui.focus()->object().name, "CareerMode");
    tapKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus()->object().name, "FreeDrive");
    // Two steps are needed from FreeDrive: the first returns to the row of modes and the second
    // reaches the name field above it.
    tapKey(SDL_SCANCODE_UP);
    tapKey(SDL_SCANCODE_UP);
    EXPECT_EQ(ui.focus()->object().name, "playerName") << "the name field above the modes";
    tapKey(SDL_SCANCODE_DOWN);
    EXPECT_NE(ui.focus()->object().name, "playerName") << "Down leaves the text field again";
    // The check before this only proves that focus left the text field, not where it went, so
    // focus is set explicitly to make Return act on a known button.
    ui.setFocus(button("QuickRace"), true);
    tapKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(active(), game::sceneIndex(SceneId::SinglePlayerCar));
}

TEST_F(Screens, TheCoinBalanceAndTheNameShowOnTheMenu) {
    // A negative balance is used to show that the text keeps the sign and is neither clamped to
    // zero nor grouped into thousands.
    profile->setInt("coins", -1500);
    open(SceneId::HomeMenu);
    frame();
    EXPECT_EQ(rt.activeScene()->find("coins")->getComponent<engine::Text>()->text, "-1500");
    EXPECT_EQ(rt.activeScene()->find("playerName")->getComponent<engine::InputField>()->text(), "Player");
}
