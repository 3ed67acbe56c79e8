// The synthesised clips: not silent, looping without a click, the same on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/audio/sound_bank.hpp"
#include "engine/audio/synth.hpp"

using namespace engine;

namespace {

// Measures the synthesised clips by their samples: loudness as a root mean square, smoothness as
// the average step between neighbours. The loop cases are built twice through their make function,
// to check length, loudness, the seam between last and first sample, and that both builds are
// equal. The rest checks the one-shot chime, the wrapping song indices, and the SoundBank, which
// shares its clips and can also supply them with a length but no samples.
double rms(const AudioClip& c) {
    double sum = 0.0;
    for (auto s : c.samples) sum += double(s) * s;
    // The division brings 16-bit full scale to about 1, so the thresholds below are fractions of
    // full volume. An empty clip would give 0 / 0, which is why the loop test first asserts that
    // there are samples.
    return std::sqrt(sum / c.samples.size()) / 32767.0;
}

// Average step between neighbouring samples over a window starting at `from` (wrapping).
double meanStep(const AudioClip& c, std::size_t from, std::size_t count) {
    const std::size_t n = c.samples.size();
    double sum = 0.0;
    // The modulo carries the window over the end. Starting 256 before the end with a count of 512,
    // it takes the last 255 steps, the seam itself and the first 256 steps.
    for (std::size_t i = 0; i < count; ++i)
        sum += std::abs(int(c.samples[(from + i + 1) % n]) - int(c.samples[(from + i) % n]));
    return sum / count;
}

// make builds the clip afresh on each call, which lets the test compare two builds. Equal bounds
// in seconds demand an exact length.
struct LoopCase {
    std::string name;
    std::function<AudioClip()> make;
    double minSeconds, maxSeconds;
};

class LoopClips : public ::testing::TestWithParam<LoopCase> {};

} // namespace

TEST_P(LoopClips, AudibleSeamlessAndDeterministic) {
    const LoopCase& c = GetParam();
    const AudioClip clip = c.make();
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_EQ(clip.sampleRate, synth::SampleRate);
    EXPECT_GE(clip.length(), c.minSeconds);
    EXPECT_LE(clip.length(), c.maxSeconds);
    EXPECT_GT(rms(clip), 0.05) << "clearly audible";

    // Played round and round, the step from the last sample to the first is no bigger than the
    // steps around it: there is no click at the seam.
    const std::size_t n = clip.samples.size();
    const double seam = std::abs(int(clip.samples.front()) - int(clip.samples.back()));
    // Needs at least 256 samples: n is unsigned, so a shorter clip would make the subtraction wrap
    // round.
    const double around = meanStep(clip, n - 256, 512);
    // With a typical step of 100, the seam may be up to 364. The fixed 64 keeps a quiet passage,
    // where the steps are close to zero, from failing over a tiny jump.
    EXPECT_LE(seam, 3.0 * around + 64.0) << "seam " << seam << " against a typical step of " << around;

    const AudioClip again = c.make();
    EXPECT_EQ(again.samples, clip.samples) << "the same samples on every run";
}

// The hum must last exactly 1 s and the squeal exactly 2 s, as their bounds are equal; a song may
// take from 5 to 30 s.
INSTANTIATE_TEST_SUITE_P(Synth, LoopClips,
                         ::testing::Values(LoopCase{"engineHum", [] { return synth::engineHum(); }, 1.0, 1.0},
                                           LoopCase{"tyreSqueal", [] { return synth::tyreSqueal(); }, 2.0, 2.0},
                                           LoopCase{"music0", [] { return synth::musicLoop(0); }, 5.0, 30.0},
                                           LoopCase{"music1", [] { return synth::musicLoop(1); }, 5.0, 30.0},
                                           LoopCase{"music2", [] { return synth::musicLoop(2); }, 5.0, 30.0}),
                         [](const auto& info) { return info.param.name; });

TEST(Synth, ChimeRingsOnceAndDiesAway) {
    const AudioClip c = synth::chime();
    EXPECT_GT(rms(c), 0.03);
    EXPECT_GT(c.length(), 0.3);
    EXPECT_LT(c.length(), 3.0);
    // A first sample close to zero avoids a click at the start.
    EXPECT_LE(std::abs(int(c.samples.front())), 200);
    // Looks at the last 32 samples rather than just the final one, which might be small only
    // because the wave crosses zero there.
    for (std::size_t i = c.samples.size() - 32; i < c.samples.size(); ++i)
        EXPECT_LE(std::abs(int(c.samples[i])), 100) << "ends in silence, no click when it stops";
    EXPECT_EQ(synth::chime().samples, c.samples);
}

TEST(Synth, ThreeDifferentSongsWithNames) {
    EXPECT_STREQ(synth::musicLoopName(0), "Sunset Drive");
    EXPECT_STREQ(synth::musicLoopName(3), synth::musicLoopName(0)) << "indices wrap";
    // Negative indices wrap too: -1 is the last of three songs, where a plain % in C++ would leave
    // -1.
    EXPECT_STREQ(synth::musicLoopName(-1), synth::musicLoopName(2));
    EXPECT_NE(synth::musicLoop(1).samples.size(), synth::musicLoop(2).samples.size());
}

TEST(SoundBank, MakesEachClipOnceAndSharesIt) {
    SoundBank bank;
    const auto& hum = bank.engineHum();
    ASSERT_NE(hum, nullptr);
    // Compares pointers, not contents: the second request must hand out the very same clip.
    EXPECT_EQ(bank.engineHum().get(), hum.get());
    EXPECT_EQ(bank.music(3).get(), bank.music(0).get()) << "indices wrap like the synthesiser's";
}

TEST(SoundBank, ARunWithoutSoundGetsEveryClipsNameAndLengthButNoSamples) {
    SoundBank heard, silent(synth::Detail::LengthOnly);
    // Each pair holds one clip as made by both banks, the full version first.
    std::vector<std::pair<SoundBank::Clip, SoundBank::Clip>> pairs = {
        {heard.engineHum(), silent.engineHum()}, {heard.tyreSqueal(), silent.tyreSqueal()},
        {heard.chime(), silent.chime()}};
    for (int i = 0; i < SoundBank::musicCount(); ++i) pairs.emplace_back(heard.music(i), silent.music(i));
    for (const auto& [full, bare] : pairs) {
        EXPECT_EQ(bare->name, full->name);
        EXPECT_TRUE(bare->samples.empty()) << bare->name;
        // The count must survive without the samples, so it cannot be read from samples.size() in
        // the bare clip; the length below has to hold in the same way.
        EXPECT_EQ(bare->sampleCount(), full->samples.size()) << bare->name;
        EXPECT_DOUBLE_EQ(bare->length(), full->length()) << bare->name;
    }
}
