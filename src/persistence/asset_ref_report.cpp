#include "persistence/asset_ref_report.h"

#include "core/utils_log.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace asset_ref_report {

namespace {

using Identity = std::pair<std::string, const Type*>;
using IdentityView = std::pair<std::string_view, const Type*>;

// Ordered by path, then kind; found by a view of the path, so that asking
// again after a failure, once a frame for each missing asset drawn, copies
// no path.
struct IdentityOrder {
    using is_transparent = void;
    static IdentityView view(const Identity& identity) { return {identity.first, identity.second}; }
    static IdentityView view(const IdentityView& identity) { return identity; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return view(a) < view(b);
    }
};

// The identities that failed, with the cache version of their last failure,
// and those already reported.
struct Failures {
    std::mutex lock;
    std::map<Identity, uint32_t, IdentityOrder> versionOfFailure;
    std::set<Identity, IdentityOrder> reported;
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
    const auto found = kept.versionOfFailure.find(IdentityView(id.path_or_empty(), id.type));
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
