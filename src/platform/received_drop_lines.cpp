#include "platform/received_drop_lines.h"

#include "core/drop_tally.h"
#include "framework/performance_counter.h"

#include <string>

namespace platform {

namespace {

utils::DropTally& tally()
{
    static utils::DropTally drops("online", utils::LogImportanceEnum::error, "packets refused from");
    return drops;
}

int64_t now_ms()
{
    const PerformanceCounter& counter = performance_counter();
    return static_cast<int64_t>(static_cast<__int128>(counter.read()) * 1000 / counter.frequency);
}

}  // namespace

bool take_drop_line(uint64_t sender, std::string_view reason)
{
    return tally().take(sender, "steamGamerId: " + std::to_string(sender), reason, now_ms());
}

void flush_drop_lines()
{
    tally().flush(now_ms());
}

}  // namespace platform
