// CalculateSpeed: shows the speed of the player's own car in km/h in the race screen's "speed" text.
#include "game/vehicle/CalculateSpeed.hpp"

#include <charconv>
#include <glm/glm.hpp>

#include "engine/core/mathf.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/game_mode.hpp"
#include "game/vehicle/car_driver.hpp"
#include "game/vehicle/online_car.hpp"

namespace game {

float CalculateSpeed::roundSpeed(float kmh) {
    return engine::mathf::round(kmh);
}

// Online cars belong to the client that created them; a car that is no networked copy is this device's.
bool CalculateSpeed::ownedHere() const {
    return !isRemoteCopy(object());
}

bool CalculateSpeed::runsHere() const {
    if (!drivenBy(object(), DriverKind::Player)) return false;
    const GameMode mode = gameMode(runtime());
    return mode == GameMode::QuickRace || mode == GameMode::Career || ownedHere();
}

void CalculateSpeed::start() {
    const GameMode mode = gameMode(runtime());
    if (!isRaceMode(mode) && mode != GameMode::Career) return;
    if (!runsHere()) return;
    if (engine::Object* text = scene().find("speed")) speedText = text->getComponent<engine::Text>();
    show();
    if (engine::Object* body = object().child(0)) rb = body->getComponent<engine::RigidBody>();
}

void CalculateSpeed::update() {
    // A car that became the player's only after its creation step has nothing set up to show.
    if (!rb || !runsHere()) return;
    speed = roundSpeed(glm::length(rb->velocity()) * 3.6f); // body speed in m/s as km/h
    show();
}

void CalculateSpeed::show() {
    if (!speedText) return;
    const int whole = static_cast<int>(speed);
    if (whole == shown) return;
    shown = whole;
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    speedText->text.assign(digits, end); // short enough to stay inside the string: no allocation
}

} // namespace game
