// The career level's screen, each button named after the operation it is bound to.
#include "game/scenes/checkpoint_mode_screen.hpp"

#include <cstdio>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/career/DistancePercentage.hpp"
#include "game/career/level_best_time.hpp"
#include "game/garage/coinManager.hpp"
#include "game/input/playerController.hpp"
#include "game/scenes/career_ground_file.hpp"
#include "game/scenes/driving_controls.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/race_hud.hpp"
#include "game/shell/EscapeBack.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

const glm::vec4& kWhite = menu::white;
const glm::vec4& kDim = menu::dim;
const glm::vec4& kGold = menu::gold;
const glm::vec4 kGreen{0.45f, 1.0f, 0.5f, 1.0f};
const glm::vec4 kRed{1.0f, 0.4f, 0.35f, 1.0f};
const glm::vec4 kShade{0.03f, 0.04f, 0.07f, 0.82f};
// The pause menu goes one layer above the result panels (21) and the not-ready panel two above
// (22). A panel that can open over another therefore needs the higher number.
constexpr int kPanelLayer = 20; // the result panels' canvases, over the level's own (10) and the HUD's

// Shared builder for the level's labels, centred in their rectangle. It returns the component
// rather than its object, so callers can bind the text to a component or take object() for the
// screen struct.
engine::Text& text(engine::Object& parent, AnchorPreset anchor, glm::vec2 at, glm::vec2 size, std::string value,
                   int fontSize, const glm::vec4& colour, const std::string& name, bool bold = false) {
    engine::Text& t = engine::makeText(parent, rectAt(anchor, at, size), std::move(value), fontSize, colour,
                                       engine::TextAnchor::MiddleCenter, name);
    t.bold = bold;
    return t;
}

engine::Panel& box(engine::Object& parent, AnchorPreset anchor, glm::vec2 at, glm::vec2 size,
                   const std::string& name) {
    engine::Panel& p = engine::makePanel(parent, rectAt(anchor, at, size), kShade, name);
    p.cornerRadius = 12.0f;
    return p;
}

// The button is placed from the panel's centre. The callback is taken by value and moved on, so it
// must own or point at whatever it uses after the builders have returned.
engine::Button& button(engine::Object& parent, glm::vec2 at, const std::string& label, const std::string& name,
                       std::function<void()> onClick, glm::vec2 size = {240, 64}) {
    return engine::makeButton(parent, rectAt(AnchorPreset::Center, at, size), label, std::move(onClick), name);
}

// The time the pass took and the level's best, written while the pass panel shows.
class PassTimes : public engine::Component {
public:
    // Both this and the two texts below are set by addPassPanel after the component is added.
    // update() writes nothing while one of them is null.
    CheckPointMonitor* monitor = nullptr;
    int level = 0;
    engine::Text* timeUsed = nullptr;
    engine::Text* best = nullptr;

    // Works the times out afresh on each update from the monitor and the profile, so it needs no
    // signal that the level has ended or that a record has been stored.
    void update() override {
        const engine::Profile* profile = runtime().service<engine::Profile>();
        const float* left = monitor ? monitor->levelTime(level) : nullptr;
        if (!profile || !left || !timeUsed || !best) return;
        char line[48];
        // The monitor keeps the time left, so the time used is the limit minus that: a 60 s limit
        // with 12.5 s left reads "TIME 47.50 s".
        const float used = monitor->timeLimit(level) - *left;
        // With no time left the second format is chosen. It has no placeholder, and printf
        // formatting ignores the surplus argument, so one call serves both cases.
        std::snprintf(line, sizeof(line), *left > 0.0f ? "TIME %.2f s" : "TIME UP, STILL PASSED", used);
        if (timeUsed->text != line) timeUsed->text = line;
        // "NEW BEST TIME!" needs the stored record to be exactly the same float as limit minus
        // time left. Rounding either side, or computing the stored value another way, would turn
        // the line into a plain "BEST". A pass with no time left does not get the new-best line.
        const std::optional<float> record = career::bestLevelTime(*profile, level);
        if (!record)
            std::snprintf(line, sizeof(line), "NO BEST TIME YET");
        else if (*left > 0.0f && *record == used)
            std::snprintf(line, sizeof(line), "NEW BEST TIME!");
        else
            std::snprintf(line, sizeof(line), "BEST %.2f s", static_cast<double>(*record));
        // The buffer is reused for both lines, which works because the first has already been
        // copied into its text. The comparison leaves an unchanged text alone from frame to frame.
        if (best->text != line) best->text = line;
    }
};

// The coin balance on a result panel: a text named "coins" that coinManager keeps up to date. Each panel
// has its own, while a manager takes the scene's first "coins" when it wakes: it is woken here, on its
// panel shown for the moment, and then handed its own panel's text.
void addBalance(engine::Object& panel, float y) {
    text(panel, AnchorPreset::Center, {-70, y}, {160, 40}, "COINS", 24, kDim, "CoinsLabel");
    engine::Text& coins = text(panel, AnchorPreset::Center, {70, y}, {200, 40}, "0", 30, kGold, "coins", true);
    engine::Object& root = menu::rootOf(panel);
    // The shown state is saved and put back, so the helper suits a panel that starts hidden as
    // well as one that is showing. Without the forced activation the manager would wake at the
    // panel's first showing, after its text was set, and could replace it with another panel's
    // "coins".
    const bool shown = root.activeSelf();
    root.setActive(true);
    panel.addComponent<coinManager>().coinsText = &coins;
    root.setActive(shown);
}

// The three ways out that the pass and fail panels share. Each button receives its own copy of the
// function, so this struct may go away once the panels are built.
struct Exits {
    std::function<void()> restart, levels, home;
};

// Buttons 240 wide at steps of 260 leave gaps of 20 and span 760, which fits the 860-wide result
// panels. The name "GotoCheckTrack" is also what the Escape list searches for, so a rename here
// must be made there too.
void addExits(engine::Object& panel, const Exits& exits, float y) {
    button(panel, {-260, y}, "RESTART", "restartLevel", exits.restart);
    button(panel, {0, y}, "LEVELS", "GotoCheckTrack", exits.levels);
    button(panel, {260, y}, "HOME", "GoToHome", exits.home);
}

// Each result panel is a layer of its own over the level: its canvas is what shows and hides, and the
// arrows move between its buttons only.
engine::Object& addPassPanel(engine::Scene& scene, CheckPointMonitor& monitor, int n, const Exits& exits) {
    // The button callback and PassTimes keep this plain pointer, so the monitor has to live as
    // long as the panel does.
    CheckPointMonitor* m = &monitor;
    // Levels count from 0 in code and from 1 on screen and in object names: n = 0 builds
    // "Level1PassPanel".
    const std::string number = std::to_string(n + 1);
    engine::Object& p = menu::overlay(scene, "Level" + number + "PassPanel", {860, 500}, kPanelLayer).object();
    text(p, AnchorPreset::Center, {0, 190}, {800, 70}, "LEVEL " + number + " PASSED", 54, kGreen, "Heading", true);
    char reward[32];
    // The cast matches the %d placeholder and drops any fraction of the reward.
    std::snprintf(reward, sizeof(reward), "+%d COINS", static_cast<int>(career::reward(n)));
    text(p, AnchorPreset::Center, {0, 120}, {800, 50}, reward, 40, kGold, "Reward", true);
    auto& times = p.addComponent<PassTimes>();
    times.monitor = m;
    times.level = n;
    // Both time texts start empty and are filled by the first update of PassTimes that finds the
    // profile and the level's time.
    times.timeUsed = &text(p, AnchorPreset::Center, {0, 62}, {800, 40}, "", 28, kWhite, "TimeUsed");
    times.best = &text(p, AnchorPreset::Center, {0, 20}, {800, 40}, "", 28, kDim, "BestTime");
    addBalance(p, -40);
    button(p, {0, -120}, "CLAIM VIDEO", "ShowClaimAd", [m] { m->ShowClaimAd(); }, {320, 64});
    addExits(p, exits, -205);
    // The root is returned, not the panel the widgets sit on, because showing and hiding acts on
    // the whole canvas. Names are still found from it, since the widgets are below it.
    return menu::rootOf(p);
}

// Built like the pass panel but without reward, times or claim button, hence the smaller height.
// One panel serves all levels, as nothing on it depends on the level number.
engine::Object& addFailPanel(engine::Scene& scene, const Exits& exits) {
    engine::Object& p = menu::overlay(scene, "LevelFailedPanel", {860, 400}, kPanelLayer).object();
    text(p, AnchorPreset::Center, {0, 140}, {800, 70}, "TIME IS UP", 54, kRed, "Heading", true);
    text(p, AnchorPreset::Center, {0, 75}, {800, 40}, "Reach the finish before the clock runs out.", 26, kDim,
         "Hint");
    addBalance(p, 10);
    addExits(p, exits, -140);
    return menu::rootOf(p);
}

// Sits above both the result panels and the pause menu, so it covers whichever is open, and its
// own button closes it through the monitor.
engine::Object& addNotReadyPanel(engine::Scene& scene, CheckPointMonitor& monitor) {
    CheckPointMonitor* m = &monitor;
    engine::Object& p = menu::overlay(scene, "NotReadyPanel", {560, 240}, kPanelLayer + 2).object();
    text(p, AnchorPreset::Center, {0, 50}, {520, 50}, "The video is not ready yet.", 30, kWhite, "Text");
    button(p, {0, -50}, "CLOSE", "CloseNotReadyPanel", [m] { m->CloseNotReadyPanel(); });
    return menu::rootOf(p);
}

engine::Object& addPauseMenu(engine::Scene& scene, CheckPointMonitor& monitor) {
    CheckPointMonitor* m = &monitor;
    engine::Object& p = menu::overlay(scene, "PauseMenu", {520, 420}, kPanelLayer + 1).object();
    text(p, AnchorPreset::Center, {0, 140}, {480, 90}, "PAUSED", 64, kWhite, "Title", true);
    button(p, {0, 30}, "RESUME", "ResumeCheckRace", [m] { m->ResumeCheckRace(); }, {320, 72});
    // The pause menu calls RestartLevel and ExitLevel, while the result panels call restartLevel
    // and GoToHome. These are separate methods of the monitor, and the first pair differs only in
    // the case of one letter, so take care when rewiring either.
    button(p, {0, -60}, "RESTART", "RestartLevel", [m] { m->RestartLevel(); }, {320, 72});
    button(p, {0, -150}, "HOME", "ExitLevel", [m] { m->ExitLevel(); }, {320, 72});
    return menu::rootOf(p);
}

// Builds one banner per level, all at the same place and all hidden, so at most one should be
// shown at a time. The ground file must hold a route for each level, because its levels are
// indexed without a check.
void addBanners(engine::Object& canvas, const CareerGroundFile& ground, CheckPointModeScreen& s) {
    for (int n = 0; n < career::levelCount; ++n) {
        const CareerLevelRoute& level = ground.levels[static_cast<std::size_t>(n)];
        const std::string number = std::to_string(n + 1);
        engine::Panel& banner =
            box(canvas, AnchorPreset::Top, {0, -170}, {760, 120}, "StartPanelsAnimLevel" + number);
        text(banner.object(), AnchorPreset::Top, {0, -12}, {720, 56}, "LEVEL " + number + ": " + level.title,
             40, kGold, "Title", true);
        char line[96];
        // %.0f rounds the limit to whole seconds in the text only: a limit of 90.4 reads "90
        // seconds" while the level still has 90.4.
        std::snprintf(line, sizeof(line), "Every checkpoint, then the finish, within %.0f seconds",
                      static_cast<double>(level.time));
        text(banner.object(), AnchorPreset::Bottom, {0, 14}, {720, 40}, line, 26, kWhite, "Goal");
        banner.object().setActive(false);
        s.banners[static_cast<std::size_t>(n)] = &banner.object();
    }
}

// Clock, distance with the arrow, and the counter along the top.
void addReadouts(engine::Object& canvas, CheckPointModeScreen& s) {
    // The three boxes form one row: the clock spans -335 to -135, the distance -130 to 130 and the
    // counter 135 to 335, with gaps of 5. Widening one means moving its neighbours.
    engine::Panel& clock = box(canvas, AnchorPreset::Top, {-235, -24}, {200, 96}, "Clock");
    text(clock.object(), AnchorPreset::Top, {0, -6}, {190, 30}, "TIME", 20, kDim, "Label");
    s.timeText = &text(clock.object(), AnchorPreset::Bottom, {0, 8}, {190, 56}, "00.00", 44, kWhite, "TimeText",
                       true)
                      .object();
    engine::Panel& distance = box(canvas, AnchorPreset::Top, {0, -24}, {260, 96}, "Distance");
    text(distance.object(), AnchorPreset::Top, {0, -6}, {240, 30}, "TO THE FINISH", 20, kDim, "Label");
    // The arrow takes 10 to 60 of the 260-wide box and the distance text 60 to 250, so they meet
    // without overlapping.
    s.arrow = &text(distance.object(), AnchorPreset::BottomLeft, {10, 8}, {50, 56}, "\u2191", 40, kGold,
                    "NextArrow", true)
                   .object();
    engine::Text& metres =
        text(distance.object(), AnchorPreset::BottomRight, {-10, 8}, {190, 56}, "", 40, kWhite, "DistanceText", true);
    s.distanceText = &metres.object();
    // The component sits on the distance box but writes into the text handed to it here, so the
    // label above the number is left untouched.
    distance.object().addComponent<DistancePercentage>().PercentageText = &metres;
    engine::Panel& counter = box(canvas, AnchorPreset::Top, {235, -24}, {200, 96}, "Checkpoints");
    text(counter.object(), AnchorPreset::Top, {0, -6}, {190, 30}, "CHECKPOINT", 20, kDim, "Label");
    engine::Text& count =
        text(counter.object(), AnchorPreset::Bottom, {0, 8}, {190, 56}, "", 40, kWhite, "Counter", true);
    count.object().tag = "totalcheckpoint";
    s.counter = &count.object();
}

void addCountdown(engine::Object& canvas, CheckPointModeScreen& s) {
    // The order matters: index 0 of countDownItems is "3" and index 2 is "1", and the monitor
    // receives the list in that order. The items share one spot on the screen, so they start
    // hidden and are meant to show one by one.
    for (const char* n : {"3", "2", "1"}) {
        engine::Object& item = text(canvas, AnchorPreset::Center, {0, 60}, {400, 220}, n, 160, kGold, n, true).object();
        item.setActive(false);
        s.countDownItems.push_back(&item);
    }
}

// A tall column of light over the next checkpoint; it draws through nothing, so it stays thin.
engine::Object& addBeacon(engine::Scene& scene) {
    engine::Object& beacon = scene.createObject("NextCheckpointBeacon");
    engine::Object& look = scene.createObject("Column", &beacon);
    // The column is 20 high and centred 12 up, so it spans 2 to 22 above the root. The offset
    // belongs to the child, so the root can be put straight at the checkpoint's own position.
    look.transform.setLocalPosition({0.0f, 12.0f, 0.0f});
    auto material = std::make_shared<engine::Material>(glm::vec4(0.3f, 0.9f, 1.0f, 1.0f));
    material->emission = glm::vec3(0.2f, 0.7f, 0.9f);
    auto& r = look.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeBox({0.5f, 20.0f, 0.5f})), material);
    // The column stands for light, so it must not darken the road beneath it.
    r.castShadows = false;
    beacon.setActive(false);
    return beacon;
}

// The parts that act on the player's car, made once the monitor has placed it: its start runs right after
// the monitor's and before the car's own, so the player controller finds the controls.
class CareerScreenSetup : public engine::Component {
public:
    CheckPointMonitor* monitor = nullptr;
    engine::Object* canvas = nullptr;
    void start() override {
        // Without a placed car, or with a car that has no playerController, the level goes on
        // without driving controls and race HUD instead of failing.
        if (!monitor || !monitor->pCar || !canvas) return;
        auto* controller = monitor->pCar->getComponent<playerController>();
        if (!controller) return;
        const DrivingControls c = addDrivingControls(scene(), *canvas, *controller, false);
        // The controls are made only now, so the monitor cannot have them from the builder and
        // gets them here.
        handControlsTo(*monitor, c);
        // The HUD is given the car's first child, not its root. A change in the order of the car's
        // children would give it another object.
        if (engine::Object* body = monitor->pCar->child(0)) addRaceHud(scene(), *body, canvas);
    }
};

} // namespace

std::shared_ptr<CheckPointModeScreen> addCheckPointModeScreen(engine::Scene& scene, CheckPointMonitor& monitor,
                                                              const CareerGroundFile& ground) {
    // The struct only points at objects that belong to the scene. Holding the shared pointer keeps
    // the struct alive, not the objects, so its pointers must not be used after the scene is gone.
    auto screen = std::make_shared<CheckPointModeScreen>();
    CheckPointModeScreen& s = *screen;
    CheckPointMonitor* m = &monitor;
    engine::Object& canvas = engine::makeCanvas(scene, "Canvas", 10).object();
    s.canvas = &canvas;
    addReadouts(canvas, s);
    addCountdown(canvas, s);
    addBanners(canvas, ground, s);
    monitor.CountDownItems = s.countDownItems;
    // Pointers to the monitor's ten separate banner fields, listed by level so that a loop can
    // fill them. The order must follow s.banners, or a level would open with another level's title
    // and limit.
    const auto banners = {&CheckPointMonitor::StartPanelsAnimLevel1, &CheckPointMonitor::StartPanelsAnimLevel2,
                          &CheckPointMonitor::StartPanelsAnimLevel3, &CheckPointMonitor::StartPanelsAnimLevel4,
                          &CheckPointMonitor::StartPanelsAnimLevel5, &CheckPointMonitor::StartPanelsAnimLevel6,
                          &CheckPointMonitor::StartPanelsAnimLevel7, &CheckPointMonitor::StartPanelsAnimLevel8,
                          &CheckPointMonitor::StartPanelsAnimLevel9, &CheckPointMonitor::StartPanelsAnimLevel10};
    std::size_t i = 0;
    // The index is not checked against s.banners, so the list above may not hold more entries than
    // career::levelCount.
    for (auto field : banners) monitor.*field = s.banners[i++];

    s.pauseButton = &engine::makeButton(
                         canvas, rectAt(AnchorPreset::TopLeft, {24, -24}, {80, 64}), "II",
                         [m] { m->PauseCheckRace(); }, "PauseCheckRace")
                         .object();
    const Exits exits{[m] { m->restartLevel(); }, [m] { m->GotoCheckTrack(SceneId::CheckPointTrack); },
                      [m] { m->GoToHome(SceneId::HomeMenu); }};
    // The pass panels are stored in the returned struct only, whereas the fail, not-ready and
    // pause panels below are also set on the monitor.
    for (int n = 0; n < career::levelCount; ++n)
        s.passPanels[static_cast<std::size_t>(n)] = &addPassPanel(scene, monitor, n, exits);
    s.failPanel = &addFailPanel(scene, exits);
    monitor.LevelFailedPanel = s.failPanel;
    s.notReadyPanel = &addNotReadyPanel(scene, monitor);
    monitor.NotReadyPanel = s.notReadyPanel;
    s.pauseMenu = &addPauseMenu(scene, monitor);
    monitor.PauseMenu = s.pauseMenu;
    s.beacon = &addBeacon(scene);

    // Escape closes the innermost panel first, leaves a finished level for the level cards, and pauses a
    // running one.
    auto& back = scene.createObject("EscapeBack").addComponent<EscapeBack>();
    // Looks a button up by the object name its builder gave it. A missing panel, name or Button
    // component gives null, so a renamed button leaves a null entry in the list rather than a
    // build error.
    const auto press = [](engine::Object* panel, const char* name) {
        engine::Object* o = panel ? panel->findChild(name) : nullptr;
        return o ? o->getComponent<engine::Button>() : nullptr;
    };
    // The order of these calls is the order of precedence: not-ready, pause menu, the pass panels,
    // the fail panel and at last the pause button. A new panel belongs before whatever it can
    // cover.
    back.buttons.push_back(press(s.notReadyPanel, "CloseNotReadyPanel"));
    back.buttons.push_back(press(s.pauseMenu, "ResumeCheckRace"));
    for (engine::Object* panel : s.passPanels) back.buttons.push_back(press(panel, "GotoCheckTrack"));
    back.buttons.push_back(press(s.failPanel, "GotoCheckTrack"));
    // The pause button stays last because it belongs to the running level. Placed earlier, it
    // would take Escape ahead of the panels after it.
    back.buttons.push_back(s.pauseButton->getComponent<engine::Button>());

    // The pointers are set after the component is added, which is in time because start() first
    // reads them when the first frame begins.
    auto& setup = scene.createObject("CareerScreenSetup").addComponent<CareerScreenSetup>();
    setup.monitor = m;
    setup.canvas = &canvas;
    return screen;
}

} // namespace game
