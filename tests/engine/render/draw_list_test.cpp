// What a frame would draw, headless: culling (of whole meshes and of cells), the two sort orders, and
// static batching.
#include <gtest/gtest.h>

#include "engine/render/draw_list.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "render_fixture.hpp"

using namespace engine;
using engine::test::RenderScene;

// Builds a draw list from a small scene without drawing it, so that tests can read what would be
// drawn and in which order. Tests place boxes with put(), which share one mesh and whichever
// material they are given, then call build() to fill the list from the camera's current planes,
// position and direction. The list is a snapshot: a change to the scene or camera shows only after
// another build(). The camera starts at the origin looking along +Z, so a larger z means further
// away.
struct Drawing : RenderScene {
    std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    std::shared_ptr<Material> opaque = std::make_shared<Material>();
    std::shared_ptr<Material> glass = [] {
        auto m = std::make_shared<Material>();
        m->makeTransparent();
        return m;
    }();
    Camera& cam = addCamera();
    DrawList list;

    MeshRenderer& put(const char* name, const glm::vec3& at, std::shared_ptr<Material> m) {
        Object& o = scene().createObject(name);
        o.transform.setLocalPosition(at);
        return o.addComponent<MeshRenderer>(box, std::move(m));
    }
    void build() {
        list.build(scene(), cam.frustumPlanes(), cam.transform().position(), cam.transform().forward());
    }
};

TEST_F(Drawing, CullsWhatTheCameraCannotSee) {
    put("ahead", {0, 0, 10}, opaque);
    put("behind", {0, 0, -10}, opaque);
    put("hidden", {0, 0, 12}, opaque).setEnabled(false);
    put("inactive", {0, 0, 14}, opaque).object().setActive(false);
    build();
    // Only the box behind the camera counts as culled. The disabled and the inactive one are
    // passed over before the count, which is why it is 1 and not 3.
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].renderer->object().name, "ahead");
    EXPECT_EQ(list.culled, 1);
}

// A ground cut into cells is drawn as the cells in view, nearest first, each with its own run and bounds.
TEST_F(Drawing, AMeshCutIntoCellsIsCulledCellByCell) {
    Mesh plane = makePlane(320, 320, glm::vec4(1), 10);
    // Cuts the mesh in place, so it has to happen before the mesh is copied into the shared const
    // one. 320 / 32 gives ten cells a side, 100 in all.
    cutIntoCells(plane, 32.0f);
    ASSERT_EQ(plane.cells.size(), 100u);
    Object& ground = scene().createObject("ground");
    ground.transform.setLocalPosition({0, -1, 0});
    ground.addComponent<MeshRenderer>(std::make_shared<const Mesh>(plane), opaque);
    build();
    ASSERT_FALSE(list.opaque.empty());
    // The camera stands over the middle of the plane, so about 50 cells lie ahead of it at most,
    // and the sides of the view remove more.
    EXPECT_LT(list.opaque.size(), 60u) << "the half behind the camera is left out";
    // For a cut mesh the culled count goes up per cell, not per renderer, so drawn and culled
    // cells together make the full 100.
    EXPECT_EQ(list.culled + static_cast<int>(list.opaque.size()), 100);
    // Starts below any real depth so that the first item passes the order check.
    float depth = -1e9f;
    for (const DrawItem& item : list.opaque) {
        EXPECT_GT(item.indexCount, 0u);
        EXPECT_GT(item.world.max().z, 0.0f) << "in front of the camera";
        EXPECT_GE(item.viewDepth, depth) << "near cells first";
        depth = item.viewDepth;
        EXPECT_NEAR(item.world.center.y, -1.0f, 1e-4f) << "bounds in world space";
    }
}

TEST_F(Drawing, TransparentQueueRunsBackToFrontAfterTheOpaqueOne) {
    // Added as near, far, mid, so neither the order of creation nor its reverse would pass for
    // back to front.
    put("near glass", {0, 0, 5}, glass);
    put("far glass", {0, 0, 30}, glass);
    put("mid glass", {0, 0, 15}, glass);
    put("wall", {0, 0, 40}, opaque);
    build();
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_EQ(list.transparent[0].renderer->object().name, "far glass");
    EXPECT_EQ(list.transparent[1].renderer->object().name, "mid glass");
    EXPECT_EQ(list.transparent[2].renderer->object().name, "near glass");
    EXPECT_EQ(list.opaque.size(), 1u);
}

TEST_F(Drawing, AFlashingCopyMovesOnlyItsRendererToTheTransparentQueue) {
    MeshRenderer& a = put("car a", {0, 0, 10}, opaque);
    put("car b", {2, 0, 10}, opaque);
    // Both cars were given the same material. Car b staying opaque shows that material() hands car
    // a its own copy to change.
    a.material().makeTransparent();
    build();
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].renderer, &a);
    EXPECT_EQ(list.opaque.size(), 1u);
}

TEST_F(Drawing, StaticBatchMergesByStateAndBakesColour) {
    Object& town = scene().createObject("town");
    auto red = std::make_shared<Material>(glm::vec4(1, 0, 0, 1));
    auto green = std::make_shared<Material>(glm::vec4(0, 1, 0, 1));
    auto lamp = std::make_shared<Material>();
    lamp->emission = glm::vec3(1, 1, 0.5f);
    for (int i = 0; i < 4; ++i) {
        Object& house = scene().createObject("house", &town);
        house.transform.setLocalPosition({static_cast<float>(i) * 3, 0, 10});
        // Even houses are green and odd ones red, so the first is green and the last red. The
        // front and back vertex colours checked below rely on this.
        house.addComponent<MeshRenderer>(box, i % 2 ? red : green);
    }
    Object& lampPost = scene().createObject("lamp", &town);
    lampPost.addComponent<MeshRenderer>(box, lamp);
    const int batches = staticBatch(town);
    EXPECT_EQ(batches, 1); // the lamp glows (other state) and stands alone
    build();
    ASSERT_EQ(list.opaque.size(), 2u);
    // A single box has 24 vertices, four for each of six faces, so the larger mesh is the merged
    // one. Picking it by size keeps the test independent of the order in the list.
    const DrawItem* merged = list.opaque[0].mesh->vertexCount() > 24 ? &list.opaque[0] : &list.opaque[1];
    EXPECT_EQ(merged->mesh->vertexCount(), 4u * 24u);
    // The merged material is white because the house colours now sit in the vertices and must not
    // be tinted a second time.
    EXPECT_EQ(merged->material->colour, glm::vec4(1.0f));
    EXPECT_EQ(merged->mesh->colours.front(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(merged->mesh->colours.back(), glm::vec4(1, 0, 0, 1));
    // The last house stands at x = 9 and its box reaches half a unit further, so the house
    // positions have been baked into the vertices.
    EXPECT_NEAR(merged->mesh->bounds().max().x, 9.5f, 1e-4f);
}

TEST_F(Drawing, CameraKeptAcrossLoadsSeesTheNewScene) {
    // The fixture holds the camera by reference, so its object has to outlive the load for build()
    // to use it afterwards.
    rt.keepAcrossLoads(cam.object());
    rt.sceneList().add(1, "Next", [this](Scene& s) {
        Object& o = s.createObject("prop");
        o.transform.setLocalPosition({0, 0, 8});
        o.addComponent<MeshRenderer>(box, opaque);
    });
    rt.loadSceneImmediately(1);
    // build() asks for scene() again, so the list comes from the newly loaded scene while the
    // planes come from the old camera.
    build();
    EXPECT_EQ(list.opaque.size(), 1u);
}
