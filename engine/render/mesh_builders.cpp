// The procedural builders; every face is wound so that its cross product points outwards.
#include "engine/render/mesh_builders.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Builds each shape from a few vertex helpers. A builder adds white vertices with their normals
// and passes candidate triangles to addFacing, which settles the winding from an outward
// direction, so corners need only go round a face in order, in either sense. finish then applies
// the colour and refreshes the bounds. Round shapes are built along Y and turned as their last
// step, while merging bypasses the helpers and relies on Mesh::append.
constexpr float Pi = 3.14159265358979f;

// Adds triangle a, b, c turned to face along `outward`; degenerate ones are dropped.
void addFacing(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    // The cross product is twice the triangle's area long, so the test below drops areas under
    // 5e-8, such as the half of a quad that collapses at a small capsule's pole.
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.addTriangle(a, b, c);
}

// A flat polygon face (3 or 4 corners, in order around it) with its own vertices.
void addFlatFace(Mesh& m, std::initializer_list<glm::vec3> corners, const glm::vec3& normal,
                 const glm::vec4& c) {
    std::uint32_t idx[4];
    int n = 0;
    for (const glm::vec3& p : corners) idx[n++] = m.addVertex(p, normal, c);
    addFacing(m, idx[0], idx[1], idx[2], normal);
    // The second triangle shares the diagonal from corner 0 to corner 2, which covers the face
    // only if the corners are listed in order around it.
    if (n == 4) addFacing(m, idx[0], idx[2], idx[3], normal);
}

// A quad of shared smooth vertices, turned by the mean of their normals.
void addSmoothQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Left unnormalised, because addFacing uses only the sign of the dot product.
    glm::vec3 out = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
    addFacing(m, a, b, c, out);
    addFacing(m, a, c, d, out);
}

// The rotation carries +Y onto the chosen axis: -90 degrees about Z takes (0, 1, 0) to (1, 0, 0),
// and +90 degrees about X takes it to (0, 0, 1). Being a pure rotation, it mirrors nothing and the
// winding stays outward.
glm::mat4 axisFromY(MeshAxis axis) {
    switch (axis) {
    case MeshAxis::X:
        return glm::rotate(glm::mat4(1.0f), -Pi / 2, glm::vec3(0, 0, 1));
    case MeshAxis::Z:
        return glm::rotate(glm::mat4(1.0f), Pi / 2, glm::vec3(1, 0, 0));
    case MeshAxis::Y:
        break;
    }
    return glm::mat4(1.0f);
}

Mesh alongAxis(Mesh built, MeshAxis axis) {
    if (axis == MeshAxis::Y) {
        built.markChanged();
        return built;
    }
    Mesh out;
    // Appending to an empty mesh turns positions and normals together and grows the bounds from
    // the turned part.
    out.append(built, axisFromY(axis));
    return out;
}

void finish(Mesh& m, const glm::vec4& colour) {
    // The builders' vertices are white already, so white needs no second pass. markChanged comes
    // last so that the bounds cover the finished arrays.
    if (colour != glm::vec4(1.0f)) m.setColour(colour);
    m.markChanged();
}

} // namespace

Mesh makeBox(const glm::vec3& size, const glm::vec4& colour) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec4 w(1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            // u and v are the two axes that span the face. For axis 0 and sign 1 the normal is +X,
            // u is Y and v is Z, so size (2, 4, 6) gives corners (1, ±2, ±3).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            // The signs walk round the square, so neighbouring corners share an edge. This order
            // faces along the positive axis; for sign -1 addFacing swaps it.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                corner[i][axis] = h[axis] * sign;
                corner[i][u] = h[u] * su[i];
                corner[i][v] = h[v] * sv[i];
            }
            addFlatFace(m, {corner[0], corner[1], corner[2], corner[3]}, n, w);
        }
    finish(m, colour);
    return m;
}

Mesh makeWedge(const glm::vec3& size, const glm::vec4& colour, float frontHeight) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    const float f = std::clamp(frontHeight, 0.0f, 1.0f);
    // frontHeight is a fraction of the height: size.y = 2 with 0.25 puts the front's top edge at
    // -1 + 0.5 = -0.5.
    const float yFront = -h.y + f * size.y;
    const glm::vec4 w(1.0f);
    // Corners: b = bottom, t = top; k = back (-Z), f = front (+Z); l = left (-X), r = right (+X).
    const glm::vec3 bkl(-h.x, -h.y, -h.z), bkr(h.x, -h.y, -h.z), bfl(-h.x, -h.y, h.z), bfr(h.x, -h.y, h.z);
    const glm::vec3 tkl(-h.x, h.y, -h.z), tkr(h.x, h.y, -h.z), tfl(-h.x, yFront, h.z), tfr(h.x, yFront, h.z);
    addFlatFace(m, {bkl, bkr, bfr, bfl}, {0, -1, 0}, w);
    addFlatFace(m, {bkl, bkr, tkr, tkl}, {0, 0, -1}, w);
    if (f > 0.0f) addFlatFace(m, {bfl, bfr, tfr, tfl}, {0, 0, 1}, w);
    // Perpendicular to the ramp in the YZ plane: height 2, depth 4 and a front height of 0.5 drop
    // by 1.5, giving a normal along (0, 4, 1.5).
    const glm::vec3 slope = glm::normalize(glm::vec3(0.0f, size.z, size.y - (yFront + h.y)));
    addFlatFace(m, {tkl, tkr, tfr, tfl}, slope, w);
    // At zero front height the front's top and bottom corners coincide, so each side is a triangle
    // and the front face is left out.
    if (f > 0.0f) {
        addFlatFace(m, {bkl, bfl, tfl, tkl}, {-1, 0, 0}, w);
        addFlatFace(m, {bkr, bfr, tfr, tkr}, {1, 0, 0}, w);
    } else {
        addFlatFace(m, {bkl, bfl, tkl}, {-1, 0, 0}, w);
        addFlatFace(m, {bkr, bfr, tkr}, {1, 0, 0}, w);
    }
    finish(m, colour);
    return m;
}

Mesh makeCylinder(float radius, float length, int segments, const glm::vec4& colour, MeshAxis axis) {
    segments = std::max(segments, 3);
    Mesh m;
    const float hy = length * 0.5f;
    const glm::vec4 w(1.0f);
    std::vector<std::uint32_t> bottom(segments + 1), top(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        // The modulo gives the extra last column angle 0, so it lands exactly on column 0 and the
        // seam has no gap from rounding.
        float a = 2.0f * Pi * static_cast<float>(i % segments) / static_cast<float>(segments);
        glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        bottom[i] = m.addVertex(glm::vec3(n.x * radius, -hy, n.z * radius), n, w);
        top[i] = m.addVertex(glm::vec3(n.x * radius, hy, n.z * radius), n, w);
    }
    for (int i = 0; i < segments; ++i) addSmoothQuad(m, bottom[i], bottom[i + 1], top[i + 1], top[i]);
    // The caps get their own rim vertices, since a shared one could not hold both the side's
    // radial normal and the cap's flat one.
    for (int capSide = -1; capSide <= 1; capSide += 2) {
        const glm::vec3 n(0.0f, static_cast<float>(capSide), 0.0f);
        const std::uint32_t centre = m.addVertex(n * hy, n, w);
        std::uint32_t first = 0;
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
            std::uint32_t v =
                m.addVertex(glm::vec3(std::cos(a) * radius, capSide * hy, std::sin(a) * radius), n, w);
            if (i == 0) first = v;
            if (i > 0) addFacing(m, centre, v - 1, v, n);
        }
        // Rim vertices directly follow the centre, so centre + segments is the last of them. With
        // 16 segments the loop adds 15 triangles and this one closes the fan.
        addFacing(m, centre, centre + static_cast<std::uint32_t>(segments), first, n);
    }
    finish(m, colour);
    return alongAxis(std::move(m), axis);
}

Mesh makeCapsule(float radius, float height, int segments, int rings, const glm::vec4& colour, MeshAxis axis) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Height 2 and radius 0.5 leave 0.5, so the equators sit at ±0.5 and the poles at ±1. A height
    // below two radii gives a full sphere of that radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    Mesh m;
    const glm::vec4 w(1.0f);
    // Latitude rings from the top pole to the bottom pole; the two equators bound the straight part.
    std::vector<std::uint32_t> prev, cur;
    // Adds one ring at latitude phi around centreY and joins it to the ring before; the swap then
    // makes it the previous ring for the next call, so rings must be added in order from top to
    // bottom.
    auto addRing = [&](float phi, float centreY) {
        cur.clear();
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * Pi * static_cast<float>(i % segments) / static_cast<float>(segments);
            glm::vec3 n(std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a));
            cur.push_back(m.addVertex(glm::vec3(0.0f, centreY, 0.0f) + n * radius, n, w));
        }
        if (!prev.empty())
            for (int i = 0; i < segments; ++i) addSmoothQuad(m, prev[i], prev[i + 1], cur[i + 1], cur[i]);
        std::swap(prev, cur);
    };
    for (int i = 0; i <= rings; ++i) addRing(Pi / 2 * (1.0f - static_cast<float>(i) / rings), straight);
    // Starting again at latitude 0 makes the first strip the straight wall. If straight is 0, both
    // equators coincide and addFacing drops that strip.
    for (int i = 0; i <= rings; ++i) addRing(-Pi / 2 * static_cast<float>(i) / rings, -straight);
    finish(m, colour);
    return alongAxis(std::move(m), axis);
}

Mesh makePlane(float sizeX, float sizeZ, const glm::vec4& colour, int cells) {
    cells = std::max(cells, 1);
    Mesh m;
    const glm::vec3 n(0, 1, 0);
    const glm::vec4 w(1.0f);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            m.addVertex(glm::vec3((u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ), n, w);
        }
    m.uvs.reserve(m.positions.size());
    // addVertex takes no uv, so they are derived afterwards in vertex order: x = -sizeX / 2 gives
    // 0 and +sizeX / 2 gives 1.
    for (const glm::vec3& p : m.positions) m.uvs.push_back(glm::vec2(p.x / sizeX + 0.5f, p.z / sizeZ + 0.5f));
    // Must match the row-by-row order of the vertex loop: with 2 cells, at(1, 2) is 2 * 3 + 1 = 7.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            addSmoothQuad(m, at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    finish(m, colour);
    return m;
}

Mesh mergeMeshes(const std::vector<MeshPart>& parts) {
    Mesh out;
    std::size_t verts = 0, idx = 0;
    // Sizes are summed first so that the appends need not regrow these arrays; parts without a
    // mesh are skipped in both passes.
    for (const MeshPart& p : parts)
        if (p.mesh) {
            verts += p.mesh->positions.size();
            idx += p.mesh->indices.size();
        }
    out.positions.reserve(verts);
    out.normals.reserve(verts);
    out.indices.reserve(idx);
    for (const MeshPart& p : parts)
        if (p.mesh) out.append(*p.mesh, p.transform, p.tint);
    out.markChanged();
    return out;
}

} // namespace engine
