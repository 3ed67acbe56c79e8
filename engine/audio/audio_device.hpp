// AudioDevice: the runtime's sound service: the chosen backend, the listener and the per-frame sync.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class AudioSource;
class AudioListener;

// The app registers it as a frame system and calls provideTo(runtime); sources find it through the
// runtime, and with none provided they keep time silently, like the null backend.
class AudioDevice : public FrameSystem {
public:
    // Headless: the null backend. Otherwise OpenAL on the default output; without one, a single
    // warning line and the null backend, so the game runs on in silence.
    static std::unique_ptr<AudioDevice> open(Log& log, bool headless);
    // The second half of open: what the OpenAL attempt gave, null when it found no device.
    static std::unique_ptr<AudioDevice> withBackend(Log& log, std::unique_ptr<AudioBackend> opened);

    explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() override;

    // Makes this the runtime's AudioDevice service until the device goes; the runtime must outlive it.
    void provideTo(Runtime& runtime);

    bool isNull() const { return output->isNull(); }
    AudioBackend& backend() { return *output; }

    // After lateUpdate: the listener and the spatial sources follow their objects.
    void render(Runtime& runtime) override;

    // Sources holding a voice, and the listener in use; they call these themselves.
    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void setListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    std::size_t voiceCount() const { return sources.size(); }

    // The player's volume of a group, 0 to 1 (1 unless set); sources playing now follow at once.
    float groupVolume(SoundGroup group) const;
    void setGroupVolume(SoundGroup group, float volume);

private:
    std::unique_ptr<AudioBackend> output;
    Runtime* providedTo = nullptr;
    std::vector<AudioSource*> sources;
    AudioListener* listener = nullptr;
    float groupGain[static_cast<std::size_t>(SoundGroup::Count)] = {1.0f, 1.0f};
    glm::vec3 sentPosition{0.0f}, sentForward{0.0f, 0.0f, 1.0f}, sentUp{0.0f, 1.0f, 0.0f};
    bool listenerSent = false;
};

} // namespace engine
