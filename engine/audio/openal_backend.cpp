// OpenAlBackend: sound through OpenAL Soft, one AL source per voice and one AL buffer per clip.
#include "engine/audio/openal_backend.hpp"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

namespace engine {

namespace {
// OpenAL is right-handed with -Z ahead; the world has +Z ahead and +X right, so Z is mirrored
// (as the renderer does) or left and right would swap.
glm::vec3 toAl(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}
} // namespace

// A failure at any step undoes the ones before it, so a null return leaves nothing open. The
// context goes before its device because ALC refuses to close a device that still has one.
std::unique_ptr<OpenAlBackend> OpenAlBackend::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The distance model is state of the current context, so this has to follow
    // alcMakeContextCurrent.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(void* d, void* c) : device(d), context(c) {
    const ALCchar* n = alcGetString(static_cast<ALCdevice*>(d), ALC_DEVICE_SPECIFIER);
    name = n ? n : "OpenAL";
}

// The order matters: AL refuses to delete a buffer still attached to a source, so the voices go
// first. Both need the context current, and a context has to be released before it can be
// destroyed.
OpenAlBackend::~OpenAlBackend() {
    for (unsigned v : voices) {
        alSourceStop(v);
        alDeleteSources(1, &v);
    }
    for (const Buffer& b : buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

// The first alGetError clears any error left by an earlier call, so the second one reports on
// alGenSources alone.
VoiceId OpenAlBackend::createVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return NoVoice; // out of sources: that one stays silent
    voices.push_back(source);
    // Relative to the listener and at its origin, a new voice plays without distance fading or
    // panning until setSpatial says otherwise.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

// A voice not in the list is ignored, so destroying the same one twice does nothing the second
// time.
void OpenAlBackend::destroyVoice(VoiceId voice) {
    auto it = std::find(voices.begin(), voices.end(), voice);
    if (it == voices.end()) return;
    voices.erase(it);
    ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
}

void OpenAlBackend::dropUnusedBuffers() {
    // A clip only this cache still holds is on no voice any more.
    for (auto it = buffers.begin(); it != buffers.end();)
        if (it->clip.use_count() == 1) {
            alDeleteBuffers(1, &it->id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
}

// Clips are matched by pointer, not by content, so voices sharing a clip share one buffer. Returns
// 0 on failure, which setClip then attaches as "no buffer", leaving the voice silent.
unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    for (const Buffer& b : buffers)
        if (b.clip == clip) return b.id;
    dropUnusedBuffers();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // AL copies the samples during this call. The format is mono, which spatial voices rely on, as
    // OpenAL does not position multi-channel buffers.
    alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers.push_back({clip, id});
    return id;
}

void OpenAlBackend::setClip(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) {
    alSourceStop(voice); // AL refuses a new buffer on a playing source
    ALuint id = clip && !clip->samples.empty() ? bufferFor(clip) : 0;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(id));
}

void OpenAlBackend::play(VoiceId voice) {
    // Rewinding first makes a paused voice start from the beginning; alSourcePlay alone would
    // continue it.
    alSourceRewind(voice);
    alSourcePlay(voice);
}

void OpenAlBackend::pause(VoiceId voice) {
    alSourcePause(voice);
}

void OpenAlBackend::resume(VoiceId voice) {
    ALint s = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &s);
    // Only a paused voice is resumed, since alSourcePlay would restart a playing or stopped one
    // from the beginning.
    if (s == AL_PAUSED) alSourcePlay(voice);
}

void OpenAlBackend::stop(VoiceId voice) {
    alSourceStop(voice);
}

VoiceState OpenAlBackend::state(VoiceId voice) const {
    ALint s = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &s);
    // A voice that was never played, or was just rewound, is in AL_INITIAL and counts as Stopped.
    return s == AL_PLAYING ? VoiceState::Playing : s == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
}

double OpenAlBackend::playbackTime(VoiceId voice) const {
    ALfloat t = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlBackend::setLoop(VoiceId voice, bool loop) {
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::setPitch(VoiceId voice, float pitch) {
    alSourcef(voice, AL_PITCH, std::max(0.0f, pitch));
}

void OpenAlBackend::setVolume(VoiceId voice, float volume) {
    alSourcef(voice, AL_GAIN, std::max(0.0f, volume));
}

// Up to minDistance the sound is at full level, then it falls as minDistance / distance: with 1
// and 500, half at 2, a quarter at 4. Beyond maxDistance it stays at the level reached there, here
// 1/500, and does not go silent.
void OpenAlBackend::setSpatial(VoiceId voice, bool spatial, float minDistance, float maxDistance) {
    alSourcei(voice, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // A world position left over from spatial use would now be read as an offset from the
    // listener.
    if (!spatial) alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
    alSourcef(voice, AL_MAX_DISTANCE, std::max(minDistance, maxDistance));
}

void OpenAlBackend::setPosition(VoiceId voice, const glm::vec3& position) {
    glm::vec3 p = toAl(position);
    alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
}

void OpenAlBackend::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // AL expects the forward vector first, then up, in one array of six.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace engine
