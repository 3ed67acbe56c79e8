// The application's loops end to end: an offscreen windowed run writes a PNG; the refusals exit cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/app/application.hpp"
#include "engine/app/frame_report.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "gl_context.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct AppRun : ::testing::Test {
    fs::path dir;
    static constexpr const char* DirVariable = "KESTRUNE_RENDER_TEST_DIR";
    void SetUp() override {
        // Each run happens in a fresh child process (SDL's video state never leaks between tests);
        // the child re-runs this set-up and must find the parent's folder, so it goes by variable.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(DirVariable)) {
            dir = inherited;
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "kestrune-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        setenv(DirVariable, pattern.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(DirVariable);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Options options() const {
        Options o;
        o.profilePath = (dir / "profile.db").string();
        o.width = 256;
        o.height = 160;
        o.frames = 3;
        return o;
    }
    static int runWithBox(Options o) {
        Application app(std::move(o));
        app.runtime().sceneList().add(0, "Shot", [](Scene& s) {
            s.createObject("Camera").addComponent<Camera>().object().tag = "MainCamera";
            Object& box = s.createObject("Box");
            box.transform.setLocalPosition({0, 0, 6});
            box.addComponent<MeshRenderer>(std::make_shared<Mesh>(makeBox({2, 2, 2})),
                                           std::make_shared<Material>(glm::vec4(1, 0, 0, 1)));
        });
        return app.run();
    }
};

// Ends a child run without the exit-time leak check: Mesa's driver is unloaded with the window and
// its few kept allocations can then no longer be told apart from ours (the GL tests that keep their
// context check the renderer itself).
[[noreturn]] void quit(int code) {
    std::fflush(nullptr);
    _exit(code);
}

// Width and height from a PNG's header chunk.
bool pngSize(const fs::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
    w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    return true;
}

} // namespace

TEST_F(AppRun, OffscreenRunWritesTheLastFrameAsPng) {
    if (!engine::test::GlContext::get().ok())
        GTEST_SKIP() << "no GL context can be made here: " << engine::test::GlContext::get().reason();
    Options o = options();
    o.screenshot = (dir / "shot.png").string();
    o.reportFps = true;
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            quit(runWithBox(o));
        },
        ::testing::ExitedWithCode(0), "");
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(dir / "shot.png", w, h));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 160);
}

TEST_F(AppRun, HeadlessScreenshotAsksForAWindow) {
    Options o = options();
    o.headless = true;
    o.screenshot = (dir / "shot.png").string();
    EXPECT_EXIT(std::exit(runWithBox(o)), ::testing::ExitedWithCode(2), "needs a window");
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST_F(AppRun, NoDisplayPointsToHeadless) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            quit(runWithBox(options()));
        },
        ::testing::ExitedWithCode(1), "--headless");
}

TEST_F(AppRun, HeadlessRunProvidesTheScreenAndANullRenderer) {
    Options o = options();
    o.headless = true;
    Application app(o);
    bool sawNull = false;
    app.setSystemsHook([&](Application& a, bool windowed) {
        EXPECT_FALSE(windowed);
        sawNull = a.renderer() && !a.renderer()->drawsPictures();
    });
    app.runtime().sceneList().add(0, "Empty", [](Scene&) {});
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(sawNull);
    const Screen* s = app.runtime().service<Screen>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 256);
    EXPECT_EQ(app.runtime().time().frameCount, 3u);
}

TEST(FrameReport, MedianLineThatTheBenchmarkScriptsRead) {
    FrameReport report(8);
    for (double s : {0.020, 0.010, 0.050, 0.020, 0.025}) report.add(s);
    RenderStats stats;
    stats.drawCalls = 3;
    stats.triangles = 10;
    stats.shadowTriangles = 5;
    stats.visibleRenderers = 2;
    EXPECT_NEAR(report.medianFps(), 50.0, 1e-9);
    EXPECT_EQ(report.line(1280, 720, &stats),
              "fps: median 50.0 over 5 frames, 1280x720, 3 draw calls, 10 triangles, "
              "5 shadow triangles, 2 renderers");
    // Past the room made up front, frames are dropped rather than allocated for.
    for (int i = 0; i < 10; ++i) report.add(0.001);
    EXPECT_EQ(report.frames(), 8u);
}

namespace {

// Presses F11 in the second and the fifth frame (into fullscreen and out again) and records, every frame, the
// screen the layout reads beside the window's real drawable size.
using Sightings = std::vector<std::pair<Screen, glm::ivec2>>;

class FullscreenProbe : public Component {
public:
    Application* app = nullptr;
    Sightings* seen = nullptr;
    void update() override {
        glm::ivec2 real(0);
        if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(w, &real.x, &real.y);
        seen->push_back({*runtime().service<Screen>(), real});
        if (seen->size() != 2 && seen->size() != 5) return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        app->handleEvent(e);
    }
};

} // namespace

// Into fullscreen and out again, and the next frames lay out for the window's new size, whether the driver
// says so or not.
TEST_F(AppRun, FullscreenChangesTheScreenTheLayoutReads) {
    if (!engine::test::GlContext::get().ok())
        GTEST_SKIP() << "no GL context can be made here: " << engine::test::GlContext::get().reason();
    Options o = options();
    o.frames = 8;
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            Application app(o);
            Sightings seen;
            app.runtime().sceneList().add(0, "Probe", [&](Scene& s) {
                auto& probe = s.createObject("Probe").addComponent<FullscreenProbe>();
                probe.app = &app;
                probe.seen = &seen;
            });
            const int code = app.run();
            bool agrees = seen.size() >= 4;
            for (std::size_t i = 2; i < seen.size(); ++i)
                agrees = agrees && seen[i].first.width == seen[i].second.x &&
                         seen[i].first.height == seen[i].second.y;
            quit(code == 0 && agrees ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
