/*
 * Puts together a small survival mode: a configuration of biomes, waves, bonuses and a reward, and
 * records it refers to. The small functions at the top each fill one kind of record; config joins
 * them into the configuration, and assets returns that configuration with the levels, portals,
 * crate and other records. The parts are tied by strings, paths between records and names between
 * waves, categories, bonuses and icons, so a changed string has to change on both sides. The Cast
 * chooses the characters, decor, pickups and spawn points.
 */
#include "data_folder/survival_sample.h"

#include "data_folder/sample_robots.h"
#include "persistence/reflection.h"
#include "persistence/type_of.h"
#include "schema/activable_data.h"
#include "schema/character_data.h"
#include "schema/damage_area_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"

#include <string>

namespace survival_sample {
namespace {

using sample_stage::asset;

// config refers to these paths and assets writes a record at each, so both must use the same
// constants.
constexpr const char* bonusPath = "Objects/SurvivalBonus";
constexpr const char* portalPath = "Objects/SurvivalPortal";
constexpr const char* bossPortalPath = "Objects/SurvivalBossPortal";
constexpr const char* cratePath = "Objects/SurvivalCrate";

std::string level_path(int32_t biome) { return "Levels/Survival" + std::to_string(biome); }

template <class T>
AssetRef_s<T> ref(const std::string& path)
{
    return AssetRef_s<T>(String(path));
}

std::shared_ptr<LevelObject::AiPosition> ai_position(const char* name, FixVec2 at)
{
    auto position = std::make_shared<LevelObject::AiPosition>();
    position->name = name;
    position->position = at;
    return position;
}

// Makes a new level at each call; those of the biomes are alike but share no objects. The cast
// supplies just the decor and the two spawn points: the start, bonus and portal positions are
// fixed, so they have to suit the decor of whatever cast is used.
std::shared_ptr<LevelData> level(const Cast& cast)
{
    auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
    grid->name = "start";
    grid->position = FixVec2(4, 3);
    auto hazards = std::make_shared<LevelObject::Timeline>();
    hazards->name = "hazards";
    hazards->survivalEvent = std::make_shared<LevelObject::Timeline::SurvivalEvent>();
    auto scene = std::make_shared<LevelObject::Group>();
    scene->set_Name(String("arena"));
    scene->survivalProbability = 10;
    scene->childArray = Array<std::shared_ptr<LevelObject>>{
        grid, ai_position("spawn_a", cast.spawnA), ai_position("spawn_b", cast.spawnB), ai_position("bonus_left", {10, 4}),
        ai_position("bonus_right", {20, 4}), ai_position("portal", {24, 4}), hazards};
    auto permanent = std::make_shared<LevelObject::Group>();
    permanent->set_Name(String("traps"));
    permanent->groupType = LevelObject::Group::GroupTypeEnum::permanent;
    permanent->survivalProbability = 5;
    auto level = std::make_shared<LevelData>();
    level->decorDataRef.set_Path(String(cast.decorPath));
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene, permanent};
    return level;
}

// The stage's fighter with the boss flag and its own life. Returns null when the sample stage has
// no record at fighterPath.
std::shared_ptr<CharacterData> boss()
{
    for (const sample_stage::Asset& asset : sample_stage::assets()) {
        if (asset.path != sample_stage::fighterPath) continue;
        // A deep copy, because the changes below would otherwise reach the ordinary fighter
        // through the shared record.
        auto boss = reflection::deep_clone(unbox<std::shared_ptr<CharacterData>>(asset.record));
        boss->isBoss = true;
        boss->maxLife = Fix::from_int(bossMaxLife);
        return boss;
    }
    return nullptr;
}

std::shared_ptr<SurvivalBiome> biome(int32_t id)
{
    auto biomeLevel = std::make_shared<SurvivalBiomeLevel>();
    biomeLevel->levelRef = ref<LevelData>(level_path(id));
    biomeLevel->decorStateStepCount = id == 0 ? 1 : 2;
    auto biome = std::make_shared<SurvivalBiome>();
    biome->levelArray = Array<std::shared_ptr<SurvivalBiomeLevel>>{biomeLevel};
    // Biomes 0 and 1 can be boss biomes and biome 2 alone spawns destroyables, so the three ids
    // between them cover both settings of each flag.
    biome->canBeBoss = id != 2;
    biome->canSpawnDestroyables = id == 2;
    biome->biomeAudioState = String("biome_" + std::to_string(id));
    return biome;
}

// Biome ids here run from 0 to 2; -1 is none of them and is passed for an enemy that isn't tied to
// one biome.
std::shared_ptr<SurvivalEnemy> enemy(const std::string& character, int32_t rankBias, int32_t exclusiveToBiomeId)
{
    auto enemy = std::make_shared<SurvivalEnemy>();
    enemy->characterDataRef = ref<CharacterData>(character);
    enemy->rankBias = rankBias;
    enemy->exclusiveToBiomeId = exclusiveToBiomeId;
    return enemy;
}

std::shared_ptr<SurvivalEnemyCategoryData> category(const char* name, bool rotate,
                                                    Array<std::shared_ptr<SurvivalEnemy>> enemies)
{
    auto category = std::make_shared<SurvivalEnemyCategoryData>();
    category->name = String(name);
    category->trackAndRotateSpawns = rotate;
    category->enemyArray = std::move(enemies);
    return category;
}

// categoryName has to be the name of a category that config lists, "thug" or "boss". The group
// number marks these enemies so that a later event, such as life_below_half, can pick them out.
std::shared_ptr<SurvivalEventData> spawn(const char* categoryName, int32_t count, int32_t group)
{
    auto event = std::make_shared<SEvDataSpawnEnemy>();
    event->categoryName = String(categoryName);
    event->count = count;
    event->groupId = group;
    return event;
}

std::shared_ptr<SurvivalEventData> count_down_to(int32_t enemies)
{
    auto event = std::make_shared<SEvDataCountEnemies>();
    event->lesserOrEqualTo = enemies;
    return event;
}

std::shared_ptr<SurvivalEventData> focus(bool active)
{
    auto event = std::make_shared<SEvDataFocusOnEnemies>();
    event->active = active;
    return event;
}

std::shared_ptr<SurvivalEventData> life_below_half(const char* categoryName, int32_t group)
{
    auto event = std::make_shared<SEvDataCheckEnemyLife>();
    // Fix takes raw 16.16 bits: 0x8000 of 0x10000 is one half.
    event->referenceFactor = Fix(0x8000);
    event->categoryFilter = String(categoryName);
    event->groupIdFilter = group;
    event->oneIsEnough = true;
    return event;
}

std::shared_ptr<SurvivalWaveData> wave(const char* name, bool isBoss, int32_t minLevel,
                                       Array<std::shared_ptr<SurvivalEventData>> events)
{
    auto wave = std::make_shared<SurvivalWaveData>();
    wave->name = String(name);
    wave->isBoss = isBoss;
    wave->minLevel = minLevel;
    wave->eventArray = std::move(events);
    return wave;
}

std::shared_ptr<SurvivalBonus> bonus(const char* icon, SurvivalBuffEnum buff, Fix amount, bool weaponRelated)
{
    auto bonus = std::make_shared<SurvivalBonus>();
    // The icon's name is used twice more: bonus_icons names an animation after it, and the text
    // keys are made from it, "damage" giving "BONUS_damage" and "BONUS_damage_DESC".
    bonus->iconAnim = String(icon);
    bonus->buff = buff;
    bonus->buffAmount = amount;
    bonus->weaponRelated = weaponRelated;
    bonus->title = String(std::string("BONUS_") + icon);
    bonus->description = String(std::string("BONUS_") + icon + "_DESC");
    return bonus;
}

template <class Record>
std::shared_ptr<Record> weighted(int32_t probability)
{
    auto record = std::make_shared<Record>();
    record->probability = probability;
    return record;
}

std::shared_ptr<SurvivalItemCount> item_count(int32_t count, int32_t probability)
{
    auto record = weighted<SurvivalItemCount>(probability);
    record->count = count;
    return record;
}

// Used by standing on it, drawn as the sample switch.
std::shared_ptr<ActivableData> plate()
{
    // dispenser and portal start from this record and change it, so each call has to return a new
    // one.
    auto data = std::make_shared<ActivableData>();
    data->sprite.set_Path(String(sample_robots::switchSpritePath));
    data->activationType = ActivationTypeEnum::pressurePlate;
    return data;
}

std::shared_ptr<ActivableData> dispenser()
{
    // Taken with the pickup button, so a player standing at one reads its
    // bonus before choosing it. Used once, and the others go with it: one
    // bonus a wave.
    auto data = plate();
    data->activationType = ActivationTypeEnum::pressPickupButton;
    data->destroyOnActivation = true;
    data->destroyActivablesWithTheSameDataOnActivation = true;
    return data;
}

// The bonuses' icons: one animation of eight frames per bonus, named after
// its icon, each drawing the icon's sprite.
std::shared_ptr<AnimatedSpriteData> bonus_icons(const SurvivalConfigData& config)
{
    std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations;
    for (const std::shared_ptr<SurvivalBonus>& bonus : config.bonusArray) {
        const std::string icon(bonus->iconAnim.view_or_empty());
        AnimatedSpriteData::SpriteDrawingCommand_s layer;
        layer.data.set_Path(String(bonus_icon_sprite_path(icon)));
        layer.position = Vec2(0, static_cast<float>(bonusIconSide) / 200.0f);
        layer.scale = Vec2(1, 1);
        layer.color = Color_s(255, 255, 255, 255);
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        // Must equal the bonus's iconAnim, the name by which a bonus refers to its animation.
        animation->set_Name(String(icon));
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(8);
        for (AnimatedSpriteData::RuntimeFrame_s& frame : animation->runtimeFrameArray)
            frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
        animations.push_back(animation);
    }
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>::from(animations);
    return sprite;
}

std::shared_ptr<ActivableData> portal()
{
    auto data = plate();
    data->isSurvivalPortal = true;
    data->destroyOnActivation = true;
    return data;
}

}  // namespace

Cast sample_cast()
{
    // The three thugs are the same fighter. The pickups aren't given here and keep what Cast sets
    // for them.
    const std::string fighter = sample_stage::fighterPath;
    // Both in the open: between the pillars' depths and past the right one.
    return {sample_stage::decorPath, {fighter, fighter, fighter}, bossPath, FixVec2(36, 4), FixVec2(40, 6)};
}

std::shared_ptr<SurvivalConfigData> config(const Cast& cast)
{
    auto config = std::make_shared<SurvivalConfigData>();
    // This has to list as many biomes as biomeCount, for which assets writes the levels; a biome
    // added here alone would refer to a level that isn't written.
    config->biomeArray = Array<std::shared_ptr<SurvivalBiome>>{biome(0), biome(1), biome(2)};
    // The thugs' rank bias rises from -70 to -20, and the second one is exclusive to biome 1. Of
    // the two categories, the thugs' is the one that rotates its spawns.
    config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>{
        category("thug", true,
                 {enemy(cast.thugs[0], -70, -1), enemy(cast.thugs[1], -40, 1), enemy(cast.thugs[2], -20, -1)}),
        category("boss", false, {enemy(cast.boss, 0, -1)})};
    // The order inside a wave carries its meaning: "pair" has two thugs, a count down to one, then
    // a third thug. "mixed" puts its two thugs in groups 0 and 1 so that the life check looks at
    // the first alone. "crowd" and "late" have minimum levels of 1 and 3.
    config->waveArray = Array<std::shared_ptr<SurvivalWaveData>>{
        wave("pair", false, 0, {spawn("thug", 2, 1), count_down_to(1), spawn("thug", 1, 1)}),
        wave("mixed", false, 0, {spawn("thug", 1, 0), spawn("thug", 1, 1), life_below_half("thug", 0)}),
        wave("crowd", false, 1, {spawn("thug", 3, 0)}),
        wave("late", false, 3, {spawn("thug", 2, 2), count_down_to(0), spawn("thug", 2, 3)}),
        wave("boss_focus", true, 0, {focus(true), spawn("boss", 1, 0), focus(false), spawn("thug", 1, 0)}),
        wave("boss_pair", true, 0, {spawn("boss", 1, 0), spawn("thug", 2, 0)})};
    auto damage = bonus("damage", SurvivalBuffEnum::damage, Fix(0x4000), false);
    damage->subsequentBuffAmountArray = Array<Fix>{Fix(0x2000)};
    auto combo = bonus("combo", SurvivalBuffEnum::comboDamageMultiplierLessDamages, Fix(0x4000), false);
    combo->buffAmount2 = Fix(0x8000);
    // The amounts aren't on one scale: toxic has 30 and electric 4 as whole numbers, while the
    // rest are fractions, about 0.2 for defense and 0.1 for speed. bonus_icons makes an animation
    // for each entry, so a new bonus also needs a sprite at the path made from its icon.
    config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{
        damage,
        bonus("defense", SurvivalBuffEnum::defense, Fix(0x3333), false),
        bonus("speed", SurvivalBuffEnum::walkSpeed, Fix(0x1999), false),
        bonus("toxic", SurvivalBuffEnum::toxic, Fix::from_int(30), true),
        bonus("durability", SurvivalBuffEnum::weaponsDurability, Fix(0x8000), true),
        combo,
        bonus("fire", SurvivalBuffEnum::fire, Fix(0x8000), false),
        bonus("electric", SurvivalBuffEnum::electric, Fix::from_int(4), false)};
    config->bonus = ref<ActivableData>(bonusPath);
    config->portal = ref<ActivableData>(portalPath);
    config->bossPortal = ref<ActivableData>(bossPortalPath);
    config->destroyableArray = Array<std::shared_ptr<SurvivalDestroyable>>{weighted<SurvivalDestroyable>(1)};
    config->destroyableArray[0]->dataRef = ref<DestroyableObjectData>(cratePath);
    config->destroyableCountArray = Array<std::shared_ptr<SurvivalItemCount>>{item_count(1, 2), item_count(2, 1)};
    config->healingItemCountArray = Array<std::shared_ptr<SurvivalHealingItemCount>>{std::make_shared<SurvivalHealingItemCount>()};
    config->healingItemCountArray[0]->healingItemCount = 1;
    config->healingPickupOverrideArray = Array<std::shared_ptr<SurvivalPickupOverride>>{weighted<SurvivalPickupOverride>(1)};
    config->healingPickupOverrideArray[0]->pickup = ref<PickupData>(cast.healingPickup);
    config->starPickupRef = ref<PickupData>(cast.starPickup);
    config->weaponDataRefArray = Array<AssetRef_s<PickupData>>{ref<PickupData>(cast.weaponPickup)};
    config->weaponCountByLevelArray = Array<std::shared_ptr<SurvivalItemCount>>{item_count(0, 1), item_count(1, 1)};
    config->difficultyArray = Array<std::shared_ptr<SurvivalDifficulty>>{std::make_shared<SurvivalDifficulty>()};
    auto reward = std::make_shared<SurvivalReward>();
    reward->levelToClearCount = 5;
    reward->text = String("SURVIVAL_REWARD_5");
    reward->rewardId = String("survival_5");
    // The id also makes the sprite's path, so the two have to change together.
    reward->sprite.set_Path(String(reward_sprite_path("survival_5")));
    config->survivalRewardArray = Array<std::shared_ptr<SurvivalReward>>{reward};
    // Comes last, so that the call sees the record with its fields set.
    config->on_root_asset_modified(String(configPath));
    return config;
}

// The decor, the thugs' characters and the sprites the icons draw are only referred to, so their
// records have to be supplied besides this list.
std::vector<sample_stage::Asset> assets(const Cast& cast)
{
    std::vector<sample_stage::Asset> list;
    for (int32_t b = 0; b < biomeCount; ++b) list.push_back(asset<LevelData>(level_path(b), level(cast)));
    // The boss record is made only when the cast uses the sample's path; a cast with another boss
    // has to supply that record itself.
    if (cast.boss == bossPath) list.push_back(asset<CharacterData>(bossPath, boss()));
    list.push_back(asset<ActivableData>(bonusPath, dispenser()));
    for (const char* path : {portalPath, bossPortalPath}) list.push_back(asset<ActivableData>(path, portal()));
    list.push_back(asset<DestroyableObjectData>(cratePath, std::make_shared<DestroyableObjectData>()));
    // The electric and fire bonuses' damage areas, at the paths the configuration names by default.
    const SurvivalConfigData defaults;
    // config leaves both lists at their defaults, so the paths of a fresh configuration are the
    // ones it will hold.
    for (const auto* areas : {&defaults.electricDamageArea, &defaults.fireDamageAreaData})
        for (const AssetRef_s<DamageAreaData>& area : *areas)
            list.push_back(asset<DamageAreaData>(area.Path().str(), std::make_shared<DamageAreaData>()));
    // Looks at each path once, so a pickup the cast uses in two roles is still written once, and
    // one the cast has replaced isn't written.
    for (const char* path : {chickenPath, starPath, pipePath})
        if (path == cast.healingPickup || path == cast.starPickup || path == cast.weaponPickup)
            list.push_back(asset<PickupData>(path, std::make_shared<PickupData>()));
    // One configuration serves both: the icons are made from the same bonus list that is stored.
    const std::shared_ptr<SurvivalConfigData> configuration = config(cast);
    list.push_back(asset<AnimatedSpriteData>(GlobalAssetsData().bonusSprites.Path().str(), bonus_icons(*configuration)));
    list.push_back(asset<SurvivalConfigData>(configPath, configuration));
    return list;
}

}  // namespace survival_sample
