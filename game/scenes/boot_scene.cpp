// A placeholder first scene that logs once a second, so a headless run shows the loop alive.
#include "game/scenes/boot_scene.hpp"

#include <string>

#include "engine/core/runtime.hpp"

namespace game {
namespace {

class BootTicker : public engine::Component {
public:
    void start() override { log().info("Kestrune started in scene \"" + scene().name() + "\""); }
    void update() override {
        int whole = static_cast<int>(time().time);
        if (whole != lastSecond) {
            lastSecond = whole;
            if (whole > 0) log().info("running: " + std::to_string(whole) + " s");
        }
    }

private:
    int lastSecond = 0;
};

} // namespace

void buildBootScene(engine::Scene& scene) {
    scene.createObject("Boot").addComponent<BootTicker>();
}

} // namespace game
