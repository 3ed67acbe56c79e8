// The game's sounds, synthesised in code: engine hum, tyre squeal, chime and three music loops.
#pragma once

#include "engine/audio/audio_clip.hpp"

namespace engine::synth {

inline constexpr int SampleRate = 44100;
inline constexpr int MusicLoopCount = 3;

// Every clip is the same on every run: no clock and no shared random generator goes into it.

// What a call makes: the sound itself, or only its name and length (a run without sound, where
// sources still keep time but nothing plays).
enum class Detail { Samples, LengthOnly };

// A one-second engine loop at 140 Hz firing (about 4200 rpm at pitch 1): the car sweeps its source
// pitch from 0.25 (idle rumble) to 1.5. Whole cycles only, so the loop has no seam.
AudioClip engineHum(Detail detail = Detail::Samples);
// A two-second loop of tyre screech with a wavering tone over hiss.
AudioClip tyreSqueal(Detail detail = Detail::Samples);
// A short two-note bell, played once.
AudioClip chime(Detail detail = Detail::Samples);
// Eight bars each of chords, bass, arpeggio and drums; index 0..2 ("Sunset Drive", "Neon Straight",
// "Night Cruise"), wrapped into range.
AudioClip musicLoop(int index, Detail detail = Detail::Samples);
const char* musicLoopName(int index);

} // namespace engine::synth
