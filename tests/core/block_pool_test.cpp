#include "core/block_pool.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Each test asks for sizes no other code of the test binary uses much, so
// blocks left in the lists by earlier tests do not blur what it shows.

TEST(BlockPool, HandsAFreedBlockOutAgainForAnySizeOfItsClassOnly)
{
    void* block = block_pool::allocate(200);
    block_pool::deallocate(block, 200);
    void* other = block_pool::allocate(210);  // the next class: not this block
    EXPECT_NE(other, block);
    void* again = block_pool::allocate(185);  // the same class (185 to 200 bytes)
    EXPECT_EQ(again, block);
    block_pool::deallocate(again, 185);
    block_pool::deallocate(other, 210);

    // Beyond the largest class, blocks go to and come from the heap.
    const uint64_t reused = block_pool::reused_blocks();
    void* large = block_pool::allocate(block_pool::MaxPooledBytes + 1);
    block_pool::deallocate(large, block_pool::MaxPooledBytes + 1);
    block_pool::deallocate(block_pool::allocate(block_pool::MaxPooledBytes + 1), block_pool::MaxPooledBytes + 1);
    EXPECT_EQ(block_pool::reused_blocks(), reused);
}

TEST(BlockPool, AHandedOutBlockCountsAsTheAllocationItStandsFor)
{
    // Fresh (312 bytes from the heap) or kept, each counts as the request.
    const AllocationCounter counter;
    void* fresh = block_pool::allocate(300);
    void* second = block_pool::allocate(300);
    block_pool::deallocate(fresh, 300);
    block_pool::deallocate(second, 300);
    void* reused = block_pool::allocate(305);
    EXPECT_EQ(counter.count(), 3u);
    EXPECT_EQ(counter.bytes(), 905u);  // what was asked for, not the class's size
    block_pool::deallocate(reused, 305);
}

TEST(BlockPool, KeepsAtMostItsShareOfEachClassAndGivesTheRestToTheHeap)
{
    constexpr size_t size = 1000;
    constexpr size_t kept = block_pool::KeptBytesPerClass / size;  // 1000 bytes is a class's size
    std::vector<void*> blocks;
    for (size_t i = 0; i < kept + 10; ++i) blocks.push_back(block_pool::allocate(size));
    for (void* block : blocks) block_pool::deallocate(block, size);
    const uint64_t reused = block_pool::reused_blocks();
    blocks.clear();
    for (size_t i = 0; i < kept + 10; ++i) blocks.push_back(block_pool::allocate(size));
    EXPECT_EQ(block_pool::reused_blocks() - reused, kept);
    for (void* block : blocks) block_pool::deallocate(block, size);
}

TEST(BlockPool, ABlockFreedOnAnotherThreadJoinsThatThreadsLists)
{
    void* block = block_pool::allocate(400);
    void* handedOutThere = nullptr;
    std::thread([&] {
        block_pool::deallocate(block, 400);
        handedOutThere = block_pool::allocate(400);
        block_pool::deallocate(handedOutThere, 400);
        // The thread's end gives its kept blocks back to the heap (the leak
        // checker of the sanitizer build sees any it keeps).
    }).join();
    EXPECT_EQ(handedOutThere, block);
}

TEST(BlockPool, AnObjectAndItsCountsShareOnePooledBlock)
{
    auto first = block_pool::make_shared<std::array<char, 500>>();
    const void* where = first.get();
    first.reset();
    auto second = block_pool::make_shared<std::array<char, 500>>();
    EXPECT_EQ(static_cast<const void*>(second.get()), where);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPoolDeathTest, AKeptBlockIsPoisoned)
{
    auto* block = static_cast<volatile char*>(block_pool::allocate(600));
    block[599] = 1;
    block_pool::deallocate(const_cast<char*>(block), 600);
    EXPECT_DEATH(block[100] = 1, "use-after-poison");
}
#endif

}  // namespace
