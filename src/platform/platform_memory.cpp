/*
 * Asks the C library to give free heap memory back to the system, then prints how long that took
 * and how the bytes in use changed.
 */
#include "platform/platform_memory.h"

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {
namespace {

// Adds the blocks mapped on their own to the heap's allocated bytes, because mallinfo2 reports the
// two apart.
int64_t bytes_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Durations read like the shell's other timing lines: hh:mm:ss.fffffff.
std::string format_duration(std::chrono::nanoseconds elapsed)
{
    // For 1,234,567,800 ns this is 12,345,678 ticks: 1 whole second and a remainder of 2,345,678,
    // printed as 00:00:01.2345678.
    const int64_t ticks = elapsed.count() / 100;  // 100 ns units
    const int64_t totalSeconds = ticks / 10000000;
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%07lld", static_cast<long long>(totalSeconds / 3600),
                  static_cast<long long>(totalSeconds / 60 % 60), static_cast<long long>(totalSeconds % 60),
                  static_cast<long long>(ticks % 10000000));
    return text;
}

}  // namespace

void full_garbage_collection()
{
    const auto start = std::chrono::steady_clock::now();
    const int64_t before = bytes_in_use();
    malloc_trim(0);
    const int64_t after = bytes_in_use();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // If the bytes in use rose between the two readings, 0 is shown rather than a negative amount.
    const int64_t freed = before > after ? before - after : 0;
    const std::string lines = "Performed Full GC for " + format_duration(elapsed) + ", freeing " +
                              std::to_string(freed / 1000000) + "Mb\n" + "Total Managed Memory: " +
                              std::to_string(after / 1000000) + "Mb\n";
    std::fputs(lines.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace platform
