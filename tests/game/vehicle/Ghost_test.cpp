// Ghost: the transparent and opaque material set-ups, the flashing, and enabling again after a disable.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/mathf.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/vehicle/Ghost.hpp"

using engine::BlendFactor;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using game::Ghost;

namespace {

// Checks what the ghost component does to the materials of a car: the full transparent set-up at
// creation, a moving opacity in each frame, and the opaque set-up on disable, which a later enable
// leaves in place. stateOf() reads a material into plain values and expectState() compares them
// with one of the two reference states. The fixture gives four renderers one shared paint, so a
// change that reaches the shared material instead of a renderer's copy shows up.
struct MaterialState {
    float mode;
    int srcBlend, dstBlend, zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int renderQueue;
    float alpha;
};

MaterialState stateOf(const Material& m) {
    return {m.getFloat("_Mode"),
            m.getInt("_SrcBlend"),
            m.getInt("_DstBlend"),
            m.getInt("_ZWrite"),
            m.isKeywordEnabled("_ALPHATEST_ON"),
            m.isKeywordEnabled("_ALPHABLEND_ON"),
            m.isKeywordEnabled("_ALPHAPREMULTIPLY_ON"),
            m.renderQueue,
            m.colour.a};
}

// Non-fatal checks, so one run shows each field that differs. White is checked here for both
// set-ups: the tests start from coloured paint, so it proves that the colour was replaced.
void expectState(const Material& m, const MaterialState& want) {
    MaterialState got = stateOf(m);
    EXPECT_EQ(got.mode, want.mode);
    EXPECT_EQ(got.srcBlend, want.srcBlend);
    EXPECT_EQ(got.dstBlend, want.dstBlend);
    EXPECT_EQ(got.zWrite, want.zWrite);
    EXPECT_EQ(got.alphaTest, want.alphaTest);
    EXPECT_EQ(got.alphaBlend, want.alphaBlend);
    EXPECT_EQ(got.alphaPremultiply, want.alphaPremultiply);
    EXPECT_EQ(got.renderQueue, want.renderQueue);
    EXPECT_FLOAT_EQ(got.alpha, want.alpha);
    EXPECT_EQ(glm::vec3(m.colour), glm::vec3(1.0f)); // white
}

// The values follow the field order of MaterialState. The blend numbers 5 and 10 go with SrcAlpha
// and OneMinusSrcAlpha, which the first test reads from the same material.
const MaterialState transparent{3.0f, 5, 10, 0, false, true, false, 3000, 1.0f};
const MaterialState opaque{0.0f, 1, 0, 1, false, false, false, -1, 1.0f};

struct GhostFixture : ::testing::Test {
    engine::Runtime rt;
    std::shared_ptr<Material> paint = std::make_shared<Material>(glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
    Object* car = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* wheel = nullptr;
    MeshRenderer* hidden = nullptr;
    MeshRenderer* otherCar = nullptr;
    Ghost* ghost = nullptr;

    void SetUp() override {
        rt.sceneList().add(0, "Ghosts", [this](engine::Scene& s) {
            car = &s.createObject("car");
            body = &car->addComponent<MeshRenderer>(nullptr, paint);
            wheel = &s.createObject("wheel", car).addComponent<MeshRenderer>(nullptr, paint);
            Object& off = s.createObject("spare", car);
            hidden = &off.addComponent<MeshRenderer>(nullptr, paint);
            off.setActive(false);
            otherCar = &s.createObject("other").addComponent<MeshRenderer>(nullptr, paint);
            // Added last, when the renderers exist and the spare is already inactive, so that the
            // collected list has exactly body and wheel.
            ghost = &car->addComponent<Ghost>();
        });
        rt.loadSceneImmediately(0);
        rt.frame(0.0f);
    }
};

} // namespace

TEST(GhostMaterials, TransparentAndOpaqueSetUps) {
    Material m(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    Ghost::makeTransparent(m, 1.0f);
    expectState(m, transparent);
    EXPECT_TRUE(m.isTransparent());
    EXPECT_FALSE(m.depthWrite);
    EXPECT_EQ(m.srcBlend, BlendFactor::SrcAlpha);
    EXPECT_EQ(m.dstBlend, BlendFactor::OneMinusSrcAlpha);

    Ghost::makeOpaque(m);
    expectState(m, opaque);
    EXPECT_FALSE(m.isTransparent());
    EXPECT_TRUE(m.depthWrite);
    EXPECT_FALSE(m.blends());
}

TEST_F(GhostFixture, CreationMakesEveryActiveRendererTransparentThroughItsOwnCopy) {
    ASSERT_EQ(ghost->rends.size(), 2u); // body and wheel; the inactive spare is not collected
    for (MeshRenderer* r : {body, wheel}) {
        ASSERT_TRUE(r->hasOwnMaterial());
        EXPECT_TRUE(r->drawnMaterial()->isTransparent());
    }
    EXPECT_FALSE(hidden->hasOwnMaterial());
    EXPECT_FALSE(otherCar->hasOwnMaterial());
    // The shared paint must stay untouched, or the other car that draws with it would change too.
    EXPECT_EQ(paint->renderQueue, engine::RenderQueue::FromShader);
    EXPECT_EQ(paint->colour, glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
}

TEST_F(GhostFixture, FlashesBetweenThirtyAndHundredPercent) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        rt.frame(1.0f / 60.0f);
        // The ping-pong runs between 0 and 0.7, giving 0.3 to 1.0. At 0.5 s its input is 1.0,
        // which folds back to 0.4, and the opacity is 0.7. A full swing takes 0.7 s, so the 2 s of
        // this loop hold more than two.
        const float expected =
            engine::mathf::pingPong(static_cast<float>(rt.time().time) * 2.0f, 0.7f) + 0.3f;
        ASSERT_NEAR(ghost->alpha, expected, 1e-5f);
        ASSERT_FLOAT_EQ(body->material().colour.a, ghost->alpha);
        ASSERT_FLOAT_EQ(wheel->material().colour.a, ghost->alpha);
        lowest = std::min(lowest, ghost->alpha);
        highest = std::max(highest, ghost->alpha);
    }
    // One frame moves the opacity by 2 / 60, about 0.033, so the frame nearest a turning point
    // lies within 0.04 of it.
    EXPECT_NEAR(lowest, 0.3f, 0.04f);
    EXPECT_NEAR(highest, 1.0f, 0.04f);
}

TEST_F(GhostFixture, DisableMakesOpaqueAndEnablingAgainOnlyFlashesTheOpacity) {
    rt.frame(0.1f);
    ghost->setEnabled(false);
    expectState(body->material(), opaque);
    expectState(wheel->material(), opaque);

    ghost->setEnabled(true);
    rt.frame(0.1f);
    for (MeshRenderer* r : {body, wheel}) {
        MaterialState s = stateOf(r->material());
        EXPECT_EQ(s.renderQueue, -1);
        EXPECT_EQ(s.srcBlend, 1);
        EXPECT_EQ(s.dstBlend, 0);
        EXPECT_EQ(s.zWrite, 1);
        EXPECT_FALSE(s.alphaBlend);
        EXPECT_FLOAT_EQ(s.alpha, ghost->alpha); // the opacity moves, but nothing blends it
        // Holds after 0.2 s of game time, where the opacity is 0.4 + 0.3 = 0.7; a time right on
        // the peak would give 1.
        EXPECT_LT(s.alpha, 1.0f);
    }
}
