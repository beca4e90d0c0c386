#pragma once
// What the logging path wrote, for tests.
//
// LogLinesSince notes how many lines utils::logLineList holds when it is made;
// lines() gives the lines stored after that, in the order logged.
//
// LogListenerRecorder registers a log listener that records every call
// (category, message, importance) from any thread. Listeners can never be
// removed and a registered one turns the console path off for the rest of the
// process, so make a recorder only inside run_in_fresh_process
// (support/fresh_process.h). The listener shares its record with the
// recorder, so a line logged after the recorder is gone is still safe.

#include "core/utils_log.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

class LogLinesSince {
public:
    LogLinesSince() : _start(utils::logLineList.Count()) {}

    std::vector<std::string> lines() const
    {
        const List<std::string> all = utils::logLineList.snapshot();
        std::vector<std::string> since;
        for (int32_t i = _start; i < all.Count(); ++i) since.push_back(all[i]);
        return since;
    }

private:
    int32_t _start;
};

struct LoggedCall {
    std::string category;
    std::string message;
    utils::LogImportanceEnum importance = utils::LogImportanceEnum::info;
    bool operator==(const LoggedCall&) const = default;
};

inline void PrintTo(const LoggedCall& call, std::ostream* os)
{
    *os << "{\"" << call.category << "\", \"" << call.message << "\", " << static_cast<int>(call.importance) << "}";
}

class LogListenerRecorder {
public:
    LogListenerRecorder() : _record(std::make_shared<Record>())
    {
        utils::log_add_listener([record = _record](const std::string& category, const std::string& message,
                                                   utils::LogImportanceEnum importance) {
            std::lock_guard guard(record->lock);
            record->calls.push_back({category, message, importance});
        });
    }

    std::vector<LoggedCall> calls() const
    {
        std::lock_guard guard(_record->lock);
        return _record->calls;
    }

private:
    struct Record {
        std::mutex lock;
        std::vector<LoggedCall> calls;
    };
    std::shared_ptr<Record> _record;
};
