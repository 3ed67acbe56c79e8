// VersionControl: one GET of the version file, polled once a frame; a check that gets no label goes on.
#include "game/shell/VersionControl.hpp"

#include "engine/app/settings.hpp"
#include "engine/core/runtime.hpp"
#include "engine/web/browser.hpp"
#include "engine/web/web_client.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shared/setting_keys.hpp"

namespace game {

namespace {
// Decides at boot whether the player sees the update prompt or goes straight on to the garage.
// start() settles the address and begins CheckVersion(), which sends one request and waits for it
// without blocking the frames. A failed check goes through goOn(), a different label shows the
// prompt, and an equal one loads the garage after this wait. Meanwhile holdsBoot() tells the
// splash whether to stay.
constexpr float kMatchWaitSeconds = 3.0f;
} // namespace

void VersionControl::start() {
    if (versionFileUrl.empty())
        if (const engine::Settings* s = runtime().service<engine::Settings>())
            versionFileUrl = s->get(settings::versionFile);
    startRoutine(CheckVersion());
}

bool VersionControl::holdsBoot() const {
    // Covers the time before start() has run, when checking is still false and the splash could
    // otherwise move on too early.
    const bool notYetStarted = isActiveAndEnabled() && !started();
    return notYetStarted || checking || (updatePanel && updatePanel->activeSelf());
}

void VersionControl::goOn(const std::string& why) {
    checking = false;
    log().warning("version check: " + why + "; going on");
    loadScene(runtime(), SceneId::Garage);
}

engine::Routine VersionControl::CheckVersion() {
    engine::WebClient* web = runtime().service<engine::WebClient>();
    if (versionFileUrl.empty() || !web) {
        goOn(versionFileUrl.empty() ? "no version file address is set" : "no web client");
        co_return;
    }
    checking = true;
    engine::HttpGet get;
    get.url = versionFileUrl;
    // The request takes milliseconds: 5 s become 5000.
    get.timeoutMs = static_cast<int>(timeoutSeconds * 1000.0f);
    get.maxBodyBytes = maxBodyBytes;
    request = web->get(get);
    co_await engine::until([this] { return request.done(); });
    checking = false;

    // Tested first, so that an overlong body leads to the prompt and not to goOn().
    if (request.error() == engine::WebError::TooLarge) {
        // Whatever came is no version label: as for any other wrong label, the player decides.
        log().warning("version check: the version file is over " + std::to_string(maxBodyBytes) +
                      " bytes; offering the update");
        latestVersion.clear();
    } else if (!request.ok()) {
        goOn("no version label from " + versionFileUrl + " (" + request.errorText() + ")");
        co_return;
    } else if (request.body().empty()) {
        goOn("the version file at " + versionFileUrl + " is empty");
        co_return;
    } else {
        // The label is followed by exactly one line-end, which goes.
        latestVersion = request.body().substr(0, request.body().size() - 1);
    }
    // The second test matters when currentVersion is empty: the cleared latestVersion would then
    // equal it and an overlong file would pass as a match.
    if (latestVersion != currentVersion || request.error() == engine::WebError::TooLarge) {
        if (updatePanel) updatePanel->setActive(true);
        co_return;
    }
    startRoutine(Loadafterfewsec(kMatchWaitSeconds));
}

engine::Routine VersionControl::Loadafterfewsec(float waitbysecs) {
    co_await engine::seconds(waitbysecs);
    loadScene(runtime(), SceneId::Garage);
}

void VersionControl::continueButton() {
    loadScene(runtime(), SceneId::Garage);
}

void VersionControl::UpdateGame() {
    const engine::Settings* s = runtime().service<engine::Settings>();
    const std::string page = s ? s->get(settings::storePage) : std::string();
    if (page.empty()) {
        log().warning("update: no store page address is set");
        return;
    }
    if (engine::Browser* browser = runtime().service<engine::Browser>()) browser->open(page);
}

} // namespace game
