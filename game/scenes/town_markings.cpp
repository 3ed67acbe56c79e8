// The town's streets: tarmac and pavement ribbons, road paint, the brake zone's stripes and the ramp's look.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/mathf.hpp"
#include "engine/render/road_ribbon.hpp"
#include "game/scenes/town_builder.hpp"

namespace game::town {

void TownBuilder::addStreet(int index) {
    const Street& s = layout.streets[static_cast<std::size_t>(index)];
    std::vector<engine::RoadPoint> road, walk;
    const std::size_t count = s.closed ? s.points.size() - 1 : s.points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = s.points[i];
        road.push_back({p + glm::vec3(0, kRoadLift, 0), s.width, 0.0f});
        walk.push_back({p + glm::vec3(0, kWalkLift, 0), s.width + 2.0f * look.sidewalk, 0.0f});
    }
    engine::RoadStyle style;
    style.closed = s.closed;
    style.colour = palette.asphalt;
    const glm::vec3 at = s.points[s.points.size() / 2];
    // A street can be long: its ribbon goes to the chunk of its middle; that costs a little culling.
    add(Road, engine::makeRoadRibbon(road, style), glm::mat4(1.0f), glm::vec4(1.0f), at);
    style.colour = palette.pavement;
    add(Walk, engine::makeRoadRibbon(walk, style), glm::mat4(1.0f), glm::vec4(1.0f), at);
    addMarkings(index);
}

// Paint stops short of crossing streets so junctions stay clean.
bool TownBuilder::onOtherStreet(glm::vec3 p, int index, float margin) const {
    return clearance(flat(p), layout.streets, index) < margin;
}

// The same goes for the street's own sharp bends (the ring road's corners), where the lines of the two
// legs would cross each other.
bool TownBuilder::nearBend(glm::vec3 p, const Street& s) const {
    const std::size_t n = s.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool end = i == 0 || i + 1 == n;
        if (end && !s.closed) continue;
        const glm::vec3 before = s.points[i == 0 ? n - 2 : i - 1], at = s.points[i],
                        after = s.points[i + 1 == n ? 1 : i + 1];
        const glm::vec3 d0 = glm::normalize(at - before), d1 = glm::normalize(after - at);
        if (glm::dot(d0, d1) > 0.94f) continue; // gentler than about 20 degrees
        if (glm::distance(flat(p), flat(at)) < s.width * 0.5f + 1.0f) return true;
    }
    return false;
}

void TownBuilder::addMarkings(int index) {
    const Street& s = layout.streets[static_cast<std::size_t>(index)];
    const float length = streetLength(s);
    const glm::vec3 lift(0, kPaintLift, 0);
    // Centre line: 3 m dashes every 6 m.
    for (float d = 3.0f; d + 3.0f < length; d += 6.0f) {
        Station st = stationAt(s, d + 1.5f);
        if (onOtherStreet(st.position, index, 1.5f) || nearBend(st.position, s)) continue;
        add(Paint, unitPlane, place(st.position + lift, yawOf(st.direction), glm::vec3(0.18f, 1.0f, 3.0f)),
            palette.paintYellow, st.position);
    }
    // Edge lines, in 2 m pieces so they break at junctions.
    const float edge = s.width * 0.5f - 0.45f;
    for (float d = 0.0f; d + 2.0f <= length; d += 2.0f) {
        Station st = stationAt(s, d + 1.0f);
        for (float sideSign : {-1.0f, 1.0f}) {
            glm::vec3 p = st.position + st.side * (edge * sideSign);
            if (onOtherStreet(p, index, 1.0f) || nearBend(p, s)) continue;
            add(Paint, unitPlane, place(p + lift, yawOf(st.direction), glm::vec3(0.15f, 1.0f, 2.02f)),
                palette.paintWhite, p);
        }
    }
    // Zebra crossings where another street meets this one, a little back from the junction.
    bool prev = onOtherStreet(s.points.front(), index, 0.0f);
    for (float d = 1.0f; d < length; d += 1.0f) {
        const bool inside = onOtherStreet(stationAt(s, d).position, index, 0.0f);
        if (inside == prev) continue;
        prev = inside;
        Station zebra = stationAt(s, std::clamp(d + (inside ? -3.0f : 3.0f), 0.0f, length));
        if (onOtherStreet(zebra.position, index, 0.5f)) continue;
        for (float w = -s.width * 0.5f + 1.0f; w <= s.width * 0.5f - 1.0f; w += 1.2f) {
            glm::vec3 p = zebra.position + zebra.side * w;
            add(Paint, unitPlane, place(p + lift, yawOf(zebra.direction), glm::vec3(0.6f, 1.0f, 3.0f)),
                palette.paintWhite, p);
        }
    }
}

void TownBuilder::addBrakeZone(const Box& zone) {
    const glm::vec3 fwd(std::sin(zone.yaw * engine::mathf::Deg2Rad), 0,
                        std::cos(zone.yaw * engine::mathf::Deg2Rad));
    const float depth = std::max(zone.size.z, 2.0f);
    const float width = std::max(zone.size.x, 2.0f);
    int n = 0;
    for (float d = -depth * 0.5f + 0.5f; d < depth * 0.5f; d += 1.0f, ++n) {
        glm::vec3 p = zone.position + fwd * d + glm::vec3(0, kPaintLift, 0);
        add(Paint, unitPlane, place(p, zone.yaw, glm::vec3(width, 1.0f, 0.5f)),
            (n % 2) ? palette.paintWhite : palette.paintRed, p);
    }
}

void TownBuilder::addRamp(const Box& ramp) {
    // The layout's ramp climbs along its yaw; a wedge is tallest at its own -Z, hence the half turn.
    const float yaw = ramp.yaw + 180.0f;
    const glm::vec3 centre = ramp.position + glm::vec3(0, ramp.size.y * 0.5f + 0.01f, 0);
    const engine::Mesh deck = engine::makeWedge(ramp.size);
    add(Solid, deck, place(centre, yaw), palette.rampDeck, ramp.position);
    // Dark edge strips just proud of the deck make the slope read from a distance.
    const engine::Mesh strip = engine::makeWedge(glm::vec3(0.35f, ramp.size.y + 0.04f, ramp.size.z));
    for (float sideSign : {-1.0f, 1.0f}) {
        glm::mat4 m =
            glm::translate(place(centre, yaw), glm::vec3(sideSign * (ramp.size.x * 0.5f - 0.17f), 0.02f, 0));
        add(Solid, strip, m, palette.rampEdge, ramp.position);
    }
}

} // namespace game::town
