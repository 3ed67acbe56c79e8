// NetworkedProgress: the owner's checkpoint passes out as race times, the copies' counters set from them.
#include "game/race/NetworkedProgress.hpp"

#include <variant>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/network_view.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/online_names.hpp"
#include "game/vehicle/online_car.hpp"

namespace game {

void NetworkedProgress::start() {
    view = networkViewOf(object());
    if (engine::Object* body = object().child(0)) counter = body->getComponent<checkpointManager>();
    if (!view || !counter) return;
    if (!isRemoteCopy(object())) return;
    counter->setEnabled(false); // the owner counts; the triggers this copy crosses here do not
    view->onRpc(std::string(rpc::CheckPointPassed), [this](const auto&, const engine::net::NetValues& args) {
        if (args.size() == 3 && std::holds_alternative<std::int32_t>(args[0]) &&
            std::holds_alternative<std::int32_t>(args[1]) && std::holds_alternative<float>(args[2]))
            heard(std::get<std::int32_t>(args[0]), std::get<std::int32_t>(args[1]), std::get<float>(args[2]));
    });
}

void NetworkedProgress::heard(std::int32_t lap, std::int32_t checkPoint, float raceTime) {
    counter->lap = lap;
    counter->checkPoint = checkPoint;
    counter->timeEntered = raceTime;
    counter->nextCheckPoint = checkPoint + 1;
}

void NetworkedProgress::update() {
    if (!view || !counter || !view->isMine()) return;
    if (counter->lap == sentLap && counter->checkPoint == sentCheckPoint) return;
    if (sentLap >= raceMonitor::totallaps + 1) return; // finished: what it does behind the line is nobody's
    sentLap = counter->lap;
    sentCheckPoint = counter->checkPoint;
    view->rpc(rpc::CheckPointPassed, engine::net::RpcTarget::Others,
              {counter->lap, counter->checkPoint, counter->timeEntered});
}

} // namespace game
