// RaceClock: starting the clock with the race, taking each car's time at the line, keeping the best time.
#include "game/race/race_clock.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/text.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

// Times each car from the end of the countdown to the line and settles the player's best time for
// the track. The update that first sees racing set fixes the start and gathers the cars, and later
// updates look for lap counters that have reached the finish. The player's finish also freezes
// elapsed and goes to the profile. Times are rounded to whole hundredths before being split, so
// 59.999 becomes 6000 and reads "1:00.00", never "0:60.00".
std::string_view formatRaceTime(double seconds, char (&buffer)[16]) {
    const long long hundredths = std::llround(std::max(0.0, seconds) * 100.0);
    const int n = std::snprintf(buffer, sizeof(buffer), "%lld:%02lld.%02lld", hundredths / 6000,
                                (hundredths / 100) % 60, hundredths % 100);
    // snprintf returns the length the full text would need, so it is capped at the 15 characters
    // that fit before the terminator. The view points into the caller's buffer and lasts only as
    // long as it.
    return std::string_view(buffer, n > 0 ? static_cast<std::size_t>(std::min<int>(n, 15)) : 0u);
}

double RaceClock::elapsed() const {
    if (!started()) return 0.0;
    if (playerTime >= 0.0) return playerTime;
    return time().time - startTime;
}

const RaceClock::Car* RaceClock::playerCar() const {
    for (const Car& c : field)
        if (c.player) return &c;
    return nullptr;
}

void RaceClock::collectCars() {
    scratch.clear();
    scene().findAllWithTag("car", scratch);
    field.clear();
    field.reserve(scratch.size());
    for (engine::Object* body : scratch) {
        Car c;
        c.body = body;
        c.counter = body->getComponent<checkpointManager>();
        // The tag sits on the body while pCar is the object above it, hence the comparison with
        // the parent.
        c.player = monitor && monitor->pCar && body->parent() == monitor->pCar;
        const Drive* drive = body->parent() ? body->parent()->getComponent<Drive>() : nullptr;
        if (const engine::Text* tag =
                drive && drive->playerName ? drive->playerName->getComponent<engine::Text>() : nullptr)
            c.name = &tag->text;
        field.push_back(c);
    }
}

void RaceClock::update() {
    if (!started()) {
        if (!raceMonitor::racing) return;
        // The countdown has just ended: the cars are on the grid and the clock starts.
        startTime = time().time;
        collectCars();
    }
    // With 3 laps, a car has finished once its counter reads 4.
    const std::int32_t finishLap = raceMonitor::totallaps + 1;
    for (Car& c : field) {
        if (c.finished || !c.counter || c.counter->lap < finishLap) continue;
        c.finished = true;
        // The moment the car crossed the line, not the frame that noticed it.
        c.finishTime = std::max(0.0, static_cast<double>(c.counter->timeEntered) - startTime);
        if (c.player) playerFinished(c.finishTime);
    }
}

void RaceClock::playerFinished(double finish) {
    // Set before the early return below, so the clock stops even when no best time can be stored.
    playerTime = finish;
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile || track < 0 || track >= static_cast<int>(keys::bestTime.size())) return;
    const std::string_view key = keys::bestTime[static_cast<std::size_t>(track)];
    // A missing or zero entry counts as no best: previousBest stays -1 and any finish beats it.
    if (profile->hasKey(key) && profile->getFloat(key) > 0.0f) previousBest = profile->getFloat(key);
    beatBest = previousBest < 0.0 || finish < previousBest;
    if (beatBest) profile->setFloat(key, static_cast<float>(finish));
}

} // namespace game
