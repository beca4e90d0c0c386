#include "persistence/asset_dependency_cache_data.h"

#include "persistence/asset_cache.h"
#include "persistence/reflection.h"

namespace {

// Fills one of the cache's tables from one of the record's lists.
template <class Store>
void fill(const List<AssetDependencyCacheData::Dependencies_s>& list, Store store)
{
    if (list.is_null()) return;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const AssetDependencyCacheData::Dependencies_s& entry = list[i];
        // The tables are keyed by path alone; the type is still looked up, so
        // an unknown name fails here too.
        const Type* type = reflection::get_type_by_full_name_without_namespace(entry.assetId.typeName);
        store(entry.assetId.assetPath.view_or_empty(), type, entry.get_id_array());
    }
}

}  // namespace

Array<AssetId_s> AssetDependencyCacheData::Dependencies_s::get_id_array() const
{
    Array<AssetId_s> ids(length_or_zero(dependencyArray));
    for (int32_t i = 0; i < ids.Length(); ++i)
        ids[i] = AssetId_s(dependencyArray[i].assetPath,
                           reflection::get_type_by_full_name_without_namespace(dependencyArray[i].typeName));
    return ids;
}

void AssetDependencyCacheData::set_in_cache() const
{
    fill(dependencyList, asset_cache::set_dependency_array);
    fill(dependencyIgnoreNoDependencyAttributeList, asset_cache::set_dependency_array_ignore_no_dependency_attribute);
}
