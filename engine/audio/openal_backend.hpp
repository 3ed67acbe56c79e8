// OpenAlBackend: sound through OpenAL Soft, one AL source per voice and one AL buffer per clip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class OpenAlBackend final : public AudioBackend {
public:
    // The default output device, or null when there is none (no sound card, no server).
    static std::unique_ptr<OpenAlBackend> open();
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;
    ~OpenAlBackend() override;

    bool isNull() const override { return false; }
    const char* deviceName() const override { return name.c_str(); }
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) override;
    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;
    double playbackTime(VoiceId voice) const override;
    void setLoop(VoiceId voice, bool loop) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setVolume(VoiceId voice, float volume) override;
    void setSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) override;
    void setPosition(VoiceId voice, const glm::vec3& position) override;
    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;

private:
    OpenAlBackend(void* device, void* context);
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void dropUnusedBuffers();

    struct Buffer {
        std::shared_ptr<const AudioClip> clip; // held so its address can never be reused by another
        unsigned id = 0;
    };
    // ALCdevice and ALCcontext; their declarations differ between OpenAL versions.
    void* device;
    void* context;
    std::string name;
    std::vector<Buffer> buffers;
    std::vector<unsigned> voices;
};

} // namespace engine
