// SocialScript: pages from the settings file opened in the desktop's browser; the prompt's two keys.
#include "game/shell/SocialScript.hpp"

#include <string>

#include "engine/app/settings.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/web/browser.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/setting_keys.hpp"

namespace game {

// Opens web pages whose addresses come from the settings, and keeps the rating prompt hidden once
// it has been answered. The page buttons share open(), which looks up the address by its key and
// logs a warning if it cannot go on. Rating and closing each set a profile key to 1, which
// update() reads every frame.
void SocialScript::update() {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile || !feedbackPanel) return;
    if (profile->getInt(keys::ClosedFeedbackPanel) == 1 || profile->getInt(keys::OpenRated) == 1)
        feedbackPanel->setActive(false);
}

void SocialScript::open(std::string_view settingKey) {
    const engine::Settings* settings = runtime().service<engine::Settings>();
    // The conditional makes a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& url = settings ? settings->get(settingKey) : std::string();
    if (url.empty()) {
        log().warning("link: no address is set for \"" + std::string(settingKey) + "\"");
        return;
    }
    if (engine::Browser* browser = runtime().service<engine::Browser>())
        browser->open(url);
    else
        log().warning("link: no browser to open " + url);
}

void SocialScript::OpenFaceBook() {
    open(settings::facebookPage);
}

void SocialScript::OpenDeveloperPage() {
    open(settings::developerPage);
}

void SocialScript::OpenYoutube() {
    open(settings::youtubePage);
}

void SocialScript::RateUs() {
    // Noted before the page is opened, so the prompt counts as answered even if no address or
    // browser is found.
    if (engine::Profile* profile = runtime().service<engine::Profile>()) profile->setInt(keys::OpenRated, 1);
    open(settings::storePage);
    if (feedbackPanel) feedbackPanel->setActive(false);
}

void SocialScript::CloseFeedbackPanel() {
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::ClosedFeedbackPanel, 1);
    if (feedbackPanel) feedbackPanel->setActive(false);
}

} // namespace game
