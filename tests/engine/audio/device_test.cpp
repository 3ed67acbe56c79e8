// The device: opening with and without sound, the traffic sources send a backend, and teardown order.
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "fake_backend.hpp"

using namespace engine;
using audiotest::halfSecondClip;

// The first tests open a device with and without a backend and read the log. The others run a real
// AudioDevice over a FakeBackend: sources in the stage's scene find the device as a runtime
// service, take a voice from the backend when they play, and have positions sent on during frames.
// The fake records each voice's settings and counts calls, so a test can see both what was sent
// and that nothing was sent without need. Sources must also keep working when no voice is left or
// the device has gone.
TEST(AudioDeviceOpen, HeadlessIsSilentWithoutAWord) {
    Log log;
    auto sink = std::make_shared<MemorySink>();
    log.addSink(sink);
    auto device = AudioDevice::open(log, true);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isNull());
    EXPECT_TRUE(sink->entries().empty());
}

TEST(AudioDeviceOpen, NoDeviceFoundGivesOneWarningAndSilence) {
    Log log;
    auto sink = std::make_shared<MemorySink>();
    log.addSink(sink);
    // A null backend stands for no device found; the caller still gets a usable device object.
    auto device = AudioDevice::withBackend(log, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isNull());
    ASSERT_EQ(sink->entries().size(), 1u);
    EXPECT_EQ(sink->entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->entries()[0].line, "no sound device: the game runs silent");
}

TEST(AudioDeviceOpen, AFoundDeviceIsNamed) {
    Log log;
    auto sink = std::make_shared<MemorySink>();
    log.addSink(sink);
    auto device = AudioDevice::withBackend(log, std::make_unique<FakeBackend>());
    EXPECT_FALSE(device->isNull());
    EXPECT_TRUE(sink->contains("sound device: fake"));
}

namespace {

struct WithDevice : ::testing::Test {
    audiotest::Stage stage;
    // The device owns the backend and this only borrows it, so it must not be used once the device
    // is reset.
    FakeBackend* fake = nullptr;
    std::unique_ptr<AudioDevice> device;

    void SetUp() override {
        auto b = std::make_unique<FakeBackend>();
        // The address is taken before the move, which leaves b empty.
        fake = b.get();
        device = std::make_unique<AudioDevice>(std::move(b));
        // Both steps are needed: the service lets sources find the device, and the frame system
        // lets it run in each frame.
        device->provideTo(stage.rt);
        stage.rt.addFrameSystem(*device);
    }
    void TearDown() override {
        // Scenes go first, while the device still exists to take its voices back. One test resets
        // the device itself, hence the check for null.
        stage.rt.unloadScenes();
        if (device) {
            stage.rt.removeFrameSystem(*device);
            stage.rt.provide<AudioDevice>(nullptr);
        }
    }
    AudioSource& source(const char* name = "speaker") {
        auto& s = stage.scene().createObject(name).addComponent<AudioSource>(halfSecondClip());
        // Set before the first frame, so the sound starts only when the test calls play().
        s.playOnAwake = false;
        return s;
    }
};

} // namespace

TEST_F(WithDevice, VoiceTakenAtFirstPlayWithTheSourceSettings) {
    AudioSource& s = source();
    s.setLoop(true);
    s.setVolume(0.5f);
    s.setPitch(0.75f);
    EXPECT_TRUE(fake->voices.empty()) << "no voice until it plays";
    s.play();
    FakeVoice* v = fake->only();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->clip, s.clip());
    EXPECT_TRUE(v->loop);
    EXPECT_EQ(v->volume, 0.5f);
    EXPECT_EQ(v->pitch, 0.75f);
    EXPECT_TRUE(s.isPlaying());
    stage.run(2.0);
    EXPECT_TRUE(s.isPlaying()) << "the backend says when it ends";
    s.stop();
    EXPECT_EQ(v->state, VoiceState::Stopped);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(WithDevice, PitchEveryFrameCallsTheBackendOnlyOnChange) {
    AudioSource& s = source();
    s.play();
    FakeVoice& v = *fake->only();
    // The count is taken after play(), so calls made while starting the voice are left out.
    const int before = v.pitchCalls;
    for (int i = 0; i < 10; ++i) {
        s.setPitch(1.25f);
        stage.rt.frame(0.016f);
    }
    EXPECT_EQ(v.pitchCalls, before + 1);
    for (int i = 0; i < 10; ++i) {
        // Ten different pitches, from 0.25 up to 0.25 + 0.9 = 1.15, need ten calls. With the
        // single call from the first loop that makes 11.
        s.setPitch(0.25f + 0.1f * i);
        stage.rt.frame(0.016f);
    }
    EXPECT_EQ(v.pitchCalls, before + 11);
    EXPECT_FLOAT_EQ(v.pitch, 1.15f);
}

TEST_F(WithDevice, DisableStopsDestroyGivesTheVoiceBack) {
    AudioSource& s = source();
    s.play();
    // Disabling stops the voice but the source keeps it; only destroying the object gives it back,
    // which the next frame carries out.
    s.setEnabled(false);
    EXPECT_EQ(fake->only()->state, VoiceState::Stopped);
    s.object().destroy();
    stage.rt.frame(0.016f);
    EXPECT_TRUE(fake->voices.empty());
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(WithDevice, NoVoiceLeftStillKeepsTime) {
    // The backend has no voice to give, so the source measures the clip by game time. The 0.6 s
    // run is 12 frames of 0.05 s, just past the clip's 0.5 s.
    fake->voicesLeft = 0;
    AudioSource& s = source();
    s.play();
    EXPECT_TRUE(s.isPlaying());
    stage.run(0.6);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(WithDevice, SpatialSourcesAndTheListenerFollowTheirObjects) {
    AudioSource& s = source("car");
    s.setSpatial(true);
    s.setLoop(true);
    s.play();
    Object& cam = stage.scene().createObject("camera");
    cam.addComponent<AudioListener>();
    s.object().transform.setPosition({1, 2, 3});
    cam.transform.setPosition({0, 0, -10});
    stage.rt.frame(0.016f);
    FakeVoice& v = *fake->only();
    EXPECT_TRUE(v.spatial);
    EXPECT_EQ(v.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(fake->listenerPosition, glm::vec3(0, 0, -10));
    // Both objects were sent in the frame above, so another frame without movement must leave
    // these counts as they are.
    const int positions = v.positionCalls, listens = fake->listenerCalls;
    stage.rt.frame(0.016f);
    EXPECT_EQ(v.positionCalls, positions) << "nothing moved, nothing sent";
    EXPECT_EQ(fake->listenerCalls, listens);
    s.object().transform.setPosition({4, 2, 3});
    stage.rt.frame(0.016f);
    EXPECT_EQ(v.position, glm::vec3(4, 2, 3));
}

TEST_F(WithDevice, DeviceGoingFirstLeavesSourcesWorkingSilently) {
    AudioSource& s = source();
    stage.scene().createObject("camera").addComponent<AudioListener>();
    s.play();
    // The runtime must let go of the frame system before the device is destroyed, or the next
    // frame would call into a dead object.
    stage.rt.removeFrameSystem(*device);
    device.reset(); // as at shutdown: the systems stop before the scenes unload
    EXPECT_EQ(stage.rt.service<AudioDevice>(), nullptr) << "the service went with the device";
    EXPECT_TRUE(s.isPlaying());
    stage.run(0.6);
    EXPECT_FALSE(s.isPlaying());
    // Setters and play() must still work with no device behind them.
    s.setPitch(2.0f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    stage.rt.unloadScenes();
}

TEST_F(WithDevice, GroupVolumesScaleTheirSourcesOnly) {
    AudioSource& effect = source("effect");
    AudioSource& song = source("song");
    song.setGroup(SoundGroup::Music);
    song.setVolume(0.8f);
    effect.play();
    song.play();
    // Voices are numbered in the order they were taken, so effect is 1 and song is 2. The song's
    // own 0.8 times the group's 0.5 gives 0.4, with no frame run in between.
    device->setGroupVolume(SoundGroup::Music, 0.5f);
    EXPECT_FLOAT_EQ(fake->voice(1).volume, 1.0f) << "effects keep their volume";
    EXPECT_FLOAT_EQ(fake->voice(2).volume, 0.4f) << "music follows its setting at once";
    device->setGroupVolume(SoundGroup::Effects, 2.0f);
    EXPECT_FLOAT_EQ(device->groupVolume(SoundGroup::Effects), 1.0f) << "clamped to 0..1";
    device->setGroupVolume(SoundGroup::Effects, 0.0f);
    EXPECT_FLOAT_EQ(fake->voice(1).volume, 0.0f);
    AudioSource& later = source("later");
    later.play();
    EXPECT_FLOAT_EQ(fake->voice(3).volume, 0.0f) << "a voice taken later starts at the setting";
    EXPECT_FLOAT_EQ(later.effectiveVolume(), 0.0f);
}
