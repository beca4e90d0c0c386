#include "framework/software_rasterizer_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace fna {

namespace {

constexpr int32_t mostThreads = 6;

// The cores the scheduler lets this process use (a container or taskset
// may give fewer than the machine has).
int32_t usable_cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set);
}

}  // namespace

int32_t software_rasterizer_threads(int32_t cores)
{
    return std::clamp(cores, 1, mostThreads);
}

void choose_software_rasterizer_threads()
{
    if (std::getenv("LP_NUM_THREADS") != nullptr) return;
    setenv("LP_NUM_THREADS", std::to_string(software_rasterizer_threads(usable_cores())).c_str(), 0);
}

}  // namespace fna
