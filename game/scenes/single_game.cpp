// Scene 9 "SingleGame": camera, race world, race monitor with the car templates, results rows, race screen.
#include "game/scenes/single_game.hpp"

#include <array>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/race/displayLeaderboard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/race/race_clock.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/driving_controls.hpp"
#include "game/scenes/minimap.hpp"
#include "game/scenes/object_templates.hpp"
#include "game/scenes/player_mark.hpp"
#include "game/scenes/race_hud.hpp"
#include "game/scenes/race_panels.hpp"
#include "game/scenes/race_screen_style.hpp"
#include "game/scenes/race_timing_ui.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/scenes/scene_ads.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// The race scene's cars: the computer driver switched on, as the AI cars keep it (the race monitor
// switches it off on the player's car), tuned for the track in force; the name-tag template and the body
// renderer.
void addRaceParts(const CarParts& p, const AiDriverSettings& tuning) {
    p.ai->setEnabled(true);
    tuning.applyTo(*p.ai);
    p.drive->playerNameTemplate = nameTagTemplate(p.root->scene());
    if (engine::Object* shell = p.body->findChild("Shell"))
        p.drive->jeepMesh = shell->getComponent<engine::MeshRenderer>();
}

// Keeps the player's colour behind the results row that carries the player's name, wherever the race puts it.
class PlayerRowMark : public engine::Component {
public:
    std::array<engine::Text*, 4> rows{};
    engine::UiRect* mark = nullptr;
    void update() override {
        if (!mark) return;
        const engine::Profile* profile = runtime().service<engine::Profile>();
        const std::string* name = profile ? &profile->getStringRef(keys::playerName) : nullptr;
        int at = -1;
        for (int i = 0; i < 4 && name; ++i)
            if (rows[i] && rows[i]->text == *name) at = i;
        if (at >= 0) {
            const engine::UiRect* row = rows[static_cast<std::size_t>(at)]->getComponent<engine::UiRect>();
            if (row) mark->anchoredPosition.y = row->anchoredPosition.y;
        }
        if (mark->object().activeSelf() != (at >= 0)) mark->object().setActive(at >= 0);
    }
};

// Shows "GO!" for a moment when the countdown opens the race.
class GoBanner : public engine::Component {
public:
    engine::Object* banner = nullptr;
    void update() override {
        if (!banner) return;
        if (raceMonitor::racing && !shown) {
            shown = true;
            hideAt = time().time + 1.2;
            banner->setActive(true);
        }
        if (shown && banner->activeSelf() && time().time >= hideAt) banner->setActive(false);
    }

private:
    bool shown = false;
    double hideAt = 0.0;
};

// The parts of the screen that act on the player's car, made once the monitor has placed it: its start
// runs right after the monitor's and before the cars' own, so the player controller finds the controls.
class RaceScreenSetup : public engine::Component {
public:
    raceMonitor* monitor = nullptr;
    engine::Object* canvas = nullptr;
    std::shared_ptr<SingleGameScreen> screen; // kept alive by the scene's own setup object
    void start() override {
        if (!monitor || !monitor->pCar || !canvas) return;
        auto* controller = monitor->pCar->getComponent<playerController>();
        if (!controller) return;
        const DrivingControls c = addDrivingControls(scene(), *canvas, *controller);
        handControlsTo(*monitor, c);
        monitor->PauseMenu = c.pauseMenu;
        monitor->PauseMenuButton = c.pauseButton;
        monitor->restartButtonOfPauseMenu = c.pauseMenu ? c.pauseMenu->findChild("Restart") : nullptr;
        if (screen) {
            screen->pauseButton = c.pauseButton;
            screen->pauseMenu = c.pauseMenu;
            screen->controlPanel = c.controlPanel;
            screen->drivingButtons = c.drivingButtons;
            screen->panels = c.panels;
            // The result panel and its notice take their turn with the pause menu and the chooser.
            c.panels->resultPanel = screen->gameoverPanel;
            c.panels->notice = screen->notReadyPanel;
        }
        if (engine::Object* body = monitor->pCar->child(0)) {
            const RaceHud hud = addRaceHud(scene(), *body, canvas);
            if (screen && hud.canvas) screen->minimap = &addMinimap(*hud.canvas, road, *monitor);
        }
    }
    std::vector<TrackSample> road; // the centre line of the circuit in force, for the minimap
};

engine::Object& bigText(engine::Object& parent, const char* text, const char* name, int size,
                        const glm::vec4& colour, glm::vec2 at = {0, 0}, float width = 900.0f) {
    engine::Text& t = engine::makeText(parent, rectAt(AnchorPreset::Center, at, {width, 1.4f * size}), text,
                                       size, colour, engine::TextAnchor::MiddleCenter, name);
    t.bold = true;
    return t.object();
}

void addCountdown(engine::Object& canvas, raceMonitor& monitor, SingleGameScreen& s) {
    for (const char* n : {"3", "2", "1"}) {
        engine::Object& item = bigText(canvas, n, n, 160, raceStyle::gold, {0, 60}, 320.0f);
        s.countDownItems.push_back(&item);
        monitor.countDownItems.push_back(&item);
    }
    s.goBanner = &bigText(canvas, "GO!", "Go", 150, {0.4f, 1.0f, 0.4f, 1.0f}, {0, 60}, 480.0f);
    s.goBanner->setActive(false);
    canvas.addComponent<GoBanner>().banner = s.goBanner;
}

void addResultsRows(engine::Object& canvas, displayLeaderboard& board, SingleGameScreen& s) {
    engine::Panel& box = engine::makePanel(canvas, rectAt(AnchorPreset::TopLeft, {24, -184}, {250, 168}),
                                           raceStyle::shade, "Results");
    box.cornerRadius = 10.0f;
    // First under the box, so the rows' texts draw over it.
    engine::Panel& mark = engine::makePanel(box.object(), rectAt(AnchorPreset::TopLeft, {6, -14}, {238, 34}),
                                            glm::vec4(glm::vec3(kPlayerMarkColour), 0.45f), "PlayerRow");
    mark.cornerRadius = 6.0f;
    mark.object().setActive(false);
    engine::Text* rows[4] = {};
    const char* labels[4] = {"1", "2", "3", "4"};
    const char* names[4] = {"First", "Second", "Third", "Fourth"};
    for (int i = 0; i < 4; ++i) {
        const float y = -14.0f - 38.0f * static_cast<float>(i);
        engine::makeText(box.object(), rectAt(AnchorPreset::TopLeft, {12, y}, {30, 34}), labels[i], 24,
                         raceStyle::gold, engine::TextAnchor::MiddleLeft, std::string("Place") + labels[i]);
        // The row's text is exactly the car's name: the finish compares it with the player's.
        engine::Text& row =
            engine::makeText(box.object(), rectAt(AnchorPreset::TopLeft, {44, y}, {196, 34}), "", 24,
                             raceStyle::white, engine::TextAnchor::MiddleLeft, names[i]);
        row.object().tag = "lbnames";
        rows[i] = &row;
    }
    auto& rowMark = box.object().addComponent<PlayerRowMark>();
    rowMark.rows = {rows[0], rows[1], rows[2], rows[3]};
    rowMark.mark = mark.object().getComponent<engine::UiRect>();
    board.First = rows[0];
    board.Second = rows[1];
    board.Third = rows[2];
    board.Fourth = rows[3];
    s.results = &box.object();
}

void addCheckpointCounter(engine::Object& canvas, raceMonitor& monitor, SingleGameScreen& s) {
    engine::Panel& box = engine::makePanel(canvas, rectAt(AnchorPreset::Top, {0, -80}, {300, 60}),
                                           raceStyle::shade, "Checkpoints");
    box.cornerRadius = 10.0f;
    engine::makeText(box.object(), rectAt(AnchorPreset::Left, {14, 0}, {160, 44}), "CHECKPOINT", 20,
                     {1, 1, 1, 0.7f}, engine::TextAnchor::MiddleLeft, "Label");
    engine::Text& counter =
        engine::makeText(box.object(), rectAt(AnchorPreset::Right, {-14, 0}, {110, 44}), "", 30,
                         raceStyle::white, engine::TextAnchor::MiddleRight, "Counter");
    counter.bold = true;
    counter.object().tag = "totalcheckpoint";
    monitor.totalCheckPoints = &counter;
    s.checkpointCounter = &counter.object();
}

engine::Object& hiddenText(engine::Object& parent, const char* text, const char* name, int size,
                           const glm::vec4& c, glm::vec2 at) {
    engine::Object& o = bigText(parent, text, name, size, c, at, 620.0f);
    o.setActive(false);
    return o;
}

void addResultPanel(engine::Scene& scene, engine::Object& canvas, raceMonitor& monitor, RaceClock& clock,
                    SingleGameScreen& s) {
    engine::Runtime* rt = &scene.runtime();
    raceMonitor* m = &monitor;
    engine::Panel& panel = engine::makePanel(canvas, rectAt(AnchorPreset::Center, {0, 0}, {680, 620}),
                                             raceStyle::shade, "GameOverPanel");
    panel.cornerRadius = 16.0f;
    engine::Object& p = panel.object();
    // The heading on the left leaves the top right to the balance, reward included.
    bigText(p, "RACE OVER", "Heading", 36, {1, 1, 1, 0.8f}, {-150, 272}, 340);
    addCoinDisplay(p, rectAt(AnchorPreset::TopRight, {-16, -16}, {220, 56}));
    monitor.firstText = &hiddenText(p, "1ST PLACE!", "FirstText", 60, raceStyle::gold, {0, 205});
    monitor.secondText = &hiddenText(p, "2ND PLACE", "SecondText", 60, raceStyle::white, {0, 205});
    monitor.thirdText = &hiddenText(p, "3RD PLACE", "ThirdText", 60, {0.85f, 0.6f, 0.4f, 1}, {0, 205});
    monitor.fourthText = &hiddenText(p, "4TH PLACE", "FourthText", 60, {0.7f, 0.7f, 0.75f, 1}, {0, 205});
    monitor.cashfirst = &hiddenText(p, "+5000 COINS", "CashFirst", 36, raceStyle::gold, {0, 140});
    monitor.cashSecond = &hiddenText(p, "+2500 COINS", "CashSecond", 36, raceStyle::gold, {0, 140});
    monitor.cashthird = &hiddenText(p, "+1666 COINS", "CashThird", 36, raceStyle::gold, {0, 140});
    monitor.cashFourth = &hiddenText(p, "NO COINS THIS TIME", "CashFourth", 32, {1, 1, 1, 0.7f}, {0, 140});
    addFinishTimes(p, clock).getComponent<engine::UiRect>()->anchoredPosition = {0, 20};
    s.restartButton = &engine::makeButton(
                           p, rectAt(AnchorPreset::Center, {-160, -160}, {260, 72}), "RESTART",
                           [m] { m->restartLevel(); }, "restartLevel")
                           .object();
    s.claimButton = &engine::makeButton(
                         p, rectAt(AnchorPreset::Center, {160, -160}, {260, 72}), "CLAIM +5000",
                         [m] { m->ShowClaimAd(); }, "ShowClaimAd")
                         .object();
    s.menuButton = &engine::makeButton(
                        p, rectAt(AnchorPreset::Center, {0, -250}, {260, 64}), "MENU",
                        [rt] {
                            rt->time().timeScale = 1.0f;
                            loadScene(*rt, SceneId::HomeMenu);
                        },
                        "Menu")
                        .object();
    monitor.RestartButtonOfGamePanel = s.restartButton;
    p.setActive(false);
    monitor.gameoverPanel = &p;
    s.gameoverPanel = &p;

    engine::Panel& notReady = engine::makePanel(canvas, rectAt(AnchorPreset::Center, {0, 0}, {520, 240}),
                                                raceStyle::shade, "NotReadyPanel");
    notReady.cornerRadius = 16.0f;
    bigText(notReady.object(), "The video is not ready yet.", "Text", 30, raceStyle::white, {0, 50});
    engine::makeButton(
        notReady.object(), rectAt(AnchorPreset::Center, {0, -50}, {220, 64}), "CLOSE",
        [m] { m->CloseNotReadyPanel(); }, "CloseNotReadyPanel");
    notReady.object().setActive(false);
    monitor.NotReadyPanel = &notReady.object();
    s.notReadyPanel = &notReady.object();
    addAdManager(scene, &notReady.object());
}

void addScreen(engine::Scene& scene, raceMonitor& monitor, displayLeaderboard& board, RaceClock& clock,
               std::vector<TrackSample> road, const std::shared_ptr<SingleGameScreen>& screen) {
    SingleGameScreen& s = *screen;
    engine::Object& canvas = engine::makeCanvas(scene, "Canvas", 10).object();
    s.canvas = &canvas;
    // The tags' layer first, so every other part of the screen draws over the floating names.
    s.panel = &engine::makeGroup(canvas, engine::stretch(), "Panel").object();
    addCountdown(canvas, monitor, s);
    addResultsRows(canvas, board, s);
    addCheckpointCounter(canvas, monitor, s);
    s.raceTimer = &addRaceTimer(canvas, clock);
    addResultPanel(scene, canvas, monitor, clock, s);
    auto& setup = scene.createObject("RaceScreenSetup").addComponent<RaceScreenSetup>();
    setup.monitor = &monitor;
    setup.canvas = &canvas;
    setup.screen = screen;
    setup.road = std::move(road);
}

int storedTrack(engine::Scene& scene) {
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();
    return profile ? profile->getInt(keys::DownTown) : 0;
}

} // namespace

SingleGameResult buildSingleGame(engine::Scene& scene, const SingleGameOptions& options) {
    SingleGameResult r;
    CarCatalog catalog =
        loadCarCatalog(options.carsPath.empty() ? defaultCarCatalogPath() : options.carsPath);
    if (!catalog.ok) {
        r.error = catalog.error;
        return r;
    }
    engine::Runtime& rt = scene.runtime();
    rt.time().fixedDeltaTime = engine::kPhysicsStep;
    scene.system<engine::PhysicsWorld>();

    // The camera is the scene's first object: every name tag asks for the main camera each frame.
    engine::Object& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform.setPosition({0.0f, 6.0f, -40.0f});

    // Early in the scene, since several components search for them every frame. The results rows start
    // first: their reset of the leaderboard comes before the name tags register.
    r.board = &scene.createObject("Leaderboard").addComponent<displayLeaderboard>();
    auto& monitor = scene.createObject("RaceMonitor").addComponent<raceMonitor>();
    r.monitor = &monitor;
    r.clock = &scene.createObject("RaceClock").addComponent<RaceClock>();
    r.clock->monitor = &monitor;

    RaceWorldOptions worldOptions;
    worldOptions.worldPath = options.worldPath;
    worldOptions.gridSlots = options.gridSlots;
    worldOptions.look = options.look;
    worldOptions.track = storedTrack(scene);
    worldOptions.onlyCircuitInForce = options.onlyCircuitInForce;
    r.world = buildRaceWorld(scene, worldOptions);
    if (!r.world.ok) {
        r.error = r.world.error;
        return r;
    }
    if (options.look) {
        engine::Object& sun = scene.createObject("Sun");
        sun.transform.setEulerAngles({50.0f, -35.0f, 0.0f});
        sun.addComponent<engine::Light>();
    }

    r.cars = std::make_shared<const std::vector<CarModel>>(std::move(catalog.cars));
    nameTagTemplate(scene); // named before any car exists, for copies asked for by name
    // The circuit in force: the stored index, or the first when it names none.
    const int inForce =
        worldOptions.track >= 0 && worldOptions.track < kCircuitCount ? worldOptions.track : 0;
    const AiDriverSettings tuning = r.world.circuits[static_cast<std::size_t>(inForce)].layout.ai;
    r.clock->track = worldOptions.track; // a best time only for a track the player chose
    monitor.cartemplates =
        addCarTemplates(scene, r.cars, [tuning, more = options.carParts](const CarParts& p) {
            addRaceParts(p, tuning);
            if (more) more(p);
        }, options.look);
    monitor.spawnPos = r.world.spawnPos;
    monitor.tracks = {r.world.circuits[0].group, r.world.circuits[1].group};
    monitor.checkPoints1 = r.world.circuits[0].checkpoints;
    monitor.checkPoints2 = r.world.circuits[1].checkpoints;
    monitor.checkPoints3 = r.world.circuits[2].checkpoints;
    // An entry for every actor number a room of four can hand out.
    monitor.playerdata.resize(5);

    if (options.screen) {
        r.screen = std::make_shared<SingleGameScreen>();
        const TrackLayout& inForceLayout = r.world.circuits[static_cast<std::size_t>(inForce)].layout;
        addScreen(scene, monitor, *r.board, *r.clock, sampleCentreLine(inForceLayout, 6.0f), r.screen);
    }
    r.ok = true;
    return r;
}

void buildSingleGameScene(engine::Scene& scene) {
    const SingleGameResult r = buildSingleGame(scene);
    if (!r.ok) showRefusal(scene, "SingleGame", "This race cannot start:", r.error);
}

} // namespace game
