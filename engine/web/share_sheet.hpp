// ShareSheet: hands a text to the player to pass on; on the desktop it goes to the clipboard.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Log;

struct ShareOutcome {
    bool shared = false;
    std::string notice; // what to tell the player, e.g. in a toast
};

class ShareSheet {
public:
    ShareSheet(Log& log, bool headless) : log(log), headless(headless) {}

    // Desktop: copies the text to the clipboard. Headless: writes it to the log. The notice says which.
    ShareOutcome share(std::string_view text);

private:
    Log& log;
    bool headless;
};

} // namespace engine
