// UiSystem keys: Tab focus order, Enter and Space on the focused widget, and typing into input fields.
#include "engine/input/input.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
bool focusable(Selectable* s) {
    return s && s->navigable && s->isActiveAndEnabled() && s->isInteractable();
}
} // namespace

void UiSystem::moveFocus(bool backwards) {
    // Tree order is the nodes' order; with nothing focused Tab starts at the first (or last) widget.
    const int count = static_cast<int>(nodes.size());
    int current = -1;
    if (focused)
        for (int i = 0; i < count; ++i)
            if (&focused->object() == nodes[i].object) current = i;
    for (int step = 1; step <= count; ++step) {
        int i = current < 0 ? (backwards ? count - step : step - 1)
                            : ((current + (backwards ? -step : step)) % count + count) % count;
        if (!nodes[i].interactable) continue;
        for (auto& comp : nodes[i].object->components()) {
            auto* s = dynamic_cast<Selectable*>(comp.get());
            if (focusable(s)) {
                setFocus(s, true);
                return;
            }
        }
    }
}

bool UiSystem::repeating(Input& input, Key k) {
    // Held editing keys repeat after a pause, as a text box does; the input reports one press only.
    KeyRepeat& r = repeats[static_cast<std::size_t>(k)];
    const double now = rt.time().unscaledTime;
    if (input.keyDown(k)) {
        r = {k, now + 0.45};
        return true;
    }
    if (!input.key(k) || r.key != k) return false;
    if (now < r.next) return false;
    r.next = now + 0.04;
    return true;
}

void UiSystem::routeKeys(Input& input) {
    if (input.keyDown(Key::Tab)) {
        moveFocus(input.key(Key::LeftShift) || input.key(Key::RightShift));
        return;
    }
    if (!focused) return;
    if (!focused->isActiveAndEnabled()) {
        setFocus(nullptr);
        return;
    }
    auto* field = dynamic_cast<InputField*>(focused);
    if (!field) {
        if (input.keyDown(Key::Enter) || input.keyDown(Key::Space)) focused->submit();
        return;
    }
    if (!field->isInteractable()) return;
    const bool ctrl = input.key(Key::LeftCtrl) || input.key(Key::RightCtrl);
    if (!input.textInput().empty() && !ctrl) field->insertText(input.textInput());
    if (ctrl && input.keyDown(Key::V)) field->paste();
    if (repeating(input, Key::Backspace)) field->backspace();
    if (repeating(input, Key::Delete)) field->deleteForward();
    if (repeating(input, Key::Left)) field->moveCaretLeft();
    if (repeating(input, Key::Right)) field->moveCaretRight();
    if (input.keyDown(Key::Home)) field->moveCaretHome();
    if (input.keyDown(Key::End)) field->moveCaretEnd();
    if (input.keyDown(Key::Enter) || input.keyDown(Key::Escape)) field->endEdit();
}

} // namespace engine
