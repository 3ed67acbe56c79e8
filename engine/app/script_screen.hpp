// What a player script reads off the screen: the visible texts, the buttons and fields, and where they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Object;
class Selectable;
class UiSystem;

// A button or input field of the last layout pass.
struct ScreenWidget {
    Selectable* widget = nullptr;
    Object* object = nullptr;
    std::string label; // the visible text of its label; empty when it has none
    bool interactable = false;
    glm::vec2 centre{0.0f}; // UI pixels from the bottom-left
};

// Equal ignoring ASCII letter case.
bool sameWords(std::string_view a, std::string_view b);

// Whether a visible text equals `text` exactly; allocates nothing, for a check made every frame.
bool textOnScreen(UiSystem& ui, std::string_view text);
// Every visible text in draw order: an enabled, non-empty Text that is not faded out.
std::vector<std::string> textsOnScreen(UiSystem& ui);

// Active buttons (or, with `fields`, input fields) in draw order, interactable or not.
std::vector<ScreenWidget> widgetsOnScreen(UiSystem& ui, bool fields);
// The topmost interactable one whose object name (or, for buttons, label) is `label`, ignoring case; null
// when none is.
const ScreenWidget* findWidget(const std::vector<ScreenWidget>& widgets, std::string_view label,
                               bool byLabel);
// "\"Play\" (PlayButton), \"Back\" (BackButton, not interactable)", or "none".
std::string describeWidgets(const std::vector<ScreenWidget>& widgets);
// A list of texts for a failure line: "\"a\", \"b\"", or "none".
std::string describeTexts(const std::vector<std::string>& texts);

} // namespace engine
