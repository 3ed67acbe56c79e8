// The splash timers.
#include "game/shell/IntroScene1.hpp"

#include "engine/core/runtime.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/VersionControl.hpp"

namespace game {

namespace {
// Two timed steps of the boot, each a routine begun in start(): the first loads the second splash,
// the second loads the garage once its time is up and the version check lets go.
constexpr float kSplashSeconds = 3.0f;
} // namespace

void IntroScene1::start() {
    startRoutine(Loadafterfewsec(kSplashSeconds));
}

engine::Routine IntroScene1::Loadafterfewsec(float waitbysecs) {
    co_await engine::seconds(waitbysecs);
    loadScene(runtime(), SceneId::Splash2);
}

void introScene2::start() {
    startRoutine(Loadafterfewsec(kSplashSeconds));
}

engine::Routine introScene2::Loadafterfewsec(float waitbysecs) {
    co_await engine::seconds(waitbysecs);
    // Looks the check up anew at each poll, so a scene without one does not wait.
    co_await engine::until([this] {
        const VersionControl* check = scene().findObjectOfType<VersionControl>();
        return !check || !check->holdsBoot();
    });
    loadScene(runtime(), SceneId::Garage);
}

} // namespace game
