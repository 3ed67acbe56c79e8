// AudioSource: a component that plays a clip: loop, pitch, volume, play/stop/pause, optionally in 3D.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/playback_clock.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioDevice;

// Plays through the runtime's AudioDevice when it has a real one; otherwise (headless, no device,
// no service) it still keeps time, so isPlaying ends a one-shot after its length, divided by the
// pitch, in unscaled game time (sound is not slowed by the time scale). Disabling the component or
// its object stops it; destroying it gives its voice back.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip, bool loop = false);
    ~AudioSource() override;

    // Starts playing before its first frame, and again each time it is switched back on. The first
    // start waits for the frame so that a scene builder can set this and the clip after adding it.
    bool playOnAwake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return clipRef; }
    // A different clip stops the source; the same one changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return looping; }
    void setLoop(bool loop);
    float pitch() const { return pitchValue; }
    // Cheap to call every frame: nothing happens unless the value changed.
    void setPitch(float pitch);
    float volume() const { return volumeValue; }
    void setVolume(float volume);
    // Effects unless set; the device scales the volume by its group's setting.
    SoundGroup group() const { return groupValue; }
    void setGroup(SoundGroup group);
    // The volume sent to the backend: volume() times the group's setting on the device in use.
    float effectiveVolume() const;
    bool spatial() const { return spatialFlag; }
    // Spatial sources are placed at their object and fade from minDistance out to maxDistance.
    void setSpatial(bool spatial, float minDistance = 1.0f, float maxDistance = 500.0f);

    // From the start, also when already playing. Ignored while disabled.
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const;
    double playbackTime() const; // seconds into the clip

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Called by the device: it is going away, and once per frame to follow the object.
    void deviceGone();
    void syncPosition();
    void applyVolume();

private:
    double now() const;
    bool ensureVoice();
    void releaseVoice();

    std::shared_ptr<const AudioClip> clipRef;
    float pitchValue = 1.0f;
    float volumeValue = 1.0f;
    SoundGroup groupValue = SoundGroup::Effects;
    float minDistance = 1.0f, maxDistance = 500.0f;
    bool looping = false;
    bool spatialFlag = false;
    mutable PlaybackClock clock;
    AudioDevice* device = nullptr;
    VoiceId voice = NoVoice;
    glm::vec3 sentPosition{0.0f};
    bool positionSent = false;
};

} // namespace engine
