/*
 * Drives the read from the file on disk to the caller's callback: read_data_asset_container stacks
 * an inflating stream on the file, and read_entries decodes it through a ContainerReader. The
 * order of the reads is the format itself and must mirror data_asset_container_content.
 */
#include "persistence/data_container.h"

#include "persistence/asset_path.h"
#include "persistence/data_container_inflater.h"
#include "persistence/data_container_reader.h"
#include "framework/data_folders.h"

namespace data_container {

void read_entries(Stream& inflated, const EntryAction& onEntry)
{
    ContainerReader reader(inflated);
    const int32_t count = reader.read_int32();
    // A count of zero or below hands over nothing and raises nothing.
    for (int32_t i = 0; i < count; ++i) {
        Entry entry;
        entry.typeName = reader.read_string();
        entry.assetPath = reader.read_string();
        entry.payload = reader.read_bytes(reader.read_int32());
        onEntry(entry);
    }
}

void read_data_asset_container(const EntryAction& onEntry)
{
    const std::string path = asset_path::join_data_path(platform::get_data_folder(), dataAssetContainerName);
    // The inflater owns the file: both close when it goes, on every path out.
    RawInflateStream inflated(std::make_shared<FileStream>(path));
    read_entries(inflated, onEntry);
}

}  // namespace data_container
