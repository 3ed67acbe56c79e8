// Key names a script may tap, as SDL names them, with the scancode and key code a real press carries.
#pragma once

#include <optional>
#include <string_view>

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace engine {

struct ScriptKey {
    SDL_Scancode scancode;
    SDL_Keycode sym;
};

// "Left", "Right", "Up", "Down", "Space", "Return", "Tab", "Escape", "Backspace", "Delete", "Home", "End",
// "F1" to "F12", "a" to "z" and "0" to "9", letter case ignored.
std::optional<ScriptKey> scriptKey(std::string_view name);
inline constexpr const char* kScriptKeyNames =
    "Left, Right, Up, Down, Space, Return, Tab, Escape, Backspace, Delete, Home, End, F1-F12, a-z, 0-9";

} // namespace engine
