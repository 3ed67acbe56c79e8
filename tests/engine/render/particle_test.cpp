// Particles headless: emission, capacity, lifetime, stop and play, simulated by the frame loop.
#include <gtest/gtest.h>

#include "engine/render/particle_system.hpp"
#include "render_fixture.hpp"

using namespace engine;
using engine::test::RenderScene;

// Runs a particle system through the frame loop without drawing anything. The fixture puts a
// system with room for 16 particles into the scene that the base constructor has already loaded.
// Each call to frames(n) advances n steps of 0.1 s, and the tests then read the count and the
// particles themselves.
struct Particles : RenderScene {
    ParticleSystem& smoke = scene().createObject("smoke").addComponent<ParticleSystem>(16);
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.1f);
    }
};

TEST_F(Particles, EmitWorksWhileStoppedAndParticlesDieAtTheEndOfTheirLife) {
    smoke.startLifetime = 1.0f; // each gets 0.8 to 1.2 s
    smoke.transform().setLocalPosition({1, 2, 3});
    EXPECT_TRUE(smoke.isStopped());
    smoke.emit(5);
    EXPECT_EQ(smoke.particleCount(), 5);
    EXPECT_FALSE(smoke.isStopped()); // particles still out
    EXPECT_EQ(smoke.particles()[0].position, glm::vec3(1, 2, 3));
    frames(5); // 0.5 s: all alive, moved up and grown
    EXPECT_EQ(smoke.particleCount(), 5);
    EXPECT_GT(smoke.particles()[0].position.y, 2.0f);
    EXPECT_GT(smoke.particles()[0].size, smoke.startSize);
    EXPECT_LT(smoke.particles()[0].colour.a, smoke.startColour.a);
    frames(8); // 1.3 s: all gone
    EXPECT_EQ(smoke.particleCount(), 0);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(Particles, CapacityIsFixed) {
    const Particle* storage = smoke.particles();
    smoke.emit(10);
    // Only 6 places are left for these 10, so the count stops at 16.
    smoke.emit(10);
    EXPECT_EQ(smoke.particleCount(), 16);
    EXPECT_EQ(smoke.capacity(), 16);
    EXPECT_EQ(smoke.particles(), storage); // no reallocation
}

TEST_F(Particles, PlayEmitsAtTheRateAndStopLetsThemFade) {
    smoke.emissionRate = 20.0f;
    smoke.startLifetime = 0.5f;
    smoke.play();
    EXPECT_TRUE(smoke.isPlaying());
    // 20 a second over one 0.1 s frame makes 2.
    frames(1);
    EXPECT_EQ(smoke.particleCount(), 2);
    smoke.stop();
    EXPECT_FALSE(smoke.isStopped());
    // The longest life is 1.2 x 0.5 = 0.6 s, and this runs 0.7 s.
    frames(7);
    EXPECT_EQ(smoke.particleCount(), 0);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(Particles, FrozenTimeFreezesThem) {
    smoke.emit(3);
    // The frames still pass 0.1 s each, but scaled time stands still, so ages stay exactly 0.
    rt.time().timeScale = 0.0f;
    frames(50);
    EXPECT_EQ(smoke.particleCount(), 3);
    EXPECT_EQ(smoke.particles()[0].age, 0.0f);
}

TEST_F(Particles, ClearRemovesAll) {
    smoke.play();
    smoke.emit(4);
    // Clearing must end the playing as well as remove the particles, or isStopped would stay
    // false.
    smoke.clear();
    EXPECT_TRUE(smoke.isStopped());
    EXPECT_EQ(smoke.particleCount(), 0);
}
