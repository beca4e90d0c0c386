// Fighters, weapons and the gameplay tuning loaded from a data folder by the
// asset cache, as start-up loads them.
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/character_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;
using data_container::dependencies_entry;
using data_container::record_entry;

namespace {

// Builds a fighter that uses the different ways records nest: arrays of records, a hit inside a
// hit, a behaviour tree of derived node types held in place, and a pickup referred to by path. A
// loss in any of these shows up in the deep comparison.
std::shared_ptr<CharacterData> fighter_with_moves_and_tree()
{
    auto fighter = std::make_shared<CharacterData>();
    fighter->displayName = "CHR_HERO";
    fighter->maxLife = Fix::from_int(120);
    auto jab = std::make_shared<CharacterData::Move>();
    jab->set_Name("jab");
    jab->startCondition = MoveConditionEnum::pressX;
    auto hit = std::make_shared<CharacterData::Hit>();
    hit->bodyHit = std::make_shared<CharacterData::Hit>();
    jab->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{hit};
    auto link = std::make_shared<CharacterData::Link>();
    link->set_Name("cross");
    // The link carries the name of the second move, "cross", so the link refers to a move by text
    // and not by pointer.
    jab->linkArray = Array<std::shared_ptr<CharacterData::Link>>{link};
    auto cross = std::make_shared<CharacterData::Move>();
    cross->set_Name("cross");
    fighter->moveArray = Array<std::shared_ptr<CharacterData::Move>>{jab, cross};

    // The tree is a selector over a decorator, which wraps an attack node, and a wait node. The
    // child arrays are typed as BtNodeData, so each child's derived type has to be stored along
    // with its values.
    auto root = std::make_shared<BtSelector>();
    auto attack = std::make_shared<BtTokenDecorator>();
    attack->set_ChildArray(Array<std::shared_ptr<BtNodeData>>{std::make_shared<BtAttack>()});
    root->set_ChildArray(Array<std::shared_ptr<BtNodeData>>{attack, std::make_shared<BtWait>()});
    // The root is set as the reference's asset, without a path, so the tree is stored within the
    // fighter. The pickup below is the opposite case: a path alone, resolved through the cache.
    fighter->btRootRef.asset = root;
    fighter->aiPickupWeaponArray = Array<AssetRef_s<PickupData>>{AssetRef_s<PickupData>(String("Pickups/pipe"))};
    return fighter;
}

// The weapon record to which the fighter's "Pickups/pipe" path leads. Its hit array reuses the
// fighters' hit type.
std::shared_ptr<PickupData> pipe()
{
    auto pickup = std::make_shared<PickupData>();
    pickup->weapon = std::make_shared<WeaponData>();
    pickup->weapon->type = WeaponTypeEnum::pipe;
    pickup->weapon->displayName = "WPN_PIPE";
    pickup->weapon->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{std::make_shared<CharacterData::Hit>()};
    return pickup;
}

TEST(FighterDataFolder, TheAssetCacheReadsFightersWeaponsAndTuningEqualToWhatWasWritten)
{
    install_asset_record_model();
    const auto fighter = fighter_with_moves_and_tree();
    const auto weapon = pipe();
    auto config = std::make_shared<GameplayConfigData>();
    config->versusDifficultySettings->continues = 3;
    config->storyHelpArray = Array<StoryHelp_s>{StoryHelp_s{1, 2, 0.5f}};

    DataFolder folder;
    // The entry names are the keys for the later look-ups. "Pickups/pipe" must match the path in
    // the fighter's aiPickupWeaponArray exactly, or the reference would not lead to this record.
    folder.write_bigfile({record_entry("Characters/hero", box(fighter)), record_entry("Pickups/pipe", box(weapon)),
                          record_entry("GameplayConfig", box(config)), dependencies_entry({})});
    folder.write_empty_texture_containers();
    // The cache is started and shut down inside this callback, which keeps its program-wide state
    // away from the other tests. The expected records are built outside and captured by reference,
    // so they must outlive the call.
    run_in_fresh_process([&] {
        utils::set_as_main_thread();
        folder.pin();
        asset_cache::init();
        const auto loaded = asset_cache::get<CharacterData>("Characters/hero");
        EXPECT_TRUE(reflection::deep_equals(loaded, fighter));
        // The declared type is a base node, so the cast checks that the root came back as the
        // derived kind that was stored.
        EXPECT_NE(std::dynamic_pointer_cast<BtSelector>(loaded->btRootRef.Value()), nullptr);
        // The reference resolves to the one shared pickup record.
        const auto resolved = loaded->aiPickupWeaponArray[0].get();
        EXPECT_TRUE(reflection::deep_equals(resolved, weapon));
        // This compares pointers, not contents: the reference and a direct look-up must give the
        // same instance, where a second equal copy would fail.
        EXPECT_EQ(resolved, asset_cache::get<PickupData>("Pickups/pipe"));
        EXPECT_TRUE(reflection::deep_equals(asset_cache::get<GameplayConfigData>("GameplayConfig"), config));
        asset_cache::shutdown();
    });
}

}  // namespace
