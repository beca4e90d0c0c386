#pragma once
// Everything the data-folder tool writes, gathered in memory before a byte
// reaches the disk, so the folder is written in one pass (beside, then
// renamed) and two runs write the same bytes. Each family of the sample game
// (configuration, GUI layouts, fonts, texts, ...) adds its part:
//   records   the data assets of "bigfile", in the order added;
//   root      what the root configuration "MetaGameConfig" needs: the asset
//             cache loads exactly these at start-up;
//   assets    what each other record needs loaded with it (its references,
//             record_dependencies.h): the loading walk goes on from the
//             roots through these, and `markedAssets` the same with the
//             references marked as no loading dependency;
//   textures  the textures every texture container holds;
//   files     any other file, by its path inside the folder.
//
// Needs the record model installed (program::install_serializer_delegates)
// to encode records. One instance per run; no shared state.

#include "persistence/data_container_writer.h"
#include "persistence/texture_container_writer.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace data_folder {

using Bytes = std::vector<uint8_t>;

struct FolderContents {
    std::vector<data_container::Entry> records;
    data_container::DependencyEntry root{"MetaGameConfig", "MetaGameConfigData", {}};
    std::vector<data_container::DependencyEntry> assets;
    std::vector<data_container::DependencyEntry> markedAssets;
    std::vector<asset_cache::TextureEntry> textures;
    std::vector<std::pair<std::string, Bytes>> files;

    // Files `record` under `path` as an asset of kind `kindName` (the name
    // the asset cache looks it up by, which for a layout is "GuiNodeData"
    // whatever its root node), needed by the root configuration.
    void add_asset(const std::string& path, const std::string& kindName, const Object& record);
    // The same, the kind named by its type.
    void add_asset(const std::string& path, const Type* kind, const Object& record);
    // The same, the kind being the record's declared type.
    template <class Kind>
    void add(const std::string& path, std::shared_ptr<Kind> record)
    {
        add_asset(path, type_of<Kind>(), box(std::move(record)));
    }
    // A texture every container holds, needed by the root configuration.
    void add_texture(const std::string& path, Bytes contentFile);
};

}  // namespace data_folder
