// Settings of the house ads: their timing, and what a card promotes.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct HouseAdTiming {
    float loadSeconds = 1.5f;      // seconds from a load to ready, as a remote service fetches its video
    float skipAfterSeconds = 5.0f; // seconds before a skippable video shows its skip button
    float videoSeconds = 15.0f;    // seconds a video runs to its end
};

// What one card shows; the game supplies these (the engine knows nothing of what it promotes).
struct HousePromo {
    std::string title;                           // the headline
    std::string message;                         // a line or two under it
    glm::vec4 colour{0.16f, 0.36f, 0.72f, 1.0f}; // the card's accent, RGBA 0 to 1
};

} // namespace engine
