// The menu screens' frames allocate nothing once running: the home menu with its music, coin display,
// prompt rule and keys, the showroom with its turning cars, tags and engine, the car check, and the first
// splash waiting out its timer.
#include "../../common/alloc_counter.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/scene_ids.hpp"
#include "shell_fixture.hpp"

using namespace shelltest;
using game::SceneId;

TEST_F(ShellFixture, MenuFramesAllocateNothingInTheSteadyState) {
    std::string* volatile kept = nullptr;
    ASSERT_EQ(alloctest::countAllocations([&] { kept = new std::string("kept"); }), 1)
        << "the counter counts";
    delete kept;
    game::registerScenes(rt.sceneList());
    for (SceneId id : {SceneId::HomeMenu, SceneId::Garage, SceneId::SinglePlayerCar, SceneId::Splash1}) {
        rt.loadSceneImmediately(game::sceneIndex(id));
        frames(30); // the starts and the first layouts
        const int allocations = alloctest::countAllocations([&] { frames(60); });
        EXPECT_EQ(allocations, 0) << game::sceneName(id);
        EXPECT_EQ(rt.activeSceneIndex(), game::sceneIndex(id));
    }
}
