#pragma once
// block_pool: recycled small heap blocks for records and their collections.
//
// A deep copy of the running game makes and frees a few thousand blocks of a
// few dozen sizes every frame. glibc keeps only seven freed blocks per size in
// its per-thread cache; the rest go through its bins, whose bookkeeping costs
// more than the copy's own work. Here each thread keeps the blocks it frees in
// a last-in first-out list per size class and hands them out again: taking or
// giving back a block is a few instructions and returns recently touched memory.
//
// What it keeps: blocks of up to MaxPooledBytes, in classes 16 bytes apart
// that end 8 bytes short of a multiple of 16 (8, 24, 40, ...), the sizes
// whose heap blocks, with the heap's own 8 bytes, fill its 16-byte steps, so
// a pooled block takes no more room than the heap would give the request.
// Each thread keeps at most KeptBytesPerClass of each class (16 MiB at most
// over all classes, in practice what the largest copy used), the rest going
// back to the heap. A thread gives everything it keeps back when it ends.
// Larger requests go straight to the heap.
// What it costs: nothing is ever shared between threads, so no lock and no
// atomic step. Every block comes from ::operator new on its own, rounded up to
// its class, so any thread may free any block: it joins the freeing thread's
// list.
//
// Allocation counts: a block handed out again counts as an allocation of the
// bytes asked for, as if it came from the heap (see the tallies below), so a
// test can still show that a path allocates nothing.
//
// Under the address sanitizer a kept block is poisoned, and a handed-out one
// is unpoisoned only for the bytes asked for: a use after free is caught while
// the block waits in its list, and a write past the request into the class's
// slack is caught too.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KEX_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define KEX_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define KEX_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define KEX_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace block_pool {

inline constexpr size_t ClassBytes = 16;
inline constexpr size_t MaxPooledBytes = 1016;
inline constexpr size_t ClassCount = (MaxPooledBytes + 8) / ClassBytes;
inline constexpr size_t KeptBytesPerClass = 256 * 1024;

namespace detail {

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head;
    // How many more blocks this list may keep: 0 until the thread's lists are
    // opened (on the first block given back) and again once the thread ended.
    uint32_t room;
};

struct ThreadLists {
    FreeList lists[ClassCount];
    uint64_t reusedBlocks;
    uint64_t reusedBytes;
    uint64_t roundingBytes;
};

// Trivially constructed and destroyed: reaching it is a plain thread-local
// access, with no initialisation check.
inline constinit thread_local ThreadLists threadLists{};

constexpr size_t class_of(size_t bytes) { return (bytes + 7) / ClassBytes; }
constexpr size_t class_size(size_t index) { return index * ClassBytes + 8; }
static_assert(class_size(class_of(MaxPooledBytes)) == MaxPooledBytes && class_of(MaxPooledBytes) == ClassCount - 1);

// The slow paths (block_pool.cpp): a block from the heap for an empty list,
// and a freed block that its list has no room for.
void* allocate_fresh(size_t bytes);
void give_back(void* block, size_t bytes) noexcept;

}  // namespace detail

// A block of at least `bytes` bytes, aligned as ::operator new aligns.
inline void* allocate(size_t bytes)
{
    if (bytes - 1 < MaxPooledBytes) {
        detail::ThreadLists& t = detail::threadLists;
        detail::FreeList& list = t.lists[detail::class_of(bytes)];
        if (detail::FreeBlock* block = list.head) {
            KEX_POOL_UNPOISON(block, sizeof(detail::FreeBlock));
            list.head = block->next;
            // The next block of this class is where the next such request
            // will write: have it on its way.
            __builtin_prefetch(list.head, 1);
            ++list.room;
            ++t.reusedBlocks;
            t.reusedBytes += bytes;
            KEX_POOL_POISON(block, detail::class_size(detail::class_of(bytes)));
            KEX_POOL_UNPOISON(block, bytes);
            return block;
        }
    }
    return detail::allocate_fresh(bytes);
}

// Gives back a block from allocate(bytes), with the same `bytes`.
inline void deallocate(void* block, size_t bytes) noexcept
{
    if (bytes - 1 < MaxPooledBytes) {
        detail::FreeList& list = detail::threadLists.lists[detail::class_of(bytes)];
        if (list.room > 0) {
            KEX_POOL_UNPOISON(block, sizeof(detail::FreeBlock));
            auto* freed = static_cast<detail::FreeBlock*>(block);
            freed->next = list.head;
            KEX_POOL_POISON(block, detail::class_size(detail::class_of(bytes)));
            list.head = freed;
            --list.room;
            return;
        }
    }
    detail::give_back(block, bytes);
}

// This thread's tallies since it started: blocks handed out again (not from
// the heap) and the bytes they were asked for, and the bytes by which the
// heap requests made for the pool exceed what their callers asked for.
inline uint64_t reused_blocks() { return detail::threadLists.reusedBlocks; }
inline uint64_t reused_bytes() { return detail::threadLists.reusedBytes; }
inline uint64_t rounding_bytes() { return detail::threadLists.roundingBytes; }

// An allocator over the pool, for std::allocate_shared and containers.
template <class T>
struct PooledAllocator {
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        else
            return static_cast<T*>(block_pool::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(block, std::align_val_t(alignof(T)));
        else
            block_pool::deallocate(block, count * sizeof(T));
    }

    template <class U>
    friend bool operator==(const PooledAllocator&, const PooledAllocator<U>&) noexcept
    {
        return true;
    }
};

// make_shared through the pool: the object and its use counts in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> make_shared(Args&&... args)
{
    return std::allocate_shared<T>(PooledAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace block_pool
