// Scene 4 "SinglePlayerTrack": a model of each circuit on a board, the camera with trackSelection, the
// buttons.
#include "game/scenes/single_player_track.hpp"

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
#include "engine/ui/ui_builders.hpp"
#include "game/race/trackSelection.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/race_world.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/EscapeBack.hpp"
#include "game/shell/SceneChanger.hpp"
#include "game/shell/loadingScript.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

constexpr float kModelSpacing = 60.0f; // metres between the models along x
constexpr float kModelScale = 1.0f / 22.0f;
constexpr float kBoardTilt = -62.0f; // degrees about x: the far edge rises towards the camera's view
const glm::vec4 kWhite{1.0f};

// Shows the current track's title; the selection component itself writes only the select label.
class TrackTitle : public engine::Component {
public:
    trackSelection* selection = nullptr;
    engine::Text* text = nullptr;
    std::array<std::string, kRaceCircuits> titles;
    void update() override {
        if (!selection || !text) return;
        const int i = selection->currentTrack;
        if (i >= 0 && i < kRaceCircuits && text->text != titles[i]) text->text = titles[i];
    }
};

// The circuit's road in miniature on a tilted board, the start line marked.
engine::Object& addTrackModel(engine::Scene& scene, const TrackLayout& layout, int index) {
    engine::Object& holder = scene.createObject("Track" + std::to_string(index));
    holder.transform.setPosition({kModelSpacing * static_cast<float>(index), 0.0f, 0.0f});
    engine::Object& board = scene.createObject("Board", &holder);
    board.transform.setLocalPosition({0.0f, 1.5f, 0.0f}); // clear of the buttons along the bottom
    board.transform.setLocalRotation(glm::quat(glm::radians(glm::vec3(kBoardTilt, 0.0f, 0.0f))));

    const std::vector<TrackSample> road = sampleCentreLine(layout, 6.0f);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const TrackSample& s : road) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    const glm::vec3 centre = 0.5f * (lo + hi);
    std::vector<engine::RoadPoint> points;
    points.reserve(road.size());
    for (const TrackSample& s : road) {
        glm::vec3 p = (s.position - centre) * kModelScale;
        p.y = 0.25f + s.position.y * kModelScale * 2.0f; // hills a little exaggerated, so they read
        points.push_back({p, s.width * kModelScale * 1.6f, s.banking});
    }
    engine::RoadStyle style;
    style.closed = true;
    style.colour = {0.16f, 0.16f, 0.18f, 1.0f};
    engine::Object& model = scene.createObject("Road", &board);
    model.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeRoadRibbon(points, style)),
        std::make_shared<engine::Material>(kWhite));

    const glm::vec2 size = glm::vec2(hi.x - lo.x, hi.z - lo.z) * kModelScale + glm::vec2(3.0f);
    engine::Object& base = scene.createObject("Base", &board);
    base.transform.setLocalPosition({0.0f, 0.0f, 0.0f});
    base.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(engine::makeBox({size.x, 0.3f, size.y})),
        std::make_shared<engine::Material>(glm::vec4(0.30f, 0.52f, 0.28f, 1.0f)));

    engine::Object& line = scene.createObject("StartLine", &board);
    line.transform.setLocalPosition((glm::vec3(0.0f, 0.3f, 0.0f) - glm::vec3(centre.x, 0.0f, centre.z)) *
                                        kModelScale +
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

SinglePlayerTrackResult buildSinglePlayerTrack(engine::Scene& scene, const std::string& worldPath) {
    SinglePlayerTrackResult r;
    const RaceWorldFile world = loadRaceWorldFile(worldPath.empty() ? defaultRaceWorldPath() : worldPath);
    if (!world.ok) {
        r.error = world.error;
        return r;
    }
    engine::Runtime* rt = &scene.runtime();
    rt->time().timeScale = 1.0f;
    addSun(scene);
    for (int i = 0; i < kRaceCircuits; ++i) r.tracks[i] = &addTrackModel(scene, world.layouts[i], i);

    engine::Object& camera = scene.createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform.setEulerAngles({6.0f, 0.0f, 0.0f});
    auto& selection = camera.addComponent<trackSelection>();
    for (engine::Object* t : r.tracks) selection.tracks.push_back(t);
    r.selection = &selection;
    trackSelection* sel = &selection;

    engine::Canvas& menuCanvas = engine::makeCanvas(scene, "Canvas");
    menuCanvas.keyNavigation = true;
    engine::Object& canvas = menuCanvas.object();
    engine::Text& heading =
        engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -30}, {800, 60}), "CHOOSE A TRACK", 40, kWhite,
                         engine::TextAnchor::MiddleCenter, "Heading");
    heading.bold = true;
    engine::Text& title =
        engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -95}, {800, 60}), world.titles[0], 46,
                         {1.0f, 0.85f, 0.3f, 1.0f}, engine::TextAnchor::MiddleCenter, "Title");
    auto& titleRule = title.object().addComponent<TrackTitle>();
    titleRule.selection = sel;
    titleRule.text = &title;
    titleRule.titles = world.titles;
    r.title = &title.object();

    engine::Button& prev = engine::makeButton(
        canvas, rectAt(AnchorPreset::Left, {40, 0}, {120, 120}), "<", [sel] { sel->ChangeTrackPrev(); },
        "ChangeTrackPrev");
    engine::Button& next = engine::makeButton(
        canvas, rectAt(AnchorPreset::Right, {-40, 0}, {120, 120}), ">", [sel] { sel->ChangeTrackForward(); },
        "ChangeTrackForward");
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
    play.object().setActive(false);
    // The balance the entry fee comes out of.
    addCoinDisplay(canvas, rectAt(AnchorPreset::TopRight, {-30, -30}, {240, 64}));
    engine::Button& back = engine::makeButton(
        canvas, rectAt(AnchorPreset::TopLeft, {30, -30}, {150, 64}), "BACK",
        [changer] { changer->changeScene(); }, "changeScene");
    loaders.addComponent<EscapeBack>().buttons.push_back(&back);
    // Made last, so it covers every button.
    engine::Panel& loading =
        engine::makePanel(canvas, engine::stretch(), {0.04f, 0.05f, 0.08f, 1.0f}, "LoadingScreen");
    engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, 40}, {600, 80}), "LOADING...", 44,
                     kWhite, engine::TextAnchor::MiddleCenter, "Text");
    engine::Slider& bar = engine::makeSlider(
        loading.object(), rectAt(AnchorPreset::Center, {0, -40}, {600, 28}), 0.0f, "slider");
    bar.interactable = false;
    engine::Text& percent =
        engine::makeText(loading.object(), rectAt(AnchorPreset::Center, {0, -90}, {300, 50}), "0%", 30,
                         kWhite, engine::TextAnchor::MiddleCenter, "progressText");
    loading.object().setActive(false);
    engine::Object* loadingScreen = &loading.object();
    loader->PlayButton = &play;
    loader->loadingScreen = loadingScreen;
    loader->slider = &bar;
    loader->progressText = &percent;
    r.loading = loader;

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
    r.ok = true;
    return r;
}

void buildSinglePlayerTrackScene(engine::Scene& scene) {
    const SinglePlayerTrackResult r = buildSinglePlayerTrack(scene);
    if (!r.ok) showRefusal(scene, "SinglePlayerTrack", "The tracks cannot be shown:", r.error);
}

} // namespace game
