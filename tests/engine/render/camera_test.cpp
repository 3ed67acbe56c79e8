// Camera projections (which way is right and up, depth behind), the frustum box test, the main lookup.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "render_fixture.hpp"

using namespace engine;
using engine::test::RenderScene;

using CameraTest = RenderScene;

TEST_F(CameraTest, PointAheadLandsInTheCentreWithItsDistance) {
    Camera& cam = addCamera();
    glm::vec3 p = cam.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(p.x, 400.0f, 1e-3f);
    EXPECT_NEAR(p.y, 300.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, WorldRightAndUpAreScreenRightAndUp) {
    // The world is left-handed: +X to the right of a camera looking along +Z, so the Z mirror must
    // keep it on the right half of the picture, not flip it.
    Camera& cam = addCamera();
    glm::vec3 right = cam.worldToScreenPoint({2, 0, 10});
    glm::vec3 up = cam.worldToScreenPoint({0, 2, 10});
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 300.0f, 1e-3f);
    EXPECT_GT(up.y, 300.0f);
    EXPECT_NEAR(up.x, 400.0f, 1e-3f);
}

TEST_F(CameraTest, EdgeOfTheVerticalFieldOfViewIsTheTopRow) {
    Camera& cam = addCamera();
    cam.fieldOfView = 90.0f; // tan(45°) = 1: at depth 10 the top edge is 10 up
    EXPECT_NEAR(cam.worldToScreenPoint({0, 10, 10}).y, 600.0f, 1e-2f);
    // Horizontally the aspect widens it: 800/600 × 10 to the side is the right edge.
    EXPECT_NEAR(cam.worldToScreenPoint({10.0f * 800 / 600, 0, 10}).x, 800.0f, 1e-2f);
}

TEST_F(CameraTest, DepthIsNegativeBehindTheCamera) {
    Camera& cam = addCamera({0, 0, 5});
    EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 0}).z, -5.0f, 1e-4f);
}

TEST_F(CameraTest, TurnedCameraFollowsItsTransform) {
    // Turned 90° to the right it looks along +X; a point further along +Z is now on its left.
    Camera& cam = addCamera();
    cam.transform().setEulerAngles({0, 90, 0});
    glm::vec3 ahead = cam.worldToScreenPoint({10, 0, 0});
    glm::vec3 leftSide = cam.worldToScreenPoint({10, 0, 3});
    EXPECT_NEAR(ahead.x, 400.0f, 1e-2f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_LT(leftSide.x, 400.0f);
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    Camera& cam = addCamera();
    screen = {1920, 1080, 2.0f};
    EXPECT_NEAR(cam.aspect(), 1920.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 4}).x, 960.0f, 1e-2f);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxis) {
    Camera& cam = addCamera({1, 2, 3});
    cam.transform().setEulerAngles({20, 30, 0});
    Ray r = cam.screenPointToRay({400, 300});
    EXPECT_LT(glm::length(r.direction - cam.transform().forward()), 1e-4f);
    // And a ray through a screen point passes through a world point projected there.
    glm::vec3 target(4, 1, 12);
    glm::vec3 s = cam.worldToScreenPoint(target);
    Ray through = cam.screenPointToRay({s.x, s.y});
    glm::vec3 toTarget = glm::normalize(target - through.origin);
    EXPECT_LT(glm::length(toTarget - through.direction), 1e-3f);
}

struct FrustumCase {
    const char* what;
    Bounds box;
    bool visible;
};

TEST_F(CameraTest, FrustumBoxTest) {
    Camera& cam = addCamera();
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 100.0f;
    const FrustumPlanes planes = cam.frustumPlanes();
    const FrustumCase cases[] = {
        {"inside, ahead", {{0, 0, 10}, {1, 1, 1}}, true},
        {"far off to the left", {{-50, 0, 10}, {1, 1, 1}}, false},
        {"behind the camera", {{0, 0, -10}, {1, 1, 1}}, false},
        {"straddling the left edge", {{-7.7f, 0, 10}, {1, 1, 1}}, true},
        {"straddling the near plane", {{0, 0, 0}, {1, 1, 1}}, true},
        {"beyond the far plane", {{0, 0, 150}, {1, 1, 1}}, false},
        {"straddling the far plane", {{0, 0, 100}, {2, 2, 2}}, true},
        {"bigger than the view", {{0, 0, 20}, {500, 500, 500}}, true},
        {"above the top edge", {{0, 40, 20}, {1, 1, 1}}, false},
    };
    for (const FrustumCase& c : cases) EXPECT_EQ(Camera::testPlanesAABB(planes, c.box), c.visible) << c.what;
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera& first = addCamera({0, 0, 0}, "Untagged");
    Camera& tagged = addCamera({1, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(scene()), &tagged);
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(scene()), &first);
    first.object().setActive(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
}

TEST_F(CameraTest, MainFindsACameraKeptAcrossLoads) {
    Camera& cam = addCamera();
    rt.keepAcrossLoads(cam.object());
    rt.sceneList().add(1, "Next", [](Scene&) {});
    rt.loadSceneImmediately(1);
    EXPECT_EQ(Camera::main(scene()), &cam);
}

TEST_F(CameraTest, RemembersItsViewOnlyUntilPoseLensOrScreenChange) {
    Camera& cam = addCamera();
    const glm::vec3 target(0, 0, 10);
    const Bounds box{target, {1, 1, 1}};
    ASSERT_NEAR(cam.worldToScreenPoint(target).x, 400.0f, 1e-3f);
    ASSERT_TRUE(Camera::testPlanesAABB(cam.frustumPlanes(), box));
    cam.transform().setLocalPosition({-2, 0, 0}); // the target is now right of the middle
    EXPECT_GT(cam.worldToScreenPoint(target).x, 400.0f);
    cam.transform().setEulerAngles({0, 180, 0}); // facing away
    EXPECT_FALSE(Camera::testPlanesAABB(cam.frustumPlanes(), box));
    cam.transform().setEulerAngles({0, 0, 0});
    cam.transform().setLocalPosition({0, 0, 0});
    cam.fieldOfView = 90.0f;
    EXPECT_NEAR(cam.worldToScreenPoint({0, 10, 10}).y, 600.0f, 1e-2f);
    cam.farClipPlane = 5.0f;
    EXPECT_FALSE(Camera::testPlanesAABB(cam.frustumPlanes(), box));
    screen = {1920, 1080, 2.0f};
    EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 4}).x, 960.0f, 1e-2f);
}
