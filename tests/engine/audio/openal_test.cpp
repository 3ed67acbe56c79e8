// Real playback through OpenAL Soft; skipped where no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <AL/al.h>

#include "audio_test_support.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/synth.hpp"

using namespace engine;

namespace {

// OpenAL Soft's own silent output, unless the caller chose a driver: the test then runs on machines
// without a sound card, and makes no noise on those with one. Set before OpenAL first starts.
const bool driverChosen = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Plays clips through an opened OpenAL device in wall-clock time and checks what the sources
// report about it. SetUp opens the device, skips the test if only the null one came back, and
// otherwise gives it to the stage's runtime both as a service and as a frame system. Tests take
// their sources from source(), then either poll with waitUntil for a clip to end or step frames by
// hand.
struct OpenAl : ::testing::Test {
    audiotest::Stage stage;
    std::unique_ptr<AudioDevice> device;
    void SetUp() override {
        ASSERT_TRUE(driverChosen);
        Log log;
        device = AudioDevice::open(log, false);
        if (device->isNull()) GTEST_SKIP() << "no OpenAL device opens here";
        stage.rt.provide<AudioDevice>(device.get());
        stage.rt.addFrameSystem(*device);
    }
    void TearDown() override {
        // Scenes go first, while the runtime still has the device, so that sources are torn down
        // with it in place.
        stage.rt.unloadScenes();
        stage.rt.removeFrameSystem(*device);
        // The device is declared after the stage and so destroyed before it; the runtime must let
        // go of the pointer here or it would be left with a dangling one.
        stage.rt.provide<AudioDevice>(nullptr);
    }
    AudioSource& source(std::shared_ptr<const AudioClip> clip, bool loop) {
        auto& s = stage.scene().createObject("speaker").addComponent<AudioSource>(std::move(clip), loop);
        // Cleared before a frame runs, so that the test's own play() is what starts the clip.
        s.playOnAwake = false;
        return s;
    }
};

// Checks done() about every 10 ms until it holds or the time is up. The steady clock keeps a
// change of the system time from stretching or cutting the wait.
bool waitUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return done();
}

} // namespace

TEST_F(OpenAl, OneShotPlaysToItsEndInRealTime) {
    auto chime = std::make_shared<const AudioClip>(synth::chime());
    AudioSource& s = source(chime, false);
    s.setPitch(4.0f); // a quarter of the length, to keep the test short
    s.play();
    EXPECT_EQ(device->voiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return !s.isPlaying(); }, 3.0)) << "the chime ends by itself";
}

TEST_F(OpenAl, LoopPausesResumesStopsAndFreesItsVoice) {
    auto hum = std::make_shared<const AudioClip>(synth::engineHum());
    AudioSource& s = source(hum, true);
    s.setSpatial(true);
    s.play();
    // Real time passes here, so the changes below reach a voice in mid-play.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 5; ++i) {
        // Pitch goes 0.25, 0.5, 0.75, 1.0, 1.25 while the source moves from x = 0 to x = 4, with a
        // frame after each pair of changes.
        s.setPitch(0.25f + 0.25f * i);
        s.object().transform.setPosition({float(i), 0, 0});
        stage.rt.frame(0.016f);
    }
    EXPECT_TRUE(s.isPlaying());
    s.pause();
    EXPECT_TRUE(s.isPaused());
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // OpenAL keeps the first error until it is read, so this one check covers the earlier calls as
    // well.
    EXPECT_EQ(alGetError(), AL_NO_ERROR) << "every call was one OpenAL accepts";
    s.object().destroy();
    // Destruction waits for the end of a frame, so the voice is only given back after one more.
    stage.rt.frame(0.016f);
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(OpenAl, SwitchingClipsOnOneSource) {
    auto a = std::make_shared<const AudioClip>(synth::tyreSqueal());
    auto b = audiotest::halfSecondClip();
    AudioSource& s = source(a, true);
    s.play();
    s.setClip(b);
    EXPECT_FALSE(s.isPlaying());
    // A loop would not end by itself; with it off, the half-second clip runs out well inside the 3
    // s limit.
    s.setLoop(false);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return !s.isPlaying(); }, 3.0));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
