#include "persistence/asset_ref.h"

#include <array>
#include <cstdint>

namespace asset_ref_detail {

std::mutex& lock_for(const void* reference)
{
    static std::array<std::mutex, 64> locks;
    // References are at least 8-byte aligned: drop the bits that never vary.
    return locks[(reinterpret_cast<uintptr_t>(reference) >> 4) % locks.size()];
}

}  // namespace asset_ref_detail
