#pragma once
// Benchmarks that build and free a large tree of small blocks on every
// iteration (the protobuf readers, ours and libprotobuf's) are at the mercy of
// glibc's trimming: whether the freed tree ends up next to the top of the heap
// depends on the allocations made before, and when it does, the heap is given
// back to the system and every next iteration pays its page faults again
// (40% of a parse here). keep_heap_steady() turns trimming off for the whole
// run, so two benchmarks compare their own work whatever ran before them.
// Fixing the trim threshold also fixes the threshold above which blocks are
// mapped one by one; it is set where glibc's own adjustment would take it.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline void keep_heap_steady()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}
