// The look shared by the menu screens: a key-navigated canvas with its background, headings, buttons and
// the panels that open over a screen.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/ui_builders.hpp"

namespace game::menu {

inline constexpr glm::vec4 background{0.10f, 0.14f, 0.22f, 1.0f};
inline constexpr glm::vec4 shade{0.03f, 0.04f, 0.07f, 0.88f};
inline constexpr glm::vec4 card{0.16f, 0.20f, 0.30f, 0.96f};
inline constexpr glm::vec4 gold{1.0f, 0.80f, 0.28f, 1.0f};
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 dim{1.0f, 1.0f, 1.0f, 0.7f};

// A full-screen canvas the arrows and a gamepad navigate, over a plain background.
engine::Canvas& screen(engine::Scene& scene, const std::string& name, const glm::vec4& colour = background);

// A panel that opens over a screen: its own canvas (so the arrows stay in it), a dimmed backdrop that
// takes every pointer, and a card in the middle. Returns the card; its canvas is the root to show or hide,
// hidden to begin with.
engine::Panel& overlay(engine::Scene& scene, const std::string& name, glm::vec2 cardSize, int sortOrder = 20);

// A bold title, its box `width` reference pixels wide: narrow it where buttons share the title's row.
engine::Text& heading(engine::Object& parent, const std::string& text, glm::vec2 at, int size = 44,
                      const glm::vec4& colour = white, const std::string& name = "Heading", float width = 1000.0f);
engine::Text& line(engine::Object& parent, const std::string& text, glm::vec2 at, glm::vec2 size,
                   int fontSize = 24, const std::string& name = "Text");

// The object is named after the operation the button is bound to, so that scripts press it by either.
engine::Button& button(engine::Object& parent, engine::AnchorPreset anchor, glm::vec2 at, glm::vec2 size,
                       const std::string& label, const std::string& operation, std::function<void()> onClick);

// The root object a panel's card sits in (its canvas).
engine::Object& rootOf(engine::Object& o);

} // namespace game::menu
