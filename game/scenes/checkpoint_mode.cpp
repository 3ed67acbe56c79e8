// Scene 12 "CheckPointMode": camera, monitor, screen, ground, car templates, and the wiring between them.
#include "game/scenes/checkpoint_mode.hpp"

#include <array>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/text.hpp"
#include "engine/store/profile.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/career/LevelPassOrFailScript.hpp"
#include "game/career/computer_driver_flags.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/career_guide.hpp"
#include "game/scenes/checkpoint_mode_screen.hpp"
#include "game/scenes/refused_screen.hpp"
#include "game/scenes/scene_ads.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

namespace {

// Builds the checkpoint mode in stages and then links them by pointer. buildCheckPointMode reads
// both data files before it creates anything, then makes the monitor, the optional screen, the
// ground and the car templates. The wiring comes last because it needs objects from the earlier
// stages: the monitor receives the levels, start points and times, the finish scripts receive the
// pass panels, and the guide receives the checkpoints and goals. Levels are appended to the
// monitor, so a ground is wired once.
void wireGround(CheckPointMonitor& monitor, const CareerGround& ground) {
    for (const CareerLevelObjects& level : ground.levels) monitor.Levels.push_back(level.group);
    monitor.Tracks = {ground.tracks[0], ground.tracks[1]};
    monitor.SpawnPosition1 = ground.startPoints[0];
    monitor.SpawnPosition2 = ground.startPoints[1];
    // The monitor has a separate field for each goal, so this table maps a level's index to its
    // field: index 0 is CubeLevel1. It must keep an entry for each level, in order.
    const std::array goals = {&CheckPointMonitor::CubeLevel1, &CheckPointMonitor::CubeLevel2,
                              &CheckPointMonitor::CubeLevel3, &CheckPointMonitor::CubeLevel4,
                              &CheckPointMonitor::CubeLevel5, &CheckPointMonitor::CubeLevel6,
                              &CheckPointMonitor::CubeLevel7, &CheckPointMonitor::CubeLevel8,
                              &CheckPointMonitor::CubeLevel9, &CheckPointMonitor::CubeLevel10};
    for (int n = 0; n < career::levelCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        monitor.*goals[i] = ground.levels[i].goal;
        *monitor.levelTime(n) = ground.file.levels[i].time;
    }
    // The player's controller is a layer above the career.
    monitor.setTiltingSpeed = [](engine::Object& car, float gain) {
        // A car without a player controller is left unchanged.
        if (auto* pc = car.getComponent<playerController>()) pc->tiltingSpeed = gain;
    };
}

// The ground must be built first, since each level's pass script is written through here.
void wirePanels(engine::Scene& scene, CheckPointMonitor& monitor, const CareerGround& ground,
                const CheckPointModeScreen& screen) {
    const std::array panels = {&LevelPassOrFailScript::Level1PassPanel, &LevelPassOrFailScript::Level2PassPanel,
                               &LevelPassOrFailScript::Level3PassPanel, &LevelPassOrFailScript::Level4PassPanel,
                               &LevelPassOrFailScript::Level5PassPanel, &LevelPassOrFailScript::Level6PassPanel,
                               &LevelPassOrFailScript::Level7PassPanel, &LevelPassOrFailScript::Level8PassPanel,
                               &LevelPassOrFailScript::Level9PassPanel, &LevelPassOrFailScript::Level10PassPanel};
    // Every finish script gets the full set of panels, not just the one for its own level.
    for (const CareerLevelObjects& level : ground.levels)
        for (std::size_t i = 0; i < panels.size(); ++i) level.pass->*panels[i] = screen.passPanels[i];
    // The monitor's one pass panel is the one of the level this scene plays.
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();
    // A missing profile or a number that is no level falls back to index 0, so the panel lookup
    // stays in range.
    const int n = profile ? profile->getInt(keys::OpenLevel) : 0;
    monitor.LevelPassPanel = screen.passPanels[static_cast<std::size_t>(career::isLevel(n) ? n : 0)];
}

CareerGuide& addGuide(engine::Scene& scene, CheckPointMonitor& monitor, const CareerGround& ground,
                      const CheckPointModeScreen* screen) {
    auto& guide = scene.createObject("CareerGuide").addComponent<CareerGuide>();
    guide.monitor = &monitor;
    for (std::size_t i = 0; i < ground.levels.size(); ++i) {
        // The guide takes its own copy of the list, so checkpoints added to the ground later would
        // not reach it.
        guide.checkpoints[i] = ground.levels[i].checkpoints;
        guide.goals[i] = ground.levels[i].goal;
    }
    // Without a screen the beacon and both texts stay null, which the guide checks for before
    // using them.
    if (screen) {
        guide.beacon = screen->beacon;
        guide.arrow = screen->arrow->getComponent<engine::Text>();
        guide.counter = screen->counter->getComponent<engine::Text>();
    }
    return guide;
}

} // namespace

CheckPointModeResult buildCheckPointMode(engine::Scene& scene, const CheckPointModeOptions& options) {
    CheckPointModeResult r;
    CarCatalog catalog = loadCarCatalog(options.carsPath.empty() ? defaultCarCatalogPath() : options.carsPath);
    const CareerGroundFile file =
        loadCareerGroundFile(options.groundPath.empty() ? defaultCareerGroundPath() : options.groundPath);
    // When both files fail, the catalogue's error is the one reported.
    r.error = catalog.ok ? file.error : catalog.error;
    if (!catalog.ok || !file.ok) return r;
    // The runtime's fixed step is matched to the physics step before any object is made.
    scene.runtime().time().fixedDeltaTime = engine::kPhysicsStep;
    scene.system<engine::PhysicsWorld>();

    // The monitor and the screen come early: the monitor looks its two texts up by name every frame.
    auto& monitor = scene.createObject("CheckPointMonitor").addComponent<CheckPointMonitor>();
    r.monitor = &monitor;
    scene.createObject("ComputerDriverFlags").addComponent<ComputerDriverFlags>().monitor = &monitor;
    if (options.screen) {
        r.screen = addCheckPointModeScreen(scene, monitor, file);
        addAdManager(scene, r.screen->notReadyPanel);
    }

    r.ground = buildCareerGround(scene, file, options.look);
    // The monitor and perhaps the screen already exist at this point and stay in the scene; the
    // caller must go by `ok`, not by which pointers are set.
    if (!r.ground.ok) {
        r.error = r.ground.error;
        return r;
    }
    // The car list is moved out of the catalogue, which must not be read for cars after this. The
    // templates and the result share the one constant list.
    r.cars = std::make_shared<const std::vector<CarModel>>(std::move(catalog.cars));
    // The computer driver's tuning for this ground, for when it takes the player's car over.
    const float lookAhead = file.computerLookAhead;
    // The look-ahead is captured by value, so the callback does not depend on the file or on this
    // function's locals.
    monitor.CarTemplates =
        addCarTemplates(scene, r.cars, [lookAhead](const CarParts& car) { car.ai->lookAhead = lookAhead; });
    // Runs only after the ground has passed its check, as it reads the tracks, start points and
    // goals.
    wireGround(monitor, r.ground);
    if (r.screen) wirePanels(scene, monitor, r.ground, *r.screen);
    r.guide = &addGuide(scene, monitor, r.ground, r.screen.get());
    r.ok = true;
    return r;
}

// A failed build shows its reason on screen in the same scene rather than leaving the player with
// a half-built level.
void buildCheckPointModeScene(engine::Scene& scene) {
    const CheckPointModeResult r = buildCheckPointMode(scene);
    if (!r.ok) showRefused(scene, "This level cannot start:", r.error);
}

} // namespace game
