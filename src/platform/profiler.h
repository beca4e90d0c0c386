#pragma once
// profiler: timed task entries per thread, kept in one session that game
// dumps carry. add() appends (time, type, info) to the task's list in the
// calling thread's dictionary (created on first use); nothing is kept while
// `enabled` is off. Nothing in the program calls begin, end or action today,
// so dumps carry an empty session.
//
// Time: get_time() counts steady-clock nanoseconds per thread. The main
// thread publishes its reading in mainThreadLastTime (atomic: other threads
// read it while the main thread writes it); another thread's clock starts
// from the main thread's reading seen when its own clock started, so that
// entries of all threads share the main thread's time line.
//
// Threads: any. The session's dictionary of threads is guarded by one lock;
// session_copy() takes a deep copy under it for a dump.

#include "schema/profiler_session.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace profiler {

extern std::atomic<bool> enabled;
extern std::atomic<int64_t> mainThreadLastTime;

void begin(const std::string& task, const std::string& info);
void end(const std::string& task, const std::string& info);
void action(const std::string& task, const std::string& info);
void add(const std::string& task, EntryTypeEnum type, const std::string& info);
int64_t get_time();

std::shared_ptr<ProfilerSession> session_copy();

}  // namespace profiler
