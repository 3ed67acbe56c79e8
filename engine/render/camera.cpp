// Camera matrices with the Z mirror, screen projections and the main-camera lookup.
#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/scene_walk.hpp"

namespace engine {

// Turns a camera's pose and lens into matrices, then uses them to project points to the screen,
// send rays back into the world and supply the frustum for culling. Projections, rays and planes
// start from viewProjectionMatrix, which recomputes its stored product only when an input differs.
// The planes are derived from that product on demand. The screen size is read again on each call,
// so a new shape shows up in the next comparison of aspect ratios.
Screen Camera::screen() const {
    const Screen* s = runtime().service<Screen>();
    return s ? *s : Screen{};
}

float Camera::aspect() const {
    const Screen s = screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Position and rotation only: a scaled camera object must not squash the picture. Undoing a rotation
    // is its transpose; the view looks down -Z, so Z is mirrored.
    const glm::mat3 back = glm::transpose(glm::mat3_cast(t.rotation()));
    glm::mat4 view(back);
    view[3] = glm::vec4(-(back * t.position()), 1.0f);
    // Negates the whole Z row, translation included: for an unrotated camera at z = 2, a point at
    // z = 7 gives 5, then -5, which GL sees as in front.
    for (int column = 0; column < 4; ++column) view[column][2] = -view[column][2];
    return view;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

const glm::mat4& Camera::viewProjectionMatrix() const {
    const Transform& t = transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const float ratio = aspect();
    View& v = view;
    // The returned reference points into this cache, so a call after the camera has moved
    // overwrites what an earlier caller still holds.
    if (v.made && v.position == position && v.rotation == rotation && v.fieldOfView == fieldOfView &&
        v.aspect == ratio && v.nearClipPlane == nearClipPlane && v.farClipPlane == farClipPlane)
        return v.viewProjection;
    v.position = position;
    v.rotation = rotation;
    v.fieldOfView = fieldOfView;
    v.aspect = ratio;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.viewProjection = projectionMatrix() * viewMatrix();
    v.made = true;
    v.planesMade = false;
    return v.viewProjection;
}

const FrustumPlanes& Camera::frustumPlanes() const {
    // Must run before the planesMade test, because it clears that flag when the camera has
    // changed.
    const glm::mat4& vp = viewProjectionMatrix();
    if (!view.planesMade) {
        view.planes = extractFrustumPlanes(vp);
        view.planesMade = true;
    }
    return view.planes;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // A point behind the camera has a negative w, so its x and y come out mirrored; the negative
    // depth is what tells it apart.
    const float depth = glm::dot(world - transform().position(), transform().forward());
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const Screen s = screen();
    const glm::vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojects the same view point at both ends of the depth range, so the ray starts on the
    // near plane and not at the camera's position.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(const glm::vec2& pixels) const {
    const Screen s = screen();
    return viewportPointToRay(pixels / glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
}

Camera* Camera::main(const Scene& scene) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    forEachActive<Camera>(scene, [&](Camera& c) {
        if (!first) first = &c;
        if (c.object().tag == "MainCamera") {
            tagged = &c;
            return false;
        }
        return true;
    });
    return tagged ? tagged : first;
}

} // namespace engine
