#pragma once
// keep_freed_heap_top: the allocator keeps what is freed at the top of its
// heap (up to 128 MiB) and grows it 16 MiB at a time, instead of handing
// memory back to the system whenever more than 128 KiB lies free at the top.
// Mesa's software renderer takes blocks for each batch of drawing from the
// drawing thread and frees them when the batch is drawn: with glibc's
// defaults each frame gave those pages back and faulted them in again (some
// 4 heap shrinks and growths and 50 page faults a frame of the sample's
// stage, 0.2 to 0.3 ms of the drawing thread). Memory freed in bulk still
// goes back at platform::full_garbage_collection's explicit trim.
//
// Process-wide; call once, on the main thread, before other threads
// allocate much (the window's creation).

namespace fna {

void keep_freed_heap_top();

}  // namespace fna
