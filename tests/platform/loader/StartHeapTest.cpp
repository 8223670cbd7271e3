#include "StartHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <malloc.h>

namespace {

// The VmFlags line of the mapping that holds `address`, from /proc/self/smaps; empty when none does.
std::string flagsOfMapping(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

bool hasFlag(const std::string& flags, const std::string& flag)
{
    return (flags + ' ').find(' ' + flag + ' ') != std::string::npos;
}

} // namespace

// Blocks made after the heap was grown come from its part marked for huge pages, up to the size of a
// window's backing store (which would otherwise be mapped on its own). A freed block below the grown one,
// which could hold the grown block's part below its first 2 MB boundary, changes nothing.
TEST(StartHeap, BlocksMadeAfterwardsLieInTheMarkedHeap)
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the freed block below is heap, as the grown one will be
    void* volatile freed = std::malloc(std::size_t{2} << 20);
    // From the heap's top too, after it: keeps the freed block apart from the top.
    void* volatile kept = std::malloc(std::size_t{256} << 10);
    std::free(freed);
    if (!zkw::loader::GrowHeapInHugePages()) {
        std::free(kept);
        GTEST_SKIP() << "another allocator, or a kernel without huge pages";
    }
    for (const std::size_t size : {std::size_t{3} << 20, std::size_t{4} << 20}) {
        SCOPED_TRACE(size);
        const std::unique_ptr<char, decltype(&std::free)> block(static_cast<char*>(std::malloc(size)),
                                                                &std::free);
        ASSERT_TRUE(block);
        const std::string flags = flagsOfMapping(block.get());
        ASSERT_FALSE(flags.empty());
        EXPECT_TRUE(hasFlag(flags, "hg")) << flags;
    }
    std::free(kept);
}
