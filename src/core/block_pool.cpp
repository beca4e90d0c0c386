#include "core/block_pool.h"

namespace block_pool::detail {

namespace {

// Set once this thread's lists were opened; they are never opened again, so
// that blocks freed after the lists were given back go straight to the heap.
thread_local bool listsOpened = false;

// Gives the thread's kept blocks back to the heap and leaves its lists
// without room.
void close_lists() noexcept
{
    listsOpened = true;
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

// Closes a thread's lists when it ends (after its other thread-local objects
// made later, whose blocks it still takes back).
struct ThreadEnd {
    ~ThreadEnd() { close_lists(); }
};

// The main thread's static objects are destroyed after its thread-local ones,
// and may free the first blocks it ever gives back: lists it opens then would
// never be closed by a ThreadEnd (made too late to run). This one, made at
// start-up, is destroyed after every static object made later (those of
// functions among them) and closes them; blocks freed after it go to the heap.
struct ProcessEnd {
    ~ProcessEnd() { close_lists(); }
} processEnd;

// Opens this thread's lists on its first freed block; false once they closed.
bool open_lists()
{
    if (listsOpened) return false;
    listsOpened = true;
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
