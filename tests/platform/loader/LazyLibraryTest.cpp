/*
 * Calls functions of a probe library through ordinary declarations and checks that the first call
 * opens it, not the program's start. A table pairs calls with their answers; nine threads run it
 * at once while the library is still closed, then one thread runs it again. The death test covers
 * a library and a function that cannot be found.
 */
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" {
long zkw_probe_ints(long a, long b, long c, long d, long e, long f, long g, long h);
double zkw_probe_doubles(double a, double b, double c, double d, double e, double f, double g, double h, int n);
int zkw_probe_format(char* out, std::size_t size, const char* format, ...);
void zkw_probe_missing_library();
void zkw_probe_absent_function();
}

namespace {

bool probeLoaded()
{
    void* handle = dlopen(ZKW_PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing, but a handle it returns still counts as a reference; without
    // giving it back, this check would itself hold the library open.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Each call's arguments in every register that carries them (and on the stack past them), with the answer
// they must give.
struct Call {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

std::vector<Call> calls()
{
    // Unequal weights make swapped arguments show: 1 + 4 + 9 + ... + 64 = 204, and the doubles sum
    // to 186, plus 100 * 3 = 486.
    return {
        {"integers, two on the stack", [] { return std::to_string(zkw_probe_ints(1, 2, 3, 4, 5, 6, 7, 8)); }, "204"},
        {"doubles in every vector register",
         [] { return std::to_string(zkw_probe_doubles(0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 3)); }, "486.000000"},
        {"variadic with doubles",
         [] {
             char text[64] = {};
             // 22 counts bytes: 6 for the two UTF-8 characters, 2, 7 and 4 for the numbers, 3
             // spaces. -0.25 is exact in binary and rounds to the even digit.
             const int n = zkw_probe_format(text, sizeof text, "%s %ld %.2f %.1f", "余额", 42L, 1234.5, -0.25);
             return std::to_string(n) + ":" + text;
         },
         "22:余额 42 1234.50 -0.2"},
    };
}

} // namespace

// First in the file: the probe library must not be open before its first call, which several threads make
// at once.
TEST(LazyLibrary, OpensOnTheFirstCallFromAnyThreadAndKeepsEveryArgument)
{
    ASSERT_FALSE(probeLoaded()) << "opened before any call";
    const std::vector<Call> all = calls();
    constexpr int kRounds = 3;
    // Each thread writes only its own slot, read after the joins, so no lock is needed.
    std::vector<std::string> got(all.size() * kRounds);
    std::barrier start(std::ptrdiff_t(got.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            got[i] = all[i % all.size()].run();
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], all[i % all.size()].expected) << all[i % all.size()].name << " (first calls)";
    EXPECT_TRUE(probeLoaded());
    for (const Call& c : all)
        EXPECT_EQ(c.run(), c.expected) << c.name << " (once open)";
}

TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramSayingWhich)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(zkw_probe_missing_library(), "无法加载程序库libzkw_lazy_missing\\.so\\.9");
    EXPECT_DEATH(zkw_probe_absent_function(), "无法加载程序库.*libzkw_lazy_probe\\.so.*zkw_probe_absent_function");
}
