// The minimap: the outline laid out once, the car dots moved every frame.
#include "game/scenes/minimap.hpp"

#include <algorithm>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/player_mark.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

constexpr float kSize = 180.0f;  // canvas units, square
constexpr float kMargin = 12.0f; // between the outline and the edge
constexpr int kOutlineDots = 110;
constexpr std::size_t kMostCars = 16; // the largest grid

// World x and z to a point of the map, measured from its centre; north (+z) up.
struct MapFrame {
    glm::vec2 centre{0.0f};
    float scale = 1.0f;
    glm::vec2 at(const glm::vec3& world) const { return (glm::vec2(world.x, world.z) - centre) * scale; }
};

class MinimapDots : public engine::Component {
public:
    raceMonitor* monitor = nullptr;
    MapFrame frame;
    std::vector<engine::UiRect*> dots; // one per car, made up front
    std::vector<engine::Panel*> paint;
    std::vector<engine::Object*> bodies; // the cars' bodies, found once
    engine::UiRect* player = nullptr;    // the player's dot, on top of the others

    void update() override {
        if (!monitor) return;
        if (!found && monitor->pCar) find();
        for (std::size_t i = 0; i < dots.size(); ++i) {
            const bool shown = i < bodies.size() && bodies[i] && !bodies[i]->isDestroyed();
            if (dots[i]->object().activeSelf() != shown) dots[i]->object().setActive(shown);
            if (shown) dots[i]->anchoredPosition = frame.at(bodies[i]->transform.position());
        }
    }

private:
    void find() {
        found = true;
        bodies.clear();
        scene().findAllWithTag("car", bodies);
        if (bodies.size() > dots.size()) bodies.resize(dots.size());
        // The player's car last, so its dot draws over any it shares a place with.
        const auto mine = std::find_if(bodies.begin(), bodies.end(),
                                       [this](engine::Object* b) { return b->parent() == monitor->pCar; });
        if (mine != bodies.end()) std::rotate(mine, mine + 1, bodies.end());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const bool me = mine != bodies.end() && i + 1 == bodies.size();
            paint[i]->color = me ? kPlayerMarkColour : glm::vec4(0.9f, 0.9f, 0.95f, 1.0f);
            dots[i]->sizeDelta = glm::vec2(me ? 14.0f : 9.0f);
            dots[i]->object().name = me ? "PlayerDot" : "CarDot" + std::to_string(i);
        }
    }
    bool found = false;
};

} // namespace

engine::Object& addMinimap(engine::Object& canvas, const std::vector<TrackSample>& road,
                           raceMonitor& monitor) {
    engine::Panel& box =
        engine::makePanel(canvas, rectAt(AnchorPreset::TopRight, {-24, -268}, {kSize, kSize}),
                          {0.04f, 0.05f, 0.08f, 0.6f}, "Minimap");
    box.cornerRadius = 12.0f;
    box.raycastTarget = false;
    auto& rule = box.object().addComponent<MinimapDots>();
    rule.monitor = &monitor;

    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const TrackSample& s : road) {
        lo = glm::min(lo, glm::vec2(s.position.x, s.position.z));
        hi = glm::max(hi, glm::vec2(s.position.x, s.position.z));
    }
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1.0f));
    rule.frame.centre = 0.5f * (lo + hi);
    rule.frame.scale = (kSize - 2.0f * kMargin) / std::max(extent.x, extent.y);

    const std::size_t step = std::max<std::size_t>(1, road.size() / kOutlineDots);
    for (std::size_t i = 0; i < road.size(); i += step) {
        engine::Panel& dot = engine::makePanel(
            box.object(), rectAt(AnchorPreset::Center, rule.frame.at(road[i].position), {4, 4}),
            {1.0f, 1.0f, 1.0f, 0.45f}, "Outline");
        dot.cornerRadius = 2.0f;
        dot.raycastTarget = false;
    }
    for (std::size_t i = 0; i < kMostCars; ++i) {
        engine::Panel& dot = engine::makePanel(box.object(), rectAt(AnchorPreset::Center, {0, 0}, {9, 9}),
                                               glm::vec4(1.0f), "CarDot");
        dot.cornerRadius = 5.0f;
        dot.raycastTarget = false;
        dot.object().setActive(false);
        rule.dots.push_back(dot.object().getComponent<engine::UiRect>());
        rule.paint.push_back(&dot);
    }
    return box.object();
}

} // namespace game
