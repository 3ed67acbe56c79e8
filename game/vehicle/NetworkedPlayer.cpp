// NetworkedPlayer: the local player's car remembered; another client's car named and made to follow.
#include "game/vehicle/NetworkedPlayer.hpp"

#include <string>
#include <variant>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/net_access.hpp"
#include "game/vehicle/antiRoll.hpp"
#include "game/vehicle/car_name_tag.hpp"
#include "game/vehicle/flipCar.hpp"
#include "game/vehicle/online_car.hpp"

namespace game {

void NetworkedPlayer::awake() {
    const engine::net::NetworkView* view = networkViewOf(object());
    if (view && view->isMine()) {
        // The computer cars this client adds are its own too; they come with their names as creation data.
        if (view->instantiationData.empty()) localPlayerInstance = &object();
        return;
    }
    if (!isRemoteCopy(object())) return;
    // The owner's physics moves this car; here its body only follows the poses, and pushes what it meets.
    if (engine::Object* body = object().child(0)) {
        if (auto* body_rb = body->getComponent<engine::RigidBody>()) body_rb->setKinematic(true);
        if (auto* roll = body->getComponent<antiRoll>()) roll->setEnabled(false);
        if (auto* flip = body->getComponent<flipCar>()) flip->setEnabled(false);
    }
}

void NetworkedPlayer::start() {
    const engine::net::NetworkView* view = networkViewOf(object());
    if (!view || !isRemoteCopy(object()) || !playerNameTemplate) return;
    tag = playerNameTemplate.instantiate(scene());
    if (!tag) return;
    auto* text = tag->getComponent<engine::Text>();
    if (text) text->setEnabled(false);
    if (engine::Object* place = tag->child(0))
        if (auto* placeText = place->getComponent<engine::Text>()) placeText->setEnabled(false);
    auto* carTag = tag->getComponent<CarNameTag>();
    if (carTag && rb) carTag->target = &rb->object();
    if (text) {
        const engine::net::NetValues& data = view->instantiationData;
        if (!data.empty() && std::holds_alternative<std::string>(data[0])) {
            text->text = std::get<std::string>(data[0]); // a computer car's display name
        } else if (const engine::net::NetRoomInfo* room = currentRoom(runtime())) {
            if (const engine::net::NetPlayer* owner = room->player(view->ownerActor)) text->text = owner->nickName;
        }
    }
    if (carTag) carTag->carRend = carMesh;
}

void NetworkedPlayer::onDestroy() {
    if (localPlayerInstance == &object()) localPlayerInstance = nullptr;
    releaseNameTag(tag);
}

} // namespace game
