// Small building blocks of the synthesiser: noise, wavetables, envelopes, loop seams and PCM output.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth.hpp"

namespace engine::synth {

inline constexpr double TwoPi = 6.283185307179586;

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A fixed-seed generator per sound, so each clip comes out the same every time.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

// One cycle of a band-limited wave, read with linear interpolation; the harmonics stop low enough
// that the game's note range does not alias.
class Wavetable {
public:
    static constexpr int Size = 2048;
    // amplitude(n) for harmonic n = 1..harmonics.
    template <class Amp> static Wavetable additive(int harmonics, Amp amplitude) {
        Wavetable w;
        w.table.assign(Size + 1, 0.0f);
        for (int n = 1; n <= harmonics; ++n) {
            double a = amplitude(n);
            if (a == 0.0) continue;
            for (int i = 0; i < Size; ++i)
                w.table[i] += static_cast<float>(a * std::sin(TwoPi * n * i / Size));
        }
        w.table[Size] = w.table[0];
        return w;
    }
    // phase in cycles, any value.
    float at(double phase) const {
        double p = (phase - std::floor(phase)) * Size;
        int i = static_cast<int>(p);
        float f = static_cast<float>(p - i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }

private:
    std::vector<float> table;
};

// Attack, then an exponential fall with time constant tau (seconds).
inline float pluck(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

// Linear attack, hold, linear release past the end of the note.
inline float gate(double t, double length, double attack, double release) {
    if (t < 0.0) return 0.0f;
    float up = t < attack ? static_cast<float>(t / attack) : 1.0f;
    if (t <= length) return up;
    double r = (t - length) / release;
    return r >= 1.0 ? 0.0f : up * static_cast<float>(1.0 - r);
}

// Takes a buffer rendered `fade` samples longer than the loop and folds that overlap into the
// start with an equal-power crossfade, so playing it round and round has no click.
void foldLoopSeam(std::vector<float>& buffer, std::size_t fade);

// Scales the loudest sample to `peak` (of full scale) and rounds to 16 bits.
AudioClip toClip(std::string name, const std::vector<float>& buffer, float peak);
// The clip's name and length alone (Detail::LengthOnly).
AudioClip lengthOnly(std::string name, std::size_t sampleCount);

} // namespace engine::synth
