// AudioDevice: the runtime's sound service: the chosen backend, the listener and the per-frame sync.
#include "engine/audio/audio_device.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/openal_backend.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Owns the sound backend and keeps plain pointers to the sources that hold a voice and to the one
// current listener. Those objects register and withdraw themselves, and the device tells them when
// it goes, so neither side is left with a dangling pointer. Once per frame, render passes on the
// listener's pose and lets the sources send their positions.
std::unique_ptr<AudioDevice> AudioDevice::open(Log& log, bool headless) {
    if (headless) return std::make_unique<AudioDevice>(std::make_unique<NullAudioBackend>());
    return withBackend(log, OpenAlBackend::open());
}

std::unique_ptr<AudioDevice> AudioDevice::withBackend(Log& log, std::unique_ptr<AudioBackend> opened) {
    if (!opened) {
        log.warning("no sound device: the game runs silent");
        return std::make_unique<AudioDevice>(std::make_unique<NullAudioBackend>());
    }
    log.info(std::string("sound device: ") + opened->deviceName());
    return std::make_unique<AudioDevice>(std::move(opened));
}

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : output(std::move(backend)) {
    // From here on output is never null, so the other methods use it unchecked.
    if (!output) output = std::make_unique<NullAudioBackend>();
    // Room to start with, not a limit on the number of sources.
    sources.reserve(64);
}

void AudioDevice::provideTo(Runtime& runtime) {
    runtime.provide<AudioDevice>(this);
    providedTo = &runtime;
}

AudioDevice::~AudioDevice() {
    // Nothing may find this device once it is gone.
    if (providedTo && providedTo->service<AudioDevice>() == this) providedTo->provide<AudioDevice>(nullptr);
    // Sources and a listener may outlive the device (scenes unload after the systems stop): they
    // let go of their voices here and keep time on their own.
    for (AudioSource* s : sources) s->deviceGone();
    // The sources must not detach themselves in deviceGone: that would erase from the list while
    // the loop above walks it.
    sources.clear();
    if (listener) listener->deviceGone();
}

void AudioDevice::attach(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioDevice::detach(AudioSource& source) {
    sources.erase(std::remove(sources.begin(), sources.end(), &source), sources.end());
}

float AudioDevice::groupVolume(SoundGroup group) const {
    return group < SoundGroup::Count ? groupGain[static_cast<std::size_t>(group)] : 1.0f;
}

void AudioDevice::setGroupVolume(SoundGroup group, float volume) {
    if (group >= SoundGroup::Count) return;
    // Clamped before the comparison, so asking for 1.5 while the gain is 1 changes nothing and
    // touches no source.
    volume = std::clamp(volume, 0.0f, 1.0f);
    float& gain = groupGain[static_cast<std::size_t>(group)];
    if (gain == volume) return;
    gain = volume;
    for (AudioSource* s : sources)
        if (s->group() == group) s->applyVolume();
}

void AudioDevice::setListener(AudioListener& l) {
    // The replaced listener drops its pointer to the device, but the same one set again must keep
    // it.
    if (listener && listener != &l) listener->deviceGone();
    listener = &l;
    listenerSent = false;
}

void AudioDevice::removeListener(AudioListener& l) {
    // A listener that is no longer current may still call this; the comparison keeps it from
    // removing its successor.
    if (listener == &l) listener = nullptr;
}

void AudioDevice::render(Runtime&) {
    if (listener) {
        const Transform& t = listener->transform();
        glm::vec3 p = t.position(), f = t.forward(), u = t.up();
        // The flag forces the first send for a new listener, even when its pose equals the values
        // stored last.
        if (!listenerSent || p != sentPosition || f != sentForward || u != sentUp) {
            output->setListener(p, f, u);
            sentPosition = p;
            sentForward = f;
            sentUp = u;
            listenerSent = true;
        }
    }
    for (AudioSource* s : sources) s->syncPosition();
}

} // namespace engine
