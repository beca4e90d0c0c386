/*
 * Asks a tally whether a line about refused packets or bad data may be logged now, with separate
 * tallies for the two kinds.
 */
#include "platform/received_drop_lines.h"

#include "core/drop_tally.h"
#include "framework/performance_counter.h"

#include <string>

namespace platform {

namespace {

// The static is built on first use and keeps its counts between calls.
utils::DropTally& tally()
{
    static utils::DropTally drops("online", utils::LogImportanceEnum::error, "packets refused from");
    return drops;
}

utils::DropTally& data_errors()
{
    static utils::DropTally errors("DataError", utils::LogImportanceEnum::error, "data errors of");
    return errors;
}

int64_t now_ms()
{
    const PerformanceCounter& counter = performance_counter();
    // The product needs 128 bits: at a frequency of 1,000,000,000 it would overflow 64 bits after
    // about 106 days.
    return static_cast<int64_t>(static_cast<__int128>(counter.read()) * 1000 / counter.frequency);
}

}  // namespace

bool take_drop_line(uint64_t sender, std::string_view reason)
{
    return tally().take(sender, "steamGamerId: " + std::to_string(sender), reason, now_ms());
}

void received_data_error(std::string_view reason, const std::string& context, const std::string& message)
{
    // All data errors share key 0, so the reason is what tells them apart.
    if (data_errors().take(0, "received data", reason, now_ms())) utils::data_error(context, message);
}

void flush_drop_lines()
{
    const int64_t now = now_ms();
    tally().flush(now);
    data_errors().flush(now);
}

}  // namespace platform
