#pragma once
// "-fault KIND": the program fails on purpose once start-up is done, so
// that whoever doubts a machine writes crash reports (or a test) sees one
// made the way a real failure makes it. The kinds: "error" raises an
// InvalidOperationException that escapes the frame loop; "segv" writes
// through a null pointer, "abort" aborts, "fpe" divides an integer by zero,
// "bus" reads a mapped page past the end of its (empty) file, each a fatal
// signal of the same name. The failure happens inside fail_on_purpose, the
// function a report names.
//
// Threads: the main thread.

#include <optional>
#include <string>

namespace program {

enum class DeliberateFault { error, segv, abort, fpe, bus };

// The kind a "-fault" value names, or none.
std::optional<DeliberateFault> deliberate_fault_named(const std::string& name);
// The names deliberate_fault_named knows, for the argument's error text.
inline constexpr const char* deliberateFaultNames = "error, segv, abort, fpe, bus";

void fail_on_purpose(DeliberateFault fault);

}  // namespace program
