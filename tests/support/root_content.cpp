#include "support/root_content.h"

#include "persistence/asset_cache.h"

namespace {

template <class T>
void install(const char* path, const std::shared_ptr<T>& record)
{
    asset_cache::remove_asset_object(String(path), type_of<T>());
    asset_cache::add_asset_object(String(path), type_of<T>(), box(record));
}

template <class T>
void uninstall(const char* path)
{
    asset_cache::remove_asset_object(String(path), type_of<T>());
}

}  // namespace

InstalledRootContent::InstalledRootContent()
{
    install("MetaGameConfig", metaGameConfig);
    install("GlobalAssets", globals);
    install("GameplayConfig", gameplay);
    install("GraphicsConfig", graphics);
    install("localization", localization);
    program::config = std::make_shared<Configuration>();
    program::config->currentLanguage = "en";
    add_texts("en", {});
}

InstalledRootContent::~InstalledRootContent()
{
    uninstall<MetaGameConfigData>("MetaGameConfig");
    uninstall<GlobalAssetsData>("GlobalAssets");
    uninstall<GameplayConfigData>("GameplayConfig");
    uninstall<GraphicsConfigData>("GraphicsConfig");
    uninstall<LocalizationData>("localization");
    program::config = nullptr;
}

void InstalledRootContent::add_texts(const std::string& language,
                                     const std::vector<std::pair<std::string, std::string>>& texts) const
{
    Dictionary<String, String> table;
    if (!localization->textByIdByLanguage.TryGetValue(String(language), table)) {
        table = Dictionary<String, String>::make();
        localization->textByIdByLanguage.Add(String(language), table);
    }
    for (const auto& [id, text] : texts) table.set_Item(String(id), String(text));
}
