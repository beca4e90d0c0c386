#pragma once
// ResolvedAsset<T>: what an asset reference resolved to, kept by the code
// that asks for it many times a frame (the character's definition, the
// tuning record). Resolving a reference takes its lock and copies the held
// object, a few hundred instructions; this asks the reference again only
// when the asset cache's version moved or the reference now holds another
// path, and otherwise answers with one atomic read and a pointer compare.
//
// Not a record member: a copy of its owner starts empty (the record walks
// never see it) and resolves on first use. Used by one thread at a time,
// like its owner (a per-thread instance for process-wide references).

#include "core/string.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_ref.h"

#include <cstdint>
#include <memory>

template <class T>
class ResolvedAsset {
public:
    // The reference's get(): none for a blank path or a missing asset.
    const std::shared_ptr<T>& get(AssetRef_s<T>& ref)
    {
        const uint32_t version = asset_cache::get_assetByIdVersion();
        if (version != _version || !ref.path.same_instance(_path)) remember(ref, ref.get(), version);
        return _object;
    }
    // The reference's get_strict(): a blank path or a missing asset raises the cache's error.
    const std::shared_ptr<T>& get_strict(AssetRef_s<T>& ref)
    {
        const uint32_t version = asset_cache::get_assetByIdVersion();
        if (version != _version || !ref.path.same_instance(_path) || !_object)
            remember(ref, ref.get_strict(), version);
        return _object;
    }

private:
    // The version is read before resolving: an asset the resolving itself
    // loads moves it, and the next call then resolves once more.
    void remember(const AssetRef_s<T>& ref, std::shared_ptr<T> object, uint32_t version)
    {
        _object = std::move(object);
        _path = ref.path;
        _version = version;
    }

    std::shared_ptr<T> _object;
    String _path;
    uint32_t _version = 0;  // the cache's versions start at 1
};
