#include "persistence/asset_ref_report.h"

#include "core/utils_log.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace asset_ref_report {

namespace {

using Identity = std::pair<std::string, const Type*>;

// The identities that failed, with the cache version of their last failure,
// and those already reported.
struct Failures {
    std::mutex lock;
    std::map<Identity, uint32_t> versionOfFailure;
    std::set<Identity> reported;
};

Failures& failures()
{
    static Failures kept;
    return kept;
}

Identity identity_of(const AssetId_s& id)
{
    return {std::string(id.path_or_empty()), id.type};
}

}  // namespace

bool failed_at_this_version(const AssetId_s& id)
{
    Failures& kept = failures();
    std::lock_guard guard(kept.lock);
    const auto found = kept.versionOfFailure.find(identity_of(id));
    return found != kept.versionOfFailure.end() && found->second == asset_cache::get_assetByIdVersion();
}

void report_failed(const AssetId_s& id, const std::string& error)
{
    const Identity identity = identity_of(id);
    Failures& kept = failures();
    {
        std::lock_guard guard(kept.lock);
        kept.versionOfFailure[identity] = asset_cache::get_assetByIdVersion();
        if (!kept.reported.insert(identity).second) return;
    }
    utils::data_error("AssetRef", "Missing asset " + id.ToString() + ", skipped: " + error);
}

}  // namespace asset_ref_report
