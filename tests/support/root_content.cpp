/*
 * Puts one set of root records into the asset cache and the program's settings for as long as the
 * object lives. The constructor prepares an empty English text table before installing.
 */
#include "support/root_content.h"

#include "support/cached_assets.h"

InstalledRootContent::InstalledRootContent()
{
    config->currentLanguage = "en";
    add_texts("en", {});
    install();
}

void InstalledRootContent::install() const
{
    // The shared records themselves are handed over, not fresh ones, so calling this again brings
    // back the same set with the changes made through the members.
    test_support::put_asset("MetaGameConfig", metaGameConfig);
    test_support::put_asset("GlobalAssets", globals);
    test_support::put_asset("GameplayConfig", gameplay);
    test_support::put_asset("GraphicsConfig", graphics);
    test_support::put_asset("localization", localization);
    program::config = config;
}

InstalledRootContent::~InstalledRootContent()
{
    test_support::drop_asset<MetaGameConfigData>("MetaGameConfig");
    test_support::drop_asset<GlobalAssetsData>("GlobalAssets");
    test_support::drop_asset<GameplayConfigData>("GameplayConfig");
    test_support::drop_asset<GraphicsConfigData>("GraphicsConfig");
    test_support::drop_asset<LocalizationData>("localization");
    // The settings are cleared, not set back to what was there before this object.
    program::config = nullptr;
}

void InstalledRootContent::add_texts(const std::string& language,
                                     const std::vector<std::pair<std::string, std::string>>& texts) const
{
    // Only a missing table is created, so texts added earlier stay. An empty list still creates
    // the table, which the constructor relies on.
    if (!localization->textByIdByLanguage.ContainsKey(String(language)))
        localization->set_table(String(language), Dictionary<String, String>::make());
    for (const auto& [id, text] : texts) localization->set_text(String(language), String(id), String(text));
}
