// How a car stands in an online room: whose it is. Offline every car is this device's.
#pragma once

#include <string>

namespace engine {
class Object;
class Runtime;
namespace net {
class NetworkView;
}
} // namespace engine

namespace game {

// The car root's network view, null for a car that is no networked copy.
engine::net::NetworkView* networkViewOf(const engine::Object& car);
// Another client's copy: its owner drives it, and this client only shows it.
bool isRemoteCopy(const engine::Object& car);
// The name the local player goes by in the room (its cars carry it); the profile's display name offline.
std::string roomNickname(const engine::Runtime& runtime);

} // namespace game
