// CheckPointMonitor: one career level: the car at its start, banner and countdown, the level clock and the
// distance to the goal, the fail, and the career scene's pause, restart, exit and claim buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/template_registry.hpp"
#include "game/career/career_levels.hpp"
#include "game/shared/race_flags.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/race_view.hpp"
#include "game/vehicle/scene_pause.hpp"

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace game {

class Drive;

// pCar, the player's car (root object) that this component places, is the RaceView's.
class CheckPointMonitor : public RaceView, public PauseView {
public:
    // Shared across scenes: true while a career level runs; read by the player controller.
    static inline bool& racing = careerFlags.racing;
    static inline std::int32_t& totallaps = careerFlags.totallaps;

    // Fields in the order the career scene sets them.
    std::vector<engine::Object*> CountDownItems; // shown one after another
    engine::Object* LevelPassPanel = nullptr;    // while it shows during a run, the interstitial is asked for
    engine::Object* LevelFailedPanel = nullptr;  // shown when the time runs out
    std::vector<engine::ObjectTemplate> CarTemplates; // showroom order: index = "playerCar"
    std::vector<engine::Object*> Levels;              // one object group per level, shown while it is played
    std::vector<engine::Object*> Tracks;              // the two layouts, by level number
    engine::Transform* SpawnPosition1 = nullptr;      // the two start points
    engine::Transform* SpawnPosition2 = nullptr;
    // The career scene's on-screen driving controls (note the capitalised names of this scene's set).
    engine::Object* Left = nullptr;
    engine::Object* Right = nullptr;
    engine::Object* Accel = nullptr;
    engine::Object* Brake = nullptr;
    engine::Object* HandBrake = nullptr;
    engine::Object* RightForAuto = nullptr;
    bool shownsAd = true;                   // the level's end (fail, or a panel showing) is still to handle
    std::int32_t playerCar = 0;             // the car template placed, from "playerCar"
    engine::Object* controlPanel = nullptr; // the control-scheme panel
    // Time limits in seconds, counting down while the level runs.
    float Level1Time = career::defaultTimeLimit(0);
    float Level2Time = career::defaultTimeLimit(1);
    float Level3Time = career::defaultTimeLimit(2);
    float Level4Time = career::defaultTimeLimit(3);
    float Level5Time = career::defaultTimeLimit(4);
    float Level6Time = career::defaultTimeLimit(5);
    float Level7Time = career::defaultTimeLimit(6);
    float Level8Time = career::defaultTimeLimit(7);
    float Level9Time = career::defaultTimeLimit(8);
    float Level10Time = career::defaultTimeLimit(9);
    engine::Text* timeText = nullptr;     // the object named "TimeText", looked up every frame
    engine::Text* DistanceLeft = nullptr; // the object named "DistanceText", looked up every frame
    // Start banners, shown for the first seconds of the run.
    engine::Object* StartPanelsAnimLevel1 = nullptr;
    engine::Object* StartPanelsAnimLevel2 = nullptr;
    engine::Object* StartPanelsAnimLevel3 = nullptr;
    engine::Object* StartPanelsAnimLevel4 = nullptr;
    engine::Object* StartPanelsAnimLevel5 = nullptr;
    engine::Object* StartPanelsAnimLevel6 = nullptr;
    engine::Object* StartPanelsAnimLevel7 = nullptr;
    engine::Object* StartPanelsAnimLevel8 = nullptr;
    engine::Object* StartPanelsAnimLevel9 = nullptr;
    engine::Object* StartPanelsAnimLevel10 = nullptr;
    // Goal markers: the distance display measures to the level's one.
    engine::Object* CubeLevel1 = nullptr;
    engine::Object* CubeLevel2 = nullptr;
    engine::Object* CubeLevel3 = nullptr;
    engine::Object* CubeLevel4 = nullptr;
    engine::Object* CubeLevel5 = nullptr;
    engine::Object* CubeLevel6 = nullptr;
    engine::Object* CubeLevel7 = nullptr;
    engine::Object* CubeLevel8 = nullptr;
    engine::Object* CubeLevel9 = nullptr;
    engine::Object* CubeLevel10 = nullptr;
    engine::Object* PauseMenu = nullptr;
    engine::Object* NotReadyPanel = nullptr; // the claim video is not ready

    // The player's controller sits in a layer above the career, so the scene hands over how to set its
    // tilt gain (playerController.tiltingSpeed) on a car.
    std::function<void(engine::Object& car, float gain)> setTiltingSpeed;

    static constexpr float startBannerSeconds = 6.0f;
    static constexpr float runBrakeTorque = 10000.0f; // newton metres, while the level runs
    static constexpr float runSteerAngle = 16.0f;     // degrees, in every scheme
    static constexpr float manualTiltGain = 2.5f;     // playerController.tiltingSpeed in manual tilt

    // Level n's entries of the per-level table (null or 0 outside 0-9).
    float* levelTime(int n); // the field LevelNTime
    float timeLimit(int n) const; // as the level began: the time its run may use
    engine::Object* startBanner(int n) const;
    engine::Object* goalMarker(int n) const;
    engine::Transform* spawnPoint(int n) const;
    // The level being played: "OpenLevel" (a value outside 0-9 is replaced by level 1 on creation).
    int level() const;

    // Creation step in start: the scene's builder sets the fields after adding the component.
    void start() override;
    void update() override;
    void onDestroy() override;

    engine::Routine playStartingAnimation(float waitbyseconds);
    engine::Routine playCountdown();
    engine::Routine Ads();

    // Buttons of the career scene.
    void PauseCheckRace();
    void ResumeCheckRace();
    void restartLevel();
    void RestartLevel();
    void ExitLevel();
    void GoToHome(SceneId Index);
    void GotoCheckTrack(SceneId Index);
    void ShowClaimAd();
    void CloseNotReadyPanel();

    // The pause menu is up; the cars leave their squeal off while it is.
    bool pauseMenuShown() const override;

private:
    void placeCar(int n);
    void showLevel(int n);
    void runClock(int n);
    void fail();
    void tuneDriving();
    void endOfLevelAd(engine::Object* panel);
    void leave(SceneId index);
    Drive* carDrive() const;

    std::array<float, career::levelCount> limits{}; // the time limits as the run began
    bool directing = false;                          // the scene gave it a level to run
    float ownBrakeTorque = 0.0f; // the placed car's own, newton metres, for the computer driver
    float ownSteerAngle = 0.0f;  // degrees
};

} // namespace game
