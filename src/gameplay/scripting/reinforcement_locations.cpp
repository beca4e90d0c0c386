/*
 * Sorts location numbers 0 to 17 into three lists to be tried in turn: the flagged ones, then the
 * unflagged sides (0 to 11), then the unflagged sky (12 to 17). Flagged entries are spread by
 * arrival number before they are stored, while the fallback entries keep a zero offset.
 */
#include "gameplay/scripting/reinforcement_locations.h"

#include <algorithm>

namespace scripting {

void modify_location_from_count_this_frame(int32_t n, ReinforcementLocation_s& entry)
{
    const auto l = static_cast<int32_t>(entry.location);
    if (n <= 0 || l > 17) return;
    const Fix units = Fix::from_int(n);
    const auto at = [](int32_t value) { return static_cast<game::SpawnLocationEnum>(value); };
    if (l <= 2) {
        entry.location = at((l + n) % 3);
        entry.offset = FixVec3(-units, Fix(), Fix());
    } else if (l <= 5) {
        // Steps round within the group: location 5 with n = 1 gives 6 % 3 + 3 = 3. This works
        // because each group starts at a multiple of its size.
        entry.location = at((l + n) % 3 + 3);
        entry.offset = FixVec3(units, Fix(), Fix());
    } else if (l <= 8) {
        entry.location = at((l + n) % 3 + 6);
        entry.offset = FixVec3(Fix(), Fix(), -units);
    } else if (l <= 11) {
        entry.location = at((l + n) % 3 + 9);
        entry.offset = FixVec3(Fix(), Fix(), units);
    } else {
        entry.location = at((l + n) % 6 + 12);
        entry.offset = FixVec3(Fix(), units, Fix());
    }
}

void fill_reinforcement_locations(const Array<bool>& flags, int32_t countThisFrame,
                                  std::vector<ReinforcementLocation_s>& priority,
                                  std::vector<ReinforcementLocation_s>& secondary, std::vector<ReinforcementLocation_s>& sky)
{
    priority.clear();
    secondary.clear();
    sky.clear();
    const int32_t count = flags.is_null() ? 0 : flags.Length();
    for (int32_t i = 0; i <= 17 && i < count; ++i) {
        if (!flags[i]) continue;
        ReinforcementLocation_s entry{static_cast<game::SpawnLocationEnum>(i), FixVec3()};
        modify_location_from_count_this_frame(countThisFrame, entry);
        priority.push_back(entry);
    }
    // Tests the spread locations, not the flags: with only flag 0 set and arrival 1, the priority
    // list holds 1, and 0 goes to the secondary list.
    const auto taken = [&](int32_t i) {
        return std::any_of(priority.begin(), priority.end(),
                           [i](const ReinforcementLocation_s& e) { return static_cast<int32_t>(e.location) == i; });
    };
    for (int32_t i = 0; i <= 17; ++i)
        if (!taken(i)) (i <= 11 ? secondary : sky).push_back({static_cast<game::SpawnLocationEnum>(i), FixVec3()});
}

}  // namespace scripting
