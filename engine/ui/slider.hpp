// Slider: a value between a minimum and a maximum, drawn as a filled bar, optionally dragged.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// Fills left to right. Sliders double as progress bars, so a non-interactable one keeps its colours.
class Slider : public Selectable {
public:
    Slider() { navigable = false; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    glm::vec4 backgroundColor{0.12f, 0.12f, 0.14f, 0.85f};
    glm::vec4 fillColor{0.25f, 0.7f, 1.0f, 1.0f};
    glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool showHandle = false;
    float cornerRadius = 6.0f; // canvas units
    UiEvent<float> onValueChanged;

    float value() const { return current; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear only real changes.
    void setValue(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void draw(UiDrawContext& ctx) override;
    bool isRaycastTarget() const override { return true; }
    void pointerDown(const UiPointerEvent& e) override;
    void pointerDrag(const UiPointerEvent& e) override;

private:
    void dragTo(glm::vec2 position);
    float current = 0.0f;
};

} // namespace engine
