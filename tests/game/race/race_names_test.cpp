// Computer names: drawn without repeats within a race and never the player's, so the finish pays the player.
#include <algorithm>
#include <set>

#include "engine/core/random.hpp"
#include "engine/ui/text.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/vehicle/race_names.hpp"
#include "quickrace_fixture.hpp"

namespace quickrace_test {

namespace {

std::string tagName(const game::Drive& d) {
    return d.playerName->getComponent<engine::Text>()->text;
}

} // namespace

TEST(RaceNames, TheTableRunsOutOnlyAfterEveryDistinctNameAndNeverGivesThePlayers) {
    const auto table = game::Drive::defaultAiNames();
    const std::set<std::string> distinct(table.begin(), table.end());
    ASSERT_EQ(distinct.size(), 25u) << "the table holds one name twice";
    ASSERT_TRUE(distinct.count("Max"));
    game::RaceNames names;
    engine::Random random(7);
    std::set<std::string> drawn;
    for (std::size_t i = 0; i + 1 < distinct.size(); ++i) {
        const std::string n = names.draw(table, "Max", random);
        EXPECT_NE(n, "Max");
        EXPECT_TRUE(distinct.count(n)) << n;
        EXPECT_TRUE(drawn.insert(n).second) << n << " twice";
    }
    // All 24 names but the player's are out: the next ones come round again, numbered.
    const std::string again = names.draw(table, "Max", random);
    EXPECT_NE(again.find(" 2"), std::string::npos) << again;
    EXPECT_TRUE(drawn.insert(again).second);
}

struct FullGrid : QuickRaceFixture, ::testing::WithParamInterface<int> {};

// Sixteen cars, a player named like a computer car: every name on the grid differs, none is the player's,
// and the player's row is the player's.
TEST_P(FullGrid, EveryCarRacesUnderItsOwnName) {
    profile->setString("playerName", "Zed");
    profile->setInt("DownTown", 0);
    rt.random().reseed(static_cast<std::uint64_t>(GetParam()));
    rt.sceneList().add(game::sceneIndex(game::SceneId::SingleGame), "SingleGame", [this](engine::Scene& s) {
        game::SingleGameOptions o;
        o.look = false;
        o.screen = false;
        o.gridSlots = 16;
        built = game::buildSingleGame(s, o);
    });
    rt.loadSceneImmediately(game::sceneIndex(game::SceneId::SingleGame));
    ASSERT_TRUE(built.ok) << built.error;
    frames(2);
    std::set<std::string> seen;
    int players = 0;
    for (game::Drive* d : cars()) {
        const std::string n = tagName(*d);
        EXPECT_TRUE(seen.insert(n).second) << n << " twice";
        if (n == "Zed") ++players;
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(players, 1) << "only the player's car carries the player's name";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullGrid, ::testing::Values(1, 2, 3, 4, 5));

} // namespace quickrace_test
