#include "persistence/asset_dependency_cache_data.h"

#include "core/exceptions.h"
#include "persistence/asset_cache.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <vector>

using google::protobuf::io::CodedInputStream;
using google::protobuf::internal::WireFormatLite;

Array<AssetId_s> AssetDependencyCacheData::Dependencies_s::get_id_array() const
{
    Array<AssetId_s> ids(length_or_zero(dependencyArray));
    for (int32_t i = 0; i < ids.Length(); ++i)
        ids[i] = AssetId_s(dependencyArray[i].assetPath, asset_type_by_name(dependencyArray[i].typeName));
    return ids;
}

void AssetDependencyCacheData::set_in_cache() const
{
    for (int32_t i = 0; i < dependencyList.Count(); ++i) {
        const Dependencies_s& entry = dependencyList[i];
        asset_cache::set_dependency_array(entry.assetId.assetPath, asset_type_by_name(entry.assetId.typeName),
                                          entry.get_id_array());
    }
    for (int32_t i = 0; i < dependencyIgnoreNoDependencyAttributeList.Count(); ++i) {
        const Dependencies_s& entry = dependencyIgnoreNoDependencyAttributeList[i];
        asset_cache::set_dependency_array_ignore_no_dependency_attribute(
            entry.assetId.assetPath, asset_type_by_name(entry.assetId.typeName), entry.get_id_array());
    }
}

// Until the protobuf type model reads every record from its declaration, this
// record's three messages are read here by hand with the same wire rules:
// unknown fields skipped, nested messages merged, the array replaced.
namespace {

[[noreturn]] void fail()
{
    throw IOException("Invalid protobuf data for AssetDependencyCacheData.");
}

template <class Body>
void read_message(CodedInputStream& in, Body&& onField)
{
    for (uint32_t tag; (tag = in.ReadTag()) != 0;) {
        if (!onField(tag) && !WireFormatLite::SkipField(&in, tag)) fail();
    }
    if (!in.ConsumedEntireMessage()) fail();
}

template <class Body>
void read_nested(CodedInputStream& in, Body&& onField)
{
    uint32_t length = 0;
    if (!in.ReadVarint32(&length)) fail();
    const auto limit = in.PushLimit(static_cast<int>(length));
    read_message(in, onField);
    in.PopLimit(limit);
}

bool is_bytes(uint32_t tag, int field)
{
    return tag == WireFormatLite::MakeTag(field, WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
}

void read_string(CodedInputStream& in, std::string& value)
{
    if (!WireFormatLite::ReadString(&in, &value)) fail();
}

void read_id(CodedInputStream& in, AssetDependencyCacheData::StringAssetId_s& id)
{
    read_nested(in, [&](uint32_t tag) {
        if (is_bytes(tag, 1)) read_string(in, id.assetPath);
        else if (is_bytes(tag, 2)) read_string(in, id.typeName);
        else return false;
        return true;
    });
}

AssetDependencyCacheData::Dependencies_s read_dependencies(CodedInputStream& in)
{
    AssetDependencyCacheData::Dependencies_s entry;
    std::vector<AssetDependencyCacheData::StringAssetId_s> array;
    bool hasArray = false;
    read_nested(in, [&](uint32_t tag) {
        if (is_bytes(tag, 1)) {
            read_id(in, entry.assetId);
        } else if (is_bytes(tag, 2)) {
            read_id(in, array.emplace_back());
            hasArray = true;
        } else {
            return false;
        }
        return true;
    });
    if (hasArray) entry.dependencyArray = Array<AssetDependencyCacheData::StringAssetId_s>::from(array);
    return entry;
}

}  // namespace

std::shared_ptr<AssetDependencyCacheData> AssetTypeDeclaration<AssetDependencyCacheData>::decode(const Array<uint8_t>& payload)
{
    auto record = std::make_shared<AssetDependencyCacheData>();
    CodedInputStream in(payload.data(), payload.Length());
    read_message(in, [&](uint32_t tag) {
        if (is_bytes(tag, 1)) record->dependencyList.Add(read_dependencies(in));
        else if (is_bytes(tag, 2)) record->dependencyIgnoreNoDependencyAttributeList.Add(read_dependencies(in));
        else return false;
        return true;
    });
    return record;
}
