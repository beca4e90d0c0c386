#pragma once
// Test doubles of data record kinds for the asset cache: small records that
// the interim type registry can read from a data asset container (their
// payload is their text), registered under the names the cache's rules look
// for ("CharacterData", "AnimatedSpriteData") and under neutral ones, plus a
// record that counts its root-asset events. register_asset_test_records()
// lists them and the cache's own kinds by name.

#include "persistence/asset_type.h"
#include "data_folder_builder.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct TextRecord {
    std::string text;
};

struct CharacterData : TextRecord {};
struct AnimatedSpriteData : TextRecord {};
struct LevelData : TextRecord {};

struct RootRecord : TextRecord, IRootAssetEvents {
    std::vector<std::string> modifiedPaths;
    void on_root_asset_modified(const std::string& path) override { modifiedPaths.push_back(path); }
};

void register_asset_test_records();

// A dependencies payload ("dependencies" record of the data asset container).
struct DependencyEntry {
    std::string assetPath;
    std::string typeName;
    std::vector<std::pair<std::string, std::string>> dependencies;  // path, type name
};
Bytes dependencies_payload(const std::vector<DependencyEntry>& entries,
                           const std::vector<DependencyEntry>& ignoringMarks = {});

}  // namespace test_support

template <class T>
    requires std::is_base_of_v<test_support::TextRecord, T>
std::shared_ptr<T> decode_text_record(const Array<uint8_t>& payload)
{
    auto record = std::make_shared<T>();
    record->text.assign(payload.begin(), payload.end());
    return record;
}

#define KEX_TEXT_RECORD_TYPE(T, fullName)                                                        \
    template <>                                                                                  \
    struct AssetTypeDeclaration<T> {                                                             \
        static constexpr const char* name = fullName;                                            \
        static std::shared_ptr<T> decode(const Array<uint8_t>& payload) { return decode_text_record<T>(payload); } \
    }

KEX_TEXT_RECORD_TYPE(test_support::CharacterData, "CharacterData");
KEX_TEXT_RECORD_TYPE(test_support::AnimatedSpriteData, "AnimatedSpriteData");
KEX_TEXT_RECORD_TYPE(test_support::LevelData, "LevelData");
KEX_TEXT_RECORD_TYPE(test_support::RootRecord, "RootRecord");
