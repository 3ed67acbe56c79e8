// Sources with no sound device: isPlaying follows play, stop, pause, loop, pitch and length in game time.
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"

using namespace engine;
using audiotest::halfSecondClip;

namespace {

// Checks that sources keep time by the game clock when no sound comes out. Each test runs twice,
// once with no AudioDevice provided and once with a device over NullAudioBackend, chosen by
// GetParam in SetUp. A test starts with a stopped half-second source in src and one frame already
// run. From there stage.run moves game time on, and the timing tests look at isPlaying just before
// and just after the moment the clip should end.
enum class Setup { NoService, NullDevice };

// The same behaviour whether the app provides no sound service or the null device.
class SilentSource : public ::testing::TestWithParam<Setup> {
protected:
    audiotest::Stage stage;
    std::unique_ptr<AudioDevice> device;
    AudioSource* src = nullptr;

    void SetUp() override {
        if (GetParam() == Setup::NullDevice) {
            // Built directly on the null backend instead of through AudioDevice::open, so the
            // result does not depend on what the machine can open.
            device = std::make_unique<AudioDevice>(std::make_unique<NullAudioBackend>());
            stage.rt.provide<AudioDevice>(device.get());
            stage.rt.addFrameSystem(*device);
        }
        Object& o = stage.scene().createObject("speaker");
        src = &o.addComponent<AudioSource>(halfSecondClip());
        // Has to come before the frame below, which would otherwise start the clip by itself.
        src->playOnAwake = false;
        stage.rt.frame(0.05f);
    }
    void TearDown() override {
        stage.rt.unloadScenes();
        // Empty in the NoService setup, where nothing was registered. Otherwise the runtime must
        // let go of the device here, because it is declared after the stage and so destroyed
        // before it.
        if (device) {
            stage.rt.removeFrameSystem(*device);
            stage.rt.provide<AudioDevice>(nullptr);
        }
    }
};

} // namespace

TEST_P(SilentSource, OneShotEndsAfterItsLength) {
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // 0.45 s and then 0.55 s lie on either side of the clip's end at 0.5 s.
    stage.run(0.45);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->playbackTime(), 0.45, 1e-4);
    stage.run(0.1);
    EXPECT_FALSE(src->isPlaying());
    // After the end the playback time reads zero, not the clip's length.
    EXPECT_EQ(src->playbackTime(), 0.0);
}

TEST_P(SilentSource, LoopPlaysUntilStopped) {
    src->setLoop(true);
    src->play();
    stage.run(3.2);
    EXPECT_TRUE(src->isPlaying());
    // 3.2 s is six whole rounds of 0.5 s and 0.2 s more: the time reported is the place within the
    // current round.
    EXPECT_NEAR(src->playbackTime(), 0.2, 1e-3);
    src->stop();
    EXPECT_FALSE(src->isPlaying());

    src->play();
    stage.run(0.3);
    src->setLoop(false); // the current round still finishes
    // 0.3 + 0.15 = 0.45 s is still inside the round; the next 0.1 s crosses 0.5 s, where the clip
    // now stops instead of wrapping.
    stage.run(0.15);
    EXPECT_TRUE(src->isPlaying());
    stage.run(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(SilentSource, PitchStretchesTheLength) {
    // Both times count from play(): the first falls just before the expected end, the second just
    // after it.
    struct Case {
        float pitch;
        double stillPlayingAt, stoppedBy;
    };
    // The clip lasts 0.5 s divided by the pitch: 0.25 s at pitch 2, 1 s at pitch 0.5 and 0.5 s at
    // pitch 1.
    for (const Case& c : {Case{2.0f, 0.2, 0.3}, Case{0.5f, 0.95, 1.05}, Case{1.0f, 0.45, 0.55}}) {
        src->setPitch(c.pitch);
        src->play();
        stage.run(c.stillPlayingAt);
        EXPECT_TRUE(src->isPlaying()) << "pitch " << c.pitch;
        // run() takes a duration, so only the difference is left to go.
        stage.run(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(src->isPlaying()) << "pitch " << c.pitch;
    }
}

TEST_P(SilentSource, PitchChangedEveryFrameCountsFromThen) {
    src->play();
    stage.run(0.25);     // half the clip at pitch 1
    src->setPitch(2.0f); // the other half goes twice as fast: 0.125 s
    src->setPitch(2.0f); // setting it again changes nothing
    // Uses 0.1 s of the remaining 0.125 s. The next 0.05 s passes the end at 0.375 s, where pitch
    // 1 throughout would have lasted until 0.5 s.
    stage.run(0.1);
    EXPECT_TRUE(src->isPlaying());
    stage.run(0.05);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(SilentSource, PauseHoldsThePlace) {
    src->play();
    stage.run(0.3);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    // Four times the clip's length: if paused time counted, the source would have finished by now.
    stage.run(2.0);
    src->unPause();
    EXPECT_TRUE(src->isPlaying());
    // 0.3 + 0.15 = 0.45 s played with the pause left out; another 0.1 s passes the end.
    stage.run(0.15);
    EXPECT_TRUE(src->isPlaying());
    stage.run(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(SilentSource, PlayAgainStartsOver) {
    src->play();
    stage.run(0.4);
    // If this carried on from 0.4 s instead of starting over, the clip would be finished 0.1 s
    // later and the next check would fail.
    src->play();
    stage.run(0.4);
    EXPECT_TRUE(src->isPlaying());
    stage.run(0.15);
    EXPECT_FALSE(src->isPlaying());
}

TEST_P(SilentSource, DisablingStopsAndEnablingPlaysOnAwake) {
    src->setLoop(true);
    src->play();
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    // The request is dropped, not remembered: enabling the source below does not start it.
    src->play();
    EXPECT_FALSE(src->isPlaying()) << "a disabled source does not play";

    src->setEnabled(true);
    EXPECT_FALSE(src->isPlaying()) << "playOnAwake is off";
    src->playOnAwake = true;
    // The source is already enabled, so it is switched off and on again to go through enabling
    // with playOnAwake set.
    src->setEnabled(false);
    src->setEnabled(true);
    EXPECT_TRUE(src->isPlaying());

    // Switching the whole object off and on acts like disabling and enabling the source: it stops,
    // then playOnAwake starts it again.
    src->object().setActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->object().setActive(true);
    EXPECT_TRUE(src->isPlaying());

    Object& parent = stage.scene().createObject("car");
    src->object().setParent(&parent);
    // The source and its own object stay switched on; only the parent above them changes.
    parent.setActive(false);
    EXPECT_FALSE(src->isPlaying()) << "a parent switched off stops it too";
}

TEST_P(SilentSource, PlayOnAwakeStartsBeforeTheFirstFrame) {
    Object& o = stage.scene().createObject("music");
    auto& music = o.addComponent<AudioSource>(halfSecondClip(), true);
    EXPECT_FALSE(music.isPlaying()) << "a builder may still switch playOnAwake off";
    stage.rt.frame(0.05f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_P(SilentSource, NewClipStopsSameClipDoesNot) {
    src->play();
    // Passing back the clip it already holds must not interrupt playback, while the new clip set
    // next stops it and does not start by itself.
    src->setClip(src->clip());
    EXPECT_TRUE(src->isPlaying());
    src->setClip(halfSecondClip());
    EXPECT_FALSE(src->isPlaying());
    src->setClip(nullptr);
    src->play();
    EXPECT_FALSE(src->isPlaying()) << "nothing to play";
}

TEST_P(SilentSource, KeptAcrossLoadsPlaysOn) {
    src->setLoop(true);
    src->play();
    // Marked before the load, so the object outlives its scene and src still points to a live
    // source afterwards.
    stage.rt.keepAcrossLoads(src->object());
    stage.rt.loadScene(1);
    stage.run(1.0);
    EXPECT_EQ(stage.rt.activeSceneName(), "Other");
    EXPECT_TRUE(src->isPlaying());
}

// The returned text becomes the end of the test's name, as in
// Audio/SilentSource.LoopPlaysUntilStopped/NullDevice.
INSTANTIATE_TEST_SUITE_P(Audio, SilentSource, ::testing::Values(Setup::NoService, Setup::NullDevice),
                         [](const auto& info) {
                             return info.param == Setup::NoService ? "NoService" : "NullDevice";
                         });
