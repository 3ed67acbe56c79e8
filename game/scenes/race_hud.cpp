// The race screen around the player's car: chase camera, speed text, overlay group, camera buttons and keys.
#include "game/scenes/race_hud.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/scenes/race_panels.hpp"
#include "game/vehicle/CalculateSpeed.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/hudController.hpp"

namespace game {

namespace {

// Keyboard twins of the two camera buttons, for desktop players.
class CameraKeys : public engine::Component {
public:
    explicit CameraKeys(SmoothFollow& follow) : follow(&follow) {}
    void update() override {
        const auto* input = runtime().service<engine::Input>();
        if (!input) return;
        if (input->keyDown(engine::Key::C)) follow->changeCamera();
        if (input->keyDown(engine::Key::N)) follow->sufflePlayers();
    }

private:
    SmoothFollow* follow;
};

const glm::vec4 kPanel{0.06f, 0.07f, 0.10f, 0.72f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kDim{1.0f, 1.0f, 1.0f, 0.7f};

engine::Object& cameraFor(engine::Scene& scene, const engine::Object& body) {
    engine::Object* existing = scene.findWithTag("MainCamera");
    engine::Object& camera = existing ? *existing : scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    if (!camera.getComponent<engine::Camera>()) camera.addComponent<engine::Camera>();
    // Behind and above the car, looking at it: the first frame, which holds still, already frames the car.
    const engine::Transform& car = body.transform;
    glm::vec3 back = car.forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    camera.transform.setPosition(car.position() - back * 8.0f + glm::vec3(0, 6.0f, 0));
    camera.transform.lookAt(car.position());
    return camera;
}

void addSpeedometer(engine::Object& canvas, RaceHud& hud) {
    using engine::AnchorPreset;
    engine::Panel& box = engine::makePanel(
        canvas, engine::rectAt(AnchorPreset::TopRight, {-24, -24}, {220, 96}), kPanel, "Speedometer");
    box.cornerRadius = 12.0f;
    engine::Text& value =
        engine::makeText(box.object(), engine::rectAt(AnchorPreset::Left, {12, 2}, {126, 70}), "0", 52,
                         kWhite, engine::TextAnchor::MiddleRight, "speed");
    value.bold = true;
    engine::makeText(box.object(), engine::rectAt(AnchorPreset::Right, {-12, -14}, {64, 30}), "km/h", 22,
                     kDim, engine::TextAnchor::MiddleLeft, "unit");
    hud.speed = &value.object();
}

void addCameraButtons(engine::Object& canvas, SmoothFollow& follow, RaceHud& hud) {
    using engine::AnchorPreset;
    SmoothFollow* f = &follow;
    hud.changeViewButton = &engine::makeButton(
                                canvas, engine::rectAt(AnchorPreset::TopRight, {-24, -136}, {220, 56}),
                                "VIEW  (C)", [f] { f->changeCamera(); }, "changeCamera")
                                .object();
    hud.nextCarButton = &engine::makeButton(
                             canvas, engine::rectAt(AnchorPreset::TopRight, {-24, -200}, {220, 56}),
                             "NEXT CAR  (N)", [f] { f->sufflePlayers(); }, "sufflePlayers")
                             .object();
}

// The overlay the H key shows and hides: a strip of key help along the bottom edge. It starts see-through
// and must never swallow a tap meant for the driving controls below it.
void addOverlay(engine::Object& canvas, RaceHud& hud) {
    using engine::AnchorPreset;
    engine::UiRect& group =
        engine::makeGroup(canvas, engine::rectAt(AnchorPreset::Top, {0, -24}, {620, 44}), "HudOverlay");
    auto& canvasGroup = group.object().addComponent<engine::CanvasGroup>();
    canvasGroup.interactable = false;
    canvasGroup.blocksRaycasts = false;
    engine::Panel& strip = engine::makePanel(group.object(), engine::stretch(), kPanel, "Strip");
    strip.cornerRadius = 10.0f;
    engine::makeText(strip.object(), engine::stretch(8.0f), "C  view     N  next car     H  this help", 22,
                     kDim, engine::TextAnchor::MiddleCenter, "Keys");
    hud.hud = &group.object().addComponent<hudController>();
}

} // namespace

RaceHud addRaceHud(engine::Scene& scene, engine::Object& playerCarBody, engine::Object* canvas) {
    RaceHud hud;
    SmoothFollow::setPlayerCar(&playerCarBody);

    engine::Object& camera = cameraFor(scene, playerCarBody);
    hud.camera = &camera;
    hud.follow = camera.getComponent<SmoothFollow>();
    if (!hud.follow) hud.follow = &camera.addComponent<SmoothFollow>();
    camera.addComponent<CameraKeys>(*hud.follow);

    // Its own canvas, just beneath the scene's: the pause menu and the scheme panel drawn there cover the
    // HUD and take the taps meant for them.
    const engine::Canvas* above = canvas ? canvas->getComponent<engine::Canvas>() : nullptr;
    engine::Object& own = engine::makeCanvas(scene, "HUD Canvas", above ? above->sortOrder - 1 : 0).object();
    // The arrows steer the car; the race screen's panels make it a menu while one is up.
    if (auto* panels = scene.findObjectOfType<RacePanels>())
        panels->canvases.push_back(own.getComponent<engine::Canvas>());
    hud.canvas = &own;
    addSpeedometer(own, hud);
    addCameraButtons(own, *hud.follow, hud);
    addOverlay(own, hud);

    // The speedometer reads the car root's controller and its first child's body.
    engine::Object& root = playerCarBody.parent() ? *playerCarBody.parent() : playerCarBody;
    hud.speedometer = root.getComponent<CalculateSpeed>();
    if (!hud.speedometer) hud.speedometer = &root.addComponent<CalculateSpeed>();
    return hud;
}

} // namespace game
