// AudioListener: where the ears are; put on the camera. The last one enabled is the one heard from.
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

AudioListener::~AudioListener() {
    if (device) device->removeListener(*this);
}

void AudioListener::onEnable() {
    device = runtime().service<AudioDevice>();
    if (device) device->setListener(*this);
}

void AudioListener::onDisable() {
    if (device) device->removeListener(*this);
    device = nullptr;
}

} // namespace engine
