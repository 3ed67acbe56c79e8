// SDL2 is opened at run time, on the first SDL_Init or SDL_InitSubSystem, not linked: a headless run or
// the race simulator never pays for loading it and the fifty libraries it pulls in (about 8 ms a start).
// Code calls the SDL functions as usual; the ones the game uses are defined in sdl_functions.cpp.
#pragma once

namespace engine::sdl {

// Opens SDL2 if it is not open yet; false when it cannot be (SDL_GetError() then says why).
bool load();
bool loaded();

} // namespace engine::sdl
