// What a screen must look like at any window size: visible controls apart and on the screen, every text
// inside its box, and no 3D preview under a control or a text. Returns one line per problem.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace layoutcheck {

// Objects tagged so are 3D models shown among the controls (the track previews): they must keep clear.
inline constexpr const char* kPreviewTag = "Preview";

// Walks up from the object and puts each parent in front, so the root comes first, as in
// "Canvas/Menu/Play".
inline std::string pathOf(const engine::Object& o) {
    std::string path = o.name;
    for (const engine::Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Opacity after every group above, and whether the groups let it be used.
inline float opacityOf(const engine::Object& o, bool* usable = nullptr) {
    // Starts at the object itself, so its own group counts too. Two nested groups at 0.5 give
    // 0.25, and disabled groups are skipped. One group that isn't interactable anywhere up the
    // chain makes `usable` false.
    float alpha = 1.0f;
    bool ok = true;
    for (const engine::Object* p = &o; p; p = p->parent())
        if (const auto* g = p->getComponent<engine::CanvasGroup>(); g && g->enabled()) {
            alpha *= g->alpha;
            ok = ok && g->interactable;
        }
    if (usable) *usable = ok;
    return alpha;
}

// Keeps overwriting `found` on the way up, so the outermost canvas wins. Null when the object is
// under no canvas.
inline const engine::Canvas* canvasOf(const engine::Object& o) {
    const engine::Canvas* found = nullptr;
    for (const engine::Object* p = &o; p; p = p->parent())
        if (const auto* c = p->getComponent<engine::Canvas>()) found = c; // the root canvas scales
    return found;
}

// Strict: an object isn't its own ancestor, so callers compare for the same object separately.
inline bool isAncestor(const engine::Object& a, const engine::Object& b) {
    for (const engine::Object* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

// Both sides are tested before multiplying because two negative ones would give a positive area:
// -3 by -4 would read as 12. Rectangles that only touch give 0.
inline float overlapArea(const engine::UiRectF& a, const engine::UiRectF& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

inline std::string rectText(const engine::UiRectF& r) {
    char b[96];
    std::snprintf(b, sizeof(b), "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return b;
}

// Borrows the object and copies its rectangle, so a list holds good only until the scene changes
// or is laid out again.
struct Item {
    const engine::Object* object;
    engine::UiRectF rect;
};

// The visible, usable controls of the screen.
inline std::vector<Item> controls(const engine::Scene& scene) {
    std::vector<Item> out;
    for (engine::Selectable* s : scene.findObjectsOfType<engine::Selectable>()) {
        if (!s->isActiveAndEnabled() || !s->isInteractable()) continue;
        bool usable = true;
        // Below 0.01 counts as invisible. A control blocked by a group above it is left out as
        // well, since it can't be pressed.
        if (opacityOf(s->object(), &usable) < 0.01f || !usable) continue;
        const auto* r = s->getComponent<engine::UiRect>();
        // Skips rectangles placed at a screen point, and ones with no area, which can't overlap
        // anything.
        if (!r || r->placedAtScreenPoint() || r->rect().width <= 0.0f || r->rect().height <= 0.0f) continue;
        out.push_back({&s->object(), r->rect()});
    }
    return out;
}

// The visible texts that say something.
inline std::vector<Item> texts(const engine::Scene& scene) {
    std::vector<Item> out;
    for (engine::Text* t : scene.findObjectsOfType<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a < 0.01f) continue;
        if (opacityOf(t->object()) < 0.01f) continue;
        const auto* r = t->getComponent<engine::UiRect>();
        // Unlike controls, a text in a box of no size is kept, so that problems() can report that
        // it doesn't fit.
        if (!r || r->placedAtScreenPoint()) continue;
        out.push_back({&t->object(), r->rect()});
    }
    return out;
}

// The visible panels and texts other than a backdrop over (nearly) the whole screen.
inline std::vector<Item> shapes(const engine::Scene& scene, const engine::UiRectF& whole) {
    std::vector<Item> out = texts(scene);
    for (engine::Panel* p : scene.findObjectsOfType<engine::Panel>()) {
        if (!p->isActiveAndEnabled() || p->color.a < 0.01f || opacityOf(p->object()) < 0.01f) continue;
        const auto* r = p->getComponent<engine::UiRect>();
        if (!r || r->placedAtScreenPoint()) continue;
        // On a 1000 x 500 screen, a panel of 450000 square pixels or more is taken as a backdrop
        // and left out; otherwise it would be reported against each control on it.
        if (r->rect().width * r->rect().height >= 0.9f * whole.width * whole.height) continue;
        out.push_back({&p->object(), r->rect()});
    }
    return out;
}

// The screen rectangle of a preview's renderers, seen by the main camera; false when none is in view.
inline bool previewRect(const engine::Scene& scene, const engine::Object& preview, engine::UiRectF& out) {
    engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) return false;
    std::vector<engine::MeshRenderer*> renderers;
    preview.getComponentsInChildren<engine::MeshRenderer>(renderers);
    // Starts inside out, so the first corner sets both ends. If no corner counts, `hi` stays below
    // `lo` and the function returns false.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::MeshRenderer* m : renderers) {
        const engine::Bounds b = m->worldBounds();
        // The three bits of `i` choose the sign on each axis, which gives the eight corners of the
        // box: 5 is binary 101, so +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 p = camera->worldToScreenPoint(corner);
            // A corner at or behind the camera has no meaningful place on the screen and would
            // stretch the rectangle wrongly.
            if (p.z <= 0.0f) continue;
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
    }
    if (hi.x < lo.x) return false;
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// Draw order: canvases by sort order, each in tree order. What a visible backdrop over the whole screen
// covers cannot be seen or touched, so the checks start above the topmost one.
inline void drawOrder(const engine::Object& o, std::vector<const engine::Object*>& out) {
    // An inactive object takes its whole subtree out. Parents are added before their children, so
    // later in the list means drawn on top.
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) drawOrder(*o.child(i), out);
}

inline std::vector<const engine::Object*> drawnAboveBackdrops(const engine::Scene& scene,
                                                              const engine::UiRectF& whole) {
    std::vector<engine::Canvas*> roots;
    // Only root canvases are collected; a nested one is reached through its root's tree and would
    // be listed twice otherwise.
    for (engine::Canvas* c : scene.findObjectsOfType<engine::Canvas>())
        if (!c->object().parent() && c->isActiveAndEnabled()) roots.push_back(c);
    // Stable, so canvases with the same sort order stay in the order the scene gave them.
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortOrder < b->sortOrder;
    });
    std::vector<const engine::Object*> order;
    for (const engine::Canvas* c : roots) drawOrder(c->object(), order);
    // Stays 0 when there is no backdrop, which keeps the whole list.
    std::size_t from = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto* p = order[i]->getComponent<engine::Panel>();
        const auto* r = order[i]->getComponent<engine::UiRect>();
        // A panel fainter than 0.3, by its colour or its groups, still lets what is behind it
        // show, so it doesn't count as covering.
        if (!p || !r || !p->enabled() || p->color.a < 0.3f || opacityOf(*order[i]) < 0.3f) continue;
        // Later matches overwrite earlier ones, leaving the topmost. With background, play,
        // dimmer, ok, and the dimmer as last backdrop, the result is dimmer and ok.
        if (r->rect().width * r->rect().height >= 0.9f * whole.width * whole.height) from = i;
    }
    return std::vector<const engine::Object*>(order.begin() + static_cast<std::ptrdiff_t>(from), order.end());
}

inline bool among(const std::vector<const engine::Object*>& list, const engine::Object* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Matches by object, so an item that isn't under an active root canvas is dropped too. The order
// of the rest is kept.
inline std::vector<Item> keepVisible(std::vector<Item> items,
                                     const std::vector<const engine::Object*>& seen) {
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const Item& i) { return !among(seen, i.object); }),
        items.end());
    return items;
}

inline std::vector<std::string> problems(engine::Scene& scene, engine::UiSystem& ui) {
    // Must come first: every rectangle read below is the result of this layout.
    ui.layout();
    const engine::Screen screen = ui.screen();
    const engine::UiRectF whole{0.0f, 0.0f, static_cast<float>(screen.width),
                                static_cast<float>(screen.height)};
    std::vector<std::string> found;
    const std::vector<const engine::Object*> seen = drawnAboveBackdrops(scene, whole);
    const std::vector<Item> widgets = keepVisible(controls(scene), seen);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Item& a = widgets[i];
        // Compares the part on the screen with the full area, allowing one square pixel for
        // rounding. A 100 x 40 button at x = -10 keeps 3600 of 4000 and is reported.
        if (overlapArea(a.rect, whole) < a.rect.width * a.rect.height - 1.0f)
            found.push_back(pathOf(*a.object) + " " + rectText(a.rect) + " runs off the screen");
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const Item& b = widgets[j];
            // A control inside another is meant to overlap it.
            if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
            if (overlapArea(a.rect, b.rect) > 1.0f)
                found.push_back(pathOf(*a.object) + " " + rectText(a.rect) + " overlaps " +
                                pathOf(*b.object) + " " + rectText(b.rect));
        }
    }
    // Nothing else may lie over a control: the standings box over a steering button hides it and takes its
    // taps.
    for (const Item& w : widgets)
        for (const Item& other : keepVisible(shapes(scene, whole), seen)) {
            // Leaves out the control's own graphics, its label below it in the tree and the panels
            // that hold it.
            if (other.object == w.object || isAncestor(*w.object, *other.object) ||
                isAncestor(*other.object, *w.object))
                continue;
            if (other.object->getComponent<engine::Selectable>()) continue; // a control: checked above
            if (overlapArea(w.rect, other.rect) > 1.0f)
                found.push_back(pathOf(*other.object) + " " + rectText(other.rect) + " lies over " +
                                pathOf(*w.object) + " " + rectText(w.rect));
        }
    const std::vector<Item> labels = keepVisible(texts(scene), seen);
    for (const Item& t : labels) {
        const auto* text = t.object->getComponent<engine::Text>();
        const engine::Canvas* canvas = canvasOf(*t.object);
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        // Rectangles are in screen pixels but text is measured in canvas units, so a box 300
        // pixels wide at scale 1.5 is 200 units.
        const glm::vec2 box(t.rect.width / scale, t.rect.height / scale);
        // A wrapping text is measured at its box's width, so too many words show up as too much
        // height. Otherwise it is the line's own width that gives it away.
        const glm::vec2 needs = text->preferredSize(ui.fonts(), text->wrap ? box.x : 0.0f);
        if (needs.x > box.x + 1.0f || needs.y > box.y + 1.0f) {
            char b[64];
            std::snprintf(b, sizeof(b), " needs %.0fx%.0f in a box of %.0fx%.0f", needs.x, needs.y, box.x,
                          box.y);
            found.push_back(pathOf(*t.object) + " \"" + text->text + "\"" + b);
        }
    }
    std::vector<engine::Object*> previews;
    scene.findAllWithTag(kPreviewTag, previews);
    for (const engine::Object* p : previews) {
        engine::UiRectF r;
        // Without a main camera, or with no corner in front of it, the preview has no rectangle to
        // compare.
        if (!previewRect(scene, *p, r)) continue;
        for (const std::vector<Item>* list : {&widgets, &labels})
            for (const Item& item : *list)
                if (overlapArea(r, item.rect) > 1.0f)
                    found.push_back("the preview " + pathOf(*p) + " " + rectText(r) + " covers " +
                                    pathOf(*item.object) + " " + rectText(item.rect));
    }
    // An empty list means the screen passed. One fault can give several lines, as overlaps are
    // listed per pair.
    return found;
}

} // namespace layoutcheck
