// PointerTracker: follows the mouse and touches from events and publishes one fixed-size list per frame.
#include "engine/input/pointer_tracker.hpp"

#include <limits>

namespace engine {

// Events change the tracks as they arrive, and roll() turns the tracks into the list that
// pointers() returns. Press and release flags stay set until the next roll, so a tap that begins
// and ends within one frame is still seen. Slot 0 is kept for the mouse; the others go to fingers
// and are freed by roll() after the lift. Reserving the full capacity here lets roll() fill the
// list without allocating.
PointerTracker::PointerTracker() {
    published.reserve(Capacity);
    tracks[0].pointer.id = Pointer::MouseId;
    tracks[0].pointer.isMouse = true;
}

void PointerTracker::mouseMoved(glm::vec2 position) {
    Track& m = tracks[0];
    if (!m.used) m.lastPublished = position; // no jump in delta on the first sighting
    m.used = true;
    m.pointer.position = position;
}

void PointerTracker::mousePressed(glm::vec2 position) {
    mouseMoved(position);
    // A second press while the button is down is dropped, so pressPosition keeps the first point.
    if (!tracks[0].down) press(tracks[0], position);
}

void PointerTracker::mouseReleased(glm::vec2 position) {
    mouseMoved(position);
    if (tracks[0].down) release(tracks[0], position);
}

PointerTracker::Track* PointerTracker::findDownTouch(std::int64_t fingerId) {
    // Only held touches match: a finger id that returns in the frame it was lifted gets a new
    // track, and the ended one is still published.
    for (std::size_t i = 1; i < Capacity; ++i)
        if (tracks[i].used && tracks[i].down && tracks[i].pointer.fingerId == fingerId) return &tracks[i];
    return nullptr;
}

PointerTracker::Track* PointerTracker::freeTrack() {
    for (std::size_t i = 1; i < Capacity; ++i)
        if (!tracks[i].used) return &tracks[i];
    return nullptr;
}

void PointerTracker::touchBegan(std::int64_t fingerId, glm::vec2 position) {
    Track* t = findDownTouch(fingerId);
    if (!t) {
        t = freeTrack();
        if (!t) return;
        *t = Track{};
        t->used = true;
        t->pointer.isMouse = false;
        t->pointer.fingerId = fingerId;
        t->pointer.id = nextTouchId;
        // Wraps to 1 and not 0, which is the mouse's id.
        nextTouchId = nextTouchId == std::numeric_limits<int>::max() ? 1 : nextTouchId + 1;
        // A new touch starts with zero delta instead of a jump from the origin.
        t->lastPublished = position;
    }
    t->pointer.position = position;
    press(*t, position);
}

void PointerTracker::touchMoved(std::int64_t fingerId, glm::vec2 position) {
    if (Track* t = findDownTouch(fingerId)) t->pointer.position = position;
}

void PointerTracker::touchEnded(std::int64_t fingerId, glm::vec2 position) {
    if (Track* t = findDownTouch(fingerId)) release(*t, position);
}

void PointerTracker::press(Track& t, glm::vec2 position) {
    t.down = true;
    t.pressedSince = true;
    t.pointer.pressPosition = position;
}

void PointerTracker::release(Track& t, glm::vec2 position) {
    t.pointer.position = position;
    t.down = false;
    t.releasedSince = true;
}

void PointerTracker::roll() {
    published.clear(); // keeps its capacity: nothing is allocated per frame
    for (std::size_t i = 0; i < Capacity; ++i) {
        Track& t = tracks[i];
        if (!t.used) continue;
        Pointer p = t.pointer;
        p.pressed = t.down;
        p.pressedThisFrame = t.pressedSince;
        p.releasedThisFrame = t.releasedSince;
        // Net movement between rolls: x going from 10 to 14 and back to 12 gives 2.
        p.delta = p.position - t.lastPublished;
        // A press and release within one frame gives Ended with both flags set; a mouse released
        // and pressed again is down, so it gives Began.
        if (t.releasedSince && !t.down)
            p.phase = PointerPhase::Ended;
        else if (t.pressedSince)
            p.phase = PointerPhase::Began;
        else if (t.down)
            p.phase = p.delta != glm::vec2(0.0f) ? PointerPhase::Moved : PointerPhase::Stationary;
        else
            p.phase = PointerPhase::Hover;
        published.push_back(p);
        t.pressedSince = false;
        t.releasedSince = false;
        t.lastPublished = p.position;
        // A lifted finger is shown once as ended, then its slot is free again; the mouse stays.
        if (i > 0 && !t.down) t.used = false;
    }
}

} // namespace engine
