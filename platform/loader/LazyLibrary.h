#pragma once

// A C library linked through trampolines: its shared object is opened on the first call of any of its
// functions instead of at the program's start. The loader's work for a library the start does not use
// (mapping it and its dependencies, binding its symbols, relocating its data) is then spent where the
// library is first needed, often on a thread of its own. zkw_lazy_library() in cmake/LazyLibrary.cmake
// generates one LazyLibrary and a trampoline per function from a list of the functions the program calls.

#include <cstddef>
#include <mutex>

namespace zkw::loader {

struct LazyLibrary {
    constexpr LazyLibrary(const char* file, const char* const* functions, void** slots, std::size_t size)
        : soname(file), names(functions), table(slots), count(size)
    {
    }

    const char* soname;
    const char* const* names;
    void** table; // the functions' addresses, read by the trampolines; empty until the first call
    std::size_t count;
    std::once_flag once;
};

} // namespace zkw::loader

// Called by a trampoline whose slot is still empty: opens the library and fills every slot, once. A library
// or function that cannot be found ends the program, as the loader would have at its start.
extern "C" void zkw_lazy_resolve(zkw::loader::LazyLibrary* library) noexcept;
