/*
 * Keeps one process-wide clock object and turns its counts into text. The conversion takes its
 * frequency from the same object, so a replaced counter changes both.
 */
#include "framework/performance_counter.h"

#include <chrono>

namespace platform {

PerformanceCounter& performance_counter()
{
    static PerformanceCounter counter{1000000000, [] {
                                          return std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                     std::chrono::steady_clock::now().time_since_epoch())
                                              .count();
                                      }};
    return counter;
}

std::string convert_to_ms(int64_t counterTicks)
{
    // The division drops the remainder toward zero: -2,345,678 ticks at 1,000,000,000 a second
    // give -234, written as "-000002.34ms".
    const __int128 hundredths = static_cast<__int128>(counterTicks) * 100000 / performance_counter().frequency;
    const bool negative = hundredths < 0;
    unsigned __int128 value = negative ? static_cast<unsigned __int128>(-hundredths) : static_cast<unsigned __int128>(hundredths);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    // Padding before the point goes in also keeps a digit in front of it for small values.
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, '.');
    return (negative ? "-" : "") + digits + "ms";
}

}  // namespace platform
