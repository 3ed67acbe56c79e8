// Camera: a perspective view of the scene, its projections to and from the screen, and its frustum.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/frustum.hpp"

namespace engine {

class Scene;

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The drawable area from the Screen service (its default size when none is provided).
    Screen screen() const;
    int pixelWidth() const { return screen().width; }
    int pixelHeight() const { return screen().height; }
    float aspect() const;

    // World to GL eye space. The world is left-handed (+Z forward), GL looks down -Z, so the view
    // mirrors Z: the picture comes out the right way round.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // Remembered until the camera's pose, lens or screen shape changes: every name tag asks each frame.
    const glm::mat4& viewProjectionMatrix() const;

    // Pixels from the bottom-left corner; z is the distance in front of the camera along its
    // forward axis (negative for points behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The same in 0..1 of the view instead of pixels.
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The ray from the camera through a point of the view (0..1) or of the screen (pixels).
    Ray viewportPointToRay(const glm::vec2& viewport) const;
    Ray screenPointToRay(const glm::vec2& pixels) const;

    // The view volume's six planes (left, right, bottom, top, near, far), pointing inwards.
    const FrustumPlanes& frustumPlanes() const;
    // True when the box is (at least partly) inside the planes.
    static bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
        return engine::testPlanesAABB(planes, bounds);
    }

    // The scene's main camera: the active, enabled one on an object tagged "MainCamera", else the
    // first active, enabled camera; null when there is none.
    static Camera* main(const Scene& scene);

private:
    struct View {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f, aspect = 0.0f, nearClipPlane = 0.0f, farClipPlane = 0.0f;
        glm::mat4 viewProjection{1.0f};
        FrustumPlanes planes{};
        bool made = false, planesMade = false;
    };
    mutable View view;
};

} // namespace engine
