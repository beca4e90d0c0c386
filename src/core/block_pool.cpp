#include "core/block_pool.h"

namespace block_pool::detail {

namespace {

// Gives the thread's kept blocks back to the heap when the thread ends, and
// leaves its lists without room, so that blocks freed later (by other
// thread-local objects' destructors) go straight to the heap.
struct ThreadEnd {
    ~ThreadEnd()
    {
        for (size_t index = 0; index < ClassCount; ++index) {
            FreeList& list = threadLists.lists[index];
            list.room = 0;
            while (FreeBlock* block = list.head) {
                KEX_POOL_UNPOISON(block, class_size(index));
                list.head = block->next;
                ::operator delete(block, class_size(index));
            }
        }
    }
};

// Opens this thread's lists on its first freed block; false once it ended.
bool open_lists()
{
    static thread_local bool opened = false;
    if (opened) return false;
    opened = true;
    static thread_local ThreadEnd end;  // constructed here, destroyed at the thread's end
    (void)end;
    for (size_t index = 0; index < ClassCount; ++index)
        threadLists.lists[index].room = static_cast<uint32_t>(KeptBytesPerClass / class_size(index));
    return true;
}

}  // namespace

void* allocate_fresh(size_t bytes)
{
    if (bytes - 1 >= MaxPooledBytes) return ::operator new(bytes);
    const size_t size = class_size(class_of(bytes));
    void* block = ::operator new(size);
    threadLists.roundingBytes += size - bytes;
    KEX_POOL_POISON(static_cast<char*>(block) + bytes, size - bytes);
    return block;
}

void give_back(void* block, size_t bytes) noexcept
{
    if (bytes - 1 >= MaxPooledBytes) {
        ::operator delete(block, bytes);
        return;
    }
    if (open_lists()) {
        deallocate(block, bytes);
        return;
    }
    const size_t size = class_size(class_of(bytes));
    KEX_POOL_UNPOISON(block, size);
    ::operator delete(block, size);
}

}  // namespace block_pool::detail
