#pragma once
// Log lines for refused input from untrusted senders (datagrams, packets,
// messages), at most one a second per sender. Every line logged is kept for
// the life of the process (utils::logLineList), so a flood that logged one
// line per refused input would grow the process without bound.
//
// take(): a sender with no line in the last second gets its line now (take
// answers true and the caller logs its own detailed line, after the summary
// of what was counted since the sender's last line, if anything was);
// otherwise the drop is counted under its reason and take answers false.
// flush(): writes the summaries that are due and forgets senders that have
// been quiet for a second; call it once per poll or tick so a flood that
// stops is still reported. A summary reads
//   <summaryPrefix> <sender name>: <n> more since its last line (<reason> <count>, ...)
//
// Bounded: reasons are a few fixed texts per caller; at most maxSenders
// senders are tracked at once, drops from further ones are counted under
// "other senders". Time is passed in (milliseconds of any monotonic clock),
// so tests script it. One thread per tally.

#include "core/utils_log.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

class DropTally {
public:
    static constexpr int64_t lineIntervalMs = 1000;
    static constexpr size_t maxSenders = 1024;

    DropTally(std::string category, LogImportanceEnum importance, std::string summaryPrefix);

    bool take(uint64_t sender, std::string_view senderName, std::string_view reason, int64_t nowMs);
    void flush(int64_t nowMs);

private:
    struct Reason {
        std::string text;
        int64_t count = 0;
    };
    struct Sender {
        std::string name;
        int64_t lastLineMs = 0;
        std::vector<Reason> pending;
    };

    void write_summary(Sender& sender);

    std::string _category;
    LogImportanceEnum _importance;
    std::string _summaryPrefix;
    std::map<uint64_t, Sender> _senders;
};

}  // namespace utils
