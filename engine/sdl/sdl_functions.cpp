// SDL2 is opened at run time, on the first SDL_Init or SDL_InitSubSystem, not linked: a headless run or
// the race simulator never pays for loading it and the fifty libraries it pulls in (about 8 ms a start).
// Code calls the SDL functions as usual; the ones the engine and its tests use are defined here, each
// passing on to the opened library. Before it is open a call does nothing and returns the "nothing
// there" value.
#include <SDL.h>

#include <string>

#include "engine/core/shared_library.hpp"

// X(return type, name, parameters, arguments, value before the library is open)
#define KESTRUNE_SDL_FUNCTIONS(X)                                                                            \
    X(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                                    \
    X(void, SDL_Quit, (void), (), )                                                                          \
    X(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                                       \
    X(void, SDL_free, (void* mem), (mem), )                                                                  \
    X(const char*, SDL_GetHint, (const char* name), (name), nullptr)                                         \
    X(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)                                           \
    X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),          \
      (title, x, y, w, h, flags), nullptr)                                                                   \
    X(void, SDL_DestroyWindow, (SDL_Window * window), (window), )                                            \
    X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), )                      \
    X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)                                        \
    X(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)                \
    X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                             \
    X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)                         \
    X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), )                                      \
    X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)          \
    X(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)                                           \
    X(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), )                                            \
    X(SDL_Window*, SDL_GL_GetCurrentWindow, (void), (), nullptr)                                             \
    X(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), )                 \
    X(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                   \
    X(SDL_bool, SDL_HasClipboardText, (void), (), SDL_FALSE)                                                 \
    X(char*, SDL_GetClipboardText, (void), (), nullptr)                                                      \
    X(int, SDL_SetClipboardText, (const char* text), (text), -1)                                             \
    X(int, SDL_OpenURL, (const char* url), (url), -1)                                                        \
    X(SDL_DisplayOrientation, SDL_GetDisplayOrientation, (int index), (index), SDL_ORIENTATION_UNKNOWN)      \
    X(int, SDL_NumSensors, (void), (), 0)                                                                    \
    X(SDL_SensorType, SDL_SensorGetDeviceType, (int index), (index), SDL_SENSOR_INVALID)                     \
    X(SDL_Sensor*, SDL_SensorOpen, (int index), (index), nullptr)                                            \
    X(void, SDL_SensorClose, (SDL_Sensor * sensor), (sensor), )                                              \
    X(int, SDL_SensorGetData, (SDL_Sensor * sensor, float* data, int count), (sensor, data, count), -1)      \
    X(SDL_bool, SDL_IsGameController, (int index), (index), SDL_FALSE)                                       \
    X(SDL_GameController*, SDL_GameControllerOpen, (int index), (index), nullptr)                            \
    X(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller), )                      \
    X(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller),         \
      nullptr)                                                                                               \
    X(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)                     \
    X(const char*, SDL_GetScancodeName, (SDL_Scancode code), (code), "")                                     \
    X(int, SDL_GetNumVideoDisplays, (void), (), 0)                                                           \
    X(void, SDL_DisableScreenSaver, (void), (), )                                                            \
    X(SDL_bool, SDL_IsScreenSaverEnabled, (void), (), SDL_TRUE)

namespace {

// Keeps the opened library, one pointer for each forwarded SDL function and the outcome of the
// single attempt to open it. The function list is expanded three times: into the pointers here,
// into the lookups in load(), and into the public C functions at the end. SDL_Init and
// SDL_InitSubSystem go through load(), which fills the pointers and then sets ready; the listed
// functions only check ready and never open anything themselves. A new SDL function therefore
// needs just one more entry in the list.
struct Api {
    engine::SharedLibrary library;
    // These three stay out of the list because they are not plain forwards: the first two open the
    // library, and SDL_GetError has its own answer while there is none.
    decltype(&::SDL_Init) init = nullptr;
    decltype(&::SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&::SDL_GetError) getError = nullptr;
// The pointer type is taken from the declaration in SDL.h, not from the list's own return type and
// parameters. For SDL_PollEvent this makes a member p_SDL_PollEvent of type int (*)(SDL_Event*).
#define KESTRUNE_SDL_POINTER(ret, name, params, args, none) decltype(&::name) p_##name = nullptr;
    KESTRUNE_SDL_FUNCTIONS(KESTRUNE_SDL_POINTER)
#undef KESTRUNE_SDL_POINTER
    std::string failure; // why the library could not be opened
    // Set by the first load(), whatever comes of it; ready is set only when the library opened and
    // every function was found. Tried without ready means that SDL stays unavailable for the rest
    // of the process.
    bool tried = false;
    bool ready = false;
};

// Opened once and kept until the process ends: SDL's own threads may outlive any owner we could name.
Api& api() {
    // Allocated and never deleted, so no destructor closes the library at exit, and a call made
    // from another static object's destructor still finds valid pointers.
    static Api* a = new Api();
    return *a;
}

// Looks up one function and stores its address in slot, whose type F supplies the cast. On a miss,
// slot becomes null and the name is noted in failure, unless a reason is already there, so the
// first cause is the one reported.
template <class F> bool bind(Api& a, F& slot, const char* name) {
    slot = reinterpret_cast<F>(a.library.symbol(name));
    if (!slot && a.failure.empty()) a.failure = std::string("SDL2 lacks ") + name;
    return slot != nullptr;
}

// Opens SDL2 if it is not open yet; false when it cannot be (SDL_GetError() then says why).
bool load() {
    Api& a = api();
    // Later calls get the remembered result, so a failed open is not repeated and SDL_Init may be
    // called many times at no extra cost.
    if (a.tried) return a.ready;
    a.tried = true;
    // Several names because systems differ: libSDL2-2.0.so.0 is what a Linux runtime package
    // normally installs, while the unversioned libSDL2.so usually comes with the development
    // package.
    a.library = engine::SharedLibrary({"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"});
    if (!a.library.isOpen()) {
        a.failure = "cannot load SDL2: " + a.library.error();
        return false;
    }
    // The lookups are chained with &&, so they end at the first missing function. One missing
    // function is enough to refuse the whole library, which is why the forwards need to test only
    // ready and not their own pointer.
    bool ok = bind(a, a.init, "SDL_Init") && bind(a, a.initSubSystem, "SDL_InitSubSystem") &&
              bind(a, a.getError, "SDL_GetError");
// Once ok is false, the remaining binds are skipped and their pointers stay null; ready then stays
// false too, so none of them is called.
#define KESTRUNE_SDL_BIND(ret, name, params, args, none) ok = ok && bind(a, a.p_##name, #name);
    KESTRUNE_SDL_FUNCTIONS(KESTRUNE_SDL_BIND)
#undef KESTRUNE_SDL_BIND
    a.ready = ok;
    return ok;
}

} // namespace

extern "C" {

// Returns -1, SDL's own failure value, when the library cannot be opened, so a caller's usual
// error check covers a machine without SDL2. SDL_GetError() then gives the reason kept in failure.
int SDL_Init(Uint32 flags) {
    return load() ? api().init(flags) : -1;
}

// Opens the library just as SDL_Init does, so either may come first.
int SDL_InitSubSystem(Uint32 flags) {
    return load() ? api().initSubSystem(flags) : -1;
}

// Never opens the library. Until it is ready the text comes from failure, which is empty before
// the first attempt. That pointer stays good after the return because the Api is never destroyed.
const char* SDL_GetError(void) {
    Api& a = api();
    return a.ready ? a.getError() : a.failure.c_str();
}

// Defines the function under SDL's own name, with a body that checks ready and passes the
// arguments on. For void functions the last list argument is empty, so the early exit becomes a
// bare return, and returning the void call itself is valid C++. The local is called api_ so that
// it does not hide the api() function.
#define KESTRUNE_SDL_FORWARD(ret, name, params, args, none)                                                  \
    ret name params {                                                                                        \
        Api& api_ = api();                                                                                   \
        if (!api_.ready) return none;                                                                        \
        return api_.p_##name args;                                                                           \
    }
// The definitions must agree with SDL.h's declarations: inside extern "C", an entry with different
// parameters or return type is a compile error. SDL_Quit does not clear ready, so calls after it
// still reach the library.
KESTRUNE_SDL_FUNCTIONS(KESTRUNE_SDL_FORWARD)
#undef KESTRUNE_SDL_FORWARD

} // extern "C"
