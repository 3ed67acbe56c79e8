// SmoothFollow: the stored view, cycling the followed car, the yaw and height smoothing, lost cars.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/mathf.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/store/profile.hpp"
#include "game/vehicle/SmoothFollow.hpp"

using engine::Object;
using game::SmoothFollow;

namespace {

// Drives the following camera through scenes of hand-placed cars and frames of exact length, and
// compares its position and yaw with numbers worked out by hand. build() makes the scene; the
// first frame after it collects the cars and picks one without moving the camera, so a test that
// wants movement runs at least one more. Car poses and damping are set between the frames.
// SmoothFollow::playerCar is static and outlives each runtime, so the fixture clears it before and
// after each test.
struct Camera : ::testing::Test {
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    // Read by the scene builder, so a test has to change it before build().
    int carCount = 4;
    std::vector<Object*> cars;
    Object* cameraObject = nullptr;
    SmoothFollow* follow = nullptr;

    void SetUp() override {
        rt.provide<engine::Profile>(profile.get());
        SmoothFollow::playerCar = nullptr;
    }
    void TearDown() override { SmoothFollow::playerCar = nullptr; }

    // A scene of `carCount` car bodies in a row and a camera; the player's car is `player` (-1: none).
    void build(int player = -1) {
        // player is captured by value because the builder runs again on reload(), after build()
        // has returned.
        rt.sceneList().add(0, "Race", [this, player](engine::Scene& s) {
            cars.clear();
            for (int i = 0; i < carCount; ++i) {
                Object& car = s.createObject("car" + std::to_string(i));
                car.tag = "car";
                car.transform.setLocalPosition(glm::vec3(10.0f * i, 0.0f, 0.0f));
                cars.push_back(&car);
            }
            if (player >= 0) SmoothFollow::playerCar = &cars[player]->transform;
            cameraObject = &s.createObject("Main Camera");
            cameraObject->transform.setLocalPosition(glm::vec3(0, 3, -20));
            follow = &cameraObject->addComponent<SmoothFollow>();
        });
        rt.loadSceneImmediately(0);
    }
    // The builder points cameraObject and follow at the new camera, while the profile stays, which
    // is how a stored view can come back.
    void reload() {
        rt.loadScene(0);
        rt.frame(1.0f / 60.0f); // switches at the end of this frame
        rt.frame(1.0f / 60.0f); // the new camera starts
    }
    glm::vec3 cameraPos() const { return cameraObject->transform.position(); }
    float cameraYaw() const { return cameraObject->transform.eulerAngles().y; }
};

} // namespace

TEST_F(Camera, ViewIsStoredAndRestoredAcrossScenes) {
    build();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(follow->FP, -1); // fresh profile: chase view
    // The default is not written back: the key appears only with the first changeCamera(), which
    // turns -1 into 1, and the next call turns 1 into -1.
    EXPECT_FALSE(profile->hasKey("FP"));

    follow->changeCamera();
    EXPECT_EQ(profile->getInt("FP"), 1);
    reload();
    EXPECT_EQ(follow->FP, 1);

    follow->changeCamera();
    EXPECT_EQ(profile->getInt("FP"), -1);
    reload();
    EXPECT_EQ(follow->FP, -1);
}

TEST_F(Camera, FirstLateUpdatePicksThePlayersCarAndHoldsStill) {
    build(2);
    const glm::vec3 before = cameraPos();
    rt.frame(1.0f / 60.0f);
    ASSERT_TRUE(follow->targetBuilt());
    ASSERT_EQ(follow->target.size(), 4u);
    EXPECT_EQ(follow->index, 2);
    EXPECT_EQ(cameraPos(), before);
    rt.frame(1.0f / 60.0f);
    EXPECT_NE(cameraPos(), before);
}

TEST_F(Camera, PlayerCarMissingFollowsTheFirstCar) {
    build();
    Object& stranger = rt.activeScene()->createObject("not a car");
    // Set before the first frame, since that is where the choice is made. This object is not one
    // of the cars, so the search falls back to index 0.
    SmoothFollow::playerCar = &stranger.transform;
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(follow->index, 0);
}

TEST_F(Camera, CyclingWrapsBackToTheCarFollowedBefore) {
    build(1);
    rt.frame(1.0f / 60.0f);
    // From car 1 of four the presses go 2, 3, 0, 1; the next two lead to 3 and one more wraps to
    // 0.
    for (int press = 0; press < 4; ++press) follow->sufflePlayers();
    EXPECT_EQ(follow->index, 1);
    follow->sufflePlayers();
    follow->sufflePlayers();
    EXPECT_EQ(follow->index, 3);
    follow->sufflePlayers();
    EXPECT_EQ(follow->index, 0);
}

TEST_F(Camera, NoCarsLeavesTheCameraWhereItIs) {
    carCount = 0;
    build();
    const glm::vec3 before = cameraPos();
    for (int i = 0; i < 5; ++i) rt.frame(1.0f / 60.0f);
    // With an empty list neither the frames nor these calls may reach for a car, and index has to
    // stay 0.
    follow->sufflePlayers();
    follow->changeCamera();
    for (int i = 0; i < 5; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(follow->target.empty());
    EXPECT_EQ(follow->index, 0);
    EXPECT_EQ(cameraPos(), before);
}

TEST_F(Camera, YawTakesTheShortWayRound) {
    carCount = 1;
    build(0);
    cars[0]->transform.setEulerAngles(glm::vec3(0, 355, 0));
    cameraObject->transform.setEulerAngles(glm::vec3(0, 5, 0));
    rt.frame(1.0f / 60.0f);
    follow->rotationDamping = 2.0f;
    // From 5 the short way to 355 is -10 degrees and half of it ends at 0; the long way, +350,
    // would end at 180.
    rt.frame(0.25f); // factor 0.5: halfway along -10 degrees
    EXPECT_NEAR(engine::mathf::deltaAngle(0.0f, cameraYaw()), 0.0f, 1e-3f);
}

struct YawCase {
    float factor; // rotationDamping * frame time
    float expectedYaw;
};
class CameraYaw : public Camera, public ::testing::WithParamInterface<YawCase> {};

TEST_P(CameraYaw, SmoothsTowardsTheCarAndSnapsAtFactorOne) {
    carCount = 1;
    build(0);
    cars[0]->transform.setEulerAngles(glm::vec3(0, 90, 0));
    cameraObject->transform.setEulerAngles(glm::vec3(0, 10, 0));
    rt.frame(1.0f / 60.0f);
    // Divided by the frame's length so that damping times time gives the factor: 0.5 / 0.25 = 2,
    // and 2 * 0.25 = 0.5.
    follow->rotationDamping = GetParam().factor / 0.25f;
    rt.frame(0.25f);
    EXPECT_NEAR(engine::mathf::deltaAngle(GetParam().expectedYaw, cameraYaw()), 0.0f, 1e-3f);
}

// The yaw goes from 10 towards 90, so 0.25 gives 10 + 0.25 * 80 = 30. Factor 3 would overshoot to
// 250 if it were not held at 1.
INSTANTIATE_TEST_SUITE_P(Factors, CameraYaw,
                         ::testing::Values(YawCase{0.25f, 30.0f}, YawCase{0.5f, 50.0f}, YawCase{1.0f, 90.0f},
                                           YawCase{3.0f, 90.0f}));

TEST_F(Camera, ChaseViewSitsBehindTheCarAndSettlesAtTheRaisedHeight) {
    carCount = 1;
    build(0);
    cars[0]->transform.setLocalPosition(glm::vec3(5, 2, 7));
    cars[0]->transform.setEulerAngles(glm::vec3(0, 90, 0)); // facing +X
    follow->rotationDamping = 100.0f;                       // snap the yaw to keep the numbers plain
    for (int i = 0; i < 600; ++i) rt.frame(1.0f / 60.0f);
    const glm::vec3 pos = cameraPos();
    // Behind a car that faces +X means 8 m less in x and the same z: 5 - 8 = -3.
    EXPECT_NEAR(pos.x, 5.0f - 8.0f, 1e-3f);
    EXPECT_NEAR(pos.z, 7.0f, 1e-3f);
    // car height + height + heightOffset / (heightDamping * frame time) = 2 + 1.5 + 15
    EXPECT_NEAR(pos.y, 18.5f, 0.05f);
    const glm::vec3 toCar = glm::normalize(glm::vec3(5, 2, 7) - pos);
    EXPECT_NEAR(glm::dot(cameraObject->transform.forward(), toCar), 1.0f, 1e-4f);
}

// The height the game was tuned for at 60 frames a second, on every display.
class CameraFrameRate : public Camera, public ::testing::WithParamInterface<float> {};

TEST_P(CameraFrameRate, SettlesAtTheSameHeightWhateverTheFrameRate) {
    carCount = 1;
    build(0);
    cars[0]->transform.setLocalPosition(glm::vec3(0, 2, 0));
    const float dt = 1.0f / GetParam();
    // About 10 s of game time at each rate, 300 frames at 30 and 2400 at 240. If the raised term
    // followed the raw frame time, its 15 at 60 frames a second would be 7.5 at 30.
    for (int i = 0; i < static_cast<int>(10.0f / dt); ++i) rt.frame(dt);
    EXPECT_NEAR(cameraPos().y, 2.0f + 1.5f + 15.0f, 0.05f) << GetParam() << " frames a second";
}

INSTANTIATE_TEST_SUITE_P(Displays, CameraFrameRate, ::testing::Values(30.0f, 60.0f, 144.0f, 240.0f));

TEST_F(Camera, APauseHoldsTheCameraWhereItIs) {
    carCount = 1;
    build(0);
    for (int i = 0; i < 300; ++i) rt.frame(1.0f / 60.0f);
    const glm::vec3 before = cameraPos();
    // Frame time stands in the divisor of the raised height, so a frame without game time is a
    // case of its own, which must not move the camera.
    rt.time().timeScale = 0.0f; // the frames go on with no game time
    for (int i = 0; i < 600; ++i) rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(cameraPos(), before), 0.0f, 1e-4f) << "not thrown into the sky";
    rt.time().timeScale = 1.0f;
}

// A car at 150 km/h down a straight: the road 60 m ahead of it is in the picture, and so is the car.
TEST_F(Camera, AtOneFiftyTheChaseViewSeesSixtyMetresOfRoadAhead) {
    carCount = 1;
    build(0);
    auto& view = cameraObject->addComponent<engine::Camera>();
    const float dt = 1.0f / 60.0f, speed = 150.0f / 3.6f;
    glm::vec3 at(0.0f, 0.5f, 0.0f);
    for (int i = 0; i < 300; ++i) {
        at.z += speed * dt;
        cars[0]->transform.setLocalPosition(at);
        rt.frame(dt);
    }
    for (float ahead : {0.0f, 20.0f, 40.0f, 60.0f}) {
        // Viewport y runs from 0 at the bottom to 1 at the top, and a positive z means the point
        // is in front of the camera.
        const glm::vec3 p = view.worldToViewportPoint(glm::vec3(0.0f, 0.0f, at.z + ahead));
        EXPECT_GT(p.z, 0.0f) << ahead;
        EXPECT_GE(p.y, 0.0f) << ahead << " m ahead is below the view";
        EXPECT_LE(p.y, 1.0f) << ahead << " m ahead is above the view";
    }
}

TEST_F(Camera, ChaseViewIgnoresTheCarsPitchAndRoll) {
    carCount = 1;
    build(0);
    cars[0]->transform.setEulerAngles(glm::vec3(0, 40, 0));
    rt.frame(1.0f / 60.0f);
    // Taken after the frame that picks the car, so the later step can start from the same pose and
    // differ only in the car's pitch and roll.
    const glm::vec3 startPos = cameraPos();
    const glm::quat startRot = cameraObject->transform.rotation();

    rt.frame(1.0f / 60.0f);
    const glm::vec3 flatPos = cameraPos();
    const glm::quat flatRot = cameraObject->transform.rotation();

    // Same frame again from the same camera pose, with the car pitched and rolled.
    cameraObject->transform.setPositionAndRotation(startPos, startRot);
    cars[0]->transform.setEulerAngles(glm::vec3(20, 40, 15));
    rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(cameraPos(), flatPos), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(cameraObject->transform.rotation(), flatRot)), 1.0f, 1e-5f);
}

TEST_F(Camera, FirstPersonRidesTheBonnetAndLooksAhead) {
    carCount = 1;
    build(0);
    follow->FP = 1;
    cars[0]->transform.setLocalPosition(glm::vec3(1, 0.5f, 2));
    cars[0]->transform.setEulerAngles(glm::vec3(10, 30, 0));
    rt.frame(1.0f / 60.0f);
    rt.frame(1.0f / 60.0f);
    const engine::Transform& car = cars[0]->transform;
    // Uses the car's own axes, so here its pitch of 10 degrees counts, unlike in the chase view.
    const glm::vec3 expected = car.position() + car.forward() * 1.3f + car.up() * 1.5f;
    EXPECT_NEAR(glm::distance(cameraPos(), expected), 0.0f, 1e-4f);
    const glm::vec3 look = glm::normalize(car.position() + car.forward() * 6.0f - expected);
    EXPECT_NEAR(glm::dot(cameraObject->transform.forward(), look), 1.0f, 1e-5f);
}

TEST_F(Camera, DestroyedCarHoldsTheCameraUntilAnotherIsChosen) {
    carCount = 2;
    build(0);
    rt.frame(1.0f / 60.0f);
    rt.frame(1.0f / 60.0f);
    cars[0]->destroy();
    rt.frame(1.0f / 60.0f); // the car goes at the end of this frame
    const glm::vec3 held = cameraPos();
    rt.frame(1.0f / 60.0f);
    // The destroyed car's entry turns null and stays in the list, so the other car keeps its index
    // and the next choice can reach it.
    EXPECT_EQ(follow->target[0], nullptr);
    EXPECT_EQ(cameraPos(), held);
    follow->sufflePlayers();
    rt.frame(1.0f / 60.0f);
    EXPECT_NE(cameraPos(), held);
}

// The next scene's cars may be made where the last scene's were: a target left over from it would be
// mistaken for one of them.
TEST_F(Camera, ThePlayersCarIsForgottenWithItsSceneAndWithItsBody) {
    build();
    // Unlike a plain assignment, setPlayerCar() also watches the car and clears playerCar when
    // that body goes.
    SmoothFollow::setPlayerCar(cars[2]);
    ASSERT_EQ(SmoothFollow::playerCar, &cars[2]->transform);
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(follow->index, 2);
    reload();
    EXPECT_EQ(SmoothFollow::playerCar, nullptr);
    EXPECT_EQ(follow->index, 0);

    SmoothFollow::setPlayerCar(cars[1]);
    SmoothFollow::setPlayerCar(cars[3]); // the first car's watch leaves the new target alone
    cars[1]->destroy();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(SmoothFollow::playerCar, &cars[3]->transform);
    cars[3]->destroy();
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(SmoothFollow::playerCar, nullptr);
}
