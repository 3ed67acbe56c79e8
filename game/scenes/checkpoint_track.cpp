// Scene 10 "CheckPointTrack": cards with their numbers, locks and checks; the readout of the card on
// display; the step, select, play and back buttons; the loading screen.
#include "game/scenes/checkpoint_track.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/career/LevelSelection.hpp"
#include "game/career/level_best_time.hpp"
#include "game/scenes/career_ground_file.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/scenes/refused_screen.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/loadingScript.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// Card n stands at x = 30n, so ten cards reach from 0 to 270. A board is 16 wide, which leaves 14
// between neighbours.
constexpr float kCardSpacing = 30.0f; // metres between the cards along x
// Over 25 metres, 2 degrees lower the line of sight by about 0.9, so from 8 up it meets the card
// at about 7.1. The board's centre is at 6 and thus falls a little below the middle of the view.
constexpr float kViewerPitch = 2.0f; // degrees down: from 25 back and 8 up the card sits under the readout
const glm::vec4 kCardColour{0.16f, 0.22f, 0.34f, 1.0f};
const glm::vec4 kDigitColour{1.0f, 0.82f, 0.3f, 1.0f};

// The roll is applied first, about the part's own centre, and the move second. A tilted part
// therefore stays centred on p.
glm::mat4 at(const glm::vec3& p, float rollDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(rollDegrees), glm::vec3(0, 0, 1));
}

// Takes the mesh by value and moves it into shared, constant storage owned by the renderer. The
// material is plain white because the colours are given to the parts or the plane when the mesh is
// built.
engine::MeshRenderer& addMesh(engine::Object& o, engine::Mesh mesh, const glm::vec3& emission = glm::vec3(0)) {
    auto material = std::make_shared<engine::Material>(glm::vec4(1.0f));
    material->emission = emission;
    return o.addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(mesh)),
                                                std::move(material));
}

// The card's number in seven bars a digit, on the face towards the viewer (-z).
void addNumber(std::vector<engine::MeshPart>& parts, const engine::Mesh& bar, const engine::Mesh& post, int number) {
    // Bars a, b, c, d, e, f, g of each digit 0-9.
    static const char* const segments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                             "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const std::string digits = std::to_string(number);
    const float width = 2.6f, gap = 1.2f;
    // Centres the whole number on x = 0. A single digit starts at -1.3. "10" is 2 * 3.8 - 1.2 =
    // 6.4 wide, so it starts at -3.2 and its digits are centred at -1.9 and 1.9.
    const float left = -0.5f * (static_cast<float>(digits.size()) * (width + gap) - gap);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const float x = left + static_cast<float>(i) * (width + gap) + 0.5f * width;
        // The digit picks its row in the table and the loop walks that row's letters to the
        // terminating zero. The number must not be negative, since a minus sign would index
        // outside the table.
        for (const char* s = segments[digits[i] - '0']; *s; ++s) {
            // The board's face is at z = -0.5 and the bars are 0.2 deep, so at -0.6 they reach
            // from -0.7 to -0.5 and rest on the face without sinking in. With h = 2 the level bars
            // lie at heights 8, 6 and 4.
            const float z = -0.6f, h = 2.0f;
            switch (*s) {
            case 'a': parts.push_back({&bar, at({x, 6.0f + h, z}), kDigitColour}); break;
            case 'g': parts.push_back({&bar, at({x, 6.0f, z}), kDigitColour}); break;
            case 'd': parts.push_back({&bar, at({x, 6.0f - h, z}), kDigitColour}); break;
            // An upright is 2 high and centred halfway between two level bars: the upper ones span
            // 6 to 8, the lower ones 4 to 6. They stand 1.3 to either side of the digit's centre.
            case 'b': parts.push_back({&post, at({x + 0.5f * width, 6.0f + 0.5f * h, z}), kDigitColour}); break;
            case 'c': parts.push_back({&post, at({x + 0.5f * width, 6.0f - 0.5f * h, z}), kDigitColour}); break;
            case 'e': parts.push_back({&post, at({x - 0.5f * width, 6.0f - 0.5f * h, z}), kDigitColour}); break;
            case 'f': parts.push_back({&post, at({x - 0.5f * width, 6.0f + 0.5f * h, z}), kDigitColour}); break;
            default: break;
            }
        }
    }
}

// What addCard hands back. The lock and the check are children of the root, so they move with the
// card and are switched on and off separately.
struct Card {
    engine::Object* root = nullptr;
    engine::Object* lock = nullptr;
    engine::Object* check = nullptr;
};

// Builds board, stands and number as one merged mesh, and the lock and the check as child objects
// with meshes of their own, because those two must be hidden independently of the card.
Card addCard(engine::Scene& scene, int n) {
    Card c;
    engine::Object& card = scene.createObject("Level" + std::to_string(n + 1));
    card.transform.setPosition({kCardSpacing * static_cast<float>(n), 0.0f, 0.0f});
    // The parts list below holds pointers to these meshes, so they must stay alive until
    // mergeMeshes has run.
    const engine::Mesh board = engine::makeBox({16.0f, 10.0f, 1.0f});
    // A stand is 3 high and centred at 0, so it spans -1.5 to 1.5. It touches the lawn at -1.5 and
    // overlaps the board, whose lower edge is at 1, by half a unit.
    const engine::Mesh stand = engine::makeBox({1.0f, 3.0f, 1.0f});
    const engine::Mesh bar = engine::makeBox({2.6f, 0.5f, 0.2f});
    const engine::Mesh post = engine::makeBox({0.5f, 2.0f, 0.2f});
    std::vector<engine::MeshPart> parts = {{&board, at({0.0f, 6.0f, 0.0f}), kCardColour},
                                           {&stand, at({-5.0f, 0.0f, 0.0f}), glm::vec4(0.3f)},
                                           {&stand, at({5.0f, 0.0f, 0.0f}), glm::vec4(0.3f)}};
    addNumber(parts, bar, post, n + 1);
    addMesh(card, engine::mergeMeshes(parts));
    c.root = &card;

    // A padlock over the number: a body and a shackle.
    engine::Object& lock = scene.createObject("LockLevel" + std::to_string(n + 1), &card);
    // The upper right corner of the board. The body is 0.5 deep, so its back lies at z = -0.75,
    // just in front of the digits, whose front is at -0.7, and the two surfaces cannot flicker
    // into each other.
    lock.transform.setLocalPosition({5.5f, 8.5f, -1.0f});
    const engine::Mesh body = engine::makeBox({2.4f, 2.0f, 0.5f});
    // The sides span 0.8 to 2.2 in height and the body's top is at 1, so they sink 0.2 into it and
    // leave no visible gap.
    const engine::Mesh side = engine::makeBox({0.35f, 1.4f, 0.35f});
    const engine::Mesh top = engine::makeBox({1.9f, 0.35f, 0.35f});
    const glm::vec4 grey(0.75f, 0.75f, 0.78f, 1.0f);
    addMesh(lock, engine::mergeMeshes({{&body, at({0.0f, 0.0f, 0.0f}), grey},
                                       {&side, at({-0.8f, 1.5f, 0.0f}), grey},
                                       {&side, at({0.8f, 1.5f, 0.0f}), grey},
                                       {&top, at({0.0f, 2.1f, 0.0f}), grey}}));
    c.lock = &lock;

    // A green check: two strokes.
    engine::Object& check = scene.createObject("GreenCheckLevel" + std::to_string(n + 1), &card);
    // The same spot as the padlock. That works because a card is never both Locked and Passed, so
    // the two are not shown together.
    check.transform.setLocalPosition({5.5f, 8.5f, -1.0f});
    const engine::Mesh shortStroke = engine::makeBox({0.6f, 1.6f, 0.3f});
    const engine::Mesh longStroke = engine::makeBox({0.6f, 3.2f, 0.3f});
    const glm::vec4 green(0.2f, 0.95f, 0.3f, 1.0f);
    // The opposite tilts make the tick. The short stroke's lower end falls near (-0.29, -0.91) and
    // the long one's near (-0.30, -0.89), so they join there. Changing a length, angle or centre
    // means working out this meeting point again.
    addMesh(check,
            engine::mergeMeshes({{&shortStroke, at({-0.8f, -0.3f, 0.0f}, 40.0f), green},
                                 {&longStroke, at({0.5f, 0.5f, 0.0f}, -30.0f), green}}),
            glm::vec3(0.1f, 0.5f, 0.15f));
    c.check = &check;
    return c;
}

// The card on display in words: number and name, limit, best time and state.
class LevelCardInfo : public engine::Component {
public:
    // The source of the card number. The component only reads it, so stepping through the cards
    // needs no call into this class.
    LevelSelection* selection = nullptr;
    // Titles and limits are copies, because the ground file they come from is a local of the
    // builder and is gone when the first frame runs.
    std::array<std::string, career::levelCount> titles;
    std::array<float, career::levelCount> limits{};
    engine::Text* title = nullptr;
    engine::Text* limit = nullptr;
    engine::Text* best = nullptr;
    engine::Text* state = nullptr;

    void update() override {
        // Without a selection the number becomes -1, which is no level, so the one check below
        // covers both a missing selection and a number out of range. The texts then keep what they
        // last showed.
        const int n = selection ? selection->CurrentLevel : -1;
        if (!career::isLevel(n)) return;
        const auto i = static_cast<std::size_t>(n);
        // The profile may be missing. The best time then reads as none, and cardState is handed
        // the null pointer as it is.
        const engine::Profile* profile = runtime().service<engine::Profile>();
        char line[64];
        // The buffer holds 63 characters, and snprintf cuts what does not fit: after "LEVEL 10  "
        // there is room for 53 bytes of title.
        std::snprintf(line, sizeof(line), "LEVEL %d  %s", n + 1, titles[i].c_str());
        set(title, line);
        std::snprintf(line, sizeof(line), "TIME LIMIT %.0f s", static_cast<double>(limits[i]));
        set(limit, line);
        // No record is kept apart from a record of zero by the empty optional, so a missing
        // profile and a level never timed show the same line.
        const std::optional<float> record = profile ? career::bestLevelTime(*profile, n) : std::nullopt;
        if (record)
            std::snprintf(line, sizeof(line), "BEST %.2f s", static_cast<double>(*record));
        else
            std::snprintf(line, sizeof(line), "NO BEST TIME YET");
        set(best, line);
        switch (LevelSelection::cardState(profile, n)) {
        case LevelSelection::CardState::Locked: set(state, "LOCKED"); break;
        case LevelSelection::CardState::Open: set(state, "OPEN"); break;
        case LevelSelection::CardState::Passed: set(state, "PASSED"); break;
        default: break;
        }
    }

private:
    // Skips a text that was not wired up, and assigns only on a change, since update() passes the
    // same words on most frames.
    static void set(engine::Text* text, const char* value) {
        if (text && text->text != value) text->text = value;
    }
};

// The hints share one rectangle and start hidden, so only one of them should be shown at a time.
// The caller receives the panel's object, which is what gets switched on.
engine::Object& hintPanel(engine::Object& canvas, const std::string& name, const std::string& text) {
    engine::Panel& panel = engine::makePanel(canvas, rectAt(AnchorPreset::Bottom, {0, 150}, {620, 64}), menu::shade,
                                             name);
    panel.cornerRadius = 12.0f;
    engine::makeText(panel.object(), engine::stretch(8.0f), text, 26, menu::gold, engine::TextAnchor::MiddleCenter,
                     "Text");
    panel.object().setActive(false);
    return panel.object();
}

// Gives the selection one panel for each reason a level can be closed. The sentences are plain
// text, while a card's state comes from LevelSelection::cardState, so a changed requirement has to
// be changed in both places.
void addHints(engine::Object& canvas, LevelSelection& s) {
    s.UnlockBucaneerPanel = &hintPanel(canvas, "UnlockBucaneerPanel", "Own the Bucaneer to open this level");
    s.UnlockPeyotePanel = &hintPanel(canvas, "UnlockPeyotePanel", "Own the Peyote to open this level");
    s.UnlockPecadorPanel = &hintPanel(canvas, "UnlockPecadorPanel", "Own the Pecador to open this level");
    s.UnlockCavalCadePanel = &hintPanel(canvas, "UnlockCavalCadePanel", "Own the Cavalcade to open this level");
    s.UnlockPhoenixPanel = &hintPanel(canvas, "UnlockPhoenixPanel", "Own the Phoenix to open this level");
    s.CompleteLevel1 = &hintPanel(canvas, "CompleteLevel1", "Pass level 1 to open this level");
    s.CompleteLevel3 = &hintPanel(canvas, "CompleteLevel3", "Pass level 3 to open this level");
    s.CompleteLevel5 = &hintPanel(canvas, "CompleteLevel5", "Pass level 5 to open this level");
    s.CompleteLevel7 = &hintPanel(canvas, "CompleteLevel7", "Pass level 7 to open this level");
    s.CompleteLevel9 = &hintPanel(canvas, "CompleteLevel9", "Pass level 9 to open this level");
}

// A top-anchored line whose height follows the font: size 28 gives a box 39.2 high. It starts
// empty and is written by LevelCardInfo.
engine::Text& readout(engine::Object& parent, glm::vec2 at, int size, const glm::vec4& colour,
                      const std::string& name) {
    engine::Text& t = engine::makeText(parent, rectAt(AnchorPreset::Top, at, {900, size * 1.4f}), "", size, colour,
                                       engine::TextAnchor::MiddleCenter, name);
    t.bold = true;
    return t;
}

// Builds an opaque sheet over the full canvas and hands its parts to the loader, which needs them
// before loadLevel is called.
engine::Object& addLoadingScreen(engine::Object& canvas, loadingScript& loader) {
    engine::Panel& loading =
        engine::makePanel(canvas, engine::stretch(), {0.04f, 0.05f, 0.08f, 1.0f}, "LoadingScreen");
    engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, 40}, {600, 80}), "LOADING...", 44,
                     menu::white, engine::TextAnchor::MiddleCenter, "Text");
    engine::Slider& bar =
        engine::makeSlider(loading.object(), rectAt(AnchorPreset::Center, {0, -40}, {600, 28}), 0.0f, "slider");
    // The slider only displays progress, so the player must not be able to drag it.
    bar.interactable = false;
    engine::Text& percent = engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, -90}, {300, 50}),
                                             "0%", 30, menu::white, engine::TextAnchor::MiddleCenter, "progressText");
    loading.object().setActive(false);
    loader.loadingScreen = &loading.object();
    loader.slider = &bar;
    loader.progressText = &percent;
    return loading.object();
}

} // namespace

CheckPointTrackResult buildCheckPointTrack(engine::Scene& scene, const std::string& groundPath) {
    CheckPointTrackResult r;
    // An empty path means the default ground file. It is read before anything is created, so a
    // refusal returns with the scene untouched and leaves room for the refusal screen.
    const CareerGroundFile ground = loadCareerGroundFile(groundPath.empty() ? defaultCareerGroundPath() : groundPath);
    if (!ground.ok) {
        r.error = ground.error;
        return r;
    }
    engine::Runtime* rt = &scene.runtime();
    // The time scale belongs to the runtime and not to the scene, so a value set by an earlier
    // scene, such as a pause, would otherwise carry over and slow or stop this one.
    rt->time().timeScale = 1.0f;
    engine::Object& sun = scene.createObject("Sun");
    sun.transform.setEulerAngles({40.0f, -20.0f, 0.0f});
    sun.addComponent<engine::Light>();

    // A lawn the cards stand on.
    engine::Object& lawn = scene.createObject("Lawn");
    // The lawn is centred at x = 135, the middle of the row from 0 to 270. Its width of 420 runs
    // 75 past the first and last card, and its height of -1.5 is where the stands end.
    lawn.transform.setPosition({kCardSpacing * 4.5f, -1.5f, 20.0f});
    addMesh(lawn, engine::makePlane(kCardSpacing * 14.0f, 160.0f, {0.36f, 0.52f, 0.30f, 1.0f}, 8));

    engine::Object& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform.setEulerAngles({kViewerPitch, 0.0f, 0.0f});
    auto& selection = camera.addComponent<LevelSelection>();
    r.selection = &selection;
    // The button callbacks below copy this pointer, so they stay valid after the builder's locals
    // are gone, for as long as the component itself exists.
    LevelSelection* sel = &selection;
    const engine::Profile* profile = rt->service<engine::Profile>();
    for (int n = 0; n < career::levelCount; ++n) {
        const Card card = addCard(scene, n);
        // Cards are added in level order, so the index in Levels is the level number that
        // CurrentLevel uses.
        selection.Levels.push_back(card.root);
        r.cards[static_cast<std::size_t>(n)] = card.root;
        // Every card shows its own state from the start; the one on display follows the profile each frame.
        const LevelSelection::CardState state = LevelSelection::cardState(profile, n);
        // An open level shows neither mark. The profile may be null here too.
        card.lock->setActive(state == LevelSelection::CardState::Locked);
        card.check->setActive(state == LevelSelection::CardState::Passed);
    }
    // The selection has a separate field for each level's lock and check. These lists of member
    // pointers, both in level order, let one loop fill all of them.
    const std::array locks = {&LevelSelection::LockLevel1, &LevelSelection::LockLevel2, &LevelSelection::LockLevel3,
                              &LevelSelection::LockLevel4, &LevelSelection::LockLevel5, &LevelSelection::LockLevel6,
                              &LevelSelection::LockLevel7, &LevelSelection::LockLevel8, &LevelSelection::LockLevel9,
                              &LevelSelection::LockLevel10};
    const std::array checks = {
        &LevelSelection::GreenCheckLevel1, &LevelSelection::GreenCheckLevel2, &LevelSelection::GreenCheckLevel3,
        &LevelSelection::GreenCheckLevel4, &LevelSelection::GreenCheckLevel5, &LevelSelection::GreenCheckLevel6,
        &LevelSelection::GreenCheckLevel7, &LevelSelection::GreenCheckLevel8, &LevelSelection::GreenCheckLevel9,
        &LevelSelection::GreenCheckLevel10};
    for (std::size_t i = 0; i < locks.size(); ++i) {
        // The names must match those given in addCard, where numbering starts at 1: index 0 looks
        // for "LockLevel1".
        selection.*locks[i] = r.cards[i]->findChild("LockLevel" + std::to_string(i + 1));
        selection.*checks[i] = r.cards[i]->findChild("GreenCheckLevel" + std::to_string(i + 1));
    }
    // The screen opens on the level played last.
    const int last = profile ? profile->getInt(keys::OpenLevel) : 0;
    // The stored number counts from 0, so 9 opens on level 10. A value outside the levels falls
    // back to the first card instead of indexing past the list.
    selection.CurrentLevel = career::isLevel(last) ? last : 0;

    engine::Canvas& screen = engine::makeCanvas(scene, "Canvas");
    screen.keyNavigation = true;
    engine::Object& canvas = screen.object();
    menu::heading(canvas, "CAREER", {0, -24}, 40, menu::white, "Heading", 400.0f); // clear of BACK
    auto& info = canvas.addComponent<LevelCardInfo>();
    info.selection = sel;
    for (std::size_t i = 0; i < career::levelCount; ++i) {
        // Titles and limits come from the same file that the level scene takes its banners from by
        // default, so both screens agree on them.
        info.titles[i] = ground.levels[i].title;
        info.limits[i] = ground.levels[i].time;
    }
    info.title = &readout(canvas, {0, -84}, 44, menu::gold, "LevelTitle");
    info.limit = &readout(canvas, {0, -144}, 28, menu::white, "TimeLimit");
    info.best = &readout(canvas, {0, -184}, 26, menu::dim, "BestTime");
    info.state = &readout(canvas, {0, -224}, 26, menu::white, "LevelState");
    r.title = &info.title->object();
    r.limit = &info.limit->object();
    r.best = &info.best->object();
    r.state = &info.state->object();

    // Placed on the same line above the buttons as the hints. A passed level has no unlock hint to
    // show, so they need not appear together.
    engine::Panel& passed = engine::makePanel(canvas, rectAt(AnchorPreset::Bottom, {0, 150}, {420, 64}),
                                              menu::shade, "LevelPassedPanel");
    passed.cornerRadius = 12.0f;
    engine::makeText(passed.object(), engine::stretch(8.0f), "\u2713 LEVEL PASSED", 28, {0.45f, 1.0f, 0.5f, 1.0f},
                     engine::TextAnchor::MiddleCenter, "Text");
    passed.object().setActive(false);
    selection.LevelPassedPanel = &passed.object();
    addHints(canvas, selection);

    selection.PreviousButton = &menu::button(canvas, AnchorPreset::Left, {40, 0}, {120, 120}, "<",
                                             "ChangeLevelPrevious", [sel] { sel->ChangeLevelPrevious(); })
                                    .object();
    selection.forwardButton = &menu::button(canvas, AnchorPreset::Right, {-40, 0}, {120, 120}, ">",
                                            "ChangeLevelForward", [sel] { sel->ChangeLevelForward(); })
                                   .object();
    engine::Button& select = menu::button(canvas, AnchorPreset::Bottom, {-170, 50}, {300, 84}, "Select",
                                          "SelectLevel1", [sel] { sel->SelectLevel1(); });
    // The colour is read from LevelSelection instead of being repeated here, so the label starts
    // in the colour that class defines for it.
    select.label()->color = LevelSelection::selectColour;
    selection.SelectButton = &select.object();
    // The loader and the Escape handler live on an object of their own, apart from the canvas, so
    // hiding part of the screen does not switch them off.
    engine::Object& loaders = scene.createObject("Loaders");
    loadingScript* loader = &loaders.addComponent<loadingScript>();
    // Play loads the level behind the loading screen; the career charges no entry fee.
    engine::Button& play = menu::button(canvas, AnchorPreset::Bottom, {170, 50}, {300, 84}, "PLAY", "loadLevel",
                                        [loader] { loader->loadLevel(SceneId::CheckPointMode); });
    // PLAY starts hidden, and the selection gets its object to show it. The loader gets the Button
    // component of the same button, so both act on one widget.
    play.object().setActive(false);
    selection.PlayButton = &play.object();
    loader->PlayButton = &play;
    engine::Button& back = menu::button(canvas, AnchorPreset::TopLeft, {30, -30}, {150, 64}, "BACK", "GoBack",
                                        [sel] { sel->GoBack(SceneId::HomeMenu); });
    // Escape is tied to the BACK button itself, so both ways out run the same GoBack call and a
    // change to the callback covers both.
    loaders.addComponent<EscapeBack>().buttons.push_back(&back);
    r.backButton = &back.object();
    // Made last, so it covers every button.
    r.loadingScreen = &addLoadingScreen(canvas, *loader);
    r.loading = loader;
    // Set only when the whole screen stands, so a caller can take ok as the sign that the pointers
    // in the result are filled.
    r.ok = true;
    return r;
}

// Calls the builder without a path, which selects the default ground file, and turns a refusal
// into a message on the screen.
void buildCheckPointTrackScene(engine::Scene& scene) {
    const CheckPointTrackResult r = buildCheckPointTrack(scene);
    if (!r.ok) showRefused(scene, "The career cannot be shown:", r.error);
}

} // namespace game
