#pragma once
// AssetDependencyCacheData: the "dependencies" record of the data asset
// container, built by the content build: for each asset, the assets it needs
// (dependencyList, field 1), and the same relation computed without honouring
// the content build's marks that exclude a link (field 2). Identities are
// stored as path and type name (StringAssetId_s). Read once at start-up,
// turned into the asset cache's two dependency tables by set_in_cache, and
// then dropped.
//
// Errors: a type name that no type has raises "Can not find type " + name.
// Threads: start-up, main thread.

#include "core/array.h"
#include "core/list.h"
#include "persistence/asset_id.h"
#include "persistence/asset_type.h"

#include <string>

class AssetDependencyCacheData {
public:
    struct StringAssetId_s {
        std::string assetPath;  // 1
        std::string typeName;   // 2
    };

    struct Dependencies_s {
        StringAssetId_s assetId;                // 1
        Array<StringAssetId_s> dependencyArray; // 2

        // dependencyArray as identities, in order, each type looked up by name.
        Array<AssetId_s> get_id_array() const;
    };

    List<Dependencies_s> dependencyList = List<Dependencies_s>::make();                             // 1
    List<Dependencies_s> dependencyIgnoreNoDependencyAttributeList = List<Dependencies_s>::make();  // 2

    // Fills the cache's two tables; a later entry with the same path replaces
    // an earlier one.
    void set_in_cache() const;
};

template <>
struct AssetTypeDeclaration<AssetDependencyCacheData> {
    static constexpr const char* name = "AssetDependencyCacheData";
    static std::shared_ptr<AssetDependencyCacheData> decode(const Array<uint8_t>& payload);
};
KEX_ASSET_TYPE(AssetDependencyCacheData::Dependencies_s, "AssetDependencyCacheData+Dependencies_s");
KEX_ASSET_TYPE(AssetDependencyCacheData::StringAssetId_s, "AssetDependencyCacheData+StringAssetId_s");
