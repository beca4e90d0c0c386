/*
 * Backs asset references with a shared pool of locks and with an untyped view that reaches the
 * path through the type's operation table.
 */
#include "persistence/asset_ref.h"

#include <array>
#include <cstdint>

namespace asset_ref_detail {

std::mutex& lock_for(const void* reference)
{
    // Different references can map to the same mutex, so a thread must not hold two of these locks
    // at once.
    static std::array<std::mutex, 64> locks;
    // References are at least 8-byte aligned: drop the bits that never vary.
    return locks[(reinterpret_cast<uintptr_t>(reference) >> 4) % locks.size()];
}

const String& empty_path()
{
    static const String empty("");
    return empty;
}

}  // namespace asset_ref_detail

std::optional<IAssetRef> IAssetRef::of(const Object& obj)
{
    if (obj.is_null() || obj.type()->ops.asset_path == nullptr) return std::nullopt;
    return IAssetRef(obj);
}

String IAssetRef::Path() const
{
    // The table entry was found non-null in of().
    return _reference.type()->ops.asset_path(_reference.data());
}

void IAssetRef::set_Path(const String& value) const
{
    _reference.type()->ops.set_asset_path(_reference.data(), value);
}

const ::Type* IAssetRef::Type() const
{
    return _reference.type()->genericArguments.front();
}
