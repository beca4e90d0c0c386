// The data-folder tool ships the sample stage exactly as the tests' fixture
// builds it: every record reads back from the written folder deep-equal to
// the builder's, filed under its asset kind, and the root configuration
// plays the sample game's three fighters, with the story's two stages, the
// challenges' tiers and
// character selection's layout, and every feedback the global assets name.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/utils_threads.h"
#include "data_folder/fighters.h"
#include "data_folder/levels.h"
#include "data_folder/levels_challenges.h"
#include "data_folder/sample_stage.h"
#include "data_folder/levels_survival.h"
#include "data_folder/survival_sample.h"
#include "schema/pickup_data.h"
#include "schema/sprite_data.h"
#include "schema/weapon_data.h"
#include "data_folder/world_tour.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_level_properties.h"
#include "persistence/asset_cache.h"
#include "persistence/proto_levels.h"
#include "persistence/reflection.h"
#include "framework/data_folders.h"
#include "schema/feedback_data.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/main_root_content.h"

#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(SampleDataFolder, HoldsTheStageTheTestsPlay)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        for (const auto& assets :
             {sample_stage::assets(), survival_sample::assets(levels_survival::cast()), world_tour::assets()}) {
            for (const sample_stage::Asset& asset : assets) {
                SCOPED_TRACE(asset.path);
                asset_cache::call_on_root_asset_modified(asset.record, String(asset.path));
                Object loaded;
                ASSERT_TRUE(asset_cache::try_get_asset_object(String(asset.path), asset.kind, loaded));
                EXPECT_TRUE(reflection::deep_equals(loaded, asset.record, false));
            }
        }
        // A survival run starts from the folder's configuration.
        const auto campaign = survival::new_campaign(4242);
        EXPECT_EQ(survival::level_ref(*survival::get_level(*campaign, 0)).Path(), String("Levels/Survival0"));
        // What a run drops, each drawn on the ground by its sprite.
        const auto survivalConfig = main_::get_SurvivalConfig();
        ASSERT_NE(survivalConfig, nullptr);
        for (AssetRef_s<PickupData> drop : {survivalConfig->healingPickupOverrideArray[0]->pickup,
                                             survivalConfig->starPickupRef, survivalConfig->weaponDataRefArray[0]}) {
            SCOPED_TRACE(drop.Path().str());
            const std::shared_ptr<PickupData> pickup = drop.get();
            ASSERT_NE(pickup, nullptr);
            const std::shared_ptr<AnimatedSpriteData> sprite = pickup->spriteRef.get();
            ASSERT_NE(sprite, nullptr);
            EXPECT_GE(sprite->get_animation_id(String("OnGround")), 0);
        }
        EXPECT_NE(survivalConfig->weaponDataRefArray[0].get()->weapon, nullptr) << "the pipe is a weapon";
        EXPECT_TRUE(reflection::deep_equals(main_::get_MetaGameConfig()->playableCharacterArray,
                                            fighters::playable_characters()));
        // Story: one difficulty, and tier 0 plays the sample game's stages;
        // the challenges' tiers follow it, played at their own difficulty.
        std::vector<std::shared_ptr<MetaGameConfigData::ChallengeTier>> tiers = levels_challenges::challenge_tiers();
        tiers.insert(tiers.begin(), levels::story_tier());
        EXPECT_TRUE(reflection::deep_equals(main_::get_MetaGameConfig()->challengeTierArray,
                                            Array<std::shared_ptr<MetaGameConfigData::ChallengeTier>>::from(tiers)));
        EXPECT_TRUE(reflection::deep_equals(main_::get_MetaGameConfig()->defaultChallengeDifficulty,
                                            levels_challenges::challenge_difficulty()));
        EXPECT_EQ(main_::get_MetaGameConfig()->campaignDifficultyModeArray.Length(), 1);
        // Character selection has its layout, with a panel per player slot.
        const auto layout = asset_cache::try_get_asset_in_cache<GuiNodeData>(
            String(main_::get_Globals()->characterSelectionScreenGui.Path()));
        ASSERT_NE(layout, nullptr);
        const auto* root = dynamic_cast<const GuiContainerData*>(layout.get());
        ASSERT_NE(root, nullptr);
        int32_t slots = 0;
        for (const auto& child : root->childArray) slots += child->name.view_or_empty().starts_with("PLAYER_SLOT_");
        EXPECT_EQ(slots, 4);
        asset_cache::shutdown();
    });
}

// Play reaches the global assets' feedbacks (a death, a jump, an extra
// continue): each one they name must be in the folder, since the cache
// refuses a named asset it does not hold.
TEST(SampleDataFolder, HoldsEveryFeedbackTheGlobalAssetsName)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        const GlobalAssetsData& globals = *main_::get_Globals();
        int32_t named = 0;
        record_decl::for_each_member(proto_levels::decl<GlobalAssetsData>.members, [&](const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            if constexpr (!M::is_property && std::is_same_v<typename M::value_type, AssetRef_s<FeedbackData>>) {
                const String path = (globals.*M::pointer).Path();
                if (String::IsNullOrEmpty(path)) return;
                ++named;
                Object loaded;
                EXPECT_TRUE(asset_cache::try_get_asset_object(path, type_of<FeedbackData>(), loaded)) << member.name << ": " << path.str();
            }
        });
        EXPECT_GT(named, 20);
        asset_cache::shutdown();
    });
}
