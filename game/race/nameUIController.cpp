// nameUIController: registration at start; visibility, screen placement and progress report after each frame.
#include "game/race/nameUIController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/game_mode.hpp"

namespace game {

namespace {

// Above the car's origin, so the tag floats over the roof.
constexpr float kTagHeight = 1.3f;

} // namespace

void nameUIController::start() {
    if (!isRaceMode(gameMode(runtime()))) return;
    // On the race screen's layer the tag is drawn; without that screen (the headless simulator) it only
    // reports, and placing it over the car each frame would be work nobody sees.
    if (engine::Object* panel = scene().find("Panel")) {
        object().setParent(panel, false);
        onScreen = true;
    }
    playerName = getComponent<engine::Text>();
    canvasGroup = getComponent<engine::CanvasGroup>();
    carRego = leaderBoard::RegisterCar(playerName ? playerName->text : std::string());
}

void nameUIController::targetGone() {
    CarNameTag::targetGone();
    cpManager = nullptr;
}

void nameUIController::lateUpdate() {
    // A car without a look (a race nobody watches) has no renderer: its tag only reports.
    if (engine::Camera* camera = onScreen && carRend ? engine::Camera::main(scene()) : nullptr) {
        const bool seen = engine::Camera::testPlanesAABB(camera->frustumPlanes(), carRend->worldBounds());
        if (canvasGroup) canvasGroup->alpha = seen ? 1.0f : 0.0f;
        if (!rect) rect = getComponent<engine::UiRect>();
        if (target && rect) {
            glm::vec3 p =
                camera->worldToScreenPoint(target->transform.position() + glm::vec3(0, kTagHeight, 0));
            rect->placeAtScreenPoint(glm::vec2(p));
        }
    }
    report();
}

void nameUIController::report() {
    if (!cpManager && target) cpManager = target->getComponent<checkpointManager>();
    if (!cpManager || carRego < 0) return;
    // The entry freezes at the finish: a finished car drives on by itself (or stops against a wall), and
    // neither may reorder the results behind the line.
    if (!finishReported)
        leaderBoard::setPosition(carRego, cpManager->lap, cpManager->checkPoint, cpManager->timeEntered);
    if (cpManager->lap >= raceMonitor::totallaps + 1) finishReported = true;
    // The place is ranked against every other car: only worth it where the tag is seen.
    if (lapDisplay && onScreen) lapDisplay->text.assign(leaderBoard::getPosition(carRego));
}

} // namespace game
