// GlShadowMap: the sun's depth map, fitted each frame around what the camera looks at.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/frustum.hpp"

namespace engine {

class GlShadowMap {
public:
    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool create(int size);
    int size() const { return mapSize; }
    GLuint texture() const { return depthTexture; }
    GLuint framebuffer() const { return fbo; }

    // Places the sun's box: a square of 2 × radius around focus, seen along the light's direction,
    // snapped to whole texels so the shadows do not shimmer as the camera moves.
    void fit(const glm::vec3& focus, float radius, const glm::vec3& lightDirection);
    const glm::mat4& lightViewProjection() const { return viewProj; }
    // Maps world positions to shadow-map coordinates in 0..1 (x, y and depth).
    const glm::mat4& shadowMatrix() const { return toTexture; }
    const FrustumPlanes& volume() const { return planes; }

private:
    int mapSize = 0;
    GLuint depthTexture = 0;
    GLuint fbo = 0;
    glm::mat4 viewProj{1.0f};
    glm::mat4 toTexture{1.0f};
    FrustumPlanes planes{};
};

} // namespace engine
