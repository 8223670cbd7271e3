/* A library to call through trampolines: each function's answer depends on every argument and its place. */
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

long zkw_probe_ints(long a, long b, long c, long d, long e, long f, long g, long h)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

double zkw_probe_doubles(double a, double b, double c, double d, double e, double f, double g, double h, int n)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 100 * n;
}

int zkw_probe_format(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}
