// The menu screens' shared widgets.
#include "game/scenes/menu_screen.hpp"

namespace game::menu {

using engine::AnchorPreset;
using engine::rectAt;

// The background panel is made before the canvas is returned, so whatever a caller adds is a later
// sibling and draws over it. It is stretched over the whole canvas, so it needs no size from the
// caller.
engine::Canvas& screen(engine::Scene& scene, const std::string& name, const glm::vec4& colour) {
    engine::Canvas& canvas = engine::makeCanvas(scene, name);
    canvas.keyNavigation = true;
    engine::makePanel(canvas.object(), engine::stretch(), colour, "Background");
    return canvas;
}

// The canvas takes `name` itself and the card takes it with "Card" added: "ConnectionProblem"
// gives a card called "ConnectionProblemCard".
engine::Panel& overlay(engine::Scene& scene, const std::string& name, glm::vec2 cardSize, int sortOrder) {
    engine::Canvas& canvas = engine::makeCanvas(scene, name, sortOrder);
    canvas.keyNavigation = true;
    engine::makePanel(canvas.object(), engine::stretch(), shade, "Backdrop");
    // The constant needs its namespace here: plain `card` would already mean the reference being
    // initialised.
    engine::Panel& card = engine::makePanel(canvas.object(), rectAt(AnchorPreset::Center, {0, 0}, cardSize),
                                            menu::card, name + "Card");
    card.cornerRadius = 18.0f;
    // The canvas is switched off, not the card. Activating the card alone therefore shows nothing;
    // callers reach the canvas with rootOf().
    canvas.object().setActive(false);
    return card;
}

// The box is one and a half times as high as the font size, so size 44 gets a box 66 high.
engine::Text& heading(engine::Object& parent, const std::string& text, glm::vec2 at, int size,
                      const glm::vec4& colour, const std::string& name, float width) {
    engine::Text& t = engine::makeText(parent, rectAt(AnchorPreset::Top, at, {width, size * 1.5f}), text, size,
                                       colour, engine::TextAnchor::MiddleCenter, name);
    t.bold = true;
    return t;
}

engine::Text& line(engine::Object& parent, const std::string& text, glm::vec2 at, glm::vec2 size,
                   int fontSize, const std::string& name) {
    return engine::makeText(parent, rectAt(AnchorPreset::Center, at, size), text, fontSize, dim,
                            engine::TextAnchor::MiddleCenter, name);
}

engine::Button& button(engine::Object& parent, AnchorPreset anchor, glm::vec2 at, glm::vec2 size,
                       const std::string& label, const std::string& operation,
                       std::function<void()> onClick) {
    return engine::makeButton(parent, rectAt(anchor, at, size), label, std::move(onClick), operation);
}

// Climbs until an object has no parent, so an object already at the top is returned as it is.
engine::Object& rootOf(engine::Object& o) {
    engine::Object* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

} // namespace game::menu
