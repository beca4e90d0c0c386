#pragma once
// AssetDependencyCacheData: the "dependencies" record of the data asset
// container, built by the content build: for each asset, the assets it needs
// (dependencyList, field 1), and the same relation computed without honouring
// the content build's marks that exclude a link (field 2). Identities are
// stored as path and type name (StringAssetId_s). Read once at start-up like
// every data record, turned into the asset cache's two dependency tables by
// set_in_cache, and then dropped.
//
// Errors: a type name that no type has raises "Can not find type " + name.
// Threads: start-up, main thread.

#include "core/array.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_id.h"
#include "core/record.h"

class AssetDependencyCacheData {
public:
    struct StringAssetId_s {
        String assetPath;
        String typeName;
    };

    struct Dependencies_s {
        StringAssetId_s assetId;
        Array<StringAssetId_s> dependencyArray;

        // dependencyArray as identities, in order, each type looked up by name.
        Array<AssetId_s> get_id_array() const;
    };

    List<Dependencies_s> dependencyList = List<Dependencies_s>::make();
    List<Dependencies_s> dependencyIgnoreNoDependencyAttributeList = List<Dependencies_s>::make();

    // Fills the cache's two tables; a later entry with the same path replaces
    // an earlier one.
    void set_in_cache() const;
};
KEX_STRUCT(AssetDependencyCacheData::StringAssetId_s,
    KEX_FIELD(1, assetPath),
    KEX_FIELD(2, typeName))
KEX_STRUCT(AssetDependencyCacheData::Dependencies_s,
    KEX_FIELD(1, assetId),
    KEX_FIELD(2, dependencyArray))
KEX_CLASS(AssetDependencyCacheData,
    KEX_FIELD(1, dependencyList),
    KEX_FIELD(2, dependencyIgnoreNoDependencyAttributeList),
    KEX_PROTO_ROOT)
