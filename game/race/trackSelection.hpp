// trackSelection: the track-selection screen's camera: browse the three tracks, select one into "DownTown".
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {
class Button;
}

namespace game {

class trackSelection : public engine::Component {
public:
    std::vector<engine::Object*> tracks; // the selectable track objects (three)
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;
    std::int32_t reqDistance = 25; // camera distance from the current track along the world's depth axis
    std::int32_t currentTrack = 0;
    engine::Button* forTrack0 = nullptr;  // the select button; its child text reads "Select" or "Selected"
    engine::Object* playButton = nullptr; // shown only after a selection

    // The label colours, on the engine's 0-1 colour scale as the screen's author wrote them (the text draws
    // components above 1 as full intensity, so both read opaque).
    static constexpr glm::vec4 selectColour{255.0f, 255.0f, 255.0f, 186.0f};
    static constexpr glm::vec4 selectedColour{0.0f, 255.0f, 0.0f, 186.0f};

    // Creation step in start: the screen's builder sets the fields after adding the component.
    void start() override;
    void update() override;

    void ChangeTrackForward();
    void ChangeTrackPrev();
    void selectTrack0();
    void selectTrack1();
    void selectTrack2();

private:
    void setLabel(const char* text, const glm::vec4& colour);
    void store(bool logIt);
};

} // namespace game
