// Depth texture with hardware comparison (one bilinear PCF tap), and the texel-snapped fit.
#include "engine/render/gl_shadow_map.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlShadowMap::~GlShadowMap() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
}

bool GlShadowMap::create(int size) {
    mapSize = size;
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlShadowMap::fit(const glm::vec3& focus, float radius, const glm::vec3& lightDirection) {
    const glm::vec3 dir = glm::normalize(lightDirection);
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's rotation alone, then the box placed in light space around the snapped focus.
    const glm::mat4 rot = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(rot * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(mapSize > 0 ? mapSize : 1);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Depth reaches far towards the sun so tall casters outside the square still throw shadows in.
    const float back = radius * 3.0f, front = radius * 1.5f;
    const glm::mat4 proj =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - back, -c.z + front);
    viewProj = proj * rot;
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    toTexture = bias * viewProj;
    planes = extractFrustumPlanes(viewProj);
}

} // namespace engine
