#include "LazyLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void cannotLoad(const char* soname, const char* why)
{
    // Any thread may get here, in the middle of any work: no window can be trusted, so it is said where the
    // loader says a missing library at the start, and the program ends as it would have then.
    std::fprintf(stderr, "无法加载程序库%s，请重新安装本系统：%s\n", soname, why ? why : "");
    std::abort();
}

} // namespace

extern "C" void zkw_lazy_resolve(zkw::loader::LazyLibrary* library) noexcept
{
    std::call_once(library->once, [library] {
        // Kept open for the life of the process, as a linked library would be.
        void* handle = dlopen(library->soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            cannotLoad(library->soname, dlerror());
        for (std::size_t i = 0; i < library->count; ++i) {
            void* function = dlsym(handle, library->names[i]);
            if (!function)
                cannotLoad(library->soname, dlerror());
            std::atomic_ref<void*>(library->table[i]).store(function, std::memory_order_release);
        }
    });
}
