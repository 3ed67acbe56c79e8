// GlRenderer: draws the scene from its main camera with OpenGL 3.3 (GL ES 3.0 subset): shadows, lit
// meshes, sky, transparent queue, particles.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/draw_list.hpp"
#include "engine/render/gl_mesh_cache.hpp"
#include "engine/render/gl_particle_batch.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gl_shadow_map.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/settled_casters.hpp"

namespace engine {

class Log;

struct GlRendererOptions {
    int shadowMapSize = 1024;
};

class GlRenderer : public Renderer {
public:
    // Needs a current GL 3.3 (or GL ES 3.0) context; null, with the reason in the log, on failure.
    static std::unique_ptr<GlRenderer> create(Log& log, const GlRendererOptions& options = {});
    ~GlRenderer() override;

    void render(Runtime& runtime) override;
    void endFrame(Runtime& runtime) override;
    const RenderStats& stats() const override { return frameStats; }
    bool drawsPictures() const override { return true; }
    int meshUploads() const { return meshes.uploads(); }
    // The window's buffer swap. The finished frame is flushed at the end of the frame and shown only
    // when the next one starts drawing, so the game's update runs while the software rasteriser still
    // works on the last picture. Without it (offscreen), nothing is shown.
    void presentWith(std::function<void()> present);
    // Shows a frame still waiting for its swap (the loop's last one).
    void presentPending();

private:
    GlRenderer() = default;
    bool init(Log& log, const GlRendererOptions& options);

    struct View {
        glm::mat4 viewProj{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        glm::vec3 toSun{0.0f, 1.0f, 0.0f};
        glm::vec3 sunColour{1.0f};
        bool shadows = false;
    };
    void clearOnly(int width, int height, const glm::vec3& colour);
    void shadowPass(const Scene& scene, const RenderSettings& settings, const View& view, std::uint64_t frame);
    void drawCasters(const std::vector<DrawItem>& items, const glm::mat4& lightViewProj);
    void beginLit(const RenderSettings& settings, const View& view);
    void drawLit(const DrawItem& item, const RenderSettings& settings);
    void skyPass(const RenderSettings& settings, const View& view);
    void particlePass(const RenderSettings& settings, const View& view);
    void applyBlend(const Material& m);

    struct LitUniforms {
        GLint model, normalMatrix, viewProj, shadowMatrix, colour, toSun, sunColour, ambientSky,
            ambientGround, shadowMap, shadowStrength, emission, cameraPos, fogColour, fogDensity;
        void find(const GlProgram& program);
    };
    // One lit program for each side of the shadow map's box: [1] looks the shadow up, [0] does not.
    struct LitVariant {
        GlProgram program;
        LitUniforms u{};
        const MeshRenderer* last = nullptr; // whose per-draw uniforms are set (cells of one mesh share them)
    };
    void markShadowed(std::vector<DrawItem>& items) const;
    void drawOpaque(const RenderSettings& settings);
    void useLit(bool shadowed);

    LitVariant litVariants[2];
    int currentLit = -1;
    GlProgram depth, sky, particles;
    GLint depthMvp = -1;
    struct {
        GLint invViewProj, cameraPos, top, horizon, ground;
    } skyU{};
    struct {
        GLint viewProj, camRight, camUp, light, cameraPos, fogColour, fogDensity;
    } partU{};

    GlMeshCache meshes;
    GlShadowMap shadowMap;
    GlParticleBatch particleBatch;
    GLuint emptyVao = 0; // core profile draws need a bound vertex array, even the sky's
    DrawList list;
    SettledCasters settled;
    std::vector<DrawItem> settledCasters, movingCasters;
    RenderSettings defaults;
    Material fallback;        // for renderers without a material
    Material particleDefault; // alpha-blended, no depth writes
    RenderStats frameStats;
    int lastScene = -2;
    bool blending = false;
    BlendFactor curSrc = BlendFactor::One, curDst = BlendFactor::Zero;
    bool curDepthWrite = true;
    bool viewShadows = false;
    std::function<void()> present;
    bool framePending = false; // a flushed frame not yet swapped to the window
};

} // namespace engine
