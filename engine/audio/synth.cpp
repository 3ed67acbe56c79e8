// The game's sounds, synthesised in code: engine hum, tyre squeal and chime (music in synth_music.cpp).
#include "engine/audio/synth.hpp"

#include <cmath>
#include <complex>

#include "engine/audio/synth_dsp.hpp"

namespace engine::synth {

namespace {

// Noise shaped by a two-pole resonator: a band around `centre` Hz.
std::vector<float> bandNoise(std::size_t count, double centre, double q, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<float> out(count);
    const double w = TwoPi * centre / SampleRate;
    const double r = std::exp(-w / (2.0 * q));
    const double a1 = 2.0 * r * std::cos(w), a2 = -r * r;
    double y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double y = noise.next() * (1.0 - r) + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

} // namespace

AudioClip engineHum(Detail detail) {
    constexpr int count = SampleRate; // one second
    if (detail == Detail::LengthOnly) return lengthOnly("engineHum", count);
    constexpr double f0 = 140.0;      // whole cycles of f0 / 2 in a second: the loop is exact
    constexpr std::size_t fade = 4096;
    Noise phases(0x5eed1u);
    double phase[33];
    for (double& p : phase) p = (phases.next() + 1.0) * 0.5; // fixed random phases: no buzzy spike
    // The combustion rasp: noise pulsing with the firing, folded to loop without a seam.
    std::vector<float> rasp = bandNoise(count + fade, 900.0, 1.2, 0x5eed2u);
    for (std::size_t i = 0; i < rasp.size(); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        rasp[i] *= static_cast<float>(0.5 + 0.5 * std::sin(TwoPi * f0 * t));
    }
    foldLoopSeam(rasp, fade);

    // Everything tonal repeats every cycle of f0 / 2 (630 samples): make one cycle, then repeat it.
    constexpr int period = static_cast<int>(SampleRate / (0.5 * f0));
    static_assert(period * 70 == SampleRate, "whole cycles in the loop");
    double amplitude[33];
    // Odd harmonics a little stronger, like a four-cylinder's exhaust note.
    for (int n = 1; n <= 32; ++n) amplitude[n] = (n % 2 ? 1.25 : 1.0) / std::pow(n, 1.1);
    std::vector<float> cycle(period);
    for (int i = 0; i < period; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double s = 0.0;
        for (int n = 1; n <= 32; ++n) s += amplitude[n] * std::sin(TwoPi * (n * f0 * t + phase[n]));
        double sub = 0.7 * std::sin(TwoPi * (0.5 * f0 * t + phase[0]));
        // Uneven firing: the level throbs at half the firing rate.
        double throb = 1.0 + 0.3 * std::sin(TwoPi * 0.5 * f0 * t);
        cycle[i] = static_cast<float>((s + sub) * throb);
    }
    std::vector<float> buf(count);
    for (int i = 0; i < count; ++i) buf[i] = cycle[i % period] + 1.2f * rasp[i];
    return toClip("engineHum", buf, 0.8f);
}

AudioClip tyreSqueal(Detail detail) {
    constexpr int count = 2 * SampleRate;
    if (detail == Detail::LengthOnly) return lengthOnly("tyreSqueal", count);
    constexpr std::size_t fade = 8192;
    // Vibrato rates with whole cycles in two seconds, so the tone's phase meets itself at the seam.
    constexpr double carrier = 1150.0, wobble1 = 5.5, wobble2 = 13.0;
    std::vector<float> hiss = bandNoise(count + fade, 2600.0, 2.0, 0x5eed3u);
    foldLoopSeam(hiss, fade);
    std::vector<float> buf(count);
    // The slow wobbles turn as phasors, one multiplication a sample, and the overtones come from the
    // carrier's sine and cosine by the angle formulas: the clip is made at every start of the game.
    auto phasor = [](double hz) {
        return std::complex<double>(std::cos(TwoPi * hz / SampleRate), std::sin(TwoPi * hz / SampleRate));
    };
    const std::complex<double> step1 = phasor(wobble1), step2 = phasor(wobble2), stepA = phasor(3.5),
                               stepB = phasor(9.0);
    std::complex<double> w1(1.0, 0.0), w2(1.0, 0.0), fa(1.0, 0.0), fb(1.0, 0.0);
    const double c07 = std::cos(0.7), s07 = std::sin(0.7), c19 = std::cos(1.9), s19 = std::sin(1.9);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // Phase of a frequency carrier + 60 sin(2π wobble1 t) + 35 sin(2π wobble2 t), integrated.
        double cycles = carrier * t + 60.0 * (1.0 - w1.real()) / (TwoPi * wobble1) +
                        35.0 * (1.0 - w2.real()) / (TwoPi * wobble2);
        double s1 = std::sin(TwoPi * cycles), c1 = std::cos(TwoPi * cycles);
        double s2 = 2.0 * s1 * c1, c2 = c1 * c1 - s1 * s1;
        double s3 = s1 * (3.0 - 4.0 * s1 * s1), c3 = c1 * (4.0 * c1 * c1 - 3.0);
        double tone = s1 + 0.35 * (s2 * c07 + c2 * s07) + 0.12 * (s3 * c19 + c3 * s19);
        double flutter = 0.8 + 0.2 * fa.imag() * fb.imag();
        buf[i] = static_cast<float>(tone * flutter + 1.8 * hiss[i]);
        w1 *= step1;
        w2 *= step2;
        fa *= stepA;
        fb *= stepB;
    }
    return toClip("tyreSqueal", buf, 0.7f);
}

AudioClip chime(Detail detail) {
    constexpr int count = SampleRate * 6 / 5; // 1.2 s
    if (detail == Detail::LengthOnly) return lengthOnly("chime", count);
    struct Strike {
        double start, note;
    };
    const Strike strikes[] = {{0.0, 84.0}, {0.12, 91.0}}; // C6 then G6
    // Bell partials: mostly harmonic, one stretched for the shimmer; higher ones die sooner.
    const double ratio[] = {1.0, 2.0, 3.0, 4.18};
    const double level[] = {1.0, 0.45, 0.22, 0.15};
    const double tau[] = {0.38, 0.22, 0.14, 0.09};
    std::vector<float> buf(count);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        double s = 0.0;
        for (const Strike& k : strikes) {
            double local = t - k.start;
            if (local < 0.0) continue;
            double f = midiToHz(k.note);
            for (int p = 0; p < 4; ++p)
                s += level[p] * pluck(local, 0.002, tau[p]) * std::sin(TwoPi * f * ratio[p] * local);
        }
        // The last 60 ms fade out so the clip ends on silence.
        double tail = std::fmin(1.0, (static_cast<double>(count - 1 - i) / SampleRate) / 0.06);
        buf[i] = static_cast<float>(s * tail);
    }
    return toClip("chime", buf, 0.7f);
}

} // namespace engine::synth
