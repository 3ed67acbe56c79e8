// loadingScript: who pays the entry fee, and the progress bar of a background load.
#include "game/shell/loadingScript.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

void loadingScript::loadLevel(SceneId scIndex) {
    engine::Runtime& rt = runtime();
    if (isSceneLoaded(rt, SceneId::CheckPointTrack)) {
        if (PlayButton) PlayButton->interactable = false;
    } else if (isSceneLoaded(rt, SceneId::SinglePlayerTrack) || isSceneLoaded(rt, SceneId::TrackSelCustom)) {
        if (PlayButton) PlayButton->interactable = false;
        if (engine::Profile* profile = rt.service<engine::Profile>())
            profile->setInt(keys::coins, profile->getInt(keys::coins) - entryFee);
    }
    startRoutine(LoadaSync(scIndex));
}

void loadingScript::GoBackLevel(SceneId scIndex) {
    startRoutine(LoadaSync(scIndex));
}

void loadingScript::showProgress(float loadProgress) {
    // The engine's loader stops at 0.9 until the switch, so 0.9 reads as a full bar.
    const float value = std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
    if (slider) slider->setValue(value);
    if (!progressText) return;
    // The float's own shortest form, as a float prints by default: "33.333336%", "100%".
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size() - 1, value * 100.0f).ptr;
    *end = '%';
    progressText->text.assign(digits.data(), end + 1);
}

engine::Routine loadingScript::LoadaSync(SceneId scIndex) {
    const std::shared_ptr<engine::AsyncLoad> load = runtime().loadSceneAsync(sceneIndex(scIndex));
    if (loadingScreen) loadingScreen->setActive(true);
    while (!load->isDone) {
        showProgress(load->progress);
        co_await engine::nextFrame();
    }
}

} // namespace game
