// The track triggers' shared tests and the marker switch.
#include "game/career/track_triggers.hpp"

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game::career {

// The contact may carry no other object, so that is tested before its tag is read.
bool enteredByPlayer(const engine::Contact& contact) {
    return contact.other && contact.other->tag == "playercar";
}

bool enteredByCar(const engine::Contact& contact) {
    return contact.other && (contact.other->tag == "playercar" || contact.other->tag == "othercar1");
}

void switchMarkers(engine::Scene& scene, std::string_view tag, bool on, std::vector<engine::Object*>& markers) {
    // Callers keep this vector between entries, so the markers of the previous entry are dropped
    // first.
    markers.clear();
    scene.findAllWithTag(tag, markers);
    // Only the renderer is switched. The marker object stays active, so the search, which finds
    // active markers, can find it again to switch it back on.
    for (engine::Object* marker : markers)
        if (auto* sprite = marker->getComponent<engine::MeshRenderer>()) sprite->setEnabled(on);
}

void show(engine::Object* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace game::career
