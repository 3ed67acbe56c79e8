// UiSystem pointers: hit-testing, press and release routing per pointer, hover, and focus by press.
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// The nearest pointer handler at or above an object, stopping at its canvas.
UiBehaviour* handlerFor(Object* o) {
    for (; o; o = o->parent()) {
        for (auto& comp : o->components())
            if (auto* b = dynamic_cast<UiBehaviour*>(comp.get()); b && b->handlesPointers() && b->enabled())
                return b;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}
} // namespace

UiBehaviour* UiSystem::raycast(glm::vec2 pixels, bool* blocked) {
    layout();
    return raycastNodes(pixels, blocked);
}

UiBehaviour* UiSystem::raycastNodes(glm::vec2 pixels, bool* blocked) const {
    if (blocked) *blocked = false;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Node& n = *it;
        if (!n.blocksRaycasts || !n.rect.contains(pixels) || !n.object->activeInHierarchy()) continue;
        bool hit = false;
        for (auto& comp : n.object->components()) {
            auto* b = dynamic_cast<UiBehaviour*>(comp.get());
            if (b && b->enabled() && (b->isRaycastTarget() || b->handlesPointers())) {
                hit = true;
                break;
            }
        }
        if (!hit) continue;
        if (blocked) *blocked = true;
        return handlerFor(n.object);
    }
    return nullptr;
}

UiSystem::PointerTrack* UiSystem::trackFor(int id) {
    PointerTrack* free = nullptr;
    for (PointerTrack& t : tracks) {
        if (t.used && t.id == id) return &t;
        if (!t.used && !free) free = &t;
    }
    if (free) *free = PointerTrack{id, true, false, nullptr, nullptr};
    return free;
}

void UiSystem::releaseTrack(PointerTrack& t, glm::vec2 position, bool over) {
    UiBehaviour* target = t.target;
    t.target = nullptr;
    if (target) target->pointerUp({t.id, position}, over);
}

void UiSystem::routePointers(Input& input) {
    for (PointerTrack& t : tracks) t.seen = false;
    for (const Pointer& p : input.pointers()) {
        PointerTrack* t = trackFor(p.id);
        if (!t) continue;
        t->seen = true;
        const glm::vec2 pos = toUiPoint(p.position);
        UiBehaviour* under = raycastNodes(pos, nullptr);
        UiBehaviour* live = under && under->acceptsPointers() ? under : nullptr;

        // Hover follows the mouse, and a finger while it is down.
        UiBehaviour* hover = p.isMouse || (p.pressed && !p.releasedThisFrame) ? live : nullptr;
        if (hover != t->hover) {
            if (t->hover) t->hover->setHovered(false);
            t->hover = hover;
            if (hover) hover->setHovered(true);
        }

        if (p.pressedThisFrame) {
            if (t->target) releaseTrack(*t, pos, false); // a press we never saw end
            // A press anywhere moves the keyboard focus: to the widget pressed, or away from the field.
            auto* sel = dynamic_cast<Selectable*>(live);
            if (sel && sel->navigable)
                setFocus(sel, false);
            else if (focused && live != focused)
                setFocus(nullptr);
            // The focus change may have switched widgets off (listeners); look again.
            under = raycastNodes(pos, nullptr);
            if (under == live && live && live->acceptsPointers() && live->isActiveAndEnabled()) {
                t->target = live;
                live->pointerDown({p.id, pos});
            }
        } else if (p.pressed && t->target) {
            t->target->pointerDrag({p.id, pos});
        }
        if (p.releasedThisFrame && t->target) {
            // Released over the element it pressed (or over its children): a click.
            releaseTrack(*t, pos, raycastNodes(pos, nullptr) == t->target);
        }
    }
    // Pointers that vanished without a release (a cancelled touch) let go of what they held.
    for (PointerTrack& t : tracks) {
        if (!t.used || t.seen) continue;
        if (t.target) releaseTrack(t, glm::vec2(-1.0f), false);
        if (t.hover) t.hover->setHovered(false);
        t = PointerTrack{};
    }
}

} // namespace engine
