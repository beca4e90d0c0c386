/*
 * Adding a record files its entry, lists it among the root's needs and gathers its references, all
 * during the call, so a record must be complete before it is added.
 */
#include "data_folder/folder_contents.h"

#include "data_folder/record_dependencies.h"
#include "persistence/reflection.h"

namespace data_folder {

void FolderContents::add_asset(const std::string& path, const std::string& kindName, const Object& record)
{
    data_container::Entry entry = data_container::record_entry(path, record);
    // The entry must carry the same kind as the root's list, since held_only matches path and kind
    // together.
    entry.typeName = kindName;
    root.dependencies.emplace_back(path, kindName);
    records.push_back(std::move(entry));
    // The root's entry is the list above (an entry per path: a second one would replace it).
    if (path == root.assetPath) return;
    // The pass with false fills assets, the one with true markedAssets; a record without
    // references gets no entry.
    for (const bool marked : {false, true}) {
        data_container::DependencyEntry needs = record_dependencies(path, kindName, record, marked);
        if (!needs.dependencies.empty()) (marked ? markedAssets : assets).push_back(std::move(needs));
    }
}

void FolderContents::add_asset(const std::string& path, const Type* kind, const Object& record)
{
    add_asset(path, reflection::get_full_name_without_namespace(kind).str(), record);
}

void FolderContents::add_texture(const std::string& path, Bytes contentFile)
{
    root.dependencies.emplace_back(path, "TextureProxy");
    textures.push_back({path, std::move(contentFile)});
}

}  // namespace data_folder
