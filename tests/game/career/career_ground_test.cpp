// The career ground: the shipped file builds ten different routes that grow, each with its checkpoints
// from "00", finish, goal, triggers and waypoints, on tracks without race parts; broken files are refused
// with the file, the entry and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/data/text_file.hpp"
#include "engine/physics/colliders.hpp"
#include "game/ai/Circuit.hpp"
#include "game/career/LevelPassOrFailScript.hpp"
#include "game/career/wayPoint_Collider_On1.hpp"
#include "game/career/wayPoint_Collider_off2.hpp"
#include "game/scenes/career_ground.hpp"

namespace {

using game::CareerGround;
using game::CareerGroundFile;

// Builds the career ground into an otherwise empty scene and checks the objects against the parsed
// file they came from. The shipped file goes through the loader and then the builder, and the
// result carries both the scene objects and the file data, so positions can be compared with
// distances along the route. The refusal test edits the shipped JSON in memory and expects either
// the parser or the builder to turn it down. The built objects belong to the scene, so the
// pointers in a result end with TearDown.
class Ground : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::Scene* scene = nullptr;
    void SetUp() override {
        rt.sceneList().add(0, "CheckPointMode", [](engine::Scene&) {});
        rt.loadSceneImmediately(0);
        scene = rt.activeScene();
    }
    void TearDown() override { rt.unloadScenes(); }
};

// Walks the levels in order and carries the previous finish and checkpoint count along, so each
// level is measured against the one before it.
TEST_F(Ground, TheShippedGroundBuildsTenRoutesThatGrowAndDiffer) {
    const CareerGround g = game::buildCareerGround(*scene, game::loadCareerGroundFile(game::defaultCareerGroundPath()),
                                                   false);
    // Stops here on failure, since the lines below follow pointers that a refused build does not
    // fill.
    ASSERT_TRUE(g.ok) << g.error;
    for (engine::Object* track : g.tracks) EXPECT_FALSE(track->activeSelf()) << "shown by the level played";
    // Starting from 0 also demands that the first level's finish lies beyond 0.
    float lastFinish = 0.0f;
    std::size_t lastCount = 0;
    for (int n = 0; n < 10; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const game::CareerLevelObjects& level = g.levels[i];
        const game::CareerLevelRoute& data = g.file.levels[i];
        SCOPED_TRACE("level " + std::to_string(n + 1));
        EXPECT_FALSE(level.group->activeSelf());
        // The file and the code both hold the time limits and are compared exactly, so a changed
        // limit must be changed in both places.
        EXPECT_EQ(data.time, game::career::defaultTimeLimit(n));
        EXPECT_GT(data.finish, lastFinish) << "each level runs further";
        // The finish must grow strictly, while the number of checkpoints may stay the same from
        // one level to the next.
        EXPECT_GE(level.checkpoints.size(), lastCount) << "and through no fewer checkpoints";
        lastFinish = data.finish;
        lastCount = level.checkpoints.size();

        // Must come before checkpoint 0 is read below; a shorter list ends the test instead of
        // indexing past its end.
        ASSERT_GE(level.checkpoints.size(), 3u);
        const glm::vec3 start = g.startPoints[static_cast<std::size_t>(game::career::spawnOf(n))]->position();
        EXPECT_LT(glm::distance(level.checkpoints[0]->transform.position(), start), 20.0f)
            << "the respawn point 00 is at the start";
        // Begins below zero so that a first checkpoint at distance 0 passes the strict comparison:
        // 0 > -1, and from then on each must lie beyond the last.
        float along = -1.0f;
        for (std::size_t k = 0; k < level.checkpoints.size(); ++k) {
            const engine::Object& cp = *level.checkpoints[k];
            const std::string number = std::to_string(k);
            // Numbers below ten are padded to two digits: checkpoint 7 is "07" and checkpoint 12
            // is "12".
            EXPECT_EQ(cp.name, k < 10 ? "0" + number : number);
            EXPECT_EQ(cp.tag, "CheckpointLvl");
            EXPECT_TRUE(cp.getComponent<engine::BoxCollider>()->isTrigger);
            EXPECT_GT(data.checkpoints[k], along);
            along = data.checkpoints[k];
            // On the road, facing along the route: a car put back there drives on.
            const game::TrackSample s = level.route.at(along);
            // A checkpoint stands above the road by the file's lift, so the lift is added to the
            // route sample before the two are compared to within a centimetre.
            EXPECT_LT(glm::distance(cp.transform.position(), s.position + glm::vec3(0, g.file.checkpointLift, 0)), 0.01f);
            // For unit vectors a dot product of 0.99 allows a heading error of about 8 degrees.
            EXPECT_GT(glm::dot(cp.transform.forward(), s.forward), 0.99f);
        }
        // After the loop `along` holds the last checkpoint's distance, which must still lie before
        // the finish.
        EXPECT_LT(along, data.finish);
        ASSERT_NE(level.pass, nullptr);
        // The finish has no lift, unlike the checkpoints, so it is compared with the bare route
        // sample.
        EXPECT_LT(glm::distance(level.finish->transform.position(), level.route.at(data.finish).position), 0.01f);
        EXPECT_EQ(level.goal->name, "CubeLevel" + std::to_string(n + 1));
        ASSERT_NE(level.circuit, nullptr);
        EXPECT_EQ(level.circuit->object().tag, "circuit");
        // The waypoints must reach past the finish, so that a computer driver still has a point
        // ahead when it crosses the line. With a spacing of 10, a finish at 500 would need at
        // least 51 of them.
        EXPECT_GT(level.circuit->waypoints.size() * g.file.waypointSpacing, data.finish);
        EXPECT_NE(level.group->findChild("RouteStart")->getComponent<game::wayPoint_Collider_On1>(), nullptr);
        EXPECT_NE(level.group->findChild("RouteEnd")->getComponent<game::wayPoint_Collider_off2>(), nullptr);
    }
    // No two levels share a route: the track, the start point or the finish differs.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_FALSE(game::career::trackOf(a) == game::career::trackOf(b) &&
                         game::career::spawnOf(a) == game::career::spawnOf(b) &&
                         g.file.levels[static_cast<std::size_t>(a)].finish ==
                             g.file.levels[static_cast<std::size_t>(b)].finish)
                << a + 1 << " and " << b + 1;
}

// The tag search sees active objects only. Everything is built hidden, so after one track and one
// level are shown, whatever it finds belongs to those two.
TEST_F(Ground, AShownLevelHasOnlyItsOwnCheckpointsAndCircuit) {
    const CareerGround g = game::buildCareerGround(*scene, game::loadCareerGroundFile(game::defaultCareerGroundPath()),
                                                   false);
    ASSERT_TRUE(g.ok) << g.error;
    g.tracks[1]->setActive(true);
    g.levels[3].group->setActive(true);
    EXPECT_EQ(scene->findAllWithTag("checkpoint").size(), 0u) << "the track's race checkpoints would count too";
    EXPECT_EQ(scene->findAllWithTag("CheckpointLvl").size(), g.levels[3].checkpoints.size());
    const std::vector<engine::Object*> circuits = scene->findAllWithTag("circuit");
    // Exactly one circuit may be found, and the check has to stop the test before element 0 is
    // read.
    ASSERT_EQ(circuits.size(), 1u);
    EXPECT_EQ(circuits[0], &g.levels[3].circuit->object());
}

// A broken file names itself, the entry and the field; a ground that cannot hold its routes is refused.
TEST_F(Ground, BrokenFilesAreRefusedWithTheirReason) {
    std::string error;
    const std::string path = game::defaultCareerGroundPath();
    const std::optional<std::string> text = engine::readTextFile(path, error);
    ASSERT_TRUE(text) << error;
    const nlohmann::json shipped = nlohmann::json::parse(*text);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the edits capture nothing; an edit that
        // needed outside data would not convert to it.
        void (*edit)(nlohmann::json&);
        const char* message; // a part of the error
        bool fileRefuses;    // else the builder refuses
    };
    // The edits index from zero while the messages count levels from one, so levels[2] is reported
    // as "level 3". Checkpoints keep their zero-based index in the message.
    const Case cases[] = {
        {"nine levels", [](nlohmann::json& j) { j["levels"].erase(9); }, "must list exactly 10 levels", true},
        {"checkpoints out of order", [](nlohmann::json& j) { j["levels"][2]["checkpoints"][1] = 5; },
         "level 3: field \"checkpoints[1]\" must be beyond the checkpoint before it", true},
        {"a checkpoint past the finish", [](nlohmann::json& j) { j["levels"][0]["checkpoints"][3] = 900; },
         "level 1: field \"checkpoints[3]\" must be between 0 and the finish", true},
        {"no time", [](nlohmann::json& j) { j["levels"][4]["time"] = 0; }, "level 5: field \"time\"", true},
        {"one track", [](nlohmann::json& j) { j["tracks"].erase(1); }, "\"tracks\" must list exactly 2", true},
        {"a missing track file", [](nlohmann::json& j) { j["tracks"][0]["file"] = "nowhere.json"; },
         "nowhere.json", true},
        {"a start point off the road", [](nlohmann::json& j) { j["startPoints"][1]["position"] = {80, 1, 40}; },
         "level 2: CareerTrackB: the start point at (80.000000, 1.000000, 40.000000) is not on the road", false},
        {"a finish beyond the loop", [](nlohmann::json& j) { j["levels"][9]["finish"] = 9000; },
         "level 10: the finish at 9000 m lies beyond", false},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so one case's damage does not carry over into the next.
        nlohmann::json j = shipped;
        c.edit(j);
        const CareerGroundFile file = game::parseCareerGroundFile(j.dump(), path);
        if (c.fileRefuses) {
            EXPECT_FALSE(file.ok) << c.what;
            EXPECT_NE(file.error.find(c.message), std::string::npos) << c.what << ": " << file.error;
            // Searching backwards from position 0 can match only at the very start, so this
            // demands that the message begins with the file's path.
            EXPECT_EQ(file.error.rfind(path, 0), 0u) << c.what << ": " << file.error;
            continue;
        }
        // A builder case must get through the parser first, otherwise the refusal would come from
        // the wrong stage.
        ASSERT_TRUE(file.ok) << c.what << ": " << file.error;
        const CareerGround g = game::buildCareerGround(*scene, file, false);
        EXPECT_FALSE(g.ok) << c.what;
        EXPECT_NE(g.error.find(c.message), std::string::npos) << c.what << ": " << g.error;
        // The builder cases share one scene, so a refused build must not leave a half-made ground
        // behind for the next.
        EXPECT_EQ(g.root, nullptr) << c.what << ": nothing is built";
    }
}

} // namespace
