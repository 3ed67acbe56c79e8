// ContactTracker: turns Bullet's contact manifolds into enter/stay/exit reports for both sides of each pair.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class btDispatcher;

namespace engine {

class Collider;

struct ContactPair {
    Collider* a = nullptr; // the side with the lower serial
    Collider* b = nullptr;
    std::uint64_t key = 0; // serials of a and b, for a stable order from run to run
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // from b towards a
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

class ContactTracker {
public:
    ContactTracker();
    // Reads the touching pairs of the step that just ran and reports what changed and what stayed.
    void update(btDispatcher& dispatcher);
    // Drops a collider's pairs without reports (it was disabled or destroyed).
    void forget(const Collider* c);
    const std::vector<ContactPair>& touching() const { return active; }

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        ContactPair pair;
        Kind kind;
    };
    void collect(btDispatcher& dispatcher);
    void report(const Event& e);

    std::vector<ContactPair> active;  // pairs touching after the last step, sorted by key
    std::vector<ContactPair> current; // being gathered this step
    std::vector<Event> events;
};

} // namespace engine
