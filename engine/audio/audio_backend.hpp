// AudioBackend: the small interface the sound sources play through (OpenAL Soft, or nothing at all).
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// A backend's playing channel; 0 means none (a silent backend, or no channel left).
using VoiceId = std::uint32_t;
inline constexpr VoiceId NoVoice = 0;

enum class VoiceState { Stopped, Playing, Paused };

// Which volume setting a source follows: the player sets music and effects apart.
enum class SoundGroup : unsigned char { Effects, Music, Count };

// Positions and directions are in world axes (Y up, +Z forward, +X right); a backend converts.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isNull() const = 0;
    virtual const char* deviceName() const = 0;

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    // Stops the voice; the clip stays alive as long as the backend needs it.
    virtual void setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void play(VoiceId voice) = 0; // from the start
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    virtual double playbackTime(VoiceId voice) const = 0; // seconds into the clip
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Non-spatial voices sound the same wherever the listener is.
    virtual void setSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) = 0;
    virtual void setPosition(VoiceId voice, const glm::vec3& position) = 0;
    virtual void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
};

// For headless runs and machines without a sound device: hands out no voices, so every source
// keeps time by itself.
class NullAudioBackend final : public AudioBackend {
public:
    bool isNull() const override { return true; }
    const char* deviceName() const override { return "none"; }
    VoiceId createVoice() override { return NoVoice; }
    void destroyVoice(VoiceId) override {}
    void setClip(VoiceId, const std::shared_ptr<const AudioClip>&) override {}
    void play(VoiceId) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}
    VoiceState state(VoiceId) const override { return VoiceState::Stopped; }
    double playbackTime(VoiceId) const override { return 0.0; }
    void setLoop(VoiceId, bool) override {}
    void setPitch(VoiceId, float) override {}
    void setVolume(VoiceId, float) override {}
    void setSpatial(VoiceId, bool, float, float) override {}
    void setPosition(VoiceId, const glm::vec3&) override {}
    void setListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
};

} // namespace engine
