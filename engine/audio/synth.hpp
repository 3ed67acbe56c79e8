// The game's sounds, synthesised in code: engine hum, tyre squeal, chime and three music loops.
#pragma once

#include "engine/audio/audio_clip.hpp"

namespace engine::synth {

inline constexpr int SampleRate = 44100;
inline constexpr int MusicLoopCount = 3;

// Every clip is the same on every run: no clock and no shared random generator goes into it.

// A one-second engine loop at 140 Hz firing (about 4200 rpm at pitch 1): the car sweeps its source
// pitch from 0.25 (idle rumble) to 1.5. Whole cycles only, so the loop has no seam.
AudioClip engineHum();
// A two-second loop of tyre screech with a wavering tone over hiss.
AudioClip tyreSqueal();
// A short two-note bell, played once.
AudioClip chime();
// Eight bars each of chords, bass, arpeggio and drums; index 0..2 ("Sunset Drive", "Neon Straight",
// "Night Cruise"), wrapped into range.
AudioClip musicLoop(int index);
const char* musicLoopName(int index);

} // namespace engine::synth
