#pragma once
// A level object's definition read through the object's own reference
// without the lock that AssetRef_s::get takes. The lock guards references
// that an asset holds, which the main and the loading thread may resolve at
// once; an object's reference belongs to its game state, which one thread
// steps at a time (a copy stepped on another thread holds references of its
// own, their caches empty). The hit and collision passes ask every object
// for its definition once for every other object, so the lock was a large
// part of a level step.

#include "persistence/asset_cache.h"
#include "persistence/asset_ref.h"

#include <memory>

namespace object_definition {

// The reference still holds what it resolved, and the cache has not changed since.
template <class T>
bool is_fresh(const AssetRef_s<T>& reference)
{
    return reference.strongRef && reference.version == asset_cache::get_assetByIdVersion() && reference.IsNotNull();
}

// The resolved definition or none; the reference keeps it alive.
template <class T>
T* of(AssetRef_s<T>& reference)
{
    return is_fresh(reference) ? reference.strongRef.get() : reference.get().get();
}

template <class T>
std::shared_ptr<T> shared(AssetRef_s<T>& reference)
{
    return is_fresh(reference) ? reference.strongRef : reference.get();
}

}  // namespace object_definition
