/*
 * Sets two glibc malloc parameters, which also stops its mmap threshold adapting.
 */
#include "framework/heap_top_kept.h"

#include <malloc.h>

namespace fna {

void keep_freed_heap_top()
{
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace fna
