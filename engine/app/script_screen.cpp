// Reading the UI's last layout pass for player scripts.
#include "engine/app/script_screen.hpp"

#include "engine/store/profile_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Changes only A to Z, whatever the locale; the bytes of a UTF-8 character beyond ASCII pass
// through as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The node's visible text, or null.
const std::string* visibleText(const UiSystem::Node& node) {
    // A node faded out completely hides its text, whatever the text's own colour says.
    if (node.alpha <= 0.0f) return nullptr;
    // The first Text that passes wins. The pointer leads into that component, so it must be used
    // or copied before the component changes.
    for (auto& component : node.object->components()) {
        auto* text = dynamic_cast<Text*>(component.get());
        if (text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0.0f)
            return &text->text;
    }
    return nullptr;
}

// A button names its label through label(), a field through textComponent. A missing or disabled
// label gives an empty string.
std::string labelOf(Selectable& widget) {
    Text* label = nullptr;
    if (auto* button = dynamic_cast<Button*>(&widget))
        label = button->label();
    else if (auto* field = dynamic_cast<InputField*>(&widget))
        label = field->textComponent;
    return label && label->isActiveAndEnabled() ? label->text : std::string();
}

} // namespace

// The lengths are compared first, which keeps the index within both views.
bool sameWords(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Runs the layout first, so that changes made since the last pass count, then compares each text
// in place and stops at the first match.
bool textOnScreen(UiSystem& ui, std::string_view text) {
    ui.layout();
    for (const UiSystem::Node& node : ui.laidOut())
        if (const std::string* shown = visibleText(node); shown && *shown == text) return true;
    return false;
}

// Copies the texts, so the list stays valid when the UI changes afterwards.
std::vector<std::string> textsOnScreen(UiSystem& ui) {
    ui.layout();
    std::vector<std::string> texts;
    for (const UiSystem::Node& node : ui.laidOut())
        if (const std::string* shown = visibleText(node)) texts.push_back(*shown);
    return texts;
}

// Widgets that are not interactable stay in the list with their flag, so that a failure line can
// show them; findWidget passes over them.
std::vector<ScreenWidget> widgetsOnScreen(UiSystem& ui, bool fields) {
    ui.layout();
    std::vector<ScreenWidget> widgets;
    for (const UiSystem::Node& node : ui.laidOut()) {
        for (auto& component : node.object->components()) {
            // The casts give both branches one type, and a component of another kind stays null.
            Selectable* widget = fields ? static_cast<Selectable*>(dynamic_cast<InputField*>(component.get()))
                                        : static_cast<Selectable*>(dynamic_cast<Button*>(component.get()));
            if (!widget || !widget->isActiveAndEnabled()) continue;
            widgets.push_back(
                {widget, node.object, labelOf(*widget), widget->isInteractable(), node.rect.center()});
        }
    }
    return widgets;
}

// Searches from the back, as the widget drawn last lies on top: of two buttons called "OK", the
// later one is found. The result points into `widgets` and is good only while that vector lives
// unchanged.
const ScreenWidget* findWidget(const std::vector<ScreenWidget>& widgets, std::string_view label,
                               bool byLabel) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->interactable &&
            (sameWords(it->object->name, label) || (byLabel && sameWords(it->label, label))))
            return &*it;
    return nullptr;
}

// Lists the widgets in the order given, so the last one named is the topmost.
std::string describeWidgets(const std::vector<ScreenWidget>& widgets) {
    std::string list;
    for (const ScreenWidget& w : widgets) {
        if (!list.empty()) list += ", ";
        list.append(1, '"')
            .append(escapeListField(w.label))
            .append("\" (")
            .append(escapeListField(w.object->name));
        list += w.interactable ? ")" : ", not interactable)";
    }
    return list.empty() ? "none" : list;
}

// The first text opens with a quote alone and later ones with a comma before it, so no separator
// is left at the end.
std::string describeTexts(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& t : texts)
        list.append(list.empty() ? "\"" : ", \"").append(escapeListField(t)).append(1, '"');
    return list.empty() ? "none" : list;
}

} // namespace engine
