#pragma once
// The profiler's record of timed tasks, written into game dumps: per thread
// name, per task name, the list of the task's entries (begin, end, or an
// action with a text) stamped in the profiler clock's ticks.
//
// The record itself is not synchronised: the profiler that fills it from
// several threads guards it; the dump reads it on one thread.

#include "core/dictionary.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"

#include <cstdint>

namespace profiler {

enum class EntryTypeEnum : int32_t {
    begin = 0,
    end = 1,
    action = 2,
};

struct Entry_s {
    int64_t time = 0;
    EntryTypeEnum type = EntryTypeEnum::begin;
    String info;
};

class ProfilerSession {
public:
    Dictionary<String, Dictionary<String, List<Entry_s>>> entryListByTaskNameByThreadName =
        Dictionary<String, Dictionary<String, List<Entry_s>>>::make();
};

}  // namespace profiler

KEX_ENUM(profiler::EntryTypeEnum, begin, end, action)
KEX_STRUCT(profiler::Entry_s,
    KEX_FIELD(1, time),
    KEX_FIELD(2, type),
    KEX_FIELD(3, info))
KEX_CLASS(profiler::ProfilerSession,
    KEX_FIELD(1, entryListByTaskNameByThreadName))
