// Depth textures with hardware comparison (one bilinear PCF tap), the texel-snapped fit, and the kept
// map the frame map is copied from.
#include "engine/render/gl_shadow_map.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlShadowMap::~GlShadowMap() {
    for (int i = 0; i < 2; ++i) {
        if (fbos[i]) glDeleteFramebuffers(1, &fbos[i]);
        if (depthTextures[i]) glDeleteTextures(1, &depthTextures[i]);
    }
    if (keptFbo) glDeleteFramebuffers(1, &keptFbo);
    if (keptDepth) glDeleteRenderbuffers(1, &keptDepth);
}

bool GlShadowMap::create(int size) {
    mapSize = size;
    const GLenum none = GL_NONE;
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        glGenTextures(1, &depthTextures[i]);
        glBindTexture(GL_TEXTURE_2D, depthTextures[i]);
        // 16 bits hold the light's depth range to a few millimetres, and half the bytes make every lookup
        // and the kept map's copy cheaper on a software rasteriser.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);

        glGenFramebuffers(1, &fbos[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTextures[i], 0);
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Same format as the frame map: a depth blit copies between equal formats only.
    glGenRenderbuffers(1, &keptDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, keptDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, keptSize(), keptSize());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &keptFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlShadowMap::fit(const glm::vec3& focus, float radius, const glm::vec3& lightDirection) {
    const glm::vec3 dir = glm::normalize(lightDirection);
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's rotation alone, then the box placed in light space around the snapped focus.
    const glm::mat4 rot = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(rot * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(mapSize > 0 ? mapSize : 1);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    // The kept map stays while the frame's box, and the depth range around the focus, fit inside it.
    const float keptHalf = radius * static_cast<float>(keptScale);
    const float slack = keptHalf - radius;
    const bool covers = keptPlaced && keptLight == dir && keptRadius == radius &&
                        std::fabs(c.x - keptCentre.x) <= slack && std::fabs(c.y - keptCentre.y) <= slack &&
                        std::fabs(c.z - keptCentre.z) <= slack;
    if (!covers) {
        keptPlaced = true;
        keptCentre = c;
        keptLight = dir;
        keptRadius = radius;
        // Depth reaches far towards the sun so tall casters outside the square still throw shadows in;
        // the slack keeps that reach wherever the focus goes inside the kept map.
        keptNear = -c.z - radius * 3.0f - slack;
        keptFar = -c.z + radius * 1.5f + slack;
        keptViewProj = glm::ortho(c.x - keptHalf, c.x + keptHalf, c.y - keptHalf, c.y + keptHalf, keptNear,
                                  keptFar) *
                       rot;
        keptPlanes = extractFrustumPlanes(keptViewProj);
    }
    copyX = static_cast<int>(std::lround((c.x - radius - (keptCentre.x - keptHalf)) / texel));
    copyY = static_cast<int>(std::lround((c.y - radius - (keptCentre.y - keptHalf)) / texel));
    // The frame's box shares the kept map's depth range, so copied depths mean the same in both.
    const glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, keptNear, keptFar);
    viewProj = proj * rot;
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    toTexture = bias * viewProj;
    planes = extractFrustumPlanes(viewProj);
    return !covers;
}

void GlShadowMap::copyKept() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbos[current]);
    glBlitFramebuffer(copyX, copyY, copyX + mapSize, copyY + mapSize, 0, 0, mapSize, mapSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[current]);
}

} // namespace engine
