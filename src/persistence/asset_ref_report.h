#pragma once
// get_or_report: what a frame plays or draws resolves its asset references
// with. An asset the data folder lacks (or cannot read) is a data error
// logged once for its identity, naming it and the cache's error, and
// answered with null, so the caller skips what it would have played or
// drawn and the game goes on; the identity is asked of the cache again only
// once the cache has changed (its version moved). A reference that resolves
// costs what AssetRef_s::get costs.
//
// Threads: any; the failures are the process's, behind a lock that only
// references without their asset reach.

#include "persistence/asset_ref.h"

#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace asset_ref_report {

// Whether the identity failed to load at the cache's current version.
bool failed_at_this_version(const AssetId_s& id);
// Remembers the failure at the current version; the identity's first
// failure is logged as a data error.
void report_failed(const AssetId_s& id, const std::string& error);

template <class T>
std::shared_ptr<T> get_or_report(AssetRef_s<T>& reference)
{
    if (reference.IsNull()) return nullptr;
    {
        std::lock_guard lock(asset_ref_detail::lock_for(&reference));
        if (reference.strongRef && reference.version == asset_cache::get_assetByIdVersion()) return reference.strongRef;
    }
    const AssetId_s id = reference.AssetId();
    if (failed_at_this_version(id)) return nullptr;
    try {
        return reference.get_strict();
    } catch (const std::exception& error) {
        report_failed(id, error.what());
        return nullptr;
    }
}

}  // namespace asset_ref_report
