// Mapping from SDL scancodes to engine keys.
#pragma once

#include <SDL_scancode.h>

#include "engine/input/key.hpp"

namespace engine {

// Scancodes, not key symbols, so that WASD stays under the same fingers on every keyboard layout.
// The Android back button arrives as Escape. Unmapped codes give Key::None.
Key keyFromScancode(SDL_Scancode code);

} // namespace engine
