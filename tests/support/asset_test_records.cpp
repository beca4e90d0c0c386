#include "support/asset_test_records.h"

#include "persistence/asset_cache.h"


namespace test_support {

void register_asset_test_records()
{
    asset_cache::register_types();
    register_asset_type<CharacterData>();
    register_asset_type<AnimatedSpriteData>();
    register_asset_type<LevelData>();
    register_asset_type<RootRecord>();
}

namespace {

// Protobuf length-delimited fields, written the way the type model writes them.
class Message {
public:
    Message& text(int field, const std::string& value) { return bytes(field, Bytes(value.begin(), value.end())); }
    Message& bytes(int field, const Bytes& value)
    {
        varint(static_cast<uint32_t>(field) << 3 | 2);
        varint(static_cast<uint32_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
        return *this;
    }
    Bytes out;

private:
    void varint(uint32_t value)
    {
        while (value >= 0x80) {
            out.push_back(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        out.push_back(static_cast<uint8_t>(value));
    }
};

Bytes id_message(const std::string& path, const std::string& typeName)
{
    return Message().text(1, path).text(2, typeName).out;
}

}  // namespace

Bytes dependencies_payload(const std::vector<DependencyEntry>& entries, const std::vector<DependencyEntry>& ignoringMarks)
{
    Message record;
    for (int field : {1, 2}) {
        for (const auto& entry : field == 1 ? entries : ignoringMarks) {
            Message dependencies;
            dependencies.bytes(1, id_message(entry.assetPath, entry.typeName));
            for (const auto& [path, typeName] : entry.dependencies) dependencies.bytes(2, id_message(path, typeName));
            record.bytes(field, dependencies.out);
        }
    }
    return record.out;
}

}  // namespace test_support
