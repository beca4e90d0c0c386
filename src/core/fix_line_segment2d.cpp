/*
 * Hands out one scratch segment list per thread, passed through
 * utils::initialize_thread_static_list at each call.
 */
#include "core/fix_line_segment2d.h"

#include "core/utils_collections.h"

#include <memory>

ListOfStruct<FixLineSegment2d_s>& FixLineSegment2d_s::TempList()
{
    thread_local std::shared_ptr<ListOfStruct<FixLineSegment2d_s>> tempList;
    utils::initialize_thread_static_list(tempList, 16);
    return *tempList;
}
