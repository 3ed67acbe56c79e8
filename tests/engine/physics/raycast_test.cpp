// Ray tests: hits on boxes and meshes with point, normal, distance and owner; skipping a body and triggers.
#include <gtest/gtest.h>

#include <limits>

#include "physics_fixture.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

TEST_F(PhysicsFixture, RayHitsTheMeshGroundWithItsNormal) {
    Object& ground = meshGround(20, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({2.3f, 5.0f, -1.7f}, {0.0f, -2.0f, 0.0f}, 10.0f, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.3f, 1e-4f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.object, &ground);
    EXPECT_EQ(hit.collider, ground.getComponent<MeshCollider>());
    EXPECT_EQ(hit.rigidBody, nullptr);
    // From below, the underside answers and faces the ray.
    ASSERT_TRUE(world().raycast({2.3f, -5.0f, -1.7f}, {0.0f, 1.0f, 0.0f}, 10.0f, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, RayStopsShortOfMaxDistanceAndMissesOutsideTheMesh) {
    meshGround(4, 1.0f);
    RaycastHit hit;
    EXPECT_FALSE(world().raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.9f, hit));
    EXPECT_FALSE(world().raycast({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, hit));
    EXPECT_FALSE(world().raycast({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f, hit))
        << "no direction, no ray";
}

TEST_F(PhysicsFixture, RayFindsTheClosestColliderOfABodyAndCanIgnoreThatBody) {
    boxGround();
    Object& car = dynamicBox("car", {0.0f, 3.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 100.0f);
    Object& roof = scene().createObject("roof", &car);
    roof.transform.setLocalPosition({0.0f, 1.0f, 0.0f});
    roof.addComponent<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(hit.object, &roof);
    EXPECT_EQ(hit.rigidBody, car.getComponent<RigidBody>());
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
    ASSERT_TRUE(
        world().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit, car.getComponent<RigidBody>()));
    EXPECT_EQ(hit.object->name, "ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsFixture, RaySkipsTriggersUnlessAsked) {
    boxGround();
    Object& volume = scene().createObject("volume");
    volume.transform.setPosition({0.0f, 2.0f, 0.0f});
    auto& box = volume.addComponent<BoxCollider>();
    box.isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
    EXPECT_EQ(hit.object->name, "ground");
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit, nullptr, true));
    EXPECT_EQ(hit.object, &volume);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsFixture, BadTrianglesAreDroppedAndAnEmptyMeshCollidesWithNothing) {
    Object& o = scene().createObject("broken mesh");
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 1, 99}; // the second triangle points past the vertices
    RaycastHit hit;
    EXPECT_TRUE(world().raycast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, hit));
    Object& empty = scene().createObject("empty mesh");
    empty.transform.setPosition({10.0f, 0.0f, 0.0f});
    empty.addComponent<MeshCollider>();
    EXPECT_FALSE(world().raycast({10.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, hit));
}

// A car put down kilometres off the map still casts its wheel rays through the static grid: far, huge and
// endless positions are held to the grid's edge instead of indexing past it.
TEST_F(PhysicsFixture, RaysFarOutsideTheStaticGridMissWithoutTrouble) {
    boxGround();
    for (int i = 0; i < 20; ++i) { // enough small statics for the grid to be filed in cells
        Object& post = scene().createObject("post");
        post.transform.setPosition({-100.0f + 10.0f * static_cast<float>(i), 0.5f, 30.0f});
        post.addComponent<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    }
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 far[] = {{1e12f, 5.0f, 1e12f},
                             {-1e12f, 5.0f, -1e12f},
                             {3e38f, 5.0f, -3e38f},
                             {2147483648.0f, 5.0f, 0.0f},
                             {inf, 5.0f, 0.0f}};
    for (const glm::vec3& from : far) {
        RaycastHit hit;
        EXPECT_FALSE(world().raycast(from, {0.0f, -1.0f, 0.0f}, 10.0f, hit)) << from.x;
    }
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({-100.0f, 5.0f, 30.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit))
        << "and near ones hit";
    EXPECT_EQ(hit.object->name, "post");
}

// A body of one box off its centre of mass is a hull of the box's corners; rays skip that hull only when
// they pass it well clear, so every ray that meets the box, even one grazing its rounded edge, still hits.
TEST_F(PhysicsFixture, RaysMeetABodysBoxWhereverItsCentreOfMassSits) {
    Object& car = dynamicBox("car", {0.0f, 3.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 100.0f);
    car.getComponent<RigidBody>()->setCenterOfMass({0.0f, -0.4f, 0.0f});
    struct Case {
        glm::vec3 from, direction;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {{0.0f, 3.45f, -10.0f}, {0.0f, 0.0f, 1.0f}, true, 8.0f},  // just under the roof, into the tail
        {{0.0f, 3.6f, -10.0f}, {0.0f, 0.0f, 1.0f}, false, 0.0f},  // a hand's width over the roof
        {{0.98f, 10.0f, 1.98f}, {0.0f, -1.0f, 0.0f}, true, 6.5f}, // onto the corner's rounded edge
        {{1.03f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, false, 0.0f}, // down beside the flank
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = world().raycast(c.from, c.direction, 20.0f, hit);
        EXPECT_EQ(got, c.hits) << c.from.x << " " << c.from.y << " " << c.from.z;
        if (got && c.hits) {
            EXPECT_EQ(hit.object, &car);
            EXPECT_NEAR(hit.distance, c.distance, 0.06f);
        }
    }
}
