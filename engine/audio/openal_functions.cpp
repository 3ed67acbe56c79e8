// OpenAL Soft is opened at run time, on the first alcOpenDevice, not linked: headless runs and the race
// simulator never load it. Each AL function the backend calls passes on to the opened library; before
// it is open a call does nothing, so a missing library reads as "no sound device".
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/shared_library.hpp"

// X(return type, name, parameters, arguments, value before the library is open)
#define KESTRUNE_AL_FUNCTIONS(X)                                                                          \
    X(void, alBufferData, (ALuint b, ALenum f, const ALvoid* d, ALsizei n, ALsizei r), (b, f, d, n, r), ) \
    X(void, alDeleteBuffers, (ALsizei n, const ALuint* b), (n, b), )                                      \
    X(void, alDeleteSources, (ALsizei n, const ALuint* s), (n, s), )                                      \
    X(void, alDistanceModel, (ALenum m), (m), )                                                           \
    X(void, alGenBuffers, (ALsizei n, ALuint * b), (n, b), )                                              \
    X(void, alGenSources, (ALsizei n, ALuint * s), (n, s), )                                              \
    X(ALenum, alGetError, (void), (), AL_INVALID_OPERATION)                                               \
    X(void, alGetSourcef, (ALuint s, ALenum p, ALfloat * v), (s, p, v), )                                 \
    X(void, alGetSourcei, (ALuint s, ALenum p, ALint * v), (s, p, v), )                                   \
    X(void, alListener3f, (ALenum p, ALfloat a, ALfloat b, ALfloat c), (p, a, b, c), )                    \
    X(void, alListenerfv, (ALenum p, const ALfloat* v), (p, v), )                                         \
    X(void, alSource3f, (ALuint s, ALenum p, ALfloat a, ALfloat b, ALfloat c), (s, p, a, b, c), )         \
    X(void, alSourcePause, (ALuint s), (s), )                                                             \
    X(void, alSourcePlay, (ALuint s), (s), )                                                              \
    X(void, alSourceRewind, (ALuint s), (s), )                                                            \
    X(void, alSourceStop, (ALuint s), (s), )                                                              \
    X(void, alSourcef, (ALuint s, ALenum p, ALfloat v), (s, p, v), )                                      \
    X(void, alSourcei, (ALuint s, ALenum p, ALint v), (s, p, v), )                                        \
    X(ALCboolean, alcCloseDevice, (ALCdevice * d), (d), ALC_FALSE)                                        \
    X(ALCcontext*, alcCreateContext, (ALCdevice * d, const ALCint* a), (d, a), nullptr)                   \
    X(void, alcDestroyContext, (ALCcontext * c), (c), )                                                   \
    X(const ALCchar*, alcGetString, (ALCdevice * d, ALCenum p), (d, p), nullptr)                          \
    X(ALCboolean, alcMakeContextCurrent, (ALCcontext * c), (c), ALC_FALSE)

namespace {

// Holds the opened library and one pointer per function in the table. The pointer types come from
// the AL headers through decltype, so they follow the declarations there.
struct Api {
    engine::SharedLibrary library;
    // Kept out of the table because alcOpenDevice does not just forward: it is the call that
    // triggers loading.
    decltype(&::alcOpenDevice) openDevice = nullptr;
#define KESTRUNE_AL_POINTER(ret, name, params, args, none) decltype(&::name) p_##name = nullptr;
    KESTRUNE_AL_FUNCTIONS(KESTRUNE_AL_POINTER)
#undef KESTRUNE_AL_POINTER
    bool tried = false;
    // True only once every symbol has been found. The forwarding functions test this flag alone,
    // not their own pointer.
    bool ready = false;
};

// Kept until the process ends: the mixer thread belongs to the library.
Api& api() {
    // Created on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static Api* a = new Api();
    return *a;
}

// Makes one attempt per process and remembers the outcome. After a failure each later
// alcOpenDevice returns null at once, without searching for the library again.
bool load() {
    Api& a = api();
    if (a.tried) return a.ready;
    a.tried = true;
    a.library = engine::SharedLibrary({"libopenal.so.1", "libopenal.so"});
    if (!a.library.isOpen()) return false;
    // The single equals sign is meant: it stores the pointer and tests it for null in one
    // expression.
    bool ok = (a.openDevice = reinterpret_cast<decltype(a.openDevice)>(a.library.symbol("alcOpenDevice")));
// Each table row adds one lookup by the function's own name. Because of the leading "ok &&", the
// first missing symbol skips the remaining lookups, and ready stays false even though some
// pointers are already set.
#define KESTRUNE_AL_BIND(ret, name, params, args, none)                                                   \
    ok = ok && (a.p_##name = reinterpret_cast<decltype(a.p_##name)>(a.library.symbol(#name)));
    KESTRUNE_AL_FUNCTIONS(KESTRUNE_AL_BIND)
#undef KESTRUNE_AL_BIND
    a.ready = ok;
    return ok;
}

} // namespace

extern "C" {

// The entry point for everything else: OpenAlBackend::open calls it first, and a null result makes
// it return no backend, the same as when the library finds no output device.
ALCdevice* alcOpenDevice(const ALCchar* name) {
    return load() ? api().openDevice(name) : nullptr;
}

// Defines each AL function under its real name, so the backend calls it as if it were linked. For
// void functions the last column is empty and the early exit becomes a plain "return;". The args
// column carries its own parentheses, so placing it after the pointer forms the call. The local is
// named api_ because a variable called api would hide the function that initialises it.
#define KESTRUNE_AL_FORWARD(ret, name, params, args, none)                                                \
    ret name params {                                                                                     \
        Api& api_ = api();                                                                                \
        if (!api_.ready) return none;                                                                     \
        return api_.p_##name args;                                                                        \
    }
// A new AL call in the backend needs a row in the table, or it will not link. Before loading,
// alGetError yields AL_INVALID_OPERATION, so code that checks for errors sees a failure, not
// success.
KESTRUNE_AL_FUNCTIONS(KESTRUNE_AL_FORWARD)
#undef KESTRUNE_AL_FORWARD

} // extern "C"
