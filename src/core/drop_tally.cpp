/*
 * Limits log lines per sender by counting drops between them. take and flush share the map of
 * senders, where lastLineMs starts each interval and pending holds the counts since then. Both
 * write a due summary through write_summary, which empties pending, and then restart the interval.
 */
#include "core/drop_tally.h"

#include <limits>

namespace utils {

namespace {

// Key of the shared entry for senders past the limit. It comes on top of maxSenders, so the map
// can reach maxSenders + 1 entries.
constexpr uint64_t otherSenders = std::numeric_limits<uint64_t>::max();

}  // namespace

DropTally::DropTally(std::string category, LogImportanceEnum importance, std::string summaryPrefix)
    : _category(std::move(category)), _importance(importance), _summaryPrefix(std::move(summaryPrefix))
{
}

bool DropTally::take(uint64_t sender, std::string_view senderName, std::string_view reason, int64_t nowMs)
{
    auto found = _senders.find(sender);
    if (found == _senders.end()) {
        if (_senders.size() >= maxSenders) {
            sender = otherSenders;
            senderName = "other senders";
            found = _senders.find(sender);
        }
        if (found == _senders.end()) {
            _senders.emplace(sender, Sender{std::string(senderName), nowMs, {}});
            return true;
        }
    }
    Sender& entry = found->second;
    if (nowMs - entry.lastLineMs >= lineIntervalMs) {
        // Written before returning true, so the summary precedes the caller's own line.
        write_summary(entry);
        entry.lastLineMs = nowMs;
        return true;
    }
    for (Reason& counted : entry.pending) {
        if (counted.text != reason) continue;
        ++counted.count;
        return false;
    }
    entry.pending.push_back({std::string(reason), 1});
    return false;
}

void DropTally::flush(int64_t nowMs)
{
    for (auto it = _senders.begin(); it != _senders.end();) {
        Sender& entry = it->second;
        if (nowMs - entry.lastLineMs < lineIntervalMs) {
            ++it;
        } else if (!entry.pending.empty()) {
            write_summary(entry);
            // The summary counts as a line, so the sender stays tracked for at least another
            // interval.
            entry.lastLineMs = nowMs;
            ++it;
        } else {
            // Frees a place under maxSenders; the sender's next drop is then treated as its first.
            it = _senders.erase(it);
        }
    }
}

void DropTally::write_summary(Sender& sender)
{
    if (sender.pending.empty()) return;
    int64_t total = 0;
    std::string reasons;
    for (const Reason& reason : sender.pending) {
        total += reason.count;
        if (!reasons.empty()) reasons += ", ";
        reasons += reason.text + " " + std::to_string(reason.count);
    }
    // Clearing keeps these drops out of the next summary. Counts of 3 and 2 give a total of 5.
    sender.pending.clear();
    log_write_line(_category, _summaryPrefix + " " + sender.name + ": " + std::to_string(total) + " more since its last line (" +
                                  reasons + ")",
                   _importance);
}

}  // namespace utils
