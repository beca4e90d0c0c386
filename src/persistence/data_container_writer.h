#pragma once
// Writes the data asset container "bigfile" (data_container.h has the
// layout) from entries in the order given: data_asset_container_content is
// the inflated layout, data_asset_container_file the file as the data folder
// holds it (that layout, raw deflated). A missing payload is written as an
// empty one; the reader hands it back as an empty array.
//
// record_entry makes the entry of one record: its type's name without
// namespace, the asset path, and the record in the record model's binary
// form (the serialise functions must be installed, as the program's start-up
// and the data folder tool install them). dependencies_entry makes the
// "dependencies" record (asset_dependency_cache_data.h) from asset paths and
// type names, the type names unchecked: the reader looks them up.
//
// Errors: record_entry raises what the record model raises; compressing
// raises as raw_deflate (data_container_deflater.h). Cost: the whole
// container is built in memory, then compressed in one call. Threads: the
// container functions touch no shared state; record_entry and
// dependencies_entry follow the record model's rules.

#include "persistence/data_container.h"
#include "persistence/type.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace data_container {

std::vector<uint8_t> data_asset_container_content(const std::vector<Entry>& entries);
std::vector<uint8_t> data_asset_container_file(const std::vector<Entry>& entries);

Entry record_entry(const std::string& assetPath, const Object& record);

// One asset of the "dependencies" record and the assets it needs.
struct DependencyEntry {
    std::string assetPath;
    std::string typeName;
    std::vector<std::pair<std::string, std::string>> dependencies;  // path, type name
};
// `entries` as the record's first list, `ignoringMarks` as its second.
Entry dependencies_entry(const std::vector<DependencyEntry>& entries, const std::vector<DependencyEntry>& ignoringMarks = {});

}  // namespace data_container
