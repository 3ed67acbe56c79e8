// Procedural meshes: counts, bounds, unit normals and outward winding; road ribbons, merges and cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/virtual_axes.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/road_ribbon.hpp"

using namespace engine;

// A file that builds wheels and reads the virtual axes sees both enums under their own names.
static_assert(MeshAxis::X != MeshAxis::Z && Axis::Horizontal != Axis::Jump);

namespace {

// Builds meshes in code and checks their geometry: counts, bounds, normals, winding and the
// regrouping into cells. Most checks go triangle by triangle through faceNormal and centroid. The
// face normal is a plain cross product that is not scaled to unit length, so its direction follows
// the order of the three indices, and the tests use only its sign. Convex solids are tested
// against their own centre, while planes and roads must simply face up.
glm::vec3 faceNormal(const Mesh& m, std::size_t t) {
    const glm::vec3 a = m.positions[m.indices[t * 3]], b = m.positions[m.indices[t * 3 + 1]],
                    c = m.positions[m.indices[t * 3 + 2]];
    return glm::cross(b - a, c - a);
}

// The mean of the three corners. It serves as a point on the face for the outward test, and the
// cell test uses it to decide which square owns a triangle.
glm::vec3 centroid(const Mesh& m, std::size_t t) {
    return (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] +
            m.positions[m.indices[t * 3 + 2]]) /
           3.0f;
}

// Every triangle of a convex solid faces away from its centre and agrees with its vertex normals.
void expectOutwardAndUnit(const Mesh& m, const std::string& what) {
    // The loops below index the arrays straight from the index list, so an invalid mesh must stop
    // here. A failed ASSERT leaves only this helper; the caller carries on with its next shape.
    ASSERT_TRUE(m.isValid()) << what;
    for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    glm::vec3 centre(0.0f); // the mean of the corners lies strictly inside a convex solid
    for (const glm::vec3& p : m.positions) centre += p / static_cast<float>(m.vertexCount());
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 n = faceNormal(m, t);
        // The strict comparison also rejects a triangle with no area, whose normal is zero and
        // gives a product of 0.
        ASSERT_GT(glm::dot(n, centroid(m, t) - centre), 0.0f) << what << " triangle " << t;
        // Corner normals need only lie on the same side as the face, not equal its normal, because
        // smooth round sides share normals between neighbouring faces.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(n, m.normals[m.indices[t * 3 + k]]), 0.0f) << what << " triangle " << t;
    }
}

// One shape with its expected counts; size is the full extent along each axis, not half of it.
struct BuilderCase {
    std::string what;
    std::function<Mesh()> build;
    std::size_t vertices, triangles;
    glm::vec3 size;
};

} // namespace

TEST(MeshBuilders, CountsBoundsAndWinding) {
    // The counts follow from flat faces not sharing corners. A box has 6 faces of 4 corners, so 24
    // vertices and 12 triangles. A wedge has 3 quads and 2 triangular sides: 12 + 6 = 18 vertices
    // and 6 + 2 = 8 triangles. The capsule's 7 bands of 8 quads would give 112 triangles, but 8
    // collapse at each pole, leaving 96.
    const BuilderCase cases[] = {
        {"box",
         [] {
             return makeBox({2, 1, 4});
         },
         24,
         12,
         {2, 1, 4}},
        {"wedge",
         [] {
             return makeWedge({2, 1, 3});
         },
         18,
         8,
         {2, 1, 3}},
        {"wedge with a front face",
         [] {
             return makeWedge({2, 1, 3}, glm::vec4(1), 0.4f);
         },
         24,
         12,
         {2, 1, 3}},
        {"wheel",
         [] { return makeCylinder(0.4f, 0.3f, 12, glm::vec4(1), MeshAxis::X); },
         26 + 26,
         24 + 24,
         {0.3f, 0.8f, 0.8f}},
        {"pillar", [] { return makeCylinder(1.0f, 3.0f, 8); }, 18 + 18, 16 + 16, {2, 3, 2}},
        {"capsule",
         [] { return makeCapsule(0.5f, 2.0f, 8, 3); },
         8 * 9,
         8 * (2 * 3 + 1) * 2 - 2 * 8,
         {1, 2, 1}},
        {"lying capsule",
         [] { return makeCapsule(0.5f, 3.0f, 8, 3, glm::vec4(1), MeshAxis::Z); },
         72,
         96,
         {1, 1, 3}},
    };
    for (const BuilderCase& c : cases) {
        const Mesh m = c.build();
        EXPECT_EQ(m.vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(m.triangleCount(), c.triangles) << c.what;
        // The round shapes use 8 or 12 segments, multiples of four, so corners land on both cross
        // axes and the bounds reach the full diameter. Ten segments would fall short on one axis.
        const glm::vec3 size = m.bounds().size();
        EXPECT_LT(glm::length(size - c.size), 1e-3f)
            << c.what << " size " << size.x << " " << size.y << " " << size.z;
        // Convex pieces centred on the origin.
        EXPECT_LT(glm::length(m.bounds().center), 1e-4f) << c.what;
        expectOutwardAndUnit(m, c.what);
    }
}

TEST(MeshBuilders, PlaneFacesUpAndSplitsIntoCells) {
    const Mesh m = makePlane(10, 20, glm::vec4(0, 1, 0, 1), 4);
    ASSERT_TRUE(m.isValid());
    // Four divisions a side give 5 x 5 vertices and 4 x 4 squares of two triangles.
    EXPECT_EQ(m.vertexCount(), 25u);
    EXPECT_EQ(m.triangleCount(), 32u);
    for (std::size_t t = 0; t < m.triangleCount(); ++t) EXPECT_GT(faceNormal(m, t).y, 0.0f);
    EXPECT_EQ(m.bounds().size(), glm::vec3(10, 0, 20));
    EXPECT_EQ(m.colours[7], glm::vec4(0, 1, 0, 1));
}

TEST(MeshBuilders, ColourGoesToEveryVertex) {
    const Mesh m = makeBox({1, 1, 1}, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(m.colours.size(), m.vertexCount());
    for (const glm::vec4& c : m.colours) EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(makeBox({1, 1, 1}).colours.empty()); // white needs no array
}

TEST(RoadRibbon, OpenAndClosedStrips) {
    std::vector<RoadPoint> pts = {
        {{0, 0, 0}, 8, 0}, {{0, 0, 10}, 8, 0}, {{10, 0, 20}, 6, 0}, {{20, 0, 20}, 6, 0}};
    const Mesh open = makeRoadRibbon(pts);
    ASSERT_TRUE(open.isValid());
    // Each point gives a left and a right vertex, and each of the three gaps between points gives
    // two triangles.
    EXPECT_EQ(open.vertexCount(), 8u);
    EXPECT_EQ(open.triangleCount(), 6u);
    for (std::size_t t = 0; t < open.triangleCount(); ++t) EXPECT_GT(faceNormal(open, t).y, 0.0f);
    // The first point runs along +Z: its left edge is at -X, its right at +X, width 8.
    EXPECT_LT(glm::length(open.positions[0] - glm::vec3(-4, 0, 0)), 1e-4f);
    EXPECT_LT(glm::length(open.positions[1] - glm::vec3(4, 0, 0)), 1e-4f);

    // A round loop of twelve points, driven either way round.
    std::vector<RoadPoint> ring;
    for (int i = 0; i < 12; ++i) {
        const float a = glm::radians(30.0f * static_cast<float>(i));
        ring.push_back({{40 * std::sin(a), 0, 40 * std::cos(a)}, 8, 0});
    }
    RoadStyle loop;
    loop.closed = true;
    const Mesh closed = makeRoadRibbon(ring, loop);
    // Closing the loop adds a gap from the last point back to the first: 12 gaps of two triangles,
    // where an open strip would have 22.
    EXPECT_EQ(closed.triangleCount(), 24u);
    for (std::size_t t = 0; t < closed.triangleCount(); ++t) EXPECT_GT(faceNormal(closed, t).y, 0.0f);
    // Driving the other way swaps left and right, and the surface must still face up.
    std::reverse(ring.begin(), ring.end());
    const Mesh backwards = makeRoadRibbon(ring, loop);
    for (std::size_t t = 0; t < backwards.triangleCount(); ++t) EXPECT_GT(faceNormal(backwards, t).y, 0.0f);
}

TEST(RoadRibbon, PositiveBankingRaisesTheRightEdge) {
    std::vector<RoadPoint> pts = {{{0, 0, 0}, 10, 10}, {{0, 0, 10}, 10, 10}};
    const Mesh m = makeRoadRibbon(pts);
    EXPECT_GT(m.positions[1].y, 0.5f);
    EXPECT_LT(m.positions[0].y, -0.5f);
    // Half the width of 10 is 5, and 5 x sin 10° is about 0.87, so the edge turns about the centre
    // line and the left one sinks as much.
    EXPECT_NEAR(m.positions[1].y, 5.0f * std::sin(glm::radians(10.0f)), 1e-4f);
    // The normal tilts towards the low (left) side and the faces still point up it.
    EXPECT_LT(m.normals[0].x, 0.0f);
    EXPECT_GT(glm::dot(faceNormal(m, 0), m.normals[0]), 0.0f);
    glm::vec3 l, r;
    // roadEdges must agree with the ribbon's own first pair of vertices, banking included.
    roadEdges(pts, false, 0, l, r);
    EXPECT_LT(glm::length(l - m.positions[0]) + glm::length(r - m.positions[1]), 1e-4f);
}

TEST(MeshMerge, PartsKeepTheirPlacementColourAndWinding) {
    const Mesh box = makeBox({1, 1, 1});
    const Mesh wheel = makeCylinder(0.5f, 0.2f, 8, glm::vec4(1), MeshAxis::X);
    const glm::mat4 right = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0));
    // A mirrored copy (scale -1 on X) must still face outwards.
    const glm::mat4 mirrored =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-3, 0, 0)), glm::vec3(-1, 1, 1));
    const Mesh merged = mergeMeshes({{&box, glm::mat4(1.0f), glm::vec4(1, 0, 0, 1)},
                                     {&wheel, right, glm::vec4(1)},
                                     {&wheel, mirrored, glm::vec4(0, 0, 1, 1)}});
    ASSERT_TRUE(merged.isValid());
    EXPECT_EQ(merged.vertexCount(), box.vertexCount() + 2 * wheel.vertexCount());
    EXPECT_EQ(merged.triangleCount(), box.triangleCount() + 2 * wheel.triangleCount());
    // The wheel is 0.2 wide about x = 3, so it ends at 3.1; the mirrored one ends at -3.1.
    EXPECT_NEAR(merged.bounds().max().x, 3.1f, 1e-4f);
    EXPECT_NEAR(merged.bounds().min().x, -3.1f, 1e-4f);
    // Parts are laid down in list order: the first vertex is the box's and the last the mirrored
    // wheel's. The box carries no colour array, yet its vertices must take the colour given with
    // the part.
    EXPECT_EQ(merged.colours.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(merged.colours.back(), glm::vec4(0, 0, 1, 1));
    // Each part is convex about its own centre; check the mirrored wheel's triangles.
    const std::size_t firstMirrored = box.triangleCount() + wheel.triangleCount();
    for (std::size_t t = firstMirrored; t < merged.triangleCount(); ++t) {
        ASSERT_GT(glm::dot(faceNormal(merged, t), centroid(merged, t) - glm::vec3(-3, 0, 0)), 0.0f) << t;
        ASSERT_GT(glm::dot(faceNormal(merged, t), merged.normals[merged.indices[t * 3]]), 0.0f) << t;
    }
}

TEST(MeshBounds, TransformedBoxCoversTheTurnedCorners) {
    const Bounds b{{0, 0, 0}, {1, 1, 2}};
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn applies first and the shift second, so the centre ends at x = 5. A quarter turn
    // about Y swaps the half sizes on X and Z: (1, 1, 2) becomes (2, 1, 1).
    const Bounds t = b.transformed(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)) * turn);
    EXPECT_LT(glm::length(t.center - glm::vec3(5, 0, 0)), 1e-5f);
    EXPECT_LT(glm::length(t.extents - glm::vec3(2, 1, 1)), 1e-5f);
}

// The cells regroup the triangles without losing or changing any: each run holds the triangles whose
// centres lie in its square, inside the run's bounds.
TEST(MeshCells, EveryTriangleLandsOnceInTheSquareOfItsCentre) {
    Mesh m = makePlane(100, 60, glm::vec4(1), 10);
    // The box stands within the plane's outline, so the grid still spans 100 x 60.
    m.append(makeBox({2, 8, 2}), glm::translate(glm::mat4(1.0f), {40, 4, 20}));
    const Mesh before = m;
    cutIntoCells(m, 32.0f);
    ASSERT_TRUE(m.isValid());
    EXPECT_EQ(m.positions, before.positions) << "the vertices stay";
    // 100 / 32 rounds up to 4 columns and 60 / 32 to 2 rows. The last column starts 96 m in and is
    // not empty, because some plane triangles have their centre at about 96.7 m.
    EXPECT_EQ(m.cells.size(), 4u * 2u) << "100 x 60 m in 32 m squares";

    auto triangleKey = [](const Mesh& mesh, std::size_t t) {
        // The key keeps the index order, so a triangle that was flipped or had its corners rotated
        // would count as a different one.
        return std::array<std::uint32_t, 3>{mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]};
    };
    std::vector<std::array<std::uint32_t, 3>> was, now;
    for (std::size_t t = 0; t < before.triangleCount(); ++t) was.push_back(triangleKey(before, t));
    std::uint32_t next = 0;
    for (const MeshCell& cell : m.cells) {
        ASSERT_EQ(cell.firstIndex, next) << "runs follow each other";
        ASSERT_GT(cell.indexCount, 0u);
        next += cell.indexCount;
        // The run's first triangle names the square for the rest. Squares are counted from the low
        // corner of the mesh: the box at x = 40, z = 20 lies 90 m and 50 m in, so column 2, row 1.
        const glm::vec3 square = glm::floor((centroid(m, cell.firstIndex / 3) - m.bounds().min()) / 32.0f);
        for (std::size_t t = cell.firstIndex / 3; t < (cell.firstIndex + cell.indexCount) / 3; ++t) {
            now.push_back(triangleKey(m, t));
            const glm::vec3 c = centroid(m, t);
            EXPECT_EQ(glm::floor((c - m.bounds().min()) / 32.0f).x, square.x);
            EXPECT_EQ(glm::floor((c - m.bounds().min()) / 32.0f).z, square.z);
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 p = m.positions[m.indices[3 * t + k]];
                // A triangle belongs by its centre but may reach over the square's edge, so the
                // cell's bounds must hold its corners, not just the square.
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, cell.bounds.min() - 1e-4f)) &&
                            glm::all(glm::lessThanEqual(p, cell.bounds.max() + 1e-4f)));
            }
        }
    }
    EXPECT_EQ(next, m.indices.size()) << "the runs cover the whole list";
    // Cutting changes the order of the triangles, so both lists are sorted before they are
    // compared.
    std::sort(was.begin(), was.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, was) << "the same triangles, wound the same way";

    Mesh small = makeBox({3, 3, 3});
    cutIntoCells(small, 32.0f);
    EXPECT_TRUE(small.cells.empty()) << "a mesh within one square stays whole";
}
