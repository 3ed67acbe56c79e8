// UiSystem keys: Tab focus order, Enter and Space on the focused widget, and typing into input fields.
#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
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
    // Tree order is the nodes' order; with nothing focused Tab starts at the first (or last) widget. What
    // lies under a backdrop over the whole screen (a menu over the game) cannot be seen or tapped, so the
    // focus keeps to what is drawn above the topmost one.
    int above = 0;
    const Screen s = screen();
    const float whole = static_cast<float>(s.width) * static_cast<float>(s.height);
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const Node& n = nodes[i];
        if (!n.blocksRaycasts || n.alpha < 0.01f || n.rect.width * n.rect.height < 0.95f * whole) continue;
        for (auto& comp : n.object->components())
            if (auto* b = dynamic_cast<UiBehaviour*>(comp.get()); b && b->enabled() && b->isRaycastTarget())
                above = i;
    }
    const int count = static_cast<int>(nodes.size()) - above;
    int current = -1;
    if (focused)
        for (int i = 0; i < count; ++i)
            if (&focused->object() == nodes[above + i].object) current = i;
    for (int step = 1; step <= count; ++step) {
        int i = current < 0 ? (backwards ? count - step : step - 1)
                            : ((current + (backwards ? -step : step)) % count + count) % count;
        i += above;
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

ArrowFocus UiSystem::arrowFocus() const {
    ArrowFocus least = ArrowFocus::All;
    for (const Canvas* c : sorted) least = std::max(least, c->arrowFocus);
    return least;
}

void UiSystem::routeKeys(Input& input) {
    if (input.keyDown(Key::Tab)) {
        moveFocus(input.key(Key::LeftShift) || input.key(Key::RightShift));
        return;
    }
    // The arrows move the focus too, unless a field is being edited (they move its caret) or the screen
    // keeps them for itself.
    if (!dynamic_cast<InputField*>(focused)) {
        const ArrowFocus arrows = arrowFocus();
        const bool upDown = arrows != ArrowFocus::None;
        const bool sideways = arrows == ArrowFocus::All;
        if ((upDown && repeating(input, Key::Down)) || (sideways && repeating(input, Key::Right))) {
            moveFocus(false);
            return;
        }
        if ((upDown && repeating(input, Key::Up)) || (sideways && repeating(input, Key::Left))) {
            moveFocus(true);
            return;
        }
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
