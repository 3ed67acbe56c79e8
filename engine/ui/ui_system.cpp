// UiSystem: the frame hooks, the canvas registry, focus, and forgetting widgets that go away.
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

UiSystem::UiSystem(Runtime& runtime, std::unique_ptr<UiBackend> b) : rt(runtime), backend(std::move(b)) {
    rt.provide<UiSystem>(this);
    canvases.reserve(16);
    sorted.reserve(16);
    nodes.reserve(256);
}

UiSystem::~UiSystem() {
    if (rt.service<UiSystem>() == this) rt.provide<UiSystem>(nullptr);
}

Screen UiSystem::screen() const {
    if (const Screen* s = rt.service<Screen>()) return *s;
    return Screen{};
}

glm::vec2 UiSystem::toUiPoint(glm::vec2 pointerPixels) const {
    return {pointerPixels.x, static_cast<float>(screen().height) - pointerPixels.y};
}

void UiSystem::addCanvas(Canvas& c) {
    if (std::find(canvases.begin(), canvases.end(), &c) == canvases.end()) canvases.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &c), canvases.end());
    // Its nodes may point at objects about to be destroyed; the next layout rebuilds them.
    nodes.clear();
}

void UiSystem::forget(UiBehaviour& b) {
    for (PointerTrack& t : tracks) {
        if (t.target == &b) t.target = nullptr;
        if (t.hover == &b) t.hover = nullptr;
    }
    if (focused == &b) {
        focused = nullptr;
        // Switched off while focused: no end-of-edit callbacks from a widget that is going away.
        static_cast<Selectable&>(b).dropFocusSilently();
    }
}

void UiSystem::setFocus(Selectable* s, bool visible) {
    if (s == focused) {
        if (s) s->setFocused(true, visible);
        return;
    }
    Selectable* old = focused;
    focused = s;
    if (old) old->setFocused(false, false); // may run onEndEdit listeners
    if (focused == s && s) s->setFocused(true, visible);
}

void UiSystem::beginFrame(Runtime&) {
    layout();
    taken.reset();
    Input* input = rt.service<Input>();
    if (!input) return;
    routePointers(*input);
    routeKeys(*input);
}

void UiSystem::render(Runtime&) {
    layout();
    if (!backend) return;
    fillDrawList();
    Screen s = screen();
    backend->draw(draws, s.width, s.height);
}

} // namespace engine
