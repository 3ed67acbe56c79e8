// PlaybackClock: where a sound would be in its clip, kept in game time without any sound device.
#pragma once

namespace engine {

// Lets isPlaying follow play, stop, pause, loop, pitch and the clip's length exactly as a device
// would, so game logic that waits for a sound to end behaves the same headless.
class PlaybackClock {
public:
    enum class State { Stopped, Playing, Paused };

    void play(double now);
    void stop() { current = State::Stopped; }
    void pause(double now);
    void unPause(double now);
    void setPitch(float pitch, double now);
    void setLoop(bool loop, double now);
    // A new clip: stopped, and this long at pitch 1.
    void setLength(double seconds);

    bool isPlaying(double now);
    State state(double now);
    double time(double now) const; // seconds into the clip

private:
    void settle(double now); // a finished one-shot becomes stopped
    double rawTime(double now) const;

    State current = State::Stopped;
    double length = 0.0;
    double baseTime = 0.0; // the clip time at `baseClock`
    double baseClock = 0.0;
    float rate = 1.0f;
    bool looping = false;
};

} // namespace engine
