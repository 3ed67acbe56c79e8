// ShareSheet: SDL's clipboard on the desktop, the log headless.
#include "engine/web/share_sheet.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace engine {

// Passes the text on by the one way this run has, the log or the clipboard, and returns a notice
// for the player either way.
ShareOutcome ShareSheet::share(std::string_view text) {
    // SDL needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    if (headless) {
        log.info("share: " + copy);
        return {true, "Written to the log"};
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(copy.c_str()) != 0) {
        // SDL's error text explains the failure only if the clipboard call was made.
        const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        log.warning(std::string("share: could not copy to the clipboard: ") +
                    (running ? SDL_GetError() : "no window is open"));
        return {false, "Could not copy to the clipboard"};
    }
    log.info("share: copied to the clipboard");
    return {true, "Copied to the clipboard"};
}

} // namespace engine
