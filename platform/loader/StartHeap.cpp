#include "StartHeap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZKW_OTHER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define ZKW_OTHER_ALLOCATOR 1
#endif

namespace zkw::loader {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::size_t kAhead = std::size_t{24} << 20; // the start to the sign-in window uses about 5 MB

// Kept for the run: a block nothing writes into takes no memory.
void* volatile g_spacer = nullptr;

} // namespace

bool GrowHeapInHugePages()
{
#if defined(ZKW_OTHER_ALLOCATOR)
    return false;
#else
    // Blocks under 32 MB come from the heap, so that the grown piece is heap and stays heap once freed. glibc
    // slides its thresholds up to these same values on its own as large blocks are freed; setting them starts
    // the run where the sliding ends.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    char* volatile grown = static_cast<char*>(std::malloc(kAhead));
    if (!grown)
        return false;
    const auto start = reinterpret_cast<std::uintptr_t>(grown);
    const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = (start + kAhead) & ~(kHugePage - 1);
    // Only the 2 MB ranges nothing has written yet: malloc wrote the block's header below `from` and the rest
    // of the heap's header at `start + kAhead`, and a range holding one 4 KB page stays in 4 KB pages.
    const bool marked = to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    // The block's part below the first boundary stays taken for the run, as a spacer that nothing writes into
    // (so it takes no memory), and the rest goes back to the heap's top: the heap's next blocks then start at
    // the boundary, in the marked part. Shrunk in place, the spacer cannot land in a freed block elsewhere.
    if (from - start > 64)
        g_spacer = std::realloc(grown, from - start - 2 * sizeof(std::size_t));
    else
        std::free(grown);
    return marked;
#endif
}

} // namespace zkw::loader
