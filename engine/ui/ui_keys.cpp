// UiSystem keys: Tab focus order, Enter and Space on the focused widget, and typing into input fields.
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
bool focusable(Selectable* s) {
    return s && s->navigable && s->isActiveAndEnabled() && s->isInteractable();
}
} // namespace

// What lies under a backdrop over the whole screen (a menu over the game) cannot be seen or tapped: the
// focus keeps to the nodes from the topmost such backdrop on.
int UiSystem::firstNodeInSight() const {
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
    return above;
}

void UiSystem::moveFocus(bool backwards) {
    // Tree order is the nodes' order; with nothing focused Tab starts at the first (or last) widget.
    const int above = firstNodeInSight();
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

bool UiSystem::inMenu(const Selectable& s) const {
    for (const Node& n : nodes)
        if (n.object == &s.object()) return n.menu;
    return false;
}

bool UiSystem::moveFocusToward(glm::vec2 direction) {
    Selectable* best = nullptr;
    const Node* from = nullptr;
    if (focused)
        for (const Node& n : nodes)
            if (&focused->object() == n.object) from = &n;
    float bestScore = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(firstNodeInSight()); i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (!n.menu || !n.interactable || (from && n.object == from->object)) continue;
        Selectable* candidate = nullptr;
        for (auto& comp : n.object->components())
            if (auto* s = dynamic_cast<Selectable*>(comp.get()); focusable(s)) candidate = s;
        if (!candidate) continue;
        if (!from) { // nothing focused yet: the menu's first widget
            best = candidate;
            break;
        }
        // Nearest along the direction, with sideways distance counting double, as a grid of buttons
        // expects.
        const glm::vec2 v = n.rect.center() - from->rect.center();
        const float along = v.x * direction.x + v.y * direction.y;
        if (along <= 1.0f) continue;
        const float across = std::abs(v.x * direction.y - v.y * direction.x);
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (!best) return false;
    setFocus(best, true);
    return true;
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

// Menus: arrows and the D-pad move the focus, Left and Right step a focused slider, the pad's A presses.
bool UiSystem::routeMenuKeys(Input& input) {
    if (!menuOnScreen) return false;
    // In a text field Left and Right move the caret; Up and Down still leave it.
    auto* field = dynamic_cast<InputField*>(focused);
    const bool editing = field && field->isEditing();
    auto pressed = [&](Key k, PadButton b) {
        const bool key = input.keyDown(k);
        if (key) taken[static_cast<std::size_t>(k)] = true;
        return key || input.padButtonDown(b);
    };
    const bool up = pressed(Key::Up, PadButton::DPadUp);
    const bool down = pressed(Key::Down, PadButton::DPadDown);
    const bool sideways = menuLeftRight && !editing;
    const bool left = sideways && pressed(Key::Left, PadButton::DPadLeft);
    const bool right = sideways && pressed(Key::Right, PadButton::DPadRight);
    if (auto* slider = dynamic_cast<Slider*>(focused); slider && (left || right)) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
        slider->setValue(slider->value() + (right ? step : -step));
        return true;
    }
    if (up || down || left || right) {
        moveFocusToward(up     ? glm::vec2(0, 1)
                        : down ? glm::vec2(0, -1)
                        : left ? glm::vec2(-1, 0)
                               : glm::vec2(1, 0));
        return true;
    }
    if (editing) return false;
    if (input.padButtonDown(PadButton::A)) {
        if (!focused)
            moveFocusToward({0.0f, -1.0f});
        else if (focused->isActiveAndEnabled())
            focused->submit();
        return true;
    }
    return false;
}

void UiSystem::routeKeys(Input& input) {
    if (input.keyDown(Key::Tab)) {
        moveFocus(input.key(Key::LeftShift) || input.key(Key::RightShift));
        return;
    }
    if (focused && !focused->isActiveAndEnabled()) setFocus(nullptr);
    if (routeMenuKeys(input)) return;
    if (!focused) return;
    auto* field = dynamic_cast<InputField*>(focused);
    if (!field) {
        for (Key k : {Key::Enter, Key::Space})
            if (input.keyDown(k)) {
                // Off a menu Space is a driving key (the handbrake): a HUD button the pointer or Tab
                // focused is pressed by Enter only, and the game still gets its Space.
                if (k == Key::Space && !inMenu(*focused)) continue;
                taken[static_cast<std::size_t>(k)] = true;
                focused->submit();
                return;
            }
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
    for (Key k : {Key::Enter, Key::Escape})
        if (input.keyDown(k)) {
            taken[static_cast<std::size_t>(k)] = true;
            field->endEdit();
            return;
        }
}

} // namespace engine
