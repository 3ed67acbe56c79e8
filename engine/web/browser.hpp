// Browser: opens web pages in the desktop's browser; a headless run only logs where it would have gone.
#pragma once

#include <string_view>

namespace engine {

class Log;

class Browser {
public:
    Browser(Log& log, bool headless) : log(log), headless(headless) {}

    // Only http(s) addresses are opened; anything else is refused with a warning, so a setting can
    // never make the game run a program or open a local file. True when the page was handed on (or,
    // headless, logged).
    bool open(std::string_view url);

private:
    Log& log;
    bool headless;
};

} // namespace engine
