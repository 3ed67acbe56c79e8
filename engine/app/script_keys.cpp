// The key-name table of player scripts; SDL's own name lookup is not used, as headless runs never load SDL.
#include "engine/app/script_keys.hpp"

#include "engine/app/script_screen.hpp"

namespace engine {

// Tries the named keys, then single characters, then function keys. A lone "f" is therefore the
// letter, and only a longer name can be a function key.
std::optional<ScriptKey> scriptKey(std::string_view name) {
    struct Named {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
    };
    static constexpr Named named[] = {
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        {"Up", SDL_SCANCODE_UP, SDLK_UP},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME},
        {"End", SDL_SCANCODE_END, SDLK_END},
    };
    for (const Named& n : named)
        if (sameWords(name, n.name)) return ScriptKey{n.scancode, n.sym};
    if (name.size() == 1) {
        const char c = name[0];
        // SDL numbers the letter scancodes in a row, and a letter's key code is its lower-case
        // character: "c" gives SDL_SCANCODE_A + 2 and 'c'.
        if (c >= 'a' && c <= 'z')
            return ScriptKey{static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')),
                             static_cast<SDL_Keycode>(c)};
        // A capital names the same key as its small letter, and no Shift goes with it.
        if (c >= 'A' && c <= 'Z')
            return ScriptKey{static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A')),
                             static_cast<SDL_Keycode>(c - 'A' + 'a')};
        // SDL numbers the digit row 1 to 9, then 0.
        if (c >= '1' && c <= '9')
            return ScriptKey{static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1')),
                             static_cast<SDL_Keycode>(c)};
        if (c == '0') return ScriptKey{SDL_SCANCODE_0, SDLK_0};
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        // 100 marks a bad number and sticks, as no digit is added once n reaches it. "F12" goes 1,
        // 12; "F1x" goes 1, 100; a long row of digits stops at 100 and cannot overflow.
        for (char c : name.substr(1)) n = (c >= '0' && c <= '9' && n < 100) ? n * 10 + (c - '0') : 100;
        // Both the scancodes and the key codes run in sequence from F1 to F12, so an offset is
        // enough.
        if (n >= 1 && n <= 12)
            return ScriptKey{static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (n - 1)),
                             static_cast<SDL_Keycode>(SDLK_F1 + (n - 1))};
    }
    // An empty name ends here too.
    return std::nullopt;
}

} // namespace engine
