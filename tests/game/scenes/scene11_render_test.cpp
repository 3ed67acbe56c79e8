// The free-drive town drawn offscreen: the picture is not blank and the player's car sits in the middle.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/app/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCityScene = 11;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

bool loadPng(const fs::path& path, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 3);
    stbi_image_free(data);
    return true;
}

// Blank means one flat colour (or nearly): a cleared screen, a lost draw, a black window.
void expectNotBlank(const Picture& p) {
    std::set<int> colours;
    double sum = 0.0, sumSq = 0.0;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4) {
            const unsigned char* c = p.at(x, y);
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
            const double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            sum += lum;
            sumSq += lum * lum;
        }
    const double n = (p.width / 4.0) * (p.height / 4.0);
    const double mean = sum / n;
    EXPECT_GT(colours.size(), 30u) << "too few colours: the picture looks blank";
    EXPECT_GT(std::sqrt(std::max(0.0, sumSq / n - mean * mean)), 12.0)
        << "no contrast: the picture looks blank";
}

// Whether this machine can give us a GL window at all (offscreen driver or a display).
bool glAvailable(std::string& why) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = std::string("no SDL video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) why = std::string("no GL 3.3 context: ") + SDL_GetError();
    if (ctx) SDL_GL_DeleteContext(ctx);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return ctx != nullptr;
}

// Paints the player's car a colour nothing else in the town has, unlit, so the test can find it. It also
// paces the loop as a 60 Hz display with vsync would: the chase camera's height depends on the frame rate,
// and an offscreen run unpaced would film the car from far above.
class MarkPlayerCar : public engine::FrameSystem {
public:
    void endFrame(engine::Runtime&) override {
        next += std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
    void beginFrame(engine::Runtime&) override {
        const engine::Transform* car = game::SmoothFollow::playerCar;
        if (!car) return;
        engine::Scene* scene = rt->activeScene();
        if (!scene) return;
        for (auto& o : scene->objects()) {
            if (&o->transform != car) continue;
            engine::Object& root = o->parent() ? *o->parent() : *o;
            std::vector<engine::MeshRenderer*> renderers;
            root.getComponentsInChildren(renderers);
            for (engine::MeshRenderer* r : renderers) {
                engine::Material& m = r->material();
                m.colour = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
                m.emission = glm::vec3(1.0f, 0.0f, 1.0f);
            }
            *marked = *marked || !renderers.empty();
        }
    }
    engine::Runtime* rt = nullptr;
    bool* marked = nullptr; // outlives the loop, which frees its systems
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
};

// Exit codes of the drawing child.
constexpr int kDrawn = 0;
constexpr int kNoGl = 77;
constexpr int kNoTarget = 78;

// Draws scene 11 in a child process and writes the PNG: Mesa's driver keeps allocations past its own
// unloading, which a leak-checked test binary would count against us; the child leaves without that check.
int drawMarkedCity(const fs::path& png, const fs::path& profile, std::string& why) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        why = "fork failed";
        return -1;
    }
    if (child == 0) {
        std::string reason;
        if (!glAvailable(reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            std::fflush(nullptr);
            _exit(kNoGl);
        }
        engine::Options options;
        options.scene = kCityScene;
        options.seconds = 1.5;
        options.screenshot = png.string();
        options.profilePath = profile.string();
        int code = 0;
        {
            engine::Application app(options);
            game::registerScenes(app.runtime().sceneList());
            bool marked = false;
            app.setSystemsHook([&](engine::Application& a, bool) {
                auto owned = std::make_unique<MarkPlayerCar>();
                owned->rt = &a.runtime();
                owned->marked = &marked;
                a.addSystem(std::move(owned));
            });
            code = app.run();
            if (code == 0 && !marked) code = kNoTarget;
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CityPicture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = fs::temp_directory_path() / ("kestrune-render-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

} // namespace

TEST_F(CityPicture, GameBinaryDrawsTheTown) {
    const fs::path shot = dir / "city.png";
    const fs::path out = dir / "out.txt";
    // Beside the profile: no version check or network probe to the outside world from a test.
    std::ofstream(dir / "settings.json") << R"({"versionFile": "", "reachabilityProbe": "", "roomServer": ""})";
    // The game's own leaks are checked elsewhere; here only the picture counts.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + KESTRUNE_BINARY_DIR +
                                "/kestrune\" --scene 11 --seconds 2 --screenshot \"" + shot.string() +
                                "\" --profile \"" + (dir / "profile.db").string() + "\" > \"" + out.string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 && !fs::exists(shot)) {
        std::string why;
        if (!glAvailable(why)) GTEST_SKIP() << "cannot draw offscreen here (" << why << ")";
    }
    ASSERT_EQ(status, 0) << "kestrune failed; see its output in " << out;
    Picture p;
    ASSERT_TRUE(loadPng(shot, p));
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    expectNotBlank(p);
}

TEST_F(CityPicture, PlayersCarSitsInTheMiddleThird) {
    const fs::path png = dir / "marked.png";
    std::string why;
    const int code = drawMarkedCity(png, dir / "profile.db", why);
    if (code == kNoGl) GTEST_SKIP() << "cannot draw offscreen here: no GL context";
    ASSERT_NE(code, kNoTarget) << "the scene set no camera target with renderers";
    ASSERT_EQ(code, kDrawn) << why;

    Picture p;
    ASSERT_TRUE(loadPng(png, p));
    expectNotBlank(p);
    long count = 0, inside = 0;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.at(x, y);
            if (c[0] < 170 || c[1] > 90 || c[2] < 170) continue;
            ++count;
            sx += x;
            sy += y;
            if (x >= p.width / 3 && x < 2 * p.width / 3 && y >= p.height / 3 && y < 2 * p.height / 3)
                ++inside;
        }
    ASSERT_GT(count, 40) << "the car is not in the picture";
    const double cx = sx / count, cy = sy / count;
    EXPECT_GT(cx, p.width / 3.0);
    EXPECT_LT(cx, 2.0 * p.width / 3.0);
    EXPECT_GT(cy, p.height / 3.0);
    EXPECT_LT(cy, 2.0 * p.height / 3.0);
    EXPECT_GT(static_cast<double>(inside) / count, 0.9) << "the car spills out of the middle third";
}
