/*
 * Reports on and trims the C library's heap. Both public functions take their figure from
 * bytes_in_use and share the formatting helpers; each builds its text first, writes it with one
 * call and flushes it.
 */
#include "framework/platform_memory.h"

#include "core/number_text.h"

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {
namespace {

int64_t bytes_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    // Blocks handed out from the arenas plus those mapped on their own, which mallinfo2 counts
    // separately.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

std::string padded(int64_t value, size_t width)
{
    std::string digits = utils::to_string(static_cast<int32_t>(value));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Durations read like the shell's other timing lines: hh:mm:ss.fffffff.
std::string format_duration(std::chrono::nanoseconds elapsed)
{
    // 1,234,567,890 ns are 12,345,678 ticks: 1 whole second and 2,345,678 ticks over, so
    // "00:00:01.2345678".
    const int64_t ticks = elapsed.count() / 100;  // 100 ns units
    const int64_t totalSeconds = ticks / 10000000;
    return padded(totalSeconds / 3600, 2) + ":" + padded(totalSeconds / 60 % 60, 2) + ":" +
           padded(totalSeconds % 60, 2) + "." + padded(ticks % 10000000, 7);
}

std::string megabytes(int64_t bytes)
{
    // Decimal megabytes, rounded down: 2,999,999 bytes print as 2.
    return utils::to_string(static_cast<int32_t>(bytes / 1000000));
}

std::string total_memory_line(int64_t bytes)
{
    return "Total Managed Memory: " + megabytes(bytes) + "Mb";
}

}  // namespace

void full_garbage_collection()
{
    const auto start = std::chrono::steady_clock::now();
    const int64_t before = bytes_in_use();
    malloc_trim(0);
    const int64_t after = bytes_in_use();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // Other threads may allocate between the two readings, so a growth is reported as 0 rather
    // than as a negative amount.
    const int64_t freed = before > after ? before - after : 0;
    const std::string lines = "Performed Full GC for " + format_duration(elapsed) + ", freeing " +
                              megabytes(freed) + "Mb\n" + total_memory_line(after) + "\n";
    std::fputs(lines.c_str(), stdout);
    std::fflush(stdout);
}

void print_total_memory_line()
{
    const std::string line = total_memory_line(bytes_in_use()) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace platform
