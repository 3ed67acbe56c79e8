// Drive's online finish: the place check of this device's own car, the remote calls that show the result
// panel on the finishing player's device and mark the player finished for the room, and the counter.
#include "game/vehicle/Drive.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/network_view.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/race_flags.hpp"
#include "game/vehicle/car_name_tag.hpp"
#include "game/vehicle/online_car.hpp"
#include "game/vehicle/race_view.hpp"

namespace game {

namespace {

constexpr int kFirstPlaceCoins = 5000; // online, first place alone is paid

} // namespace

void Drive::startOnline() {
    if (!isOnline(gameMode(runtime()))) return;
    view = networkViewOf(object());
    if (!view) return;
    race = scene().findObjectOfType<RaceView>();
    view->onRpc(std::string(rpc::CheckPlayerReward), [this](const auto&, const auto&) { CheckPlayerReward(); });
    view->onRpc(std::string(rpc::CheckFinishStatus), [this](const auto&, const auto&) { CheckFinishStatus(); });
}

// The race's own player car on this device, whoever drives it just now (the autopilot leaves it the
// player's: its name, its place and its reward).
bool Drive::drivenHereByThePlayer() const {
    return view && view->isMine() && race && race->pCar == &object();
}

// The owner's device decides its own player's place, once no earlier finish can still be on its way from
// another client, and from its own car's slot on the board: two players of the same name cannot take each
// other's place. Fourth place shows the result panel too, with nothing paid.
void Drive::update() {
    if (!view || !race || !drivenHereByThePlayer()) return;
    race->showCheckpointCounter(object());
    if (!givereward || race->lapOf(object()) != raceFlags.totallaps + 1 || !race->placeSettled(object())) return;
    const int place = race->placeOf(object());
    givereward = false;
    if (place < 0 || place > 3) return;
    view->rpc(rpc::CheckPlayerReward, engine::net::RpcTarget::All);
    if (place == 0)
        if (engine::Profile* profile = runtime().service<engine::Profile>())
            profile->setInt(keys::coins, profile->getInt(keys::coins) + kFirstPlaceCoins);
}

void Drive::onDestroy() {
    releaseNameTag(playerName);
}

void Drive::CheckPlayerReward() {
    if (!view || !race || !drivenHereByThePlayer()) return;
    view->rpc(rpc::CheckFinishStatus, engine::net::RpcTarget::All);
    race->showOnlineFinish(race->placeOf(object()));
}

void Drive::CheckFinishStatus() {
    if (view && race) race->markFinished(view->controllerActor());
}

} // namespace game
