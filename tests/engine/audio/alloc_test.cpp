// What runs every frame allocates nothing: a car's pitch and squeal calls, and the device's sync.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio_test_support.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "fake_backend.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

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

    counting = true;
    for (int i = 0; i < 100; ++i) {
        engineSound.setPitch(0.25f + 0.01f * i);
        if (!squeal.isPlaying()) squeal.play();
        car.transform.setPosition({0.1f * i, 0, 0});
        device.render(stage.rt);
        if (i % 10 == 0) squeal.stop();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    stage.rt.unloadScenes();
    stage.rt.provide<AudioDevice>(nullptr);
}
