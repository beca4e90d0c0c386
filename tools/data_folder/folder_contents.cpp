#include "data_folder/folder_contents.h"

#include "persistence/reflection.h"

namespace data_folder {

void FolderContents::add_asset(const std::string& path, const std::string& kindName, const Object& record)
{
    data_container::Entry entry = data_container::record_entry(path, record);
    entry.typeName = kindName;
    root.dependencies.emplace_back(path, kindName);
    records.push_back(std::move(entry));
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
