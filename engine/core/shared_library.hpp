// SharedLibrary: a system library opened at run time, for backends that only a windowed run needs.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // The first of the names that loads; none loading leaves the library closed, with the reason.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    ~SharedLibrary();

    bool isOpen() const { return handle != nullptr; }
    const std::string& error() const { return why; }

    // Null (and the reason kept in error()) when the library lacks the symbol.
    void* symbol(const char* name);
    // The symbol as a function pointer of the slot's type; false (the slot null) when it is missing.
    template <class F> bool bind(F& slot, const char* name) {
        slot = reinterpret_cast<F>(symbol(name));
        return slot != nullptr;
    }

private:
    void* handle = nullptr;
    std::string why;
};

} // namespace engine
