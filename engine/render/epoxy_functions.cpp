// libepoxy is opened on the first GL call, not linked: its thousands of symbols cost every start about
// a third of the loader's relocation work, which the race simulator and any run without a window should
// not pay. The GL entry points the engine calls are epoxy's own function pointers, so each is defined here
// pointing at a first-call stub that opens epoxy, calls through epoxy's pointer of that name and then
// takes epoxy's resolved function for every later call.
// A GL function the engine starts to call goes in the list below (the link fails without it).
#include <epoxy/gl.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/shared_library.hpp"

// Defines the GL function pointers that epoxy's header declares, and fills them in lazily from a
// library opened at run time. The list is expanded twice: once for the symbol names as strings,
// once for the pointers, each starting at its own FirstCall stub. A stub asks epoxyPointer for the
// library's variable, which opens the library through epoxy() if nothing has yet, makes the call
// and then overwrites its own pointer, so later calls skip the stub. The two plain epoxy functions
// at the end share the same opened library but forward through it on each call.
#define KESTRUNE_GL_FUNCTIONS(X)                                                                             \
    X(glActiveTexture)                                                                                     \
    X(glAttachShader)                                                                                      \
    X(glBindBuffer)                                                                                        \
    X(glBindFramebuffer)                                                                                   \
    X(glBindRenderbuffer)                                                                                  \
    X(glBindTexture)                                                                                       \
    X(glBindVertexArray)                                                                                   \
    X(glBlendFunc)                                                                                         \
    X(glBlendFuncSeparate)                                                                                 \
    X(glBlitFramebuffer)                                                                                   \
    X(glBufferData)                                                                                        \
    X(glBufferSubData)                                                                                     \
    X(glCheckFramebufferStatus)                                                                            \
    X(glClear)                                                                                             \
    X(glClearColor)                                                                                        \
    X(glCompileShader)                                                                                     \
    X(glCreateProgram)                                                                                     \
    X(glCreateShader)                                                                                      \
    X(glCullFace)                                                                                          \
    X(glDeleteBuffers)                                                                                     \
    X(glDeleteFramebuffers)                                                                                \
    X(glDeleteProgram)                                                                                     \
    X(glDeleteRenderbuffers)                                                                               \
    X(glDeleteShader)                                                                                      \
    X(glDeleteTextures)                                                                                    \
    X(glDeleteVertexArrays)                                                                                \
    X(glDepthFunc)                                                                                         \
    X(glDepthMask)                                                                                         \
    X(glDisable)                                                                                           \
    X(glDrawArrays)                                                                                        \
    X(glDrawArraysInstanced)                                                                               \
    X(glDrawBuffers)                                                                                       \
    X(glDrawElements)                                                                                      \
    X(glEnable)                                                                                            \
    X(glEnableVertexAttribArray)                                                                           \
    X(glFinish)                                                                                            \
    X(glFlush)                                                                                             \
    X(glFramebufferRenderbuffer)                                                                           \
    X(glFramebufferTexture2D)                                                                              \
    X(glFrontFace)                                                                                         \
    X(glGenBuffers)                                                                                        \
    X(glGenFramebuffers)                                                                                   \
    X(glGenRenderbuffers)                                                                                  \
    X(glGenTextures)                                                                                       \
    X(glGenVertexArrays)                                                                                   \
    X(glGetBooleanv)                                                                                       \
    X(glGetError)                                                                                          \
    X(glGetIntegerv)                                                                                       \
    X(glGetProgramInfoLog)                                                                                 \
    X(glGetProgramiv)                                                                                      \
    X(glGetShaderInfoLog)                                                                                  \
    X(glGetShaderiv)                                                                                       \
    X(glGetString)                                                                                         \
    X(glGetUniformLocation)                                                                                \
    X(glIsEnabled)                                                                                         \
    X(glLinkProgram)                                                                                       \
    X(glPixelStorei)                                                                                       \
    X(glPolygonOffset)                                                                                     \
    X(glReadBuffer)                                                                                        \
    X(glReadPixels)                                                                                        \
    X(glRenderbufferStorage)                                                                               \
    X(glShaderSource)                                                                                      \
    X(glTexImage2D)                                                                                        \
    X(glTexParameteri)                                                                                     \
    X(glUniform1f)                                                                                         \
    X(glUniform1i)                                                                                         \
    X(glUniform2f)                                                                                         \
    X(glUniform3fv)                                                                                        \
    X(glUniform4fv)                                                                                        \
    X(glUniformMatrix3fv)                                                                                  \
    X(glUniformMatrix4fv)                                                                                  \
    X(glUseProgram)                                                                                        \
    X(glVertexAttribDivisor)                                                                               \
    X(glVertexAttribPointer)                                                                               \
    X(glViewport)

namespace {

// The opened library and the two functions fetched from it by name. ready is set once, inside
// epoxy(), and is true only when the library opened and both functions were found, so code that
// has checked ready may call them without a null test.
struct Epoxy {
    engine::SharedLibrary library;
    bool (*isDesktopGl)() = nullptr;
    int (*glVersion)() = nullptr;
    bool ready = false;
};

// Opens libepoxy once and keeps it until the process ends; when it cannot be opened, says why once.
Epoxy& epoxy() {
    // Allocated and never deleted, so the library is not closed by static destruction and a GL
    // call made from a destructor at exit still has code to run.
    static Epoxy* e = new Epoxy();
    static std::once_flag once;
    // Threads that arrive together wait here until the first has finished, so none sees a
    // half-filled Epoxy. A failed attempt counts as done too: ready stays false for the rest of
    // the run and the library is not tried again.
    std::call_once(once, [] {
        // The name with .0 is the one a normal runtime install provides; the bare name usually
        // comes with the development package.
        e->library = engine::SharedLibrary({"libepoxy.so.0", "libepoxy.so"});
        // The && chain stops at the first failure, so nothing is looked up in a library that did
        // not open.
        e->ready = e->library.isOpen() && e->library.bind(e->isDesktopGl, "epoxy_is_desktop_gl") &&
                   e->library.bind(e->glVersion, "epoxy_gl_version");
        if (!e->ready) std::fprintf(stderr, "render: cannot load libepoxy: %s\n", e->library.error().c_str());
    });
    return *e;
}

// Epoxy's own pointer of that name, null when epoxy is missing.
void** epoxyPointer(const char* name) {
    Epoxy& e = epoxy();
    // The symbol is a variable holding a function pointer, not a function, so the result is the
    // address of that variable and has to be dereferenced once to get something callable. Handing
    // back the address, not the value, lets the stub read the variable again after epoxy has
    // changed it.
    return e.ready ? static_cast<void**>(e.library.symbol(name)) : nullptr;
}

// Left without a body, so a listed name whose type is not a function pointer fails to compile.
template <class F> struct FirstCall;
// Splits a pointer type into its result and arguments, so that call has exactly the signature the
// GL pointer needs. The pointer's address and the symbol's name are template arguments because a
// stub gets no other hint of which function it stands for: glEnable and glDisable have the same
// type, and only these arguments make their stubs differ.
template <class R, class... A> struct FirstCall<R (*)(A...)> {
    using F = R (*)(A...);
    // Without epoxy a call does nothing and answers zero; the renderer has refused to start by then, as
    // epoxy_gl_version below answers 0.
    template <F* ours, const char* name> static R call(A... args) {
        void** theirs = epoxyPointer(name);
        // Returning here leaves the pointer on this stub, so each later call takes the same path.
        // R() is also valid when R is void; for glGetError it gives 0, which is GL_NO_ERROR, and
        // for glGetString a null pointer.
        if (!theirs) return R();
        // Epoxy's pointer is its own first-call stub until the call below has resolved it.
        const F first = reinterpret_cast<F>(*theirs);
        // Both branches keep the same order, call first and read the pointer afterwards. Read
        // before the call, *theirs would still be epoxy's own stub, and that would be stored for
        // good, sending later calls through the resolver again. The branches are separate only
        // because a void result cannot be held in a variable.
        if constexpr (std::is_void_v<R>) {
            first(args...);
            *ours = reinterpret_cast<F>(*theirs);
        } else {
            // The result has to wait in r, since the pointer is updated between the call and the
            // return.
            R r = first(args...);
            *ours = reinterpret_cast<F>(*theirs);
            return r;
        }
    }
};

// A string literal cannot be a template argument, but an array with static storage can, so each
// name gets its own array: glClear yields glClearName holding "epoxy_glClear". Epoxy's header
// defines glClear and the others as macros for the prefixed names; # and ## take the argument
// unexpanded, which keeps the prefix from being added twice.
#define KESTRUNE_GL_NAME(name) constexpr char name##Name[] = "epoxy_" #name;
KESTRUNE_GL_FUNCTIONS(KESTRUNE_GL_NAME)
#undef KESTRUNE_GL_NAME

} // namespace

extern "C" {

// decltype takes the type from epoxy's header, so a definition cannot drift from its declaration.
// The initial value is the address of a function, a constant, so the pointers are set before any
// constructor of a global object runs, and a GL call made from one already finds its stub.
#define KESTRUNE_GL_POINTER(name)                                                                            \
    decltype(epoxy_##name) epoxy_##name = &FirstCall<decltype(epoxy_##name)>::call<&epoxy_##name, name##Name>;
// Needs the name arrays from the first expansion, so it must stay below it. Standing inside extern
// "C", the definitions match the C names that the header declares.
KESTRUNE_GL_FUNCTIONS(KESTRUNE_GL_POINTER)
#undef KESTRUNE_GL_POINTER

bool epoxy_is_desktop_gl(void) {
    Epoxy& e = epoxy();
    // Without the library the answer is true, which alone says nothing about GL being usable; the
    // version is what shows that.
    return e.ready ? e.isDesktopGl() : true;
}

// An ordinary function in epoxy, not a pointer variable, so it is forwarded by hand and needs no
// stub. 0 is below any real GL version, so a check for a minimum version fails when the library is
// missing.
int epoxy_gl_version(void) {
    Epoxy& e = epoxy();
    return e.ready ? e.glVersion() : 0;
}

} // extern "C"
