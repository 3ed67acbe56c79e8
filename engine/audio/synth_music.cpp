// The three music loops: a tiny step sequencer over chords, bass, arpeggio and drums.
#include <array>
#include <cmath>

#include "engine/audio/synth.hpp"
#include "engine/audio/synth_dsp.hpp"

namespace engine::synth {

namespace {

struct Chord {
    int bass;                 // MIDI note of the bass root
    std::array<int, 4> tones; // the pad's voicing; the arpeggio plays them an octave up
};

// Patterns are one bar of 16 steps ('x' hits); the bass line is 8 eighths: '0' root, 'o' octave up,
// '5' fifth, '-' holds the last note, '.' rests. The arpeggio steps name a chord tone '0'..'3'.
struct Song {
    const char* name;
    double bpm;
    std::uint32_t seed;
    std::array<Chord, 4> chords; // one per bar, played twice: eight bars
    const char* bass;
    const char* arp;
    int arpFromBar;     // the arpeggio comes in halfway in the brighter songs
    bool electricPiano; // a softer bell-like lead instead of the square pluck
    const char* kick;
    const char* snare;
    const char* fill; // the snare of the eighth bar, leading back to the top
    const char* hat;
    const char* openHat;
    double swing; // fraction of a step that every second sixteenth comes late
};

const Song songs[MusicLoopCount] = {
    {"Sunset Drive",
     116.0,
     0xa11ce01u,
     {{{45, {57, 60, 64, 69}}, {41, {53, 57, 60, 65}}, {48, {52, 55, 60, 64}}, {43, {55, 59, 62, 67}}}},
     "0-0o0-5o",
     "0123012301230123",
     4,
     false,
     "x.......x.x.....",
     "....x.......x...",
     "....x.......x.xx",
     "x.x.x.x.x.x.x.x.",
     "................",
     0.0},
    {"Neon Straight",
     128.0,
     0xa11ce02u,
     {{{36, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}}},
     "0o0o0o0o",
     "0212321202123212",
     4,
     false,
     "x...x...x...x...",
     "....x.......x...",
     "....x.......xxxx",
     ".x.x.x.x.x.x.x.x",
     "..x...x...x...x.",
     0.0},
    {"Night Cruise",
     92.0,
     0xa11ce03u,
     {{{38, {50, 53, 57, 60}}, {46, {50, 53, 57, 58}}, {43, {50, 53, 55, 58}}, {45, {49, 52, 55, 57}}}},
     "0--.0-5-",
     "0..2..1...3..2..",
     0,
     true,
     "x.........x.....",
     "........x.......",
     "........x.....x.",
     "x.x.x.x.x.x.x.x.",
     "................",
     0.33},
};

// Sums notes into a buffer whose end runs on into its start: tails of the last bar ring into the
// first, and the loop has no seam.
class LoopMix {
public:
    explicit LoopMix(std::size_t samples) : buf(samples, 0.0f) {}
    void add(std::size_t at, float v) { buf[at % buf.size()] += v; }
    std::vector<float>& samples() { return buf; }

private:
    std::vector<float> buf;
};

struct Instruments {
    Wavetable bass = Wavetable::additive(14, [](int n) { return 1.0 / n / (1.0 + (n / 4.0) * (n / 4.0)); });
    Wavetable pad = Wavetable::additive(9, [](int n) { return n % 2 ? 1.0 / (n * n) : 0.15 / n; });
    Wavetable square = Wavetable::additive(15, [](int n) { return n % 2 ? 1.0 / n : 0.0; });
    Wavetable piano = Wavetable::additive(3, [](int n) { return n == 1 ? 1.0 : n == 2 ? 0.3 : 0.08; });
};

std::size_t toSample(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

void tone(LoopMix& mix, const Wavetable& wave, double start, double freq, double seconds, float gain,
          double attack, double release, double decayTau) {
    const std::size_t first = toSample(start);
    const std::size_t count = toSample(seconds + release);
    const double fall = std::exp(-1.0 / (decayTau * SampleRate)); // the decay as a per-sample factor
    double decay = 1.0;
    for (std::size_t i = 0; i < count; ++i, decay *= fall) {
        double t = static_cast<double>(i) / SampleRate;
        float env = gate(t, seconds, attack, release) * static_cast<float>(decay);
        mix.add(first + i, gain * env * wave.at(freq * t));
    }
}

void kick(LoopMix& mix, double start) {
    const std::size_t first = toSample(start);
    double phase = 0.0;
    for (std::size_t i = 0; i < toSample(0.4); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        phase += (45.0 + 105.0 * std::exp(-t / 0.03)) / SampleRate; // the thump drops in pitch
        mix.add(first + i, 0.8f * static_cast<float>(std::exp(-t / 0.16) * std::sin(TwoPi * phase)));
    }
}

void snare(LoopMix& mix, double start, Noise& noise, float gain) {
    const std::size_t first = toSample(start);
    float last = 0.0f;
    for (std::size_t i = 0; i < toSample(0.3); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        float n = noise.next();
        float bright = n - last; // a first difference: the rattle without the rumble
        last = n;
        double body = 0.5 * std::exp(-t / 0.05) * std::sin(TwoPi * 185.0 * t);
        mix.add(first + i, gain * static_cast<float>(body + 0.6 * std::exp(-t / 0.07) * bright));
    }
}

void hat(LoopMix& mix, double start, Noise& noise, double tau, float gain) {
    const std::size_t first = toSample(start);
    float x1 = 0.0f, x2 = 0.0f;
    for (std::size_t i = 0; i < toSample(tau * 5.0); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        float n = noise.next();
        float hiss = n - 2.0f * x1 + x2; // second difference: only the top end
        x2 = x1;
        x1 = n;
        mix.add(first + i, gain * static_cast<float>(std::exp(-t / tau)) * hiss);
    }
}

void bassLine(LoopMix& mix, const Instruments& in, const Song& song, int bar, double barStart, double step) {
    const int root = song.chords[bar % 4].bass;
    for (int e = 0; e < 8; ++e) {
        char c = song.bass[e];
        if (c == '.' || c == '-') continue;
        int held = 1;
        while (e + held < 8 && song.bass[e + held] == '-') ++held;
        int note = root + (c == 'o' ? 12 : c == '5' ? 7 : 0);
        tone(mix, in.bass, barStart + e * 2 * step, midiToHz(note), held * 2 * step * 0.9, 0.32f, 0.005, 0.05,
             0.6);
    }
}

void drums(LoopMix& mix, const Song& song, int bar, double barStart, double step, Noise& noise) {
    const char* snareBar = bar == 7 ? song.fill : song.snare;
    for (int s = 0; s < 16; ++s) {
        double at = barStart + (s + (s % 2 ? song.swing : 0.0)) * step;
        if (song.kick[s] == 'x') kick(mix, at);
        if (snareBar[s] == 'x') snare(mix, at, noise, song.snare[s] == 'x' ? 0.45f : 0.3f);
        if (song.hat[s] == 'x') hat(mix, at, noise, 0.018, s % 4 == 0 ? 0.14f : 0.1f);
        if (song.openHat[s] == 'x') hat(mix, at, noise, 0.1, 0.09f);
    }
}

} // namespace

const char* musicLoopName(int index) {
    return songs[((index % MusicLoopCount) + MusicLoopCount) % MusicLoopCount].name;
}

AudioClip musicLoop(int index, Detail detail) {
    const Song& song = songs[((index % MusicLoopCount) + MusicLoopCount) % MusicLoopCount];
    const double beat = 60.0 / song.bpm, step = beat / 4.0, bar = 4.0 * beat;
    if (detail == Detail::LengthOnly) return lengthOnly(song.name, toSample(8 * bar));
    const Instruments in;
    LoopMix mix(toSample(8 * bar));
    Noise noise(song.seed);
    for (int b = 0; b < 8; ++b) {
        const double barStart = b * bar;
        const Chord& chord = song.chords[b % 4];
        for (int note : chord.tones)
            for (double detune : {-0.0025, 0.0025}) // a pair a few cents apart: a slow chorus
                tone(mix, in.pad, barStart, midiToHz(note) * (1.0 + detune), bar * 0.95, 0.06f, 0.12, 0.4,
                     8.0);
        bassLine(mix, in, song, b, barStart, step);
        if (b >= song.arpFromBar)
            for (int s = 0; s < 16; ++s) {
                char c = song.arp[s];
                if (c < '0' || c > '3') continue;
                double f = midiToHz(chord.tones[c - '0'] + 12);
                double at = barStart + (s + (s % 2 ? song.swing : 0.0)) * step;
                if (song.electricPiano)
                    tone(mix, in.piano, at, f, step * 2.5, 0.16f, 0.004, 0.3, 0.45);
                else
                    tone(mix, in.square, at, f, step * 0.8, 0.08f, 0.003, 0.06, 0.18);
            }
        drums(mix, song, b, barStart, step, noise);
    }
    return toClip(song.name, mix.samples(), 0.8f);
}

} // namespace engine::synth
