// The minimap: the circuit's outline and one dot per car, the player's own in the player's colour, following
// the cars.
#include <gtest/gtest.h>

#include "engine/ui/panel.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/scenes/player_mark.hpp"
#include "quickrace_fixture.hpp"

namespace {

using quickrace_test::QuickRaceFixture;

TEST_F(QuickRaceFixture, TheMinimapShowsEveryCarAndMarksThePlayers) {
    load(0);
    frames(2);
    engine::Object* map = built.screen->minimap;
    ASSERT_NE(map, nullptr);
    int outline = 0, cars = 0;
    engine::Object* mine = nullptr;
    for (std::size_t i = 0; i < map->childCount(); ++i) {
        engine::Object* c = map->child(i);
        if (c->name == "Outline") ++outline;
        if (c->activeSelf() && (c->name == "PlayerDot" || c->name.rfind("CarDot", 0) == 0)) ++cars;
        if (c->name == "PlayerDot") mine = c;
    }
    EXPECT_GT(outline, 50) << "the circuit's outline";
    EXPECT_EQ(cars, 4);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getComponent<engine::Panel>()->color, game::kPlayerMarkColour);

    // The dot moves with the car, and stays inside the map.
    const glm::vec2 before = mine->getComponent<engine::UiRect>()->anchoredPosition;
    engine::Object& body = *monitor().pCar->child(0);
    body.transform.setPosition(body.transform.position() + glm::vec3(0.0f, 0.0f, 60.0f));
    frames(1);
    const glm::vec2 after = mine->getComponent<engine::UiRect>()->anchoredPosition;
    EXPECT_GT(after.y, before.y + 1.0f) << "north is up";
    const float half = 0.5f * map->getComponent<engine::UiRect>()->sizeDelta.x;
    for (glm::vec2 p : {before, after}) {
        EXPECT_LT(std::abs(p.x), half);
        EXPECT_LT(std::abs(p.y), half);
    }
}

} // namespace
