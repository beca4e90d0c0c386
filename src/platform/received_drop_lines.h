#pragma once
// The session's log lines about refused packets and messages (an envelope
// or message that does not read, a full receive queue, a message from the
// wrong machine, refused menu data): at most one line a second per sending
// machine, the rest counted per reason and summed up in the sender's next
// line (utils::DropTally). A peer flooding bad packets so logs a few lines a
// second instead of growing the kept log list without bound.
//
// take_drop_line(sender, reason): true when the caller logs its own line
// now; false when the drop was counted. `reason` is one of a few fixed
// texts. flush_drop_lines(): the summaries due, once per tick.
//
// received_data_error(reason, context, message): a data error line about
// data that came from outside (the meta-game state a game starts from,
// which a host or a replay file gave), paced the same way under the one
// sender "received data": a state naming thousands of missing things logs a
// line and a count, not a line each.
// Paced by the performance counter. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

bool take_drop_line(uint64_t sender, std::string_view reason);
void received_data_error(std::string_view reason, const std::string& context, const std::string& message);
void flush_drop_lines();

}  // namespace platform
