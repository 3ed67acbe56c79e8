// Helpers for scene builders: canvases and widgets as object trees, placed with anchor presets.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toast.hpp"
#include "engine/ui/touch_axis_button.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Scene;
class Object;

// Every helper makes one new object (named as given) under the parent, with a UiRect placed as the
// placement says, and returns its main component; `.object()` is the object to show or hide with setActive.
// Floating tags: keep the element's UiRect pinned with UiRect::placeAtScreenPoint (or the helper
// below) each frame, from Camera::worldToScreenPoint, before the UI draws (lateUpdate is fine).

// A root object with a Canvas covering the screen (reference 1280x720, width and height matched evenly).
Canvas& makeCanvas(Scene& scene, std::string name = "Canvas", int sortOrder = 0);
// An empty container, for grouping and showing or hiding a set of widgets together.
UiRect& makeGroup(Object& parent, const UiPlacement& rect, std::string name = "Group");
Panel& makePanel(Object& parent, const UiPlacement& rect, const glm::vec4& colour,
                 std::string name = "Panel");
Text& makeText(Object& parent, const UiPlacement& rect, std::string text, int size, const glm::vec4& colour,
               TextAnchor align = TextAnchor::MiddleCenter, std::string name = "Text");
// A rounded background panel with a child "Text" label.
Button& makeButton(Object& parent, const UiPlacement& rect, std::string label,
                   std::function<void()> onClick = {}, std::string name = "Button");
Slider& makeSlider(Object& parent, const UiPlacement& rect, float value = 0.0f, std::string name = "Slider");
// A background panel with two children, "Placeholder" and "Text".
InputField& makeInputField(Object& parent, const UiPlacement& rect, std::string placeholder,
                           int fontSize = 24, std::string name = "InputField");
// A background panel and a "Text" label; while held it sets `axis` to `value`.
TouchAxisButton& makeTouchAxisButton(Object& parent, const UiPlacement& rect, std::string label,
                                     std::string axis, float value, std::string name = "TouchAxisButton");
// A notice bubble along the bottom edge (a rounded panel with a "Text" child), hidden until show().
Toast& makeToast(Object& parent, std::string name = "Toast");

// Adds (or reuses) the object's UiRect and applies a placement.
UiRect& placeRect(Object& object, const UiPlacement& rect);
// Pins an element's pivot at a screen point (pixels from the bottom-left, as the camera gives them).
void placeAtScreenPoint(Object& element, glm::vec2 screenPixels);

// The default look of the helpers, for builders that want to match it.
namespace uiStyle {
inline constexpr glm::vec4 buttonColor{0.14f, 0.16f, 0.21f, 0.92f};
inline constexpr glm::vec4 fieldColor{0.08f, 0.09f, 0.12f, 0.9f};
inline constexpr glm::vec4 placeholderColor{1.0f, 1.0f, 1.0f, 0.45f};
inline constexpr float cornerRadius = 10.0f;
inline constexpr int labelSize = 24;
} // namespace uiStyle

} // namespace engine
