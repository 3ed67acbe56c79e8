// Mesh bookkeeping: bounds, normals, colours and appending one mesh into another.
#include "engine/render/mesh.hpp"

#include <algorithm>

namespace engine {

// Keeps a mesh's vertex arrays, bounding box and change counter in step while geometry is edited
// or merged. The length of positions is the vertex count; normals match it, and colours and uvs
// are either empty or equally long, which isValid checks. append updates the box and the counter
// itself. addVertex, setColour, tint and recalculateNormals touch neither, so markChanged has to
// follow them where the box or counter matters.
void Mesh::markChanged() {
    recalculateBounds();
    ++changeCount;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        box = {};
        return;
    }
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    box = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by zero-area ones, have a sum near zero; they get
        // an upward normal instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

void Mesh::setColour(const glm::vec4& colour) {
    colours.assign(positions.size(), colour);
}

void Mesh::tint(const glm::vec4& colour) {
    if (colours.empty()) colours.assign(positions.size(), glm::vec4(1.0f));
    for (glm::vec4& c : colours) c *= colour;
}

// White vertices leave an empty colour array empty. The first other colour backfills white before
// the push: after three uncoloured vertices, a red fourth gives white, white, white, red.
std::uint32_t Mesh::addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c) {
    // Keep the optional arrays in step once they are in use.
    if (colours.empty() && c != glm::vec4(1.0f)) colours.assign(positions.size(), glm::vec4(1.0f));
    positions.push_back(p);
    normals.push_back(n);
    if (!colours.empty()) colours.push_back(c);
    if (!uvs.empty()) uvs.push_back(glm::vec2(0.0f));
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tintColour) {
    // Taken before the arrays grow, since it shifts the part's indices: with 8 vertices already
    // here, index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(positions.size());
    const bool wantColours = !colours.empty() || !other.colours.empty() || tintColour != glm::vec4(1.0f);
    if (wantColours && colours.empty()) colours.assign(positions.size(), glm::vec4(1.0f));
    const bool wantUvs = !uvs.empty() || !other.uvs.empty();
    if (wantUvs && uvs.empty()) uvs.assign(positions.size(), glm::vec2(0.0f));

    // Normals go through the inverse transpose so that scaled parts stay lit correctly.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two corners so faces still face outwards.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;

    // Sized once per part (the vectors still grow geometrically across many parts), then filled in place.
    const std::size_t count = other.positions.size();
    const glm::mat3 linear(transform);
    const glm::vec3 offset(transform[3]);
    positions.resize(base + count);
    normals.resize(base + count);
    if (wantColours) colours.resize(base + count);
    if (wantUvs) uvs.resize(base + count);
    for (std::size_t i = 0; i < count; ++i) {
        // Applies only the upper 3x3 and the translation, so the transform must be affine; a
        // projection's bottom row would be ignored.
        positions[base + i] = linear * other.positions[i] + offset;
        const glm::vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        normals[base + i] = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    if (wantColours) {
        if (other.colours.empty())
            std::fill(colours.begin() + base, colours.end(), tintColour);
        else
            for (std::size_t i = 0; i < count; ++i) colours[base + i] = other.colours[i] * tintColour;
    }
    if (wantUvs) {
        if (other.uvs.empty())
            std::fill(uvs.begin() + base, uvs.end(), glm::vec2(0.0f));
        else
            std::copy(other.uvs.begin(), other.uvs.begin() + static_cast<std::ptrdiff_t>(count),
                      uvs.begin() + base);
    }
    const std::size_t firstIndex = indices.size();
    // Integer division drops a trailing incomplete triangle: 7 indices give 2 triangles.
    const std::size_t triangles = other.indices.size() / 3;
    indices.resize(firstIndex + 3 * triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        std::uint32_t a = other.indices[3 * t] + base, b = other.indices[3 * t + 1] + base,
                      c = other.indices[3 * t + 2] + base;
        // A scale of (-1, 1, 1) has determinant -1, so triangle 0, 1, 2 is stored as 0, 2, 1.
        if (mirrored) std::swap(b, c);
        indices[firstIndex + 3 * t] = a;
        indices[firstIndex + 3 * t + 1] = b;
        indices[firstIndex + 3 * t + 2] = c;
    }
    // Grow the box by the new part only, so merging many parts stays linear.
    if (base == 0) {
        // With no earlier vertices the box is computed afresh, so whatever it held before is not
        // merged in.
        recalculateBounds();
    } else if (positions.size() > base) {
        // The condition above guarantees that positions[base] exists; a part without vertices
        // leaves the box as it was.
        glm::vec3 lo = positions[base], hi = positions[base];
        for (std::size_t i = base; i < positions.size(); ++i) {
            lo = glm::min(lo, positions[i]);
            hi = glm::max(hi, positions[i]);
        }
        box.encapsulate(Bounds::fromMinMax(lo, hi));
    }
    ++changeCount;
}

bool Mesh::isValid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n) return false;
    if (!colours.empty() && colours.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    // Indices are unsigned, so the upper bound is enough. An entirely empty mesh passes.
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

} // namespace engine
