// Per-renderer material copies and the material's named drawing state.
#include <gtest/gtest.h>

#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "render_fixture.hpp"

using namespace engine;
using engine::test::RenderScene;

// Checks when a mesh renderer stops sharing a material and how numbers and names set a material's
// drawing state. The fixture gives the same mesh and paint to each renderer it makes, so a change
// that leaked through the shared pointer would show in paint or in a second renderer. The plain
// Material tests at the end need no scene.
struct MaterialCopies : RenderScene {
    std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    std::shared_ptr<Material> paint = std::make_shared<Material>(glm::vec4(1, 0, 0, 1));
    MeshRenderer& addRenderer(const char* name) {
        return scene().createObject(name).addComponent<MeshRenderer>(box, paint);
    }
};

TEST_F(MaterialCopies, ChangingOneRenderersCopyLeavesTheOthersAlone) {
    MeshRenderer& carA = addRenderer("carA");
    MeshRenderer& carB = addRenderer("carB");
    // Calling material() is what makes the copy. Both changes below go through this reference,
    // which has to stay the object that carA draws with.
    Material& own = carA.material();
    own.makeTransparent();
    own.colour = glm::vec4(1, 1, 1, 0.3f);

    EXPECT_EQ(carA.drawnMaterial(), &own);
    EXPECT_NE(&own, paint.get());
    EXPECT_EQ(carB.drawnMaterial(), paint.get());
    EXPECT_EQ(paint->colour, glm::vec4(1, 0, 0, 1));
    // The colour alone would not show whether makeTransparent had reached the shared paint, so its
    // queue and depth writing are checked too.
    EXPECT_EQ(paint->resolvedRenderQueue(), RenderQueue::Geometry);
    EXPECT_TRUE(paint->depthWrite);
    // The copy starts from the shared one and is made once.
    EXPECT_EQ(&carA.material(), &own);
    EXPECT_EQ(carA.sharedMaterial(), paint);
}

TEST_F(MaterialCopies, AssigningASharedMaterialDropsTheCopy) {
    MeshRenderer& r = addRenderer("r");
    // Writing through material() first gives the renderer a copy to lose; otherwise the checks
    // below would prove nothing.
    r.material().colour = glm::vec4(0, 1, 0, 1);
    auto other = std::make_shared<Material>(glm::vec4(0, 0, 1, 1));
    r.setSharedMaterial(other);
    EXPECT_FALSE(r.hasOwnMaterial());
    EXPECT_EQ(r.drawnMaterial(), other.get());
}

TEST_F(MaterialCopies, RendererWithoutMaterialGetsAFreshCopy) {
    // There is no shared material to copy from here, yet material() must still return one that can
    // be written to and is then drawn.
    MeshRenderer& r = scene().createObject("bare").addComponent<MeshRenderer>();
    EXPECT_EQ(r.drawnMaterial(), nullptr);
    r.material().colour = glm::vec4(0.5f);
    EXPECT_NE(r.drawnMaterial(), nullptr);
}

TEST(Material, NamedPropertiesSwitchBetweenOpaqueAndBlended) {
    // The transparent and opaque set-ups as a flashing effect applies them, by number.
    struct Setup {
        float mode;
        int src, dst, zwrite, queue;
        bool blend;
        BlendFactor wantSrc, wantDst;
        bool transparent;
    };
    const Setup setups[] = {
        {3, 5, 10, 0, 3000, true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, true},
        {0, 1, 0, 1, -1, false, BlendFactor::One, BlendFactor::Zero, false},
    };
    // One Material goes through both rows, so the opaque row must undo all that the blended row
    // left behind.
    Material m;
    for (const Setup& s : setups) {
        m.setFloat("_Mode", s.mode);
        m.setInt("_SrcBlend", s.src);
        m.setInt("_DstBlend", s.dst);
        m.setInt("_ZWrite", s.zwrite);
        m.disableKeyword("_ALPHATEST_ON");
        if (s.blend)
            m.enableKeyword("_ALPHABLEND_ON");
        else
            m.disableKeyword("_ALPHABLEND_ON");
        m.disableKeyword("_ALPHAPREMULTIPLY_ON");
        m.renderQueue = s.queue;

        EXPECT_EQ(m.srcBlend, s.wantSrc);
        EXPECT_EQ(m.dstBlend, s.wantDst);
        EXPECT_EQ(m.depthWrite, s.zwrite != 0);
        EXPECT_EQ(m.getInt("_SrcBlend"), s.src);
        EXPECT_EQ(m.getFloat("_Mode"), s.mode);
        EXPECT_EQ(m.isKeywordEnabled("_ALPHABLEND_ON"), s.blend);
        EXPECT_FALSE(m.isKeywordEnabled("_ALPHATEST_ON"));
        EXPECT_EQ(m.isTransparent(), s.transparent);
        EXPECT_EQ(m.blends(), s.blend);
    }
    EXPECT_EQ(m.resolvedRenderQueue(), RenderQueue::Geometry); // -1: the shader's own queue
    // The second row disabled the only keyword that the first had enabled.
    EXPECT_EQ(m.keywords().size(), 0u);
}

TEST(Material, KeywordsAreASet) {
    Material m;
    m.enableKeyword("_EMISSION");
    m.enableKeyword("_EMISSION");
    EXPECT_EQ(m.keywords().size(), 1u);
    // Disabling an absent keyword changes nothing, and one disable is enough after two enables.
    m.disableKeyword("_NOT_THERE");
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
}
