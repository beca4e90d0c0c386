#pragma once
// Counts heap allocations made by the current thread, through a replacement of
// the global operator new / delete linked into every test binary that uses it,
// and the blocks that core/block_pool.h hands out again in place of the heap.
// Any test can show that a path allocates nothing:
//
//     AllocationCounter counter;
//     list.clear(); refill(list);
//     EXPECT_EQ(counter.count(), 0);
//
// Only the calling thread's allocations are counted, so other threads (and
// other tests running in parallel processes) never disturb the figure.

#include <cstddef>
#include <cstdint>

// Allocations made by this thread since the process started.
uint64_t thread_allocation_count();
// The largest single allocation this thread asked for since the process
// started (granted or not).
size_t thread_largest_allocation();
// The bytes this thread asked for since the process started.
uint64_t thread_allocated_bytes();

class AllocationCounter {
public:
    AllocationCounter() : _start(thread_allocation_count()), _startBytes(thread_allocated_bytes()) {}
    // Allocations made by this thread since this counter was made.
    uint64_t count() const { return thread_allocation_count() - _start; }
    // The bytes they asked for.
    uint64_t bytes() const { return thread_allocated_bytes() - _startBytes; }

private:
    uint64_t _start;
    uint64_t _startBytes;
};
