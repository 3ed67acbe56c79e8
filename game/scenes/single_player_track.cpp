// Scene 4 "SinglePlayerTrack": a model of each circuit on a board, the camera with trackSelection, the
// buttons.
#include "game/scenes/single_player_track.hpp"

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/road_ribbon.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/race/race_clock.hpp"
#include "game/race/trackSelection.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/race_world.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/scenes/track_keys.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/SceneChanger.hpp"
#include "game/shell/loadingScript.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

constexpr float kModelSpacing = 150.0f; // metres between the models along x: one in view at a time
constexpr float kModelSize = 9.0f;      // metres: each circuit's longer side in miniature
constexpr float kBoardHeight = 0.6f;    // metres: between the title above and the buttons below
constexpr float kBoardTilt = -62.0f;    // degrees about x: the far edge rises towards the camera's view
const glm::vec4 kWhite{1.0f};

// Shows the current track's title; the selection component itself writes only the select label.
class TrackTitle : public engine::Component {
public:
    trackSelection* selection = nullptr;
    engine::Text* text = nullptr;
    std::array<std::string, kCircuitCount> titles;
    // Follows currentTrack by polling, so the selection needs no knowledge of the title. The text
    // is assigned only when it differs, and an index outside the circuits leaves the last title
    // standing.
    void update() override {
        if (!selection || !text) return;
        const int i = selection->currentTrack;
        if (i >= 0 && i < kCircuitCount && text->text != titles[i]) text->text = titles[i];
    }
};

// The player's best time on the track shown, from the profile.
std::string bestTimeLine(const engine::Profile* profile, int track) {
    // The track index is checked before it reaches the key table. For an unknown track the key
    // stays empty, and the test below returns on !known before the profile is asked about it.
    const bool known = track >= 0 && track < static_cast<int>(keys::bestTime.size());
    const std::string_view key = known ? keys::bestTime[static_cast<std::size_t>(track)] : std::string_view();
    // The order of the tests matters: the profile pointer and the index are settled before hasKey
    // and getFloat run. A stored time of zero or less counts as no time at all.
    if (!profile || !known || !profile->hasKey(key) || profile->getFloat(key) <= 0.0f)
        return "NO BEST TIME YET";
    // The text is copied into a std::string before the local buffer goes out of scope, so the
    // caller gets a line of its own.
    char time[16];
    return "BEST TIME  " + std::string(formatRaceTime(profile->getFloat(key), time));
}

// Keeps the best-time line in step with the track on show. It remembers the track and the profile
// it last wrote for, so the profile is read and the time formatted only when one of them changes,
// not on every frame.
class TrackBestTime : public engine::Component {
public:
    trackSelection* selection = nullptr;
    engine::Text* text = nullptr;
    void update() override {
        if (!selection || !text) return;
        const int i = selection->currentTrack;
        const engine::Profile* profile = runtime().service<engine::Profile>();
        // The profile pointer is compared as well as the track, so the line is rewritten if the
        // service appears or is replaced while the same track stays on show.
        if (i == shownTrack && profile == shownFrom) return;
        shownTrack = i;
        shownFrom = profile;
        text->text = bestTimeLine(profile, i);
    }

private:
    int shownTrack = -1;
    const engine::Profile* shownFrom = nullptr;
};

// The circuit's road in miniature on a tilted board, the start line marked.
engine::Object& addTrackModel(engine::Scene& scene, const TrackLayout& layout, int index) {
    // The holder carries only the place along x (circuit 2 stands at 300), while its child, the
    // board, carries the lift and the tilt. Road, base and start line are all children of the
    // board, so they are laid out flat in its space and tilt together.
    engine::Object& holder = scene.createObject("Track" + std::to_string(index));
    holder.tag = "Preview"; // a model among the controls: the layout keeps it clear of them
    holder.transform.setPosition({kModelSpacing * static_cast<float>(index), 0.0f, 0.0f});
    engine::Object& board = scene.createObject("Board", &holder);
    board.transform.setLocalPosition({0.0f, kBoardHeight, 0.0f});
    board.transform.setLocalRotation(glm::quat(glm::radians(glm::vec3(kBoardTilt, 0.0f, 0.0f))));

    const std::vector<TrackSample> road = sampleCentreLine(layout, 6.0f);
    // The bounds start inverted, so the first sample replaces both corners. They enclose the
    // centre line only, not the road's width.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const TrackSample& s : road) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    // The middle of the bounding box, not the mean of the samples, so unevenly spread bends do not
    // push the model off its board. For the scale, a circuit of 900 by 300 metres gets 9 / 900 =
    // 0.01 and becomes 9 by 3; the floor of 1 keeps the divisor from reaching zero.
    const glm::vec3 centre = 0.5f * (lo + hi);
    // Every circuit at one size, whatever its length: the long one would otherwise cover the screen.
    const float modelScale = kModelSize / std::max({hi.x - lo.x, hi.z - lo.z, 1.0f});
    std::vector<engine::RoadPoint> points;
    points.reserve(road.size());
    for (const TrackSample& s : road) {
        // Only x and z keep the centred value, as the next line replaces y with one measured from
        // the layout's own zero height. At a scale of 0.01, a point 10 metres up lands at 0.25 +
        // 10 * 0.01 * 2 = 0.45.
        glm::vec3 p = (s.position - centre) * modelScale;
        p.y = 0.25f + s.position.y * modelScale * 2.0f; // hills a little exaggerated, so they read
        // The road is drawn wider than true scale and never under 0.25, or it would shrink to a
        // thread. At a scale of 0.01, 12 metres come to 0.192 and are raised to 0.25, while 20
        // metres come to 0.32 and stay. Banking is passed on unscaled.
        points.push_back({p, std::max(s.width * modelScale * 1.6f, 0.25f), s.banking});
    }
    engine::RoadStyle style;
    style.closed = true;
    style.colour = {0.16f, 0.16f, 0.18f, 1.0f};
    engine::Object& model = scene.createObject("Road", &board);
    model.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeRoadRibbon(points, style)),
        std::make_shared<engine::Material>(kWhite));

    // The margin of 1.5 is shared by both sides, 0.75 each, and leaves room for the half of the
    // road's width that lies outside the centre line's bounds. A model of 9 by 3 gets a base of
    // 10.5 by 4.5.
    const glm::vec2 size = glm::vec2(hi.x - lo.x, hi.z - lo.z) * modelScale + glm::vec2(1.5f);
    engine::Object& base = scene.createObject("Base", &board);
    base.transform.setLocalPosition({0.0f, 0.0f, 0.0f});
    base.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeBox({size.x, 0.3f, size.y})),
        std::make_shared<engine::Material>(glm::vec4(0.30f, 0.52f, 0.28f, 1.0f)));

    engine::Object& line = scene.createObject("StartLine", &board);
    // Puts the line at the layout's origin, using the same shift and scale as the road points, so
    // a change to either must be made in both places. With the centre at x 200, z 50 and a scale
    // of 0.01, it stands at x -2, z -0.5. The second 0.3 is added after scaling and lifts it to
    // about road level.
    line.transform.setLocalPosition((glm::vec3(0.0f, 0.3f, 0.0f) - glm::vec3(centre.x, 0.0f, centre.z)) *
                                        modelScale +
                                    glm::vec3(0.0f, 0.3f, 0.0f));
    line.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeBox({1.2f, 0.12f, 0.25f})),
        std::make_shared<engine::Material>(glm::vec4(0.95f, 0.95f, 0.95f, 1.0f)));
    return holder;
}

void addSun(engine::Scene& scene) {
    engine::Object& sun = scene.createObject("Sun");
    sun.transform.setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<engine::Light>();
}

} // namespace

// Loads the world file before creating anything, so a failure returns an error and leaves the
// scene empty for the refusal screen. Otherwise it builds the models, the camera with its
// selection, then the canvas, and joins them through plain pointers. An empty worldPath means the
// default file.
SinglePlayerTrackResult buildSinglePlayerTrack(engine::Scene& scene, const std::string& worldPath) {
    SinglePlayerTrackResult r;
    const RaceWorldFile world = loadRaceWorldFile(worldPath.empty() ? defaultRaceWorldPath() : worldPath);
    if (!world.ok) {
        r.error = world.error;
        return r;
    }
    engine::Runtime* rt = &scene.runtime();
    // The time scale belongs to the runtime, not to the scene, so a value set by an earlier scene
    // would still hold here.
    rt->time().timeScale = 1.0f;
    addSun(scene);
    // The circuit's index is the shared key of this screen: models, selection.tracks, titles and
    // best-time keys must all keep the same order.
    for (int i = 0; i < kCircuitCount; ++i) r.tracks[i] = &addTrackModel(scene, world.layouts[i], i);

    engine::Object& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform.setEulerAngles({6.0f, 0.0f, 0.0f});
    // The selection is made before the buttons because their click actions capture it. Its own
    // button fields can therefore be filled only at the end of this function.
    auto& selection = camera.addComponent<trackSelection>();
    for (engine::Object* t : r.tracks) selection.tracks.push_back(t);
    r.selection = &selection;
    trackSelection* sel = &selection;

    engine::Canvas& menuCanvas = engine::makeCanvas(scene, "Canvas");
    menuCanvas.keyNavigation = true;
    menuCanvas.leftRightNavigation = false; // left and right browse the tracks
    engine::Object& canvas = menuCanvas.object();
    addTrackKeys(canvas, *sel);
    engine::Text& heading =
        engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -30}, {800, 60}), "CHOOSE A TRACK", 40, kWhite,
                         engine::TextAnchor::MiddleCenter, "Heading");
    heading.bold = true;
    // Starts with the first circuit's title; TrackTitle corrects it on its first update if another
    // track is current.
    engine::Text& title =
        engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -95}, {800, 60}), world.titles[0], 46,
                         {1.0f, 0.85f, 0.3f, 1.0f}, engine::TextAnchor::MiddleCenter, "Title");
    auto& titleRule = title.object().addComponent<TrackTitle>();
    titleRule.selection = sel;
    titleRule.text = &title;
    // The titles are copied, since the loaded world is a local that ends with this function while
    // the component lives on.
    titleRule.titles = world.titles;
    r.title = &title.object();
    // The line is worked out once here, so it already reads correctly before TrackBestTime has had
    // its first update.
    engine::Text& best =
        engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -160}, {800, 40}),
                         bestTimeLine(rt->service<engine::Profile>(), selection.currentTrack), 26,
                         {1.0f, 1.0f, 1.0f, 0.8f}, engine::TextAnchor::MiddleCenter, "BestTime");
    auto& bestRule = best.object().addComponent<TrackBestTime>();
    bestRule.selection = sel;
    bestRule.text = &best;
    r.bestTime = &best.object();

    engine::Button& prev = engine::makeButton(
        canvas, rectAt(AnchorPreset::Left, {40, 0}, {120, 120}), "<", [sel] { sel->ChangeTrackPrev(); },
        "ChangeTrackPrev");
    engine::Button& next = engine::makeButton(
        canvas, rectAt(AnchorPreset::Right, {-40, 0}, {120, 120}), ">", [sel] { sel->ChangeTrackForward(); },
        "ChangeTrackForward");
    // This button has no click action of its own at this point; it is handed to the selection
    // below as forTrack0.
    engine::Button& select = engine::makeButton(canvas, rectAt(AnchorPreset::Bottom, {-170, 50}, {300, 84}),
                                                "Select", {}, "selectTrack0");
    select.label()->color = trackSelection::selectColour;
    engine::Object& loaders = scene.createObject("Loaders");
    loadingScript* loader = &loaders.addComponent<loadingScript>();
    SceneChanger* changer = &loaders.addComponent<SceneChanger>();
    // Play charges the entry fee and loads the race behind the loading screen.
    engine::Button& play = engine::makeButton(
        canvas, rectAt(AnchorPreset::Bottom, {170, 50}, {300, 84}), "PLAY",
        [loader] { loader->loadLevel(SceneId::SingleGame); }, "loadLevel");
    // Hidden from the start, and passed to the selection as an object rather than a button.
    play.object().setActive(false);
    // The balance the entry fee comes out of.
    addCoinDisplay(canvas, rectAt(AnchorPreset::TopRight, {-30, -30}, {240, 64}));
    engine::Button& back = engine::makeButton(
        canvas, rectAt(AnchorPreset::TopLeft, {30, -30}, {150, 64}), "BACK",
        [changer] { changer->changeScene(); }, "changeScene");
    // Escape gets the same BACK button, so there is one way back to maintain.
    loaders.addComponent<EscapeBack>().buttons.push_back(&back);
    // Made last, so it covers every button.
    engine::Panel& loading =
        engine::makePanel(canvas, engine::stretch(), {0.04f, 0.05f, 0.08f, 1.0f}, "LoadingScreen");
    engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, 40}, {600, 80}), "LOADING...", 44,
                     kWhite, engine::TextAnchor::MiddleCenter, "Text");
    engine::Slider& bar = engine::makeSlider(
        loading.object(), rectAt(AnchorPreset::Center, {0, -40}, {600, 28}), 0.0f, "slider");
    // The bar only displays progress; the player must not be able to drag it.
    bar.interactable = false;
    engine::Text& percent =
        engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, -90}, {300, 50}), "0%", 30,
                         kWhite, engine::TextAnchor::MiddleCenter, "progressText");
    loading.object().setActive(false);
    engine::Object* loadingScreen = &loading.object();
    // The PLAY action captured the loader before these fields were set. That is sound because the
    // action runs on a click, after the screen has been wired.
    loader->PlayButton = &play;
    loader->loadingScreen = loadingScreen;
    loader->slider = &bar;
    loader->progressText = &percent;
    r.loading = loader;

    // Closes the loop between the selection and the controls that call it.
    selection.prevButton = &prev;
    selection.nextButton = &next;
    selection.forTrack0 = &select;
    selection.playButton = &play.object();
    r.prevButton = &prev.object();
    r.nextButton = &next.object();
    r.selectButton = &select.object();
    r.playButton = &play.object();
    r.loadingScreen = loadingScreen;
    r.backButton = &back.object();
    // Set last, so a result reads as ok only when every pointer in it has been filled.
    r.ok = true;
    return r;
}

// On success the result is simply dropped: its pointers are a view for callers that want to reach
// the parts, and the objects stay with the scene.
void buildSinglePlayerTrackScene(engine::Scene& scene) {
    const SinglePlayerTrackResult r = buildSinglePlayerTrack(scene);
    if (!r.ok) showRefusal(scene, "SinglePlayerTrack", "The tracks cannot be shown:", r.error);
}

} // namespace game
