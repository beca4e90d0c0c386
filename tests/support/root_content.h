#pragma once
// InstalledRootContent: for one test, the root records that main_ reaches
// ("MetaGameConfig", "GlobalAssets", "GameplayConfig", "GraphicsConfig" and
// the text tables "localization") are fresh records put into the asset cache,
// and program::config is a fresh settings record in English; install() puts
// them back there (a benchmark's kept fixture, after another replaced them). Tests change
// the records through the members; everything is removed again afterwards.
// Needs the record model installed (test_support::install_asset_record_model).

#include "schema/global_assets_data.h"
#include "schema/configuration.h"
#include "schema/localization_data.h"
#include "schema/meta_game_config_data.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class InstalledRootContent {
public:
    InstalledRootContent();
    ~InstalledRootContent();
    InstalledRootContent(const InstalledRootContent&) = delete;
    InstalledRootContent& operator=(const InstalledRootContent&) = delete;

    void install() const;
    // Adds texts to a language's table (created when missing).
    void add_texts(const std::string& language, const std::vector<std::pair<std::string, std::string>>& texts) const;

    std::shared_ptr<MetaGameConfigData> metaGameConfig = std::make_shared<MetaGameConfigData>();
    std::shared_ptr<GlobalAssetsData> globals = std::make_shared<GlobalAssetsData>();
    std::shared_ptr<GameplayConfigData> gameplay = std::make_shared<GameplayConfigData>();
    std::shared_ptr<GraphicsConfigData> graphics = std::make_shared<GraphicsConfigData>();
    std::shared_ptr<LocalizationData> localization = std::make_shared<LocalizationData>();
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
};
