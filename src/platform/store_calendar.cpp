/*
 * Derives week numbers and the time left in a week from storeClock, counting whole UTC days.
 */
#include "platform/store_calendar.h"

namespace platform {

using namespace std::chrono;

StoreClock storeClock = [] { return system_clock::now(); };

int32_t get_challenge_week_id()
{
    const days sinceFirst = floor<days>(storeClock()) - firstWeekForWeeklyChallenges;
    // Division truncates toward zero, so without this test day -1 would read as week 0.
    if (sinceFirst.count() < 0) return -1;
    return static_cast<int32_t>(sinceFirst.count() / 7);
}

sys_days get_challenge_week_start_date(int32_t week) { return firstWeekForWeeklyChallenges + days(7 * int64_t{week}); }

system_clock::duration get_time_till_next_week()
{
    const system_clock::time_point now = storeClock();
    const sys_days today = floor<days>(now);
    // Sunday encodes as 0 and adds 7 days; Saturday, 6, adds 1.
    const sys_days nextSunday = today + days(7 - weekday(today).c_encoding());
    return nextSunday - now;
}

}  // namespace platform
