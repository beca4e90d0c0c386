/*
 * Each function hands out its own thread-local list, made on the thread's first call and returned
 * as it was last left. The caller clears it before filling; nested uses of one function on a
 * thread would share its list.
 */
#include "gameplay/ai/ai_scratch.h"

namespace ai_scratch {

List<int32_t>& move_ids()
{
    thread_local List<int32_t> list = List<int32_t>::make(16);
    return list;
}

List<int32_t>& child_indexes()
{
    thread_local List<int32_t> list = List<int32_t>::make(16);
    return list;
}

List<FixVec2>& priority_directions()
{
    thread_local List<FixVec2> list = List<FixVec2>::make(8);
    return list;
}

List<FixVec2>& directions()
{
    thread_local List<FixVec2> list = List<FixVec2>::make(8);
    return list;
}

List<int32_t>& jump_indexes()
{
    thread_local List<int32_t> list = List<int32_t>::make(16);
    return list;
}

List<FixVec2>& jump_positions()
{
    thread_local List<FixVec2> list = List<FixVec2>::make(16);
    return list;
}

}  // namespace ai_scratch
