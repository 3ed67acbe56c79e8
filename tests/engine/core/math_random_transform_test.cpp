// Shared arithmetic, the seeded generator and transform hierarchy maths.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/mathf.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;
using namespace engine::mathf;

// Checks the arithmetic helpers, the seeded generator and the transform hierarchy against values
// worked out by hand or by another route. The transform tests load an empty scene in a Runtime,
// change objects through local and world setters, and compare the resulting world poses. Rotations
// are compared by the absolute dot product of their quaternions, because q and -q are the same
// rotation; a value near 1 means they agree.
TEST(Mathf, SharedArithmetic) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10); // factor clamped
    EXPECT_FLOAT_EQ(lerp(0, 10, -1), 0);
    // Equal ends leave a range of zero to divide by; the result must be 0, not NaN.
    EXPECT_FLOAT_EQ(inverseLerp(2, 2, 5), 0); // equal ends
    EXPECT_FLOAT_EQ(inverseLerp(0, 10, 15), 1);
    EXPECT_FLOAT_EQ(inverseLerp(0, 10, 2.5f), 0.25f);
    EXPECT_FLOAT_EQ(clamp(5.0f, -1.0f, 1.0f), 1.0f);
    // From 350 to 10 is 20 degrees forwards, so halfway is 360, and the result is not wrapped back
    // to 0. The other way round, 10 goes back by 10 to reach 0.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360, 1e-4); // the short way round
    EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0, 1e-4);
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4);
    // With a length of 2, the value 3 has gone up to 2 and come back by 1, which gives 1.
    EXPECT_FLOAT_EQ(pingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(pingPong(1.5f, 2), 1.5f);
}

TEST(Mathf, RoundsHalfToEven) {
    // The halves tell this apart from rounding away from zero, which would turn 42.5 into 43 and
    // -2.5 into -3.
    struct Case {
        float in;
        int out;
    } cases[] = {{42.5f, 42}, {43.5f, 44}, {0.5f, 0}, {1.5f, 2}, {-2.5f, -2}, {42.49f, 42}, {42.51f, 43}};
    for (auto c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
}

TEST(Random, SameSeedSameDrawsAndRangesHold) {
    // a and b share a seed and must make the same draws in the same order, or the equalities below
    // fail.
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(0, 4);
        EXPECT_EQ(x, b.range(0, 4));
        EXPECT_GE(x, 0);
        // The whole-number range leaves out its upper end, while the float range below may reach
        // it.
        EXPECT_LT(x, 4);
        float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        // The draw from b is multiplied by zero and does not affect the comparison. It keeps b in
        // step with a, which draws here too; without it the next round's equalities would fail.
        differs |= c.range(0, 1000000) != a.range(0, 1000000) + 0 * b.range(0, 1000000);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(5, 5), 5); // empty range
}

TEST(Transform, HierarchyAndEulerRoundTrip) {
    Runtime rt;
    rt.sceneList().add(0, "T", [](Scene&) {});
    rt.loadSceneImmediately(0);
    Scene& s = *rt.activeScene();
    Object& parent = s.createObject("p");
    Object& kid = s.createObject("k", &parent);
    parent.transform.setLocalPosition({10, 0, 0});
    parent.transform.setEulerAngles({0, 90, 0}); // facing +X
    // The quarter turn points the parent's +Z along world +X, so two ahead lands at x = 10 + 2 =
    // 12 and z = 0.
    kid.transform.setLocalPosition({0, 0, 2});   // two ahead of the parent
    glm::vec3 p = kid.transform.position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(parent.transform.forward().x, 1, 1e-5);
    // Takes the world point back into the parent's space, where it must again be two ahead.
    glm::vec3 back = parent.transform.inverseTransformPoint(p);
    EXPECT_NEAR(back.z, 2, 1e-4);

    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 45, 120), glm::vec3(0, 0, 180)}) {
        glm::vec3 r = Transform::toEuler(Transform::fromEuler(e));
        // Different Euler angles can describe one rotation, so the angles are turned back into
        // quaternions before comparing.
        glm::quat a = Transform::fromEuler(e), b = Transform::fromEuler(r);
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
    }
    glm::vec3 upsideDown = Transform::toEuler(Transform::fromEuler({0, 0, 180}));
    // Here the angle itself counts: -180 would be the same rotation but fails this check.
    EXPECT_NEAR(upsideDown.z, 180, 1e-3);

    Object& other = s.createObject("o");
    other.transform.setLocalPosition({1, 2, 3});
    kid.setParent(&other, true); // keeps its world pose
    EXPECT_NEAR(glm::distance(kid.transform.position(), p), 0, 1e-4);
}

// The remembered world pose must follow every change above it, however it came.
TEST(Transform, RememberedWorldPoseFollowsEveryChangeAbove) {
    Runtime rt;
    rt.sceneList().add(0, "T", [](Scene&) {});
    rt.loadSceneImmediately(0);
    Scene& s = *rt.activeScene();
    Object& top = s.createObject("top");
    Object& mid = s.createObject("mid", &top);
    Object& leaf = s.createObject("leaf", &mid);
    Object& elsewhere = s.createObject("elsewhere");
    elsewhere.transform.setLocalPosition({0, 50, 0});
    leaf.transform.setLocalPosition({0, 0, 1});
    // What walking the parents afresh gives: the leaf's point through each level's own transform.
    auto walked = [&] { return mid.transform.transformPoint(leaf.transform.localPosition()); };
    auto expectFresh = [&](const char* after) {
        EXPECT_NEAR(glm::distance(leaf.transform.position(), walked()), 0.0f, 1e-5f) << after;
        // Looked up at each call, so the check follows the middle object when it moves to another
        // parent.
        const Transform& root = *mid.transform.parent(); // a root: its local rotation is its world one
        const glm::quat r =
            root.localRotation() * mid.transform.localRotation() * leaf.transform.localRotation();
        EXPECT_NEAR(std::fabs(glm::dot(leaf.transform.rotation(), r)), 1.0f, 1e-5f) << after;
    };
    expectFresh("start");
    top.transform.setLocalPosition({5, 0, 0});
    expectFresh("top moved");
    // Turns the leaf's offset from +Z to +X: with top at x = 5, the leaf is now at (6, 0, 0).
    mid.transform.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    expectFresh("middle turned");
    // Doubles that offset of 1, which puts the leaf at (7, 0, 0).
    top.transform.setLocalScale({2, 2, 2});
    expectFresh("top scaled");
    EXPECT_NEAR(leaf.transform.lossyScale().x, 2.0f, 1e-6f);
    // Set in world space under a parent at x = 5 with scale 2, so the local position has to become
    // (-2.5, 0, -3.5).
    mid.transform.setPosition({0, 0, -7});
    expectFresh("middle placed in world space");
    // With false the local pose is kept and the world pose changes: the branch now hangs from y =
    // 50, as checked below.
    mid.setParent(&elsewhere, false);
    expectFresh("middle moved to another parent");
    EXPECT_NEAR(leaf.transform.position().y, 50.0f, 1e-4f);
    top.transform.setLocalPosition({100, 0, 0}); // no longer above the leaf
    expectFresh("old parent moved");
    // The matrix is remembered on its own: read it alone between changes.
    auto matrixOrigin = [&] { return glm::vec3(leaf.transform.localToWorld() * glm::vec4(0, 0, 0, 1)); };
    // The read at the top of each round leaves a remembered matrix for the move to outdate.
    // Without it, the read after the move might simply be the first one and prove nothing.
    for (float x : {3.0f, -4.0f}) {
        (void)matrixOrigin();
        elsewhere.transform.setLocalPosition({x, 50, 0});
        EXPECT_NEAR(glm::distance(matrixOrigin(), walked()), 0.0f, 1e-4f) << "matrix after a move to " << x;
    }
    // Created under a leaf whose pose has already been read, so it has to start from that parent's
    // current pose, with all the changes above it included.
    Object& late = s.createObject("late", &leaf);
    late.transform.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(glm::distance(late.transform.position(), leaf.transform.transformPoint({1, 0, 0})), 0.0f,
                1e-5f);
}
