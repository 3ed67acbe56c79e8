// One panel at a time on a race screen: the pause menu, the scheme chooser and the result panel take turns,
// and Escape or P pause and resume the race.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Button;
class Canvas;
} // namespace engine

namespace game {

class pauseGame;
class playerController;
enum class ControlScheme : std::int32_t;

class RacePanels : public engine::Component {
public:
    pauseGame* pause = nullptr;
    playerController* controller = nullptr;
    engine::Object* controlPanel = nullptr;
    engine::Object* controlsButton = nullptr;
    engine::Object* drivingButtons = nullptr; // the group of touch buttons
    engine::Object* stopButton = nullptr;
    engine::Object* resultPanel = nullptr; // none in the free drive
    engine::Object* notice = nullptr;      // a notice shown instead of the result panel while it is up
    std::array<engine::Button*, 3> schemeButtons{}; // arrows, automatic tilt, manual tilt
    // The canvases of the race screen: while the car is driven the arrow keys steer; while a panel is up
    // the screen is a menu and they move the focus through its buttons.
    std::vector<engine::Canvas*> canvases;

    void update() override;

    // The CONTROLS button: the chooser opens over a stopped race (a local race pauses; online it cannot).
    void openControls();
    // A scheme button: the choice is stored, the chooser closes and the race goes on.
    void choose(ControlScheme scheme);
    // Escape and P: pause, or go on from the pause menu or the chooser. Nothing once the race is over.
    void togglePause();

private:
    bool shown(const engine::Object* o) const;
    bool raceOver() const;
    bool local() const;
    void markScheme();
    bool resultHidden = false; // by us, for the notice
};

} // namespace game
