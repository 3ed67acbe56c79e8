// Browser: SDL's URL opener on the desktop, a log line headless.
#include "engine/web/browser.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/web/web_url.hpp"

namespace engine {

bool Browser::open(std::string_view url) {
    const std::string address(url);
    if (!isWebUrl(url)) {
        log.warning("link: refused to open \"" + address + "\": only http and https pages are opened");
        return false;
    }
    if (headless) {
        log.info("link: " + address);
        return true;
    }
    // The opener belongs to a windowed run; without SDL's video there is no desktop to hand the page to.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        log.warning("link: could not open " + address + ": no window is open");
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        log.warning("link: could not open " + address + ": " + SDL_GetError());
        return false;
    }
    log.info("link: opened " + address);
    return true;
}

} // namespace engine
