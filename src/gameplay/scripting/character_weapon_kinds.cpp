// The character kinds of the command language that act on weapons: throwing
// the one in hand, and taking the weapons lying on screen under control.
// Both act on the context's character and do nothing without one.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/character_commands.h"
#include "schema/pickup_data.h"

namespace scripting {
namespace {

// At most this many weapons answer one call.
constexpr int32_t maxControlledWeapons = 2;

void run_chr_throw_weapon(FunctionData::chr_throw_weapon& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c || !c->heldPickup || !game::state) return;
    if (kind.onlyIfNotForcedPickup) {
        const std::shared_ptr<PickupData> data = c->heldPickup->get_PickupData();
        if (data && data->forcePickup) return;
    }
    const std::shared_ptr<ThrownPickup> thrown =
        ThrownPickup::character_throw(*c, kind.dropSpeed, kind.dropType, kind.track, kind.trackX, kind.gravityMultiplier,
                                      kind.minimumSpeedZWhenTrack);
    if (!thrown) return;
    thrown->speed.z = thrown->speed.z + kind.additionalSpeedZ;
    if (kind.randomSpeedZ != Fix())
        thrown->speed.z = thrown->speed.z + game::state->random->get_fix_around(Fix(), kind.randomSpeedZ);
}

// The scratch list of candidates, one per thread, cleared at each use.
List<std::shared_ptr<PickupInstance>>& weapon_candidates()
{
    thread_local List<std::shared_ptr<PickupInstance>> list = List<std::shared_ptr<PickupInstance>>::make();
    return list;
}

void run_chr_control_weapons(FunctionData::chr_control_weapons& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    const std::shared_ptr<LevelState> level = game::state ? game::get_LevelState() : nullptr;
    if (!c || !level) return;
    List<std::shared_ptr<PickupInstance>>& candidates = weapon_candidates();
    candidates.Clear();
    for (const std::shared_ptr<PickupInstance>& pickup : level->pickupList)
        if (pickup->IsWeapon() && pickup->is_in_camera() && pickup->CanBeGrabbed()) candidates.Add(pickup);
    for (int32_t taken = 0; taken < maxControlledWeapons && candidates.Count() > 0; ++taken) {
        const int32_t at = game::state->random->Next(0, candidates.Count());
        const std::shared_ptr<PickupInstance> pickup = candidates[at];
        candidates.RemoveAt(at);
        PickupInstance::start_weapon_control(pickup, *c, kind.speed, kind.acceleration);
        level->pickupList.Remove(pickup);
    }
    candidates.Clear();
}

}  // namespace

void add_character_weapon_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_throw_weapon, run_chr_throw_weapon>(table);
    set_kind<FunctionData::chr_control_weapons, run_chr_control_weapons>(table);
}

}  // namespace scripting
