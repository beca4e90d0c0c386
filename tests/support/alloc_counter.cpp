// The replacement allocation functions live in the same object file as
// thread_allocation_count, so any test that uses the counter links them in.
#include "support/alloc_counter.h"

#include "core/block_pool.h"

#include <cstdlib>
#include <new>

namespace {

// Constant initial values let operator new use these counters at any moment, even before other
// static objects are built, without allocating anything itself.
thread_local uint64_t allocationCount = 0;
thread_local std::size_t largestAllocation = 0;
thread_local uint64_t allocatedBytes = 0;

// Called before the heap is asked, so a request that then fails is counted too.
void note(std::size_t size)
{
    ++allocationCount;
    allocatedBytes += size;
    if (size > largestAllocation) largestAllocation = size;
}

void* allocate(std::size_t size)
{
    note(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte. The counters still note 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment)
{
    note(size);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at alignment 16
    // become (20 + 15) / 16 * 16 = 32. A size of 0 stays 0 and is replaced by one whole alignment
    // unit. The counters note the 20 asked for.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

// A block the pool hands out again counts as the allocation it stands for, and
// its heap requests count as the bytes their callers asked for.
uint64_t thread_allocation_count() { return allocationCount + block_pool::reused_blocks(); }
// Covers heap requests only: a block the pool hands out again does not pass through note().
std::size_t thread_largest_allocation() { return largestAllocation; }
uint64_t thread_allocated_bytes() { return allocatedBytes + block_pool::reused_bytes() - block_pool::rounding_bytes(); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so a bad_alloc leaving it would end the program; it becomes the
    // null that nothrow callers check for.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }

// Memory from both malloc and aligned_alloc is released with free, so every form of delete shares
// this body and ignores size and alignment. Deleting null does nothing.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
