// The look of the free-drive town: its frame, the merged meshes, the parked cars and the public entry.
#include "game/scenes/town_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/town_builder.hpp"

namespace game::town {

// Turns a loaded street layout and look into the town's visible objects. addTownScenery refuses
// bad input, fromCity converts the layout into the builder's own form, and TownBuilder::build then
// runs its stages in a fixed order. The bounds and keep-clear areas are measured first, after
// which the stages append geometry to meshes kept per layer and map square, and flush turns those
// meshes into renderers under one root. Parked cars come last as separate objects, and the counts
// gather in the shared result along the way.
TownLayout fromCity(const CityLayout& city) {
    TownLayout out;
    out.groundSize = city.groundSize;
    for (const CityStreet& s : city.streets) {
        // Written as a negated comparison so that a NaN width is dropped too. Dropped streets
        // shift the ones after them, so indices into out.streets need not match those of
        // city.streets.
        if (s.points.size() < 2 || !(s.width > 0.0f)) continue;
        Street street;
        street.width = s.width;
        street.closed = s.closed;
        street.points = s.points;
        // Repeats the first point at the end, so walking neighbouring points covers the closing
        // leg too: 4 corners become 5 points. addStreet leaves the repeat out again when it builds
        // its ribbons.
        if (street.closed) street.points.push_back(street.points.front());
        out.streets.push_back(std::move(street));
    }
    out.ramp.present = city.ramp.length > 0.0f && city.ramp.height > 0.0f;
    out.ramp.position = city.ramp.position;
    out.ramp.size = glm::vec3(city.ramp.width, city.ramp.height, city.ramp.length);
    out.ramp.yaw = city.ramp.yaw;
    out.brakeZone.present = city.brakeZone.size.x > 0.0f && city.brakeZone.size.z > 0.0f;
    // Takes its height from the ground, not from the zone's own y, so the stripes lie on the road.
    out.brakeZone.position = glm::vec3(city.brakeZone.position.x, city.groundY, city.brakeZone.position.z);
    out.brakeZone.size = city.brakeZone.size;
    out.brakeZone.yaw = city.brakeZone.yaw;
    out.spawn = city.spawnPosition;
    out.spawnYaw = city.spawnYaw;
    return out;
}

void TownBuilder::build(const TownSceneryOptions& options) {
    root = &scene.createObject("Town");
    result.root = root;
    // Must come before the stages that follow: addGround sizes its plane from these bounds, and
    // addParkedCars tests against the areas kept clear here.
    measure();
    if (options.ground) addGround();
    for (std::size_t i = 0; i < layout.streets.size(); ++i) addStreet(static_cast<int>(i));
    if (layout.brakeZone.present) addBrakeZone(layout.brakeZone);
    if (options.rampLook && layout.ramp.present) addRamp(layout.ramp);
    for (std::size_t i = 0; i < layout.streets.size(); ++i) addBuildingsAlong(static_cast<int>(i));
    for (std::size_t i = 0; i < layout.streets.size(); ++i) addStreetFurniture(static_cast<int>(i));
    addParks();
    // Geometry added to the chunks after this point would never get a renderer.
    flush();
    addParkedCars(parkedCarCount(options));
}

void TownBuilder::measure() {
    // The bounds start inside out, so the first point replaces both.
    lo = glm::vec2(1e9f);
    hi = glm::vec2(-1e9f);
    for (const Street& s : layout.streets)
        for (const glm::vec3& p : s.points) {
            // Pads by the full width, twice what the road itself needs. For a street 8 m wide
            // running from x = 0 to 100, x spans -8 to 108 here and -38 to 138 after the final
            // margin.
            lo = glm::min(lo, flat(p) - glm::vec2(s.width));
            hi = glm::max(hi, flat(p) + glm::vec2(s.width));
        }
    // Room for a row of buildings beyond the outermost streets.
    lo -= glm::vec2(30.0f);
    hi += glm::vec2(30.0f);
    // Keep clear of the ramp's run-up and landing, and of the spawn point.
    if (layout.ramp.present) {
        // Footprints take half extents. A ramp 4 m wide and 6 m long gets 2 by 9, which leaves one
        // ramp length free before it and one after.
        Footprint f{flat(layout.ramp.position),
                    glm::vec2(layout.ramp.size.x, layout.ramp.size.z * 3.0f) * 0.5f, layout.ramp.yaw};
        keepClear.push_back(f);
    }
    keepClear.push_back(Footprint{flat(layout.spawn), glm::vec2(6.0f, 10.0f), layout.spawnYaw});
}

engine::Mesh& TownBuilder::chunk(Layer layer, const glm::vec3& at) {
    // Lamp heads are few triangles: one mesh for the whole town.
    if (layer == Glow) return chunks[layer][{0, 0}];
    // Floor, not a plain cast, which would round towards zero and fold the squares on both sides
    // of the origin into one.
    const std::pair<int, int> key{static_cast<int>(std::floor(at.x / kChunk)),
                                  static_cast<int>(std::floor(at.z / kChunk))};
    return chunks[layer][key];
}

// The position at only picks the chunk, while transform places the mesh. A mesh goes into one
// chunk whole, even where it reaches over the border.
void TownBuilder::add(Layer layer, const engine::Mesh& mesh, const glm::mat4& transform,
                      const glm::vec4& tint, const glm::vec3& at) {
    chunk(layer, at).append(mesh, transform, tint);
}

void TownBuilder::addGround() {
    // Wider than the layout asks: fog hides the far edge instead of a cliff into the sky.
    const glm::vec2 size = glm::max(layout.groundSize, hi - lo) + glm::vec2(300.0f);
    // The extra 300 m is split between both sides: a 400 m span gives a 700 m plane, 150 m past
    // each edge. The vertices themselves are moved to the middle, so the object stays at its
    // parent's origin.
    const glm::vec2 mid = (lo + hi) * 0.5f;
    auto mesh = std::make_shared<engine::Mesh>(engine::makePlane(size.x, size.y, palette.grass, 8));
    for (glm::vec3& p : mesh->positions) p += glm::vec3(mid.x, 0.0f, mid.y);
    mesh->markChanged();
    addRenderer("Ground", std::move(mesh), material("town ground", drawnLast), false);
}

// A count given in the options is used as it is; only the environment's value is clamped. There
// "40" gives 32, while "-3" and text that is not a number give 0.
int TownBuilder::parkedCarCount(const TownSceneryOptions& options) {
    if (options.parkedCars >= 0) return options.parkedCars;
    const char* env = std::getenv("KESTRUNE_PARKED_CARS");
    if (!env) return 0;
    return std::clamp(std::atoi(env), 0, 32);
}

// Real cars of the showroom left at the kerb of the side streets: they weigh on physics and drawing
// like any other car, which is what the frame-rate benchmark wants from them.
void TownBuilder::addParkedCars(int count) {
    if (count <= 0) return;
    const CarCatalog catalog = loadCarCatalog(defaultCarCatalogPath());
    if (!catalog.ok || catalog.cars.empty()) {
        scene.runtime().log().warning("town: no parked cars: " + catalog.error);
        return;
    }
    std::vector<int> sideStreets;
    for (std::size_t i = 0; i < layout.streets.size(); ++i)
        if (!layout.streets[i].closed) sideStreets.push_back(static_cast<int>(i));
    // Falls back to the first street when all are closed. It exists because addTownScenery turns
    // away a layout without streets.
    if (sideStreets.empty()) sideStreets.push_back(0);
    int placedCars = 0;
    // The cap on attempts ends the search when the streets have too few free places, so fewer cars
    // than asked may be parked.
    for (int attempt = 0; placedCars < count && attempt < count * 20; ++attempt) {
        const int index = sideStreets[static_cast<std::size_t>(attempt) % sideStreets.size()];
        const Street& s = layout.streets[static_cast<std::size_t>(index)];
        // Integer division moves on only after each side street has had a turn. With three of
        // them, attempts 0 to 2 try 18 m along, 3 to 5 try 41 m and 6 to 8 try 64 m.
        const float d = 18.0f + 23.0f * static_cast<float>(attempt / static_cast<int>(sideStreets.size()));
        if (d > streetLength(s) - 18.0f) continue;
        Station st = stationAt(s, d);
        // On a street 8 m wide the car's centre is 2.7 m from the middle; with a half width of 1.2
        // m its side ends 0.1 m inside the road's edge.
        glm::vec3 p = st.position + st.side * (s.width * 0.5f - 1.3f);
        Footprint f{flat(p), glm::vec2(1.2f, 2.6f), yawOf(st.direction)};
        if (clearance(flat(p), layout.streets, index) < 6.0f) continue;
        bool blocked = false;
        // Cars parked earlier are in keepClear as well, so this also keeps them apart from each
        // other.
        for (const Footprint& other : keepClear) blocked = blocked || overlaps(f, other, 3.0f);
        if (blocked) continue;
        // Counts placed cars rather than attempts, so a rejected place does not skip a model.
        const CarModel& model = catalog.cars[static_cast<std::size_t>(placedCars) % catalog.cars.size()];
        CarParts car = buildCarTemplate(scene, model);
        car.root->transform.setLocalPosition(glm::vec3(p.x, layout.spawn.y, p.z));
        car.root->transform.setLocalRotation(
            glm::angleAxis(f.yaw * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0)));
        car.root->name = "Parked " + model.key;
        keepClear.push_back(f);
        ++placedCars;
    }
    result.parkedCars = placedCars;
}

// Materials are shared by name. The queue counts only when the name is first seen; later calls get
// the existing material unchanged.
std::shared_ptr<engine::Material> TownBuilder::material(const char* name, int queue) {
    for (auto& m : materials)
        if (m->name == name) return m;
    auto m = std::make_shared<engine::Material>(glm::vec4(1.0f));
    m->name = name;
    m->renderQueue = queue;
    materials.push_back(m);
    return m;
}

void TownBuilder::addRenderer(const std::string& name, engine::Mesh&& mesh,
                              std::shared_ptr<engine::Material> material, bool castShadows) {
    mesh.markChanged();
    addRenderer(name, std::make_shared<engine::Mesh>(std::move(mesh)), std::move(material), castShadows);
}

void TownBuilder::addRenderer(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, bool castShadows) {
    engine::Object& o = scene.createObject(name, root);
    auto& r = o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = castShadows;
    ++result.meshes;
    // Reads the mesh through the renderer because the local pointer has been moved from.
    result.triangles += static_cast<int>(r.mesh->triangleCount());
}

// Run once per build: the block and lamp meshes are moved out of their chunks.
void TownBuilder::flush() {
    auto glow = material("town lamps", drawnFirst);
    glow->emission = palette.lampGlow;
    for (Layer layer : {Solid, Glow})
        for (auto& [key, mesh] : chunks[layer])
            if (!mesh.indices.empty())
                addRenderer(chunkName(layer == Solid ? "Blocks" : "Lamps", key), std::move(mesh),
                            layer == Glow ? glow : material("town", drawnFirst), true);
    // One mesh per block of streets: paint, then tarmac, then pavement, so each pixel is shaded once.
    std::map<std::pair<int, int>, engine::Mesh> streets;
    // The layer loop is the outer one, which fixes the order of triangles within each block's
    // mesh.
    for (Layer layer : {Paint, Road, Walk})
        for (auto& [key, mesh] : chunks[layer]) streets[key].append(mesh);
    for (auto& [key, mesh] : streets)
        // Flat paint and tarmac cast no shadow worth drawing: keep them out of the shadow pass.
        addRenderer(chunkName("Streets", key), std::move(mesh), material("town streets", drawnSecond), false);
}

std::string TownBuilder::chunkName(const char* kind, const std::pair<int, int>& key) {
    return std::string(kind) + " " + std::to_string(key.first) + "," + std::to_string(key.second);
}

} // namespace game::town

namespace game {

TownSceneryResult addTownScenery(engine::Scene& scene, const CityLayout& city, const TownLook& look,
                                 const TownSceneryOptions& options) {
    TownSceneryResult result;
    if (!city.ok) {
        result.error = city.error.empty() ? "the street layout did not load" : city.error;
        return result;
    }
    if (!look.ok) {
        result.error = look.error.empty() ? "the town's look did not load" : look.error;
        return result;
    }
    const town::TownLayout layout = town::fromCity(city);
    // Tested after the conversion, so a layout whose streets were all dropped by fromCity ends
    // here too.
    if (layout.streets.empty()) {
        result.error = "the street layout has no streets";
        return result;
    }
    // The builder fills in result as it goes, and ok is set only once build has returned.
    town::TownBuilder(scene, layout, look, result).build(options);
    result.ok = true;
    scene.runtime().log().info("town: " + std::to_string(result.buildings) + " buildings, " +
                               std::to_string(result.trees) + " trees, " + std::to_string(result.lampPosts) +
                               " lamp posts, " + std::to_string(result.meshes) + " meshes, " +
                               std::to_string(result.triangles) + " triangles, " +
                               std::to_string(result.parkedCars) + " parked cars");
    return result;
}

TownSceneryResult addTownScenery(engine::Scene& scene, const std::string& layoutPath,
                                 const TownSceneryOptions& options) {
    // One path serves both loaders, since the streets and the look sit in the same file.
    return addTownScenery(scene, loadCityLayout(layoutPath), loadTownLook(layoutPath), options);
}

} // namespace game
