/*
 * Builds the bytes that read_entries takes apart: record_entry and dependencies_entry turn records
 * into entries, data_asset_container_content lays them out behind a count, and
 * data_asset_container_file deflates the result. Entries keep the order given, and duplicates are
 * written as they are.
 */
#include "persistence/data_container_writer.h"

#include "core/binary_writer.h"
#include "persistence/asset_dependency_cache_data.h"
#include "persistence/data_container_deflater.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"

#include <memory>

namespace data_container {

std::vector<uint8_t> data_asset_container_content(const std::vector<Entry>& entries)
{
    BinaryWriter w;
    w.int32(static_cast<int32_t>(entries.size()));
    for (const Entry& entry : entries) {
        const size_t payloadSize = static_cast<size_t>(entry.payload.end() - entry.payload.begin());
        // The length written here is also the size of the raw write, so the next entry starts
        // where the reader expects it.
        w.string(entry.typeName).string(entry.assetPath).int32(static_cast<int32_t>(payloadSize));
        w.raw(entry.payload.data(), payloadSize);
    }
    return w.bytes;
}

std::vector<uint8_t> data_asset_container_file(const std::vector<Entry>& entries)
{
    // The whole content is built in memory first, so raw_deflate's input limit applies to all
    // entries together.
    return raw_deflate(data_asset_container_content(entries));
}

Entry record_entry(const std::string& assetPath, const Object& record)
{
    return {reflection::get_full_name_without_namespace(record.type()).str(), assetPath,
            reflection::bin_serialize_to_memory(record)};
}

namespace {

List<AssetDependencyCacheData::Dependencies_s> dependency_list(const std::vector<DependencyEntry>& entries)
{
    auto list = List<AssetDependencyCacheData::Dependencies_s>::make();
    for (const DependencyEntry& entry : entries) {
        AssetDependencyCacheData::Dependencies_s dependencies;
        // The initialisers are positional: path first, then type name, here and for each
        // dependency below.
        dependencies.assetId = {entry.assetPath, entry.typeName};
        dependencies.dependencyArray = Array<AssetDependencyCacheData::StringAssetId_s>(static_cast<int32_t>(entry.dependencies.size()));
        for (int32_t i = 0; i < dependencies.dependencyArray.Length(); ++i) {
            const auto& [path, typeName] = entry.dependencies[static_cast<size_t>(i)];
            dependencies.dependencyArray[i] = {path, typeName};
        }
        list.Add(dependencies);
    }
    return list;
}

}  // namespace

Entry dependencies_entry(const std::vector<DependencyEntry>& entries, const std::vector<DependencyEntry>& ignoringMarks)
{
    // Both lists must be in place before record_entry, which serialises the record at once; later
    // changes would not reach the entry.
    auto record = std::make_shared<AssetDependencyCacheData>();
    record->dependencyList = dependency_list(entries);
    record->dependencyIgnoreNoDependencyAttributeList = dependency_list(ignoringMarks);
    return record_entry("dependencies", box(record));
}

}  // namespace data_container
