// PlaybackClock: where a sound would be in its clip, kept in game time without any sound device.
#include "engine/audio/playback_clock.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Only a playing clock advances; paused or stopped it stays at baseTime. The result is not wrapped
// or capped, and a `now` earlier than baseClock counts as no time passed.
double PlaybackClock::rawTime(double now) const {
    if (current != State::Playing) return baseTime;
    return baseTime + std::max(0.0, now - baseClock) * rate;
}

void PlaybackClock::settle(double now) {
    if (current != State::Playing) return;
    double t = rawTime(now);
    // With a 2 s loop and a raw time of 5 s, baseTime becomes 1.
    if (looping) {
        // Re-anchor inside the clip so the clock never drifts far from it.
        baseTime = length > 0.0 ? std::fmod(t, length) : 0.0;
        baseClock = now;
    } else if (t >= length) {
        current = State::Stopped;
        baseTime = 0.0;
    }
}

void PlaybackClock::play(double now) {
    baseTime = 0.0;
    baseClock = now;
    current = length > 0.0 ? State::Playing : State::Stopped;
}

void PlaybackClock::pause(double now) {
    // Settling first lets a one-shot that has already ended become stopped, not paused at its end.
    settle(now);
    if (current != State::Playing) return;
    baseTime = rawTime(now);
    current = State::Paused;
}

void PlaybackClock::unPause(double now) {
    if (current != State::Paused) return;
    baseClock = now;
    current = State::Playing;
}

// Time so far is banked at the old rate before the new one applies: 2 s at pitch 1, then 1 s at
// pitch 2, gives 4.
void PlaybackClock::setPitch(float pitch, double now) {
    settle(now);
    baseTime = rawTime(now);
    baseClock = now;
    rate = std::max(0.0f, pitch);
}

void PlaybackClock::setLoop(bool loop, double now) {
    // Settled under the old setting, so a finished one-shot is not revived by turning looping on.
    settle(now);
    looping = loop;
}

void PlaybackClock::setLength(double seconds) {
    current = State::Stopped;
    length = std::max(0.0, seconds);
    baseTime = 0.0;
}

PlaybackClock::State PlaybackClock::state(double now) {
    settle(now);
    return current;
}

bool PlaybackClock::isPlaying(double now) {
    return state(now) == State::Playing;
}

double PlaybackClock::time(double now) const {
    double t = rawTime(now);
    if (current == State::Stopped) return 0.0;
    return looping && length > 0.0 ? std::fmod(t, length) : std::min(t, length);
}

} // namespace engine
