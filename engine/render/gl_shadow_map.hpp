// GlShadowMap: the sun's depth map, fitted each frame around what the camera looks at, and the kept map
// of settled casters that it is copied from.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/frustum.hpp"

namespace engine {

class GlShadowMap {
public:
    // The kept map spans this many frame maps a side, at the same texel size: the camera can travel
    // (keptScale - 1) / 2 frame widths before the settled casters are drawn again.
    static constexpr int keptScale = 2;

    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool create(int size);
    int size() const { return mapSize; }
    // The frame map in use: there are two, taken in turn (see flip).
    GLuint texture() const { return depthTextures[current]; }
    GLuint framebuffer() const { return fbos[current]; }
    // Turns to the other frame map. A frame's map can then be drawn while the rasteriser still reads
    // the last frame's one, without waiting for it.
    void flip() { current ^= 1; }

    // Places the sun's box: a square of 2 × radius around focus, seen along the light's direction,
    // snapped to whole texels so the shadows do not shimmer as the camera moves. True when the kept
    // map had to move with it (or the light changed): its casters must be drawn again.
    bool fit(const glm::vec3& focus, float radius, const glm::vec3& lightDirection);
    const glm::mat4& lightViewProjection() const { return viewProj; }
    // Maps world positions to shadow-map coordinates in 0..1 (x, y and depth).
    const glm::mat4& shadowMatrix() const { return toTexture; }
    const FrustumPlanes& volume() const { return planes; }

    // The kept map: the same light space and depth range as the frame's, keptScale times as wide.
    GLuint keptFramebuffer() const { return keptFbo; }
    int keptSize() const { return mapSize * keptScale; }
    const glm::mat4& keptViewProjection() const { return keptViewProj; }
    const FrustumPlanes& keptVolume() const { return keptPlanes; }
    // Copies the kept depths under the frame's box into the frame map, which is left bound.
    void copyKept() const;

private:
    int mapSize = 0;
    GLuint depthTextures[2] = {};
    GLuint fbos[2] = {};
    int current = 0;
    GLuint keptDepth = 0;
    GLuint keptFbo = 0;
    glm::mat4 viewProj{1.0f};
    glm::mat4 toTexture{1.0f};
    FrustumPlanes planes{};

    // Where the kept map lies, in light space; it covers the frame's box while the light and radius stay.
    bool keptPlaced = false;
    glm::vec3 keptCentre{0.0f};
    glm::vec3 keptLight{0.0f};
    float keptRadius = 0.0f;
    float keptNear = 0.0f, keptFar = 0.0f;
    int copyX = 0, copyY = 0; // the frame box's corner in the kept map, in texels
    glm::mat4 keptViewProj{1.0f};
    FrustumPlanes keptPlanes{};
};

} // namespace engine
