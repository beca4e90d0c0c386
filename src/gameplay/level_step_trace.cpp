/*
 * Defines each thread's listener pointer, null at first, so recording starts off.
 */
#include "gameplay/level_step_trace.h"

namespace level_step_trace {

constinit thread_local std::vector<StepEnum>* listener = nullptr;

}  // namespace level_step_trace
