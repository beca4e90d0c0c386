#pragma once
// platform::full_garbage_collection: the shell's "release what nobody uses"
// pass. C++ has no collector; what callers rely on (the file helpers between
// retries, the asset cache after big unloads) is that memory the process has
// already freed goes back to the system and that the pass is reported on the
// console. Nothing is returned and nothing fails.
//
// Cost: one malloc_trim(0) pass over the allocator's arenas (blocking, usually
// well under a millisecond) plus two console lines.
// Any thread may call it; the console lines of two concurrent calls may
// interleave line by line.

namespace platform {

void full_garbage_collection();
// The second line alone: "Total Managed Memory: " + megabytes in use + "Mb".
void print_total_memory_line();

}
