// PointerTracker: follows the mouse and touches from events and publishes one fixed-size list per frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/pointer.hpp"

namespace engine {

class PointerTracker {
public:
    // The mouse and ten fingers; further fingers are ignored rather than allocated for.
    static constexpr std::size_t Capacity = 11;

    PointerTracker();

    void mouseMoved(glm::vec2 position);
    void mousePressed(glm::vec2 position);
    void mouseReleased(glm::vec2 position);
    void touchBegan(std::int64_t fingerId, glm::vec2 position);
    void touchMoved(std::int64_t fingerId, glm::vec2 position);
    void touchEnded(std::int64_t fingerId, glm::vec2 position);

    // Makes what happened since the last call this frame's list.
    void roll();
    const std::vector<Pointer>& pointers() const { return published; }

private:
    struct Track {
        bool used = false;
        bool down = false;
        bool pressedSince = false;
        bool releasedSince = false;
        Pointer pointer;
        glm::vec2 lastPublished{0.0f};
    };
    Track* findDownTouch(std::int64_t fingerId);
    Track* freeTrack();
    void press(Track& t, glm::vec2 position);
    void release(Track& t, glm::vec2 position);

    std::array<Track, Capacity> tracks; // track 0 is the mouse
    std::vector<Pointer> published;
    int nextTouchId = 1;
};

} // namespace engine
