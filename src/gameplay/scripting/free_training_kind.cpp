// spawn_training_character: free training keeps its stage stocked. The
// markers the players placed (pickups whose data names a training spawner
// slot) bring in what the six slots hold, up to what the choices ask for:
// enemies (the enemy multiplier of the training settings copies each one,
// spread on a small circle), weapons and destroyables; the player markers
// put the players' characters back on them.
#include "core/fix_math.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/script_text.h"
#include "platform/online/global_state.h"
#include "schema/commands/spawn_commands.h"
#include "schema/configuration.h"
#include "schema/game_mode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace scripting {
namespace {

using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;
// Size of the slot array and upper bound for markers that stock something: indices 0 to 5 name a
// slot.
constexpr int32_t slotCount = 6;
// Markers from this index on stand for players, counted from zero: index 6 is player 0, index 7 is
// player 1. It has to stay at or above slotCount, because the slot test comes first.
constexpr int32_t firstPlayerMarker = 6;

// What one run of the command knows, gathered before the first marker is handled so that all
// markers work from the same choices. It borrows the level by reference, so it must not outlive
// the run that holds the level's shared pointer.
struct Stage {
    LevelState& level;
    std::array<std::shared_ptr<Spawnable>, slotCount> slots;
    // True when at least one slot holds a character. It lets destroyables be refilled on a stage
    // that is not empty, and players be placed by a command that also affects everything else.
    bool characterSlotSet = false;
    // Taken once before anything spawns: no living enemy and no physical object.
    bool empty = false;
    // One copy and unchanged life are what applies when there is no training configuration.
    int32_t enemyMultiplier = 1;
    Fix enemyLife = Fix::One;
};

std::string_view path_of(const AssetRef_s<CharacterData>& ref) { return ref.Path().view_or_empty(); }
std::string_view path_of(const AssetRef_s<PickupData>& ref) { return ref.Path().view_or_empty(); }

// The slots holding a spawnable of kind T whose data has that path.
template <class T>
int32_t slots_holding(const Stage& stage, std::string_view path)
{
    // The same asset chosen in two slots counts twice, which is how the slots ask for more than
    // one of a thing. Empty slots and slots of another kind fail the cast.
    int32_t count = 0;
    for (const std::shared_ptr<Spawnable>& slot : stage.slots)
        if (const auto* held = dynamic_cast<const T*>(slot.get()); held && held->dataRef.Path().view_or_empty() == path) ++count;
    return count;
}

Fix marker_direction(const PickupInstance& marker) { return Fix::from_int(marker.flipX ? -1 : 1); }

// Copies beyond the first stand on a circle around the marker, a little
// higher each, so they do not spawn inside each other.
FixVec3 copy_offset(int32_t j, int32_t multiplier)
{
    // A single copy stands exactly on the marker.
    if (multiplier <= 1) return FixVec3();
    // Spreads the copies evenly by angle. For j 1 of 4 the angle is 90, giving x cos(0) = 1,
    // height 2/50 = 0.04 and z cos(90)/4 = 0. For j 0 it is x 0, height 0.02 and z 0.25. Dividing
    // z by four flattens the circle in depth.
    const Fix a = Fix::from_int(j * 360 / multiplier);
    return FixVec3(math::cos_degrees(a - Fix::from_int(90)), Fix::from_int(j + 1) / Fix::from_int(50),
                   math::cos_degrees(a) / Fix::from_int(4));
}

// Brings in up to one group of copies per marker. For markers of team 0 the characters already
// there are counted first, by asset path, so later markers of the same run see what earlier ones
// spawned.
void stock_enemies(Stage& stage, const PickupInstance& marker, const Spawnable::Character& spawnable)
{
    const std::string_view path = path_of(spawnable.dataRef);
    // A marker of another team than the players' spawns for each run anew.
    const bool unlimited = marker.teamId != 0;
    // Stays zero for unlimited markers, whose loop does not consult it. For the others a character
    // counts as long as it is in the list, whatever its life.
    int32_t present = 0;
    if (!unlimited)
        for (const std::shared_ptr<Character>& character : stage.level.characterList)
            if (path_of(character->dataRef) == path) ++present;
    // Two slots holding this character with a multiplier of 3 ask for 6 in all. With 5 present, a
    // marker adds one and stops, although its group could hold 3.
    const int32_t wanted = stage.enemyMultiplier * slots_holding<Spawnable::Character>(stage, path);
    for (int32_t j = 0; j < stage.enemyMultiplier && (unlimited || present < wanted); ++j) {
        const std::shared_ptr<Character> character = stage.level.spawn_npc(
            spawnable.dataRef, marker.position + copy_offset(j, stage.enemyMultiplier), -1, -1, String(), 0, -1, Fix::from_int(-1));
        // A failed spawn ends this marker's group; the next copy would ask for the same character.
        if (!character) break;
        {
            // The braces keep the scope to this one character's set-up, so it has ended before the
            // next copy is spawned.
            ActingCharacterScope acting(*character);
            character->life = character->life * stage.enemyLife;
            // The maximum follows the scaled life, so the enemy starts full: a life of 100 with a
            // factor of 2 gives 200 out of 200.
            character->overrideMaxLife = character->life;
            character->change_direction(marker_direction(marker));
            character->teamId = marker.teamId;
        }
        ++present;
    }
}

// Accepts null so that callers can pass empty hands directly. The result is added up as 0 or 1.
bool holds_weapon(const PickupInstance* pickup, std::string_view path)
{
    return pickup != nullptr && path_of(pickup->pickupDataRef) == path;
}

// A weapon counts whether it lies on the ground, flies through the air or is held, so picking one
// up or throwing it does not bring a second. Each marker adds at most one.
void stock_weapon(Stage& stage, const PickupInstance& marker, const Spawnable::Weapon& spawnable)
{
    const std::string_view path = path_of(spawnable.dataRef);
    int32_t present = 0;
    for (const std::shared_ptr<PickupInstance>& lying : stage.level.pickupList) present += holds_weapon(lying.get(), path);
    for (const std::shared_ptr<PhysicalObjectBase>& object : stage.level.physicalObjectList)
        if (const auto* thrown = dynamic_cast<const ThrownPickup*>(object.get())) present += holds_weapon(thrown->get_Pickup().get(), path);
    for (const std::shared_ptr<Character>& character : stage.level.characterList)
        present += holds_weapon(character->heldPickup.get(), path);
    if (present < slots_holding<Spawnable::Weapon>(stage, path))
        stage.level.spawn_pickup(spawnable.dataRef, marker.position, marker.flipX);
}

void stock_destroyable(Stage& stage, const PickupInstance& marker, Spawnable::Destroyable& spawnable)
{
    // The spawnable's own name would raise for a path naming no asset.
    const std::shared_ptr<DestroyableObjectData> chosen = spawnable.dataRef.get();
    // The name is what present objects are compared by. The fallback text keeps the comparison
    // possible when the reference gives no data.
    const String name = chosen ? chosen->displayName : String("SPAWNER_NONE");
    int32_t present = 0;
    for (const std::shared_ptr<PhysicalObjectBase>& object : stage.level.physicalObjectList)
        if (const auto* destroyable = dynamic_cast<const DestroyableObjectInstance*>(object.get())) {
            const std::shared_ptr<DestroyableObjectData> data = destroyable->Data();
            if (data && data->displayName.view_or_empty() == name.view_or_empty()) ++present;
        }
    const int32_t wanted = slots_holding<Spawnable::Destroyable>(stage, spawnable.dataRef.Path().view_or_empty());
    // Without a character slot, destroyables return only when the stage was empty as the run
    // began, so a partly broken set is left alone until nothing remains. Since that was measured
    // beforehand, several markers can still fill an empty stage in one run.
    if (present >= wanted || !(stage.empty || stage.characterSlotSet)) return;
    if (const auto destroyable = stage.level.spawn_destroyable_object(spawnable.dataRef, marker.position, -1))
        destroyable->change_direction(marker_direction(marker));
}

// Sends the slot's content to the matching routine. An empty slot gives a null pointer, on which
// all three casts fail, so nothing happens; a blank path is skipped likewise.
void stock_slot(Stage& stage, const PickupInstance& marker, int32_t slot)
{
    Spawnable* spawnable = stage.slots[static_cast<size_t>(slot)].get();
    if (auto* character = dynamic_cast<Spawnable::Character*>(spawnable)) {
        if (!is_blank(character->dataRef.Path())) stock_enemies(stage, marker, *character);
    } else if (auto* weapon = dynamic_cast<Spawnable::Weapon*>(spawnable)) {
        if (!is_blank(weapon->dataRef.Path())) stock_weapon(stage, marker, *weapon);
    } else if (auto* destroyable = dynamic_cast<Spawnable::Destroyable*>(spawnable)) {
        if (!is_blank(destroyable->dataRef.Path())) stock_destroyable(stage, marker, *destroyable);
    }
}

// Puts the player's character on the marker, facing the marker's way. A marker for a player
// without a character does nothing.
void place_player(const PickupInstance& marker, int32_t playerId)
{
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    if (!character) return;
    character->sprite->position = marker.position;
    game::report_character_moved(*character);
    // Both earlier positions are overwritten too, so that comparing them with the new one shows no
    // movement from the old place.
    character->previousPosition = marker.position;
    character->previousPreviousPosition = marker.position;
    character->change_direction(marker_direction(marker));
}

// Works only in free training outside placement mode. It first fills in the stage, then walks the
// markers and sends each to the slot or the player its index names.
void run_spawn_training_character(FunctionData::spawn_training_character& kind, FunctionContext_s&)
{
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!mode || !mode->get_IsFreeTraining() || mode->get_PlacementMode() || !level) return;
    Stage stage{*level, {}};
    for (int32_t k = 0; k < slotCount; ++k) {
        stage.slots[static_cast<size_t>(k)] = game_program_links::get().freeTrainingSpawnable(k);
        stage.characterSlotSet = stage.characterSlotSet || dynamic_cast<const Spawnable::Character*>(stage.slots[static_cast<size_t>(k)].get());
    }
    // Must come before the marker loop, since the first object spawned there would already make
    // the stage count as occupied.
    stage.empty = game::LivingEnemyCount() == 0 && level->physicalObjectList.Count() == 0;
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    if (global && global->trainingConfig) {
        stage.enemyMultiplier = global->trainingConfig->enemyMultiplier;
        stage.enemyLife = global->trainingConfig->EnemyLifeMultiplier();
    }
    // Weapons spawned here join the pickup list: only the markers present
    // now are visited.
    const int32_t markers = level->pickupList.Count();
    for (int32_t i = 0; i < markers; ++i) {
        // A copy of the pointer, not a reference into the list: a weapon spawned for this marker
        // is added to that same list while the marker is in use.
        const std::shared_ptr<PickupInstance> marker = level->pickupList[i];
        const std::shared_ptr<PickupData> data = marker->get_PickupData();
        if (!data) continue;
        const int32_t slot = data->trainingSpawnerIndex;
        // Indices 0 to 5 go to the slots and 6 upwards to players. A negative index, as on a
        // pickup that is no marker, fails both tests.
        if (slot >= 0 && slot < slotCount) {
            if (kind.affectEverythingElse) stock_slot(stage, *marker, slot);
        } else if (slot >= firstPlayerMarker && kind.affectPlayers && (stage.characterSlotSet || !kind.affectEverythingElse)) {
            place_player(*marker, slot - firstPlayerMarker);
        }
    }
}

}  // namespace

void add_free_training_kind(function_kinds::Table& table)
{
    set_kind<FunctionData::spawn_training_character, run_spawn_training_character>(table);
}

}  // namespace scripting
