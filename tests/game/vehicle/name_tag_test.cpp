// Drive's name tag by game mode, and the race screen built around the player's car.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/nameUIController.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/object_templates.hpp"
#include "game/vehicle/Drive.hpp"
#include "tests/game/race/quickrace_fixture.hpp"

namespace {

// Checks which name and renderer a car's tag receives for each game mode and driver, then how the
// built race screen is wired to the player's car and the ranking. The tag cases build their own
// runtime with a single car and set up its parts while the scene is being built, so the choices
// are in place before the first frame. The two race screen tests use the quick race fixture
// instead, and have to load it and step some frames before reading anything.
struct TagCase {
    int mode;
    bool computer;      // which controller drives
    const char* name;   // the tag's text
    bool rendererGiven; // carRend set
};

class NameTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(NameTag, TheModeDecidesTheNameAndTheRenderer) {
    const TagCase c = GetParam();
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    engine::SoundBank sounds;
    rt.provide<engine::Profile>(profile.get());
    rt.provide<engine::SoundBank>(&sounds);
    profile->setInt("Multiplayer", c.mode);
    profile->setString("playerName", "Tester");
    game::CarCatalog catalog = game::loadCarCatalog(game::defaultCarCatalogPath());
    ASSERT_TRUE(catalog.ok);
    game::Drive* drive = nullptr;
    rt.sceneList().add(0, "Tags", [&](engine::Scene& s) {
        game::CarParts car = game::buildCarTemplate(s, catalog.cars[0], [&](const game::CarParts& p) {
            game::AiController& ai = *p.ai;
            // Exactly one of the two controllers is enabled, which is how a case says who drives.
            ai.setEnabled(c.computer);
            p.controller->setEnabled(!c.computer);
            p.drive->playerNameTemplate = game::nameTagTemplate(s);
            p.drive->jeepMesh = p.body->findChild("Shell")->getComponent<engine::MeshRenderer>();
            p.drive->networkName = "Net";
        });
        drive = car.drive;
    });
    rt.loadSceneImmediately(0);
    rt.frame(0.02f);
    ASSERT_NE(drive->playerName, nullptr);
    auto* text = drive->playerName->getComponent<engine::Text>();
    auto* tag = drive->playerName->getComponent<game::nameUIController>();
    // An asterisk stands for any of the computer names, since the one picked is not fixed. An
    // empty expected name takes the other branch and must match exactly.
    if (c.name[0] == '*') {
        const auto& names = game::raceMonitor::aiDisplayNames;
        EXPECT_NE(std::find(names.begin(), names.end(), text->text), names.end()) << text->text;
    } else {
        EXPECT_EQ(text->text, c.name);
    }
    EXPECT_EQ(tag->carRend != nullptr, c.rendererGiven);
    EXPECT_EQ(tag->target, &drive->rb->object());
    // The tag's own text and the text on its first child both start hidden.
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(drive->playerName->child(0)->getComponent<engine::Text>()->enabled());
    // The runtime is declared first and so destroyed last, after the profile and the sound bank it
    // was given by pointer. Unloading here ends the scene while both still exist; the drive
    // pointer must not be used afterwards.
    rt.unloadScenes();
    // The leader board is static state shared by the cases.
    game::leaderBoard::reset();
}

// Mode 11 takes a listed name for the computer and the profile's playerName for the player. Modes
// 0 and 1 take networkName, and mode 12 leaves both the text and the renderer empty.
INSTANTIATE_TEST_SUITE_P(Modes, NameTag,
                         ::testing::Values(TagCase{11, true, "*", true}, TagCase{11, false, "Tester", true},
                                           TagCase{0, true, "Net", true}, TagCase{1, true, "Net", true},
                                           TagCase{12, false, "", false}, TagCase{12, true, "", false}));

using quickrace_test::QuickRaceFixture;

TEST_F(QuickRaceFixture, TheRaceScreenHandsTheControlsToThePlayersCar) {
    load();
    frames(2);
    game::raceMonitor& m = monitor();
    for (engine::Object* o : {m.left, m.right, m.accel, m.brake, m.handBrake, m.rightForAuto, m.controlPanel})
        EXPECT_NE(o, nullptr);
    auto* pc = m.pCar->getComponent<game::playerController>();
    // Comparing pointers proves that the controller uses the monitor's own buttons, not others
    // that look alike.
    EXPECT_EQ(pc->left, m.left);
    EXPECT_EQ(pc->handBrake, m.handBrake);
    EXPECT_NE(scene().find("speed"), nullptr);
    EXPECT_NE(scene().findWithTag("totalcheckpoint"), nullptr);
    EXPECT_NE(built.screen->pauseButton, nullptr);
    EXPECT_NE(built.screen->pauseMenu, nullptr);
    EXPECT_FALSE(built.screen->gameoverPanel->activeSelf());
    EXPECT_NE(scene().find("changeCamera"), nullptr);
}

TEST_F(QuickRaceFixture, TheResultRowsShowTheRankedNames) {
    load();
    frames(3);
    const auto places = game::leaderBoard::getPlaces();
    // Must stop the test on a mismatch, because the loop below indexes four places.
    ASSERT_EQ(places.size(), 4u);
    const char* rows[4] = {"First", "Second", "Third", "Fourth"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene().find(rows[i])->getComponent<engine::Text>()->text, places[i]);
}

} // namespace
