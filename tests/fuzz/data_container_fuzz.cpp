// libFuzzer target of the data asset container ("bigfile") as
// asset_cache::init reads it: the raw deflate stream inflated, its entries
// read in order, each entry's type found by name among the program's
// registered records and its payload decoded by the program's type model.
// Whatever reads is written again as a container (the container writer,
// over the record model's writer) and read back: from the second
// reading on, names, paths and records must stay the same.

#include "../support/data_folder_builder.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "persistence/data_container.h"
#include "persistence/data_container_inflater.h"

#include <vector>

namespace {

struct ReadEntry {
    std::string typeName;
    std::string assetPath;
    Object record;
};

std::vector<ReadEntry> read_container(const test_support::Bytes& file)
{
    std::vector<ReadEntry> entries;
    RawInflateStream inflated(std::make_shared<MemoryStream>(fuzz::array_of(file)));
    data_container::read_entries(inflated, [&](data_container::Entry& entry) {
        const ::Type* type = reflection::get_type_by_full_name_without_namespace(entry.typeName);
        const Object record = reflection::bin_deserialize(entry.payload, type);
        fuzz::forget_rotation_drift(record);
        entries.push_back({entry.typeName, entry.assetPath, record});
    });
    return entries;
}

test_support::Bytes written(const std::vector<ReadEntry>& entries)
{
    std::vector<data_container::Entry> data;
    for (const ReadEntry& entry : entries) data.push_back(data_container::record_entry(entry.assetPath, entry.record));
    return data_container::data_asset_container_file(data);
}

void check_same(const std::vector<ReadEntry>& a, const std::vector<ReadEntry>& b, bool sameNames)
{
    fuzz::check(a.size() == b.size(), "the container's entry count changed");
    for (size_t i = 0; i < a.size(); ++i) {
        fuzz::check(a[i].assetPath == b[i].assetPath, "an asset path changed");
        fuzz::check(!sameNames || a[i].typeName == b[i].typeName, "a type name changed");
        fuzz::check(a[i].record.type() == b[i].record.type(), "a record's type changed");
        if (sameNames) fuzz::check(reflection::deep_equals(a[i].record, b[i].record, false), "a record changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        program::install_serializer_delegates();
        return true;
    }();
    (void)installed;
    std::vector<ReadEntry> first;
    if (!fuzz::read_or_refuse([&] { first = read_container(test_support::Bytes(data, data + size)); }, "Can not find type "))
        return 0;
    const std::vector<ReadEntry> second = read_container(written(first));
    check_same(first, second, false);
    const std::vector<ReadEntry> third = read_container(written(second));
    check_same(second, third, true);
    return 0;
}
