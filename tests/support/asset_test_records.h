#pragma once
// Test doubles of data records for the asset cache: a record holding a text
// and a block of bytes, and a record that keeps the paths of its root-asset
// events. install_asset_record_model() sets up the record model as the
// program does at start-up (every record type registered, the type model
// filled, the serialisation functions installed) and adds these two records,
// so that data folders written by support/data_folder_builder.h can be read.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"

#include <cstdint>
#include <vector>

class TextRecord {
public:
    String text;
    Array<uint8_t> data;
};
KEX_CLASS(TextRecord,
    KEX_FIELD(1, text),
    KEX_FIELD(2, data),
    KEX_PROTO_ROOT)

class RootRecord final : public IRootAssetEvents {
public:
    String text;
    std::vector<String> modifiedPaths;  // not persisted
    void on_root_asset_modified(const String& path) override { modifiedPaths.push_back(path); }
};
KEX_CLASS(RootRecord,
    KEX_FIELD(1, text),
    KEX_PROTO_ROOT)

namespace test_support {

void install_asset_record_model();

}  // namespace test_support
