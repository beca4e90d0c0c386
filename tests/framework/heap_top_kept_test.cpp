#include "framework/heap_top_kept.h"

#include "support/fresh_process.h"
#include "support/peak_memory.h"  // the sanitizer flags

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// Where the heap ends after 64 blocks of 64 KiB (below the size glibc maps
// on its own) were taken and then all freed.
struct HeapEnds {
    char* taken;
    char* freed;
};

HeapEnds take_and_free_blocks()
{
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) blocks.push_back(std::malloc(64 << 10));
    char* const taken = static_cast<char*>(sbrk(0));
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
    return {taken, static_cast<char*>(sbrk(0))};
}

}  // namespace

TEST(HeapTopKept, WhatAFrameFreesStaysForTheNextInsteadOfGoingBack)
{
#if defined(KEX_ADDRESS_SANITIZER) || defined(KEX_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator keeps no glibc heap";
#endif
    run_in_fresh_process([] {
        const HeapEnds defaults = take_and_free_blocks();
        EXPECT_LT(defaults.freed, defaults.taken) << "glibc's own settings give the freed top back";
    });
    run_in_fresh_process([] {
        fna::keep_freed_heap_top();
        const HeapEnds kept = take_and_free_blocks();
        EXPECT_EQ(kept.freed, kept.taken);
        // Taken again, the blocks need no more heap.
        EXPECT_EQ(take_and_free_blocks().taken, kept.taken);
    });
}
