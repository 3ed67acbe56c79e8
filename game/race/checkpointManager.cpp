// checkpointManager: the checkpoint list per game mode, and counting triggers passed in sequence.
#include "game/race/checkpointManager.hpp"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

bool parseCheckpointNumber(std::string_view name, int& n) {
    if (name.empty()) return false;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    return error == std::errc() && end == name.data() + name.size();
}

void checkpointManager::update() {
    const GameMode mode = modeReader.get(runtime());
    if (mode == GameMode::Career) {
        cps.clear();
        scene().findAllWithTag("CheckpointLvl", cps);
    } else if (mode == GameMode::QuickRace) {
        cps.clear();
        scene().findAllWithTag("checkpoint", cps);
    } else if (isOnline(mode)) {
        // The online track's list: apnaTrack 0, 1, 2 selects checkPoints1, 2, 3; other values keep the list.
        if (const raceMonitor* monitor = scene().findObjectOfType<raceMonitor>()) {
            if (monitor->apnaTrack == 0)
                cps.assign(monitor->checkPoints1.begin(), monitor->checkPoints1.end());
            else if (monitor->apnaTrack == 1)
                cps.assign(monitor->checkPoints2.begin(), monitor->checkPoints2.end());
            else if (monitor->apnaTrack == 2)
                cps.assign(monitor->checkPoints3.begin(), monitor->checkPoints3.end());
        }
    }
    checkPointCount = static_cast<std::int32_t>(cps.size());
    for (engine::Object* cp : cps)
        if (cp && std::string_view(cp->name) == "00") { // lengths first: a per-frame scan
            lastCp = cp;
            break;
        }
}

void checkpointManager::onTriggerEnter(const engine::Contact& contact) {
    engine::Object* trigger = contact.other;
    if (!trigger) return;
    const bool counts = trigger->tag == "checkpoint" ||
                        (trigger->tag == "CheckpointLvl" && gameMode(runtime()) == GameMode::Career);
    int n = 0;
    if (!counts || !parseCheckpointNumber(trigger->name, n) || n != nextCheckPoint) return;
    lastCp = trigger;
    checkPoint = n;
    // Online the race clock, from the end of this client's countdown: the figure every client ranks by.
    const raceMonitor* monitor = isOnline(gameMode(runtime())) ? scene().findObjectOfType<raceMonitor>() : nullptr;
    timeEntered = monitor ? monitor->raceTime() : static_cast<float>(time().time);
    if (n == 0) ++lap;
    nextCheckPoint = nextCheckPoint + 1 < checkPointCount ? nextCheckPoint + 1 : 0;
}

} // namespace game
