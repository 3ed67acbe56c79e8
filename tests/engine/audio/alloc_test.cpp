// What runs every frame allocates nothing: a car's pitch and squeal calls, and the device's sync.
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "fake_backend.hpp"
#include "tests/common/alloc_counter.hpp"

using namespace engine;

// Two sounds on one moving object are set up and started first, so that whatever setup allocates
// is over before the count begins, and then 100 rounds of pitch changes, restarts, moves and
// device renders must allocate nothing.
TEST(AudioFrame, PerFrameCallsAllocateNothing) {
    audiotest::Stage stage;
    auto b = std::make_unique<FakeBackend>();
    AudioDevice device(std::move(b));
    stage.rt.provide<AudioDevice>(&device);
    Object& car = stage.scene().createObject("car");
    auto& engineSound = car.addComponent<AudioSource>(audiotest::halfSecondClip(), true);
    auto& squeal = car.addComponent<AudioSource>(audiotest::halfSecondClip(), true);
    engineSound.setSpatial(true);
    squeal.playOnAwake = false;
    stage.rt.frame(0.016f);
    squeal.play(); // the voice is taken here, once

    const int allocations = alloctest::countAllocations([&] {
        for (int i = 0; i < 100; ++i) {
            engineSound.setPitch(0.25f + 0.01f * i);
            if (!squeal.isPlaying()) squeal.play();
            car.transform.setPosition({0.1f * i, 0, 0});
            device.render(stage.rt);
            // Stopping on every tenth round makes the next round call play() again, so restarting
            // is counted too.
            if (i % 10 == 0) squeal.stop();
        }
    });
    EXPECT_EQ(allocations, 0);
    stage.rt.unloadScenes();
    // The device is destroyed before the stage, so the runtime must not keep its address.
    stage.rt.provide<AudioDevice>(nullptr);
}
