// UiSystem layout: orders the root canvases and walks their trees into rectangles and group states.
#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void UiSystem::layout() {
    nodes.clear();
    sorted.clear();
    menuOnScreen = false;
    if (Scene* scene = rt.activeScene(); scene != lastScene) {
        // Canvases enabled before this system existed never registered; a new scene is when to look.
        lastScene = scene;
        if (scene)
            for (Canvas* c : scene->findObjectsOfType<Canvas>()) addCanvas(*c);
    }
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (Object* p = c->object().parent(); p && !nested; p = p->parent())
            if (Canvas* pc = p->getComponent<Canvas>(); pc && pc->enabled()) nested = true;
        if (nested) continue; // laid out as part of the outer canvas
        // Insertion keeps equal sort orders in the order they were enabled, without allocating.
        auto at = sorted.end();
        while (at != sorted.begin() && (*(at - 1))->sortOrder > c->sortOrder) --at;
        sorted.insert(at, c);
    }
    // The topmost key-navigated canvas is the one menu the arrows move through.
    const Canvas* menu = nullptr;
    for (const Canvas* c : sorted)
        if (c->keyNavigation) menu = c;
    menuOnScreen = menu != nullptr;
    menuLeftRight = !menu || menu->leftRightNavigation;
    Screen s = screen();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    for (Canvas* c : sorted) {
        float scale = c->scaleFor(w, h);
        c->setScaleFactor(scale);
        layingOutMenu = c == menu;
        layoutObject(c->object(), UiRectF{0.0f, 0.0f, w, h}, 1.0f, scale, true, true, true);
    }
}

void UiSystem::layoutObject(Object& o, const UiRectF& parent, float alpha, float scale, bool interactable,
                            bool blocks, bool root) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    // The root canvas always covers the screen, whatever rectangle it carries.
    UiRectF rect = parent;
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        if (auto* r = dynamic_cast<UiRect*>(c)) {
            if (!root) rect = r->computeRect(parent, scale);
            r->setComputedRect(rect);
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) {
            alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            interactable = interactable && g->interactable;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    float fade = 1.0f;
    for (auto& comp : o.components()) {
        auto* b = dynamic_cast<UiBehaviour*>(comp.get());
        if (!b) continue;
        b->setLayoutRect(rect);
        if (auto* s = dynamic_cast<Selectable*>(b)) {
            s->setGroupInteractable(interactable);
            if (s->enabled() && !s->isInteractable()) fade = std::min(fade, s->disabledFade);
        }
    }
    nodes.push_back({&o, rect, alpha, scale, interactable, blocks, layingOutMenu});
    for (std::size_t i = 0; i < o.childCount(); ++i)
        layoutObject(*o.child(i), rect, alpha * fade, scale, interactable, blocks, false);
}

} // namespace engine
