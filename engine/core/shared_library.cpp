/*
 * Opens the first of several library names that dlopen accepts, looks up symbols in it, and closes
 * it along with its one owner. A move empties the source's handle, so the same handle is not
 * closed twice. When nothing loads, the reasons for all the names are joined.
 */
#include "engine/core/shared_library.hpp"

#include <dlfcn.h>

#include <utility>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // Local binding: the library's symbols must not stand in for anyone else's.
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            why.clear();
            return;
        }
        if (!why.empty()) why += "; ";
        const char* e = dlerror();
        why += e ? e : name;
    }
    if (why.empty()) why = "no library named";
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), why(std::move(other.why)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle) dlclose(handle);
        handle = std::exchange(other.handle, nullptr);
        why = std::move(other.why);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle) dlclose(handle);
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle) return nullptr;
    // Drops any older error, so the text read after a null dlsym belongs to this lookup.
    dlerror();
    void* p = dlsym(handle, name);
    if (!p) {
        const char* e = dlerror();
        why = e ? e : std::string("missing ") + name;
    }
    return p;
}

} // namespace engine
