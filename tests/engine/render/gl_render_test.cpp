// Draws small scenes offscreen with the GL backend (Mesa) and checks the picture, not exact pixels.
#include <gtest/gtest.h>

#include "engine/render/gl_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_cells.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/settled_casters.hpp"
#include "gl_context.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class GlRender : public engine::test::RenderScene {
protected:
    void SetUp() override {
        if (!engine::test::GlContext::get().ok())
            GTEST_SKIP() << "no GL context can be made here: " << engine::test::GlContext::get().reason();
        screen = {320, 240, 1.0f};
        renderer = GlRenderer::create(rt.log());
        ASSERT_NE(renderer, nullptr);
        rt.addFrameSystem(*renderer);
        addCamera({0, 1, 0});
        Object& sun = scene().createObject("Sun");
        sun.transform.setEulerAngles({50, 30, 0});
        sun.addComponent<Light>();
    }
    void TearDown() override {
        if (renderer) rt.removeFrameSystem(*renderer);
    }
    MeshRenderer& put(const Mesh& mesh, const glm::vec3& at, const glm::vec4& colour) {
        Object& o = scene().createObject("thing");
        o.transform.setLocalPosition(at);
        return o.addComponent<MeshRenderer>(std::make_shared<Mesh>(mesh), std::make_shared<Material>(colour));
    }
    void drawFrame() {
        rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(readFramebuffer(screen.width, screen.height, pixels));
    }
    Rgb at(int x, int yFromTop) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(yFromTop) * screen.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static bool reddish(Rgb c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; }
    static bool bluish(Rgb c) { return c.b > 90 && c.b > 2 * c.r && c.b > 2 * c.g; }
    // Share of pixels in a region (fractions of the picture) that pass a test.
    template <class F> double share(double x0, double x1, double y0, double y1, F test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * screen.height); y < static_cast<int>(y1 * screen.height); ++y)
            for (int x = static_cast<int>(x0 * screen.width); x < static_cast<int>(x1 * screen.width);
                 ++x, ++all)
                hits += test(at(x, y)) ? 1 : 0;
        return all ? static_cast<double>(hits) / all : 0.0;
    }

    std::unique_ptr<GlRenderer> renderer;
    std::vector<unsigned char> pixels;
};

} // namespace

TEST_F(GlRender, RedBoxInTheMiddleOnGroundUnderSky) {
    put(makePlane(200, 200, glm::vec4(0.4f, 0.6f, 0.3f, 1), 8), {0, 0, 0}, glm::vec4(1));
    put(makeBox({2, 2, 2}), {0, 1, 8}, glm::vec4(0.9f, 0.1f, 0.1f, 1));
    drawFrame();

    // Not blank: the picture has ground, sky and the box, so many different colours.
    int distinct = 0;
    bool seen[4096] = {};
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
        if (!seen[key]) ++distinct;
        seen[key] = true;
    }
    EXPECT_GT(distinct, 8);
    EXPECT_GT(share(1.0 / 3, 2.0 / 3, 1.0 / 3, 2.0 / 3, reddish), 0.3)
        << "the box should fill the middle third";
    EXPECT_LT(share(0, 1.0 / 6, 0, 1, reddish), 0.01) << "and nothing red at the edges";
    // Sky above (light, bluish-grey), ground below (greener than the sky).
    const Rgb sky = at(5, 5), ground = at(5, screen.height - 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g - ground.b, sky.g - sky.b);
    EXPECT_GT(renderer->stats().triangles, 12);
}

TEST_F(GlRender, WorldRightIsPictureRight) {
    put(makeBox({1, 1, 1}), {2.5f, 1, 8}, glm::vec4(0.1f, 0.1f, 0.9f, 1));
    drawFrame();
    EXPECT_GT(share(0.5, 1, 0, 1, bluish), 0.02);
    EXPECT_EQ(share(0, 0.5, 0, 1, bluish), 0.0);
}

TEST_F(GlRender, TransparentCopyShowsWhatIsBehindIt) {
    put(makeBox({3, 3, 1}), {0, 1, 12}, glm::vec4(0.1f, 0.1f, 0.9f, 1));
    MeshRenderer& pane = put(makeBox({3, 3, 0.2f}), {0, 1, 6}, glm::vec4(0.9f, 0.1f, 0.1f, 1));
    drawFrame();
    const Rgb solid = at(screen.width / 2, screen.height / 2);
    EXPECT_TRUE(reddish(solid));
    pane.material().makeTransparent();
    pane.material().colour = glm::vec4(0.9f, 0.1f, 0.1f, 0.4f);
    drawFrame();
    const Rgb mixed = at(screen.width / 2, screen.height / 2);
    EXPECT_GT(mixed.b, solid.b + 60) << "the blue box shows through";
    EXPECT_GT(mixed.r, 40) << "tinted by the red pane";
}

TEST_F(GlRender, MeshesUploadOnceAndSmokeDraws) {
    put(makePlane(100, 100), {0, 0, 0}, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    Object& emitter = scene().createObject("smoke");
    emitter.transform.setLocalPosition({0, 1, 6});
    auto& smoke = emitter.addComponent<ParticleSystem>(64);
    smoke.startColour = glm::vec4(1, 1, 1, 0.9f);
    smoke.startSize = 1.5f;
    smoke.emit(20);
    drawFrame();
    const int uploads = renderer->meshUploads();
    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer->meshUploads(), uploads);
    EXPECT_GT(renderer->stats().particles, 0);
    const Rgb centre = at(screen.width / 2, screen.height / 2);
    EXPECT_GT(centre.r + centre.g + centre.b, 3 * 170) << "white smoke in front of grey ground";
}

// A caster that stands still is drawn once into the kept shadow map; the picture must be the same as
// when it is drawn every frame, and a kept caster that moves must take its shadow along.
TEST_F(GlRender, KeptShadowsLookTheSameAndFollowACasterThatMoves) {
    Object* camera = scene().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    camera->transform.setLocalPosition({0, 9, -2});
    camera->transform.setEulerAngles({50, 0, 0});
    put(makePlane(200, 200, glm::vec4(0.8f, 0.8f, 0.8f, 1), 8), {0, 0, 0}, glm::vec4(1));
    drawFrame();
    const std::vector<unsigned char> empty = pixels;
    MeshRenderer& box = put(makeBox({2, 3, 2}), {0, 1.5f, 8}, glm::vec4(0.2f, 0.3f, 0.9f, 1));
    // Share of pixels that differ by more than a few levels in some channel.
    auto changed = [this](const std::vector<unsigned char>& a) {
        int n = 0;
        for (std::size_t i = 0; i + 2 < a.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                if (std::abs(a[i + k] - pixels[i + k]) > 4) {
                    ++n;
                    break;
                }
        return static_cast<double>(n) / static_cast<double>(a.size() / 3);
    };

    drawFrame();
    const std::vector<unsigned char> drawn = pixels; // the box is new: drawn with the moving casters
    EXPECT_GT(changed(empty), 0.03) << "the box and its shadow are in the picture";
    for (int i = 0; i < SettledCasters::settleFrames + 5; ++i) drawFrame();
    EXPECT_EQ(renderer->stats().shadowRedraws, 0) << "nothing moved: the kept shadows serve";
    EXPECT_LT(changed(drawn), 0.002) << "kept shadows look as drawn ones";

    box.transform().setLocalPosition({60, 1.5f, 8}); // out of the picture
    drawFrame();
    EXPECT_LT(changed(empty), 0.002) << "no shadow left where the box stood";
}

// Cut into cells, a shadowed ground looks exactly as it does whole: the cells in the shadow map's box
// look their shadows up and the far ones, lit without the lookup, come out as they would with it.
TEST_F(GlRender, GroundInCellsLooksTheSameAsWhole) {
    Object* camera = scene().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    camera->transform.setLocalPosition({0, 4, -2});
    camera->transform.setEulerAngles({12, 0, 0});
    put(makeBox({2, 3, 2}), {1, 1.5f, 10}, glm::vec4(0.2f, 0.3f, 0.9f, 1));
    put(makeBox({2, 6, 2}), {-6, 3.0f, 70}, glm::vec4(0.9f, 0.3f, 0.2f, 1)); // beyond the shadow map
    const Mesh whole = makePlane(400, 400, glm::vec4(0.8f, 0.8f, 0.8f, 1), 16);
    MeshRenderer& ground = put(whole, {0, 0, 0}, glm::vec4(1));
    drawFrame();
    const std::vector<unsigned char> before = pixels;
    Mesh cut = whole;
    cutIntoCells(cut, defaultCellSize);
    ASSERT_GT(cut.cells.size(), 100u);
    ground.mesh = std::make_shared<Mesh>(cut);
    drawFrame();
    EXPECT_GT(renderer->stats().drawCalls, 10) << "drawn cell by cell";
    EXPECT_TRUE(pixels == before) << "the same picture, pixel for pixel";
}

// The swap of a frame waits for the next frame's drawing, so the update between them runs beside the
// rasteriser; the back buffer still holds the finished picture when the swap comes.
TEST_F(GlRender, AFinishedFrameIsSwappedWhenTheNextStartsDrawing) {
    put(makePlane(200, 200, glm::vec4(0.4f, 0.6f, 0.3f, 1), 8), {0, 0, 0}, glm::vec4(1));
    put(makeBox({2, 2, 2}), {0, 1, 8}, glm::vec4(0.9f, 0.1f, 0.1f, 1));
    int swaps = 0;
    double redAtSwap = -1.0;
    renderer->presentWith([&] {
        ++swaps;
        ASSERT_TRUE(readFramebuffer(screen.width, screen.height, pixels));
        redAtSwap = share(1.0 / 3, 2.0 / 3, 1.0 / 3, 2.0 / 3, reddish);
    });
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(swaps, 0) << "nothing is shown before the frame is complete";
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(swaps, 1);
    EXPECT_GT(redAtSwap, 0.3) << "the swapped frame shows the box";
    renderer->presentPending();
    EXPECT_EQ(swaps, 2) << "the last frame is shown when the loop ends";
    renderer->presentPending();
    EXPECT_EQ(swaps, 2) << "and only once";
}
