// AudioSource: a component that plays a clip: loop, pitch, volume, play/stop/pause, optionally in 3D.
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Plays a clip through a backend voice when it can get one, and otherwise keeps time with its own
// clock. The voice is fetched by the first play that needs it and kept through stop and disable,
// until the source is destroyed or the device goes. Setters store their value and pass it to the
// voice if there is one. The voice and device fields are set and cleared together, so a voice
// implies a valid device.
AudioSource::AudioSource(std::shared_ptr<const AudioClip> c, bool loop)
    : clipRef(std::move(c)), looping(loop) {
    clock.setLength(clipRef ? clipRef->length() : 0.0);
    clock.setLoop(looping, 0.0);
}

AudioSource::~AudioSource() {
    releaseVoice();
}

double AudioSource::now() const {
    // Unscaled time, so playback does not follow changes to the game's time scale.
    return runtime().time().unscaledTime;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> c) {
    // Setting the same clip again must not interrupt it, as the stop below would.
    if (c == clipRef) return;
    stop();
    clipRef = std::move(c);
    clock.setLength(clipRef ? clipRef->length() : 0.0);
    if (voice) device->backend().setClip(voice, clipRef);
}

void AudioSource::setLoop(bool loop) {
    if (loop == looping) return;
    looping = loop;
    clock.setLoop(loop, now());
    if (voice) device->backend().setLoop(voice, loop);
}

void AudioSource::setPitch(float pitch) {
    if (pitch == pitchValue) return;
    pitchValue = pitch;
    clock.setPitch(pitch, now());
    if (voice) device->backend().setPitch(voice, pitch);
}

void AudioSource::setVolume(float volume) {
    if (volume == volumeValue) return;
    volumeValue = volume;
    applyVolume();
}

void AudioSource::setGroup(SoundGroup group) {
    if (group == groupValue || group >= SoundGroup::Count) return;
    groupValue = group;
    applyVolume();
}

float AudioSource::effectiveVolume() const {
    // Without a voice the device field is null, so the group volume comes from the runtime's
    // service. A volume of 0.5 in a group at 0.4 gives 0.2.
    const AudioDevice* d = device ? device : runtime().service<AudioDevice>();
    return volumeValue * (d ? d->groupVolume(groupValue) : 1.0f);
}

void AudioSource::applyVolume() {
    if (voice) device->backend().setVolume(voice, effectiveVolume());
}

void AudioSource::setSpatial(bool spatial, float minD, float maxD) {
    spatialFlag = spatial;
    minDistance = minD;
    maxDistance = maxD;
    // While not spatial, syncPosition sends nothing, so the stored position may be out of date;
    // this forces a new send.
    positionSent = false;
    if (voice) device->backend().setSpatial(voice, spatial, minD, maxD);
}

bool AudioSource::ensureVoice() {
    if (voice) return true;
    AudioDevice* d = runtime().service<AudioDevice>();
    if (!d) return false;
    // Held in a local until it proves valid, so a failure leaves both fields unset.
    VoiceId v = d->backend().createVoice();
    if (!v) return false; // silent backend, or no voice left: keep time alone
    device = d;
    voice = v;
    device->attach(*this);
    AudioBackend& b = device->backend();
    // A new voice knows nothing of the setters called before it existed, so the whole state is
    // sent here.
    b.setClip(voice, clipRef);
    b.setLoop(voice, looping);
    b.setPitch(voice, pitchValue);
    b.setVolume(voice, effectiveVolume());
    b.setSpatial(voice, spatialFlag, minDistance, maxDistance);
    positionSent = false;
    // Sent now and not at the next render, so that the sound starts in the right place.
    syncPosition();
    return true;
}

void AudioSource::releaseVoice() {
    if (!voice) return;
    device->backend().destroyVoice(voice);
    device->detach(*this);
    voice = NoVoice;
    device = nullptr;
}

// The device is going and clears its own list, so this neither detaches nor destroys the voice.
void AudioSource::deviceGone() {
    voice = NoVoice;
    device = nullptr;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    // The clock starts before the sample check: a clip with a length but no samples still plays
    // out in time, without taking a voice.
    clock.play(now());
    if (!clipRef || clipRef->samples.empty()) return;
    if (ensureVoice()) device->backend().play(voice);
}

void AudioSource::stop() {
    clock.stop();
    if (voice) device->backend().stop(voice);
}

void AudioSource::pause() {
    clock.pause(now());
    if (voice) device->backend().pause(voice);
}

void AudioSource::unPause() {
    if (!isActiveAndEnabled()) return;
    clock.unPause(now());
    if (voice) device->backend().resume(voice);
}

bool AudioSource::isPlaying() const {
    if (voice) return device->backend().state(voice) == VoiceState::Playing;
    return clock.isPlaying(now());
}

bool AudioSource::isPaused() const {
    if (voice) return device->backend().state(voice) == VoiceState::Paused;
    return clock.state(now()) == PlaybackClock::State::Paused;
}

double AudioSource::playbackTime() const {
    if (voice) return device->backend().playbackTime(voice);
    return clock.time(now());
}

void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::onEnable() {
    // On the first enable started() is still false and start() does the playing; later enables
    // play from here. Without the test the clip could be started twice.
    if (playOnAwake && started()) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
    releaseVoice();
}

void AudioSource::syncPosition() {
    if (!voice || !spatialFlag) return;
    glm::vec3 p = transform().position();
    // An unmoved source costs no backend call, though render asks on every frame.
    if (positionSent && p == sentPosition) return;
    device->backend().setPosition(voice, p);
    sentPosition = p;
    positionSent = true;
}

} // namespace engine
