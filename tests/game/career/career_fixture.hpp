// Test support for the career: a level scene built in code around one CheckPointMonitor, with the
// shipped cars as its templates, ten empty level groups, two tracks, both start points and the texts and
// panels the monitor looks after.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/career/career_levels.hpp"
#include "game/input/playerController.hpp"
#include "game/scenes/car_template.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace careertest {

// Builds a scene around one CheckPointMonitor and fills the monitor's public fields by hand, all
// inside the constructor and before a frame has run. The profile values go in first, then the
// templates, tracks, start points, level groups, countdown items and panels. A test then runs
// frames through `world` and reads the outcome from the pointers kept here. Those pointers are
// borrowed: the scene owns the objects, so they are good for as long as the scene is loaded.
struct LevelRig {
    cartest::CarWorld world{"CheckPointMode"};
    game::CheckPointMonitor* monitor = nullptr;
    std::array<engine::Object*, game::career::levelCount> levels{}, banners{}, goals{};
    std::array<engine::Object*, 2> tracks{};
    std::array<engine::Object*, 2> spawns{};
    std::vector<engine::Object*> countdown;
    engine::Text* timeText = nullptr;
    engine::Text* distanceText = nullptr;
    engine::Object* passPanel = nullptr;
    engine::Object* failPanel = nullptr;
    engine::Object* pauseMenu = nullptr;
    engine::Object* notReady = nullptr;

    // The object is created active and switched off at once, so a test that later finds it active
    // knows that something showed it.
    engine::Object& hidden(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& o = world.scene->createObject(name, parent);
        o.setActive(false);
        return o;
    }
    engine::Text& text(const std::string& name) {
        return world.scene->createObject(name).addComponent<engine::Text>();
    }

    // The level scene with `items` countdown items; the monitor starts in the first frame.
    explicit LevelRig(int items = 0, int level = 0, int car = 0) {
        world.ground();
        world.profile->setInt("Multiplayer", 12);
        // Levels count from zero here, so 0 selects the group named "Level1". The values must be
        // in the profile before the first frame, when the monitor starts.
        world.profile->setInt("OpenLevel", level);
        world.profile->setInt("playerCar", car);
        timeText = &text("TimeText");
        distanceText = &text("DistanceText");
        monitor = &world.scene->createObject("CheckPointMonitor").addComponent<game::CheckPointMonitor>();
        // The templates get a shared constant list of their own, so they do not depend on a
        // reference into the catalog.
        auto cars = std::make_shared<const std::vector<game::CarModel>>(cartest::catalog().cars);
        monitor->CarTemplates = game::addCarTemplates(*world.scene, cars);
        for (int t = 0; t < 2; ++t) {
            tracks[t] = &hidden("Track" + std::to_string(t));
            // Track names count from 0 and start points from 1: t = 0 makes "Track0" and
            // "SpawnPosition1".
            spawns[t] = &world.scene->createObject("SpawnPosition" + std::to_string(t + 1));
            // The start points stand 40 apart on x and face opposite ways, so a car's position or
            // heading tells which of them was used.
            spawns[t]->transform.setPosition({t == 0 ? -20.0f : 20.0f, 1.0f, 0.0f});
            spawns[t]->transform.setEulerAngles({0.0f, t == 0 ? 0.0f : 180.0f, 0.0f});
        }
        monitor->Tracks = {tracks[0], tracks[1]};
        monitor->SpawnPosition1 = &spawns[0]->transform;
        monitor->SpawnPosition2 = &spawns[1]->transform;
        // Pointers to members let the loop below fill ten separately named fields by index. Entry
        // 0 must be level 1 and so on, and the list needs at least levelCount entries, or the loop
        // would read past its end.
        const std::array bannerFields = {
            &game::CheckPointMonitor::StartPanelsAnimLevel1, &game::CheckPointMonitor::StartPanelsAnimLevel2,
            &game::CheckPointMonitor::StartPanelsAnimLevel3, &game::CheckPointMonitor::StartPanelsAnimLevel4,
            &game::CheckPointMonitor::StartPanelsAnimLevel5, &game::CheckPointMonitor::StartPanelsAnimLevel6,
            &game::CheckPointMonitor::StartPanelsAnimLevel7, &game::CheckPointMonitor::StartPanelsAnimLevel8,
            &game::CheckPointMonitor::StartPanelsAnimLevel9, &game::CheckPointMonitor::StartPanelsAnimLevel10};
        const std::array goalFields = {
            &game::CheckPointMonitor::CubeLevel1, &game::CheckPointMonitor::CubeLevel2,
            &game::CheckPointMonitor::CubeLevel3, &game::CheckPointMonitor::CubeLevel4,
            &game::CheckPointMonitor::CubeLevel5, &game::CheckPointMonitor::CubeLevel6,
            &game::CheckPointMonitor::CubeLevel7, &game::CheckPointMonitor::CubeLevel8,
            &game::CheckPointMonitor::CubeLevel9, &game::CheckPointMonitor::CubeLevel10};
        for (int n = 0; n < game::career::levelCount; ++n) {
            const auto i = static_cast<std::size_t>(n);
            levels[i] = &hidden("Level" + std::to_string(n + 1));
            banners[i] = &hidden("Banner" + std::to_string(n + 1));
            goals[i] = &world.scene->createObject("Goal" + std::to_string(n + 1), levels[i]);
            // The groups stay at the origin, so from either start point at (±20, 1, 0) the goal is
            // sqrt(400 + 1 + 10000), about 102, away.
            goals[i]->transform.setPosition({0.0f, 0.0f, 100.0f});
            monitor->Levels.push_back(levels[i]);
            monitor->*bannerFields[i] = banners[i];
            monitor->*goalFields[i] = goals[i];
        }
        // With the default of 0 items the loop does nothing and the monitor gets an empty
        // countdown list.
        for (int k = 0; k < items; ++k) countdown.push_back(&world.scene->createObject("Item" + std::to_string(k)));
        monitor->CountDownItems = countdown;
        passPanel = monitor->LevelPassPanel = &hidden("LevelPassPanel");
        failPanel = monitor->LevelFailedPanel = &hidden("LevelFailedPanel");
        pauseMenu = monitor->PauseMenu = &hidden("PauseMenu");
        notReady = monitor->NotReadyPanel = &hidden("NotReadyPanel");
        // The monitor sets the steering gain through this hook. A car without a playerController
        // is passed over, so the hook can be called for a car that has none.
        monitor->setTiltingSpeed = [](engine::Object& car, float gain) {
            if (auto* pc = car.getComponent<game::playerController>()) pc->tiltingSpeed = gain;
        };
    }

    // Dereferences pCar and its Drive without a check, so call it once the first frame has given
    // the monitor its car.
    game::Drive& drive() const { return *monitor->pCar->getComponent<game::Drive>(); }
    // Reads the level from the profile on every call, so it follows a test that changes OpenLevel
    // after construction. The level must be one that levelTime has an entry for, because the
    // result is dereferenced unchecked.
    float left() const { return *monitor->levelTime(world.profile->getInt("OpenLevel")); }
    int lines(const std::string& text) const { return world.sink->count(text); }
};

} // namespace careertest
