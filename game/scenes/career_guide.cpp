// CareerGuide: beacon, arrow and counter, rewritten every frame without allocating.
#include "game/scenes/career_guide.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/race/checkpointManager.hpp"

namespace game {

namespace {

// Each late update finds the checkpoint manager under the monitor's car, picks the next target
// from the level's route, and uses its position to place the beacon and choose one of eight
// arrows. The manager is looked up once and kept, and target() answers null until that has
// happened. Texts are assigned only when their value changes.
void setText(engine::Text* text, std::string_view value) {
    if (text && text->text != value) text->text.assign(value);
}

} // namespace

const char* CareerGuide::arrowFor(float degrees) {
    // Eight sectors of 45 degrees, clockwise from straight ahead.
    static const char* const arrows[8] = {"\u2191", "\u2197", "\u2192", "\u2198",
                                          "\u2193", "\u2199", "\u2190", "\u2196"};
    // Half a sector is added so each arrow is centred on its direction: -30 becomes -7.5, wraps to
    // 352.5 and picks index 7, the up-left arrow.
    float a = std::fmod(degrees + 22.5f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle can round up to exactly 360 when wrapped; the remainder turns index 8
    // back into 0.
    return arrows[static_cast<int>(a / 45.0f) % 8];
}

engine::Object* CareerGuide::target() const {
    if (!monitor || !cpm) return nullptr;
    const int n = monitor->level();
    if (!career::isLevel(n)) return nullptr;
    const std::vector<engine::Object*>& route = checkpoints[static_cast<std::size_t>(n)];
    // With five checkpoints, a checkPoint of 4 means the last is passed. An index outside the
    // route, negative ones included, also leads to the goal.
    const bool allPassed = !route.empty() && cpm->checkPoint == static_cast<int>(route.size()) - 1;
    const auto next = static_cast<std::size_t>(cpm->nextCheckPoint);
    if (allPassed || next >= route.size()) return goals[static_cast<std::size_t>(n)];
    return route[next];
}

void CareerGuide::lateUpdate() {
    if (!monitor || !monitor->pCar) return;
    engine::Object* body = monitor->pCar->child(0);
    if (!body) return;
    if (!cpm) cpm = body->getComponent<checkpointManager>();
    if (!cpm) return;

    const engine::Object* next = target();
    if (beacon) {
        beacon->setActive(next != nullptr);
        if (next) beacon->transform.setPosition(next->transform.position());
    }
    if (next) {
        const glm::vec3 local = body->transform.inverseTransformPoint(next->transform.position());
        setText(arrow, arrowFor(std::atan2(local.x, local.z) * 57.29578f));
    }
    char buffer[24];
    char* end = buffer + sizeof(buffer);
    // One character is held back for the slash written next.
    auto first = std::to_chars(buffer, end - 1, cpm->checkPoint);
    if (first.ec != std::errc()) return;
    *first.ptr++ = '/';
    auto second = std::to_chars(first.ptr, end, cpm->checkPointCount);
    if (second.ec == std::errc()) setText(counter, std::string_view(buffer, static_cast<std::size_t>(second.ptr - buffer)));
}

} // namespace game
