// What the track-side triggers share: who sets them off, and the route markers they switch.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Object;
class Scene;
struct Contact;
} // namespace engine

namespace game::career {

// The player's car (its marker box is tagged "playercar").
bool enteredByPlayer(const engine::Contact& contact);
// The player's car or a car tagged "othercar1": the route switches and the finish images answer both.
bool enteredByCar(const engine::Contact& contact);

// Finds the active markers under the tag (into `markers`, searched anew at every entry) and switches the
// sprite display of each, its renderer, on or off.
void switchMarkers(engine::Scene& scene, std::string_view tag, bool on, std::vector<engine::Object*>& markers);

void show(engine::Object* o, bool on);

} // namespace game::career
