// Drawing through GL into an offscreen framebuffer: a button with its label and a text come out visible.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// A hidden window's GL 3.3 context on the offscreen (or any available) video driver, made once and kept
// for the whole run: the GL driver keeps allocations that closing it would strand.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ok = false;
    static GlContext& get() {
        static GlContext* shared = [] {
            auto* g = new GlContext;
            g->ok = g->open();
            return g;
        }();
        return *shared;
    }
    bool open() {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        return context && SDL_GL_MakeCurrent(window, context) == 0;
    }
};

struct Framebuffer {
    GLuint fbo = 0, colour = 0;
    Framebuffer(int w, int h) {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    }
    ~Framebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colour);
    }
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
};

} // namespace

TEST(GlDraw, ButtonAndTextReachThePixels) {
    if (!GlContext::get().ok) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    const int w = 640, h = 360;
    Framebuffer fb(w, h);
    ASSERT_TRUE(fb.complete());
    {
        Runtime rt;
        Screen screen{w, h, 1.0f};
        rt.provide<Screen>(&screen);
        UiSystem ui(rt, makeGlUiBackend());
        if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu fonts not installed";
        rt.addFrameSystem(ui);
        rt.sceneList().add(0, "Gl", [](Scene& s) {
            Canvas& c = makeCanvas(s);
            Button& b = makeButton(c.object(), rectAt(AnchorPreset::Center, {0, 40}, {400, 120}), "PLAY");
            b.getComponent<Panel>()->color = {0.1f, 0.3f, 0.9f, 1.0f};
            makeText(c.object(), rectAt(AnchorPreset::Bottom, {0, 40}, {600, 80}), "Joined Room", 48,
                     {1.0f, 0.9f, 0.2f, 1.0f});
        });
        rt.loadSceneImmediately(0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        rt.frame(1.0f / 60.0f);
        rt.unloadScenes();
    }
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };

    // Canvas scale is 0.5 here: the button covers x 220..420, y 170..230 (GL rows count from the bottom).
    int blue = 0, label = 0, yellow = 0;
    for (int y = 170; y < 230; ++y)
        for (int x = 220; x < 420; ++x) {
            const unsigned char* p = at(x, y);
            if (p[2] > 150 && p[0] < 60) ++blue;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++label; // white glyphs over the blue
        }
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = at(x, y);
            if (p[0] > 180 && p[1] > 160 && p[2] < 100) ++yellow;
        }
    EXPECT_GT(blue, 200 * 60 / 2);
    EXPECT_GT(label, 40);
    EXPECT_GT(yellow, 150);
    // Outside every widget the clear colour is untouched.
    EXPECT_EQ(at(5, h - 5)[0], 0);
    EXPECT_EQ(at(5, h - 5)[2], 0);

    if (const char* out = std::getenv("KESTRUNE_UI_DUMP")) {
        // A raw PPM (top row first) to look at by eye.
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", w, h);
            for (int y = h - 1; y >= 0; --y)
                for (int x = 0; x < w; ++x) std::fwrite(at(x, y), 1, 3, f);
            std::fclose(f);
        }
    }
}
