#pragma once
// platform: the survival challenge's weekly calendar, in UTC. Week 0 starts
// on Sunday 2020-11-01; each week runs from a Sunday 00:00 to the next.
// The clock is replaceable for tests. Any thread.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

using StoreClock = std::function<std::chrono::system_clock::time_point()>;
extern StoreClock storeClock;

inline constexpr std::chrono::sys_days firstWeekForWeeklyChallenges{std::chrono::year{2020} / 11 / 1};

// The week of today's UTC date, or -1 before the first week.
int32_t get_challenge_week_id();
std::chrono::sys_days get_challenge_week_start_date(int32_t week);
// From now to the next Sunday 00:00 strictly after today's date (a week on a
// Sunday).
std::chrono::system_clock::duration get_time_till_next_week();

}  // namespace platform
