// The frame's passes in order: shadow map, opaque queue, sky, transparent queue, particles.
#include "engine/render/gl_renderer.hpp"

#include <cstdint>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"

namespace engine {
namespace {

GLenum toGl(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

void setVec3(GLint loc, const glm::vec3& v) {
    glUniform3fv(loc, 1, glm::value_ptr(v));
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(Log& log, const GlRendererOptions& options) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init(log, options)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

// The unshadowed variant has no shadow uniforms: their locations are -1, which GL ignores when set.
void GlRenderer::LitUniforms::find(const GlProgram& p) {
    *this = {p.uniform("uModel"),        p.uniform("uNormalMatrix"),   p.uniform("uViewProj"),
             p.uniform("uShadowMatrix"), p.uniform("uColour"),         p.uniform("uToSun"),
             p.uniform("uSunColour"),    p.uniform("uAmbientSky"),     p.uniform("uAmbientGround"),
             p.uniform("uShadowMap"),    p.uniform("uShadowStrength"), p.uniform("uEmission"),
             p.uniform("uCameraPos"),    p.uniform("uFogColour"),      p.uniform("uFogDensity")};
}

bool GlRenderer::init(Log& log, const GlRendererOptions& options) {
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) {
        log.error("render: OpenGL 3.3 is needed, the driver offers " +
                  std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
        return false;
    }
    const char* header = epoxy_is_desktop_gl() ? GlslHeaderDesktop : GlslHeaderEs;
    const std::string shadowedHeader = std::string(header) + "#define SHADOWED\n";
    if (!litVariants[0].program.build(log, "lit", shaders::litVertex, shaders::litFragment, header) ||
        !litVariants[1].program.build(log, "lit shadowed", shaders::litVertex, shaders::litFragment,
                                      shadowedHeader.c_str()) ||
        !depth.build(log, "shadow depth", shaders::depthVertex, shaders::depthFragment, header) ||
        !sky.build(log, "sky", shaders::skyVertex, shaders::skyFragment, header) ||
        !particles.build(log, "particles", shaders::particleVertex, shaders::particleFragment, header))
        return false;
    for (LitVariant& v : litVariants) v.u.find(v.program);
    depthMvp = depth.uniform("uLightModelViewProj");
    skyU = {sky.uniform("uInvViewProj"), sky.uniform("uCameraPos"), sky.uniform("uTop"),
            sky.uniform("uHorizon"), sky.uniform("uGround")};
    partU = {particles.uniform("uViewProj"),  particles.uniform("uCamRight"),
             particles.uniform("uCamUp"),     particles.uniform("uLight"),
             particles.uniform("uCameraPos"), particles.uniform("uFogColour"),
             particles.uniform("uFogDensity")};
    if (!shadowMap.create(options.shadowMapSize)) {
        log.error("render: the shadow map framebuffer is not complete on this driver");
        return false;
    }
    particleBatch.create();
    particleDefault.makeTransparent();
    glGenVertexArrays(1, &emptyVao);
    // Reserve for a busy scene up front so the first frames do not grow the lists piecemeal.
    list.opaque.reserve(1024);
    list.transparent.reserve(256);
    list.casters.reserve(1024);
    settledCasters.reserve(1024);
    movingCasters.reserve(1024);
    list.particles.reserve(128);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    log.info(std::string("render: ") + (renderer ? renderer : "?") + ", " + (version ? version : "?"));
    return true;
}

void GlRenderer::clearOnly(int width, int height, const glm::vec3& colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::presentWith(std::function<void()> presenter) {
    present = std::move(presenter);
}

void GlRenderer::presentPending() {
    if (!framePending) return;
    framePending = false;
    if (present) present();
}

void GlRenderer::render(Runtime& runtime) {
    frameStats = {};
    const Screen* screenService = runtime.service<Screen>();
    const Screen screen = screenService ? *screenService : Screen{};
    const Scene* scene = runtime.activeScene() ? runtime.activeScene() : &runtime.keptScene();
    const RenderSettings* found = scene->findSystem<RenderSettings>();
    const RenderSettings& settings = found ? *found : defaults;
    Camera* camera = Camera::main(*scene);
    if (!camera) {
        presentPending();
        clearOnly(screen.width, screen.height, settings.skyHorizon);
        return;
    }

    View view;
    view.viewProj = camera->viewProjectionMatrix();
    view.position = camera->transform().position();
    view.forward = camera->transform().forward();
    view.right = camera->transform().right();
    view.up = camera->transform().up();
    const Light* sun = Light::sun(*scene);
    const glm::vec3 travel = glm::normalize(sun ? sun->direction() : settings.defaultSunDirection);
    view.toSun = -travel;
    view.sunColour = sun ? sun->colour * sun->intensity : settings.defaultSunColour;
    view.shadows = settings.shadows && (!sun || sun->shadows) && settings.shadowStrength > 0.0f;

    list.build(*scene, camera->frustumPlanes(), view.position, view.forward);
    frameStats.visibleRenderers = static_cast<int>(list.opaque.size() + list.transparent.size());
    frameStats.culledRenderers = list.culled;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (view.shadows) shadowPass(*scene, settings, view, runtime.time().frameCount);
    // The last frame goes to the window before this one draws into the back buffer. The shadow map is
    // drawn before that wait: the rasteriser takes it on as soon as the last frame is done, and the
    // opaque queue below need not wait for it.
    presentPending();

    clearOnly(screen.width, screen.height, settings.skyHorizon);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The Z mirror in the view turns outward-facing triangles clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    blending = false;
    curDepthWrite = true;
    curSrc = BlendFactor::One;
    curDst = BlendFactor::Zero;

    beginLit(settings, view);
    drawOpaque(settings);
    // The rasteriser starts on the opaque picture while the sky, the transparent queue, the particles
    // and the UI are still being submitted.
    glFlush();
    skyPass(settings, view);
    if (!list.transparent.empty()) {
        beginLit(settings, view);
        markShadowed(list.transparent);
        for (const DrawItem& item : list.transparent) drawLit(item, settings);
    }
    particlePass(settings, view);

    // Leave a plain state for whatever draws after us (the UI layer).
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Casters that stand still are drawn once into the kept map; each frame copies the part under its box
// and draws only what moves on top.
void GlRenderer::shadowPass(const Scene& scene, const RenderSettings& settings, const View& view,
                            std::uint64_t frame) {
    const float radius = settings.shadowDistance * 0.5f;
    const bool moved = shadowMap.fit(view.position + view.forward * radius, radius * 1.15f, -view.toSun);
    // The other frame map: the last frame's may still be read by the rasteriser.
    shadowMap.flip();
    list.collectCasters(scene, shadowMap.keptVolume());
    settled.split(list.casters, frame, settledCasters, movingCasters);

    glDepthMask(GL_TRUE);
    // Both faces, pushed back a little: thin low-poly parts cast from either side without acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth.use();
    if (moved || !settled.matches(settledCasters)) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.keptFramebuffer());
        glViewport(0, 0, shadowMap.keptSize(), shadowMap.keptSize());
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(settledCasters, shadowMap.keptViewProjection());
        settled.keep(settledCasters);
        ++frameStats.shadowRedraws;
    }
    shadowMap.copyKept();
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    const FrustumPlanes& box = shadowMap.volume();
    std::size_t inBox = 0;
    for (const DrawItem& item : movingCasters)
        if (testPlanesAABB(box, item.mesh->bounds().transformed(item.model))) movingCasters[inBox++] = item;
    movingCasters.resize(inBox);
    drawCasters(movingCasters, shadowMap.lightViewProjection());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFlush();
}

void GlRenderer::drawCasters(const std::vector<DrawItem>& items, const glm::mat4& lightVp) {
    for (const DrawItem& item : items) {
        const GpuMesh& gpu = meshes.get(item.renderer->mesh);
        const glm::mat4 mvp = lightVp * item.model;
        glUniformMatrix4fv(depthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        frameStats.shadowTriangles += gpu.indexCount / 3;
        ++frameStats.drawCalls;
    }
}

void GlRenderer::beginLit(const RenderSettings& s, const View& view) {
    for (LitVariant& v : litVariants) {
        const LitUniforms& u = v.u;
        v.program.use();
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMap.shadowMatrix()));
        setVec3(u.toSun, view.toSun);
        setVec3(u.sunColour, view.sunColour);
        setVec3(u.ambientSky, s.ambientSky);
        setVec3(u.ambientGround, s.ambientGround);
        setVec3(u.cameraPos, view.position);
        setVec3(u.fogColour, s.fogColour);
        glUniform1f(u.fogDensity, s.fog ? s.fogDensity : 0.0f);
        glUniform1i(u.shadowMap, 0);
        v.last = nullptr;
    }
    currentLit = 1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
    viewShadows = view.shadows;
}

// Only what may overlap the frame's shadow box looks the shadow map up; everything else is lit as
// unshadowed, which is what the lookup would give it. The box is widened a little against rounding.
void GlRenderer::markShadowed(std::vector<DrawItem>& items) const {
    const FrustumPlanes& box = shadowMap.volume();
    for (DrawItem& item : items) {
        const Bounds widened{item.world.center, item.world.extents + glm::vec3(0.05f)};
        item.shadowed = viewShadows && item.renderer->receiveShadows && testPlanesAABB(box, widened);
    }
}

// Queue by queue, the shadowed items and then the rest: one program change per queue, not per item.
void GlRenderer::drawOpaque(const RenderSettings& s) {
    markShadowed(list.opaque);
    const std::vector<DrawItem>& items = list.opaque;
    for (std::size_t begin = 0; begin < items.size();) {
        std::size_t end = begin + 1;
        while (end < items.size() && items[end].queue == items[begin].queue) ++end;
        for (const bool shadowed : {true, false})
            for (std::size_t i = begin; i < end; ++i)
                if (items[i].shadowed == shadowed) drawLit(items[i], s);
        begin = end;
    }
}

void GlRenderer::useLit(bool shadowed) {
    const int want = shadowed ? 1 : 0;
    if (want == currentLit) return;
    litVariants[want].program.use();
    currentLit = want;
}

void GlRenderer::applyBlend(const Material& m) {
    const bool wantBlend = m.blends();
    if (wantBlend != blending) {
        if (wantBlend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blending = wantBlend;
    }
    if (wantBlend && (m.srcBlend != curSrc || m.dstBlend != curDst)) {
        glBlendFunc(toGl(m.srcBlend), toGl(m.dstBlend));
        curSrc = m.srcBlend;
        curDst = m.dstBlend;
    }
    if (m.depthWrite != curDepthWrite) {
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
        curDepthWrite = m.depthWrite;
    }
}

void GlRenderer::drawLit(const DrawItem& item, const RenderSettings& s) {
    const Material& m = item.material ? *item.material : fallback;
    applyBlend(m);
    useLit(item.shadowed);
    LitVariant& v = litVariants[currentLit];
    if (v.last != item.renderer) {
        const LitUniforms& u = v.u;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(u.colour, 1, glm::value_ptr(m.colour));
        setVec3(u.emission, m.emission);
        glUniform1f(u.shadowStrength, s.shadowStrength);
        v.last = item.renderer;
    }
    const GpuMesh& gpu = meshes.get(item.renderer->mesh);
    glBindVertexArray(gpu.vao);
    const GLsizei count = item.indexCount ? static_cast<GLsizei>(item.indexCount) : gpu.indexCount;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t{item.firstIndex} * sizeof(std::uint32_t)));
    frameStats.triangles += count / 3;
    ++frameStats.drawCalls;
}

void GlRenderer::skyPass(const RenderSettings& s, const View& view) {
    if (blending) {
        glDisable(GL_BLEND);
        blending = false;
    }
    glDepthMask(GL_FALSE);
    curDepthWrite = false;
    sky.use();
    const glm::mat4 inv = glm::inverse(view.viewProj);
    glUniformMatrix4fv(skyU.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    setVec3(skyU.cameraPos, view.position);
    setVec3(skyU.top, s.skyTop);
    setVec3(skyU.horizon, s.skyHorizon);
    setVec3(skyU.ground, s.skyGround);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++frameStats.drawCalls;
    frameStats.triangles += 1;
}

void GlRenderer::particlePass(const RenderSettings& s, const View& view) {
    if (list.particles.empty()) return;
    particleBatch.begin();
    for (ParticleItem& item : list.particles) {
        int count = 0;
        item.first = particleBatch.add(*item.system, count);
        item.count = count;
    }
    particleBatch.upload();
    particles.use();
    glUniformMatrix4fv(partU.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    setVec3(partU.camRight, view.right);
    setVec3(partU.camUp, view.up);
    // Smoke is lit roughly: ambient from above plus half the sun, whichever way it faces.
    setVec3(partU.light, s.ambientSky + view.sunColour * 0.5f);
    setVec3(partU.cameraPos, view.position);
    setVec3(partU.fogColour, s.fogColour);
    glUniform1f(partU.fogDensity, s.fog ? s.fogDensity : 0.0f);
    glDisable(GL_CULL_FACE);
    for (const ParticleItem& item : list.particles) {
        const Material& m = item.system->material ? *item.system->material : particleDefault;
        applyBlend(m);
        particleBatch.draw(item.first, item.count);
        frameStats.triangles += 2 * item.count;
        frameStats.particles += item.count;
        ++frameStats.drawCalls;
    }
}

void GlRenderer::endFrame(Runtime& runtime) {
    // Everything of this frame (the UI's layer too) is submitted: the rasteriser starts on it now,
    // while the next frame's update runs; its swap waits for the rest.
    if (present) {
        glFlush();
        framePending = true;
    }
    // Meshes of an unloaded scene are freed once the next one is in.
    // A reload of the same scene is caught by the periodic sweep.
    const int index = runtime.activeSceneIndex();
    if (index != lastScene || runtime.time().frameCount % 600 == 0) {
        lastScene = index;
        meshes.collectGarbage();
    }
}

} // namespace engine
