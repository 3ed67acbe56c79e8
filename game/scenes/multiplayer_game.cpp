// Scene 8 "MultiplayerGame": the race scene with networked car templates, the room's widgets and exits.
#include "game/scenes/multiplayer_game.hpp"

#include <memory>

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/network_view.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/toast.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/ai/AiController.hpp"
#include "game/race/NetworkedProgress.hpp"
#include "game/race/pauseGame.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/object_templates.hpp"
#include "game/scenes/online_notices.hpp"
#include "game/scenes/room_players_box.hpp"
#include "game/scenes/single_game.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/setting_keys.hpp"
#include "game/shell/AllScreenLoaders.hpp"
#include "game/vehicle/CalculateSpeed.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/NetworkedPlayer.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// An online car: its network view (first of the online parts, so they see whose copy it is), the body's
// pose streamed; the speedometer, the other players' tags and the shared checkpoint figures. Its computer
// driver stays off: the start switches it on for the cars it adds, on the client that owns them.
void addOnlineParts(const CarParts& p) {
    p.ai->setEnabled(false);
    auto& view = p.root->addComponent<engine::net::NetworkView>();
    view.poseSource = p.body;
    p.root->addComponent<CalculateSpeed>();
    auto& networked = p.root->addComponent<NetworkedPlayer>();
    networked.playerNameTemplate = nameTagTemplate(p.root->scene());
    networked.rb = p.rb;
    networked.carMesh = p.drive->jeepMesh;
    p.root->addComponent<NetworkedProgress>();
}

engine::Text& label(engine::Object& parent, const std::string& text, glm::vec2 at, glm::vec2 size, int fontSize,
                    const glm::vec4& colour, const char* name,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    return engine::makeText(parent, rectAt(AnchorPreset::Top, at, size), text, fontSize, colour, anchor, name);
}

// The master's panel: the room id large enough to read out, its copy button, the track and the start.
engine::Object& addRoomPanel(engine::Object& canvas, raceMonitor& monitor, AllScreenLoaders& loaders,
                             MultiplayerGameResult& r) {
    raceMonitor* m = &monitor;
    AllScreenLoaders* l = &loaders;
    engine::Panel& panel = engine::makePanel(canvas, rectAt(AnchorPreset::Top, {0, -150}, {560, 300}),
                                             menu::shade, "customPanel");
    panel.cornerRadius = 16.0f;
    engine::Object& p = panel.object();
    label(p, "ROOM ID  (read it to your friends)", {0, -12}, {520, 36}, 22, menu::dim, "RoomLabel");
    engine::Text& id = label(p, "", {0, -50}, {520, 90}, 76, menu::gold, "RoomIdText");
    id.bold = true;
    monitor.RoomIdText = &id;
    menu::button(p, AnchorPreset::Center, {-140, -40}, {240, 60}, "COPY ID", "ShareText", [m] { m->ShareText(); });
    menu::button(p, AnchorPreset::Center, {140, -40}, {240, 60}, "TRACK", "TrackMultiPlayer",
                 [l] { l->TrackMultiPlayer(); });
    engine::Button& start = menu::button(p, AnchorPreset::Bottom, {0, 20}, {300, 66}, "START RACE", "BeginGame",
                                         [m] { m->BeginGame(); });
    start.object().setActive(false);
    monitor.startRaceButton = &start.object();
    r.startButton = &start.object();
    p.setActive(false);
    monitor.customPanel = &p;
    r.roomPanel = &p;
    return p;
}

void addRoomWidgets(engine::Scene& scene, engine::Object& canvas, raceMonitor& monitor) {
    engine::Text& waiting = label(canvas, "Waiting for the host to start the race...", {0, -150}, {900, 60}, 34,
                                  menu::white, "waitingText");
    waiting.bold = true;
    waiting.object().setActive(false);
    monitor.waitingText = &waiting.object();
    addRoomPlayersList(canvas, rectAt(AnchorPreset::TopLeft, {24, -370}, {300, 220}));
    monitor.shareNotice = &engine::makeToast(canvas, "ShareNotice");
    if (const auto* settings = scene.runtime().service<engine::Settings>())
        monitor.storePage = settings->get(settings::storePage);
}

// The quick race's exits would leave the player in the room: these leave it.
class OnlineRaceScreen : public engine::Component {
public:
    std::shared_ptr<SingleGameScreen> screen;
    AllScreenLoaders* loaders = nullptr;

    // After the race screen's own set-up, which makes the pause controls with the player's car.
    void start() override {
        if (!screen || !loaders) return;
        AllScreenLoaders* l = loaders;
        pauseGame* pause = scene().findObjectOfType<pauseGame>();
        // The race goes on for the others: the pause only opens the menu.
        if (auto* b = screen->pauseButton ? screen->pauseButton->getComponent<engine::Button>() : nullptr;
            b && pause) {
            b->onClick.removeAllListeners();
            b->onClick.addListener([pause] { pause->pauseGameFunctionforPWF(); });
            screen->pauseButton->name = "pauseGameFunctionforPWF";
        }
        if (!screen->pauseMenu) return;
        if (engine::Object* restart = screen->pauseMenu->findChild("Restart")) restart->setActive(false);
        if (engine::Object* home = screen->pauseMenu->findChild("Home"))
            if (auto* b = home->getComponent<engine::Button>()) {
                b->onClick.removeAllListeners();
                b->onClick.addListener([l] { l->quitgame(); });
                home->name = "quitgame";
            }
    }
};

} // namespace

MultiplayerGameResult buildMultiplayerGame(engine::Scene& scene) {
    MultiplayerGameResult r;
    SingleGameOptions options;
    options.carParts = addOnlineParts;
    SingleGameResult race = buildSingleGame(scene, options);
    if (!race.ok || !race.screen) {
        scene.runtime().log().error("MultiplayerGame refused: " + race.error);
        return r;
    }
    raceMonitor& monitor = *race.monitor;
    r.monitor = &monitor;
    monitor.object().addComponent<engine::net::NetworkView>(views::raceMonitor);

    engine::Object& logic = scene.createObject("SceneLoaders");
    AllScreenLoaders& loaders = logic.addComponent<AllScreenLoaders>();
    logic.addComponent<engine::net::NetworkView>(views::allScreenLoaders);
    r.loaders = &loaders;
    AllScreenLoaders* l = &loaders;

    SingleGameScreen& s = *race.screen;
    addRoomPanel(*s.canvas, monitor, loaders, r);
    addRoomWidgets(scene, *s.canvas, monitor);
    // The result panel's way home leaves the finished race; a restart is the room's, not one player's.
    if (auto* b = s.menuButton ? s.menuButton->getComponent<engine::Button>() : nullptr) {
        b->onClick.removeAllListeners();
        b->onClick.addListener([l] { l->loadfirstscene(SceneId::HomeMenu); });
        s.menuButton->name = "loadfirstscene";
    }
    if (s.restartButton) s.restartButton->setActive(false);
    addOnlineNotices(scene, false);
    auto& exits = scene.createObject("OnlineRaceScreen").addComponent<OnlineRaceScreen>();
    exits.screen = race.screen;
    exits.loaders = &loaders;
    r.ok = true;
    return r;
}

void buildMultiplayerGameScene(engine::Scene& scene) {
    if (buildMultiplayerGame(scene).ok) return;
    AllScreenLoaders* loaders = &scene.createObject("Refusal").addComponent<AllScreenLoaders>();
    engine::Object& canvas = menu::screen(scene, "Refused").object();
    menu::line(canvas, "This race cannot start: its content is damaged (the log says how).", {0, 60},
               {1100, 120}, 26, "Reason");
    menu::button(canvas, AnchorPreset::Center, {0, -120}, {320, 72}, "HOME", "quitgame",
                 [loaders] { loaders->quitgame(); });
}

} // namespace game
