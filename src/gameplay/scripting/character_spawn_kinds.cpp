// The character kinds of the command language that make a character bring
// something into the level: a weapon in its hands, a companion character,
// a damage area in front of it. Each acts on the context's character and
// does nothing without one.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/script_text.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/commands/character_commands.h"

namespace scripting {
namespace {

void run_chr_spawn_weapon(FunctionData::chr_spawn_weapon& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (c && !c->heldPickup && game::state) c->heldPickup = LevelState::create_pickup(kind.pickupRef);
}

void run_chr_spawn_npc(FunctionData::chr_spawn_npc& kind, FunctionContext_s& context)
{
    Character* source = context.character;
    const std::shared_ptr<LevelState> level = game::state ? game::get_LevelState() : nullptr;
    if (!source || !level || is_blank(kind.character.Path())) return;
    const String btPath = is_blank(kind.startAi.Path()) ? String() : kind.startAi.Path();
    const std::shared_ptr<Character> made =
        level->spawn_npc(kind.character, source->Position(), -1, -1, btPath, 0,
                         kind.forceTeamIdToSourceTeamId ? source->teamId : -1, Fix::from_int(-1));
    if (!made) return;
    {
        const ActingCharacterScope acting(*made);
        made->spawnedByPlayerId = source->playerId;
        made->teamId = source->teamId;
        made->change_direction(source->get_Direction());
        survival::add_current_bonuses_to_target_dynamic_bonuses(*source, *made);
    }
    if (!kind.applyCurrentPalette) return;
    const std::shared_ptr<AnimatedSpriteData> look = source->sprite->Data();
    if (look && !is_blank(look->paletteRef.Path())) made->sprite->paletteRefOverride = look->paletteRef;
}

void run_chr_spawn_damage_area(FunctionData::chr_spawn_damage_area& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!c || !level) return;
    FixVec2 offset = kind.offset;
    if (kind.offsetInTheDirectionOfTheCharacter) offset.x = offset.x * c->get_Direction();
    const std::shared_ptr<DamageAreaInstance> area =
        level->spawn_damage_area(kind.dataRef, FixVec3(c->X() + offset.x, Fix(), c->Z() - offset.y));
    if (!area) return;
    area->change_direction(c->get_Direction());
    area->immuneObjectUidList.Add(c->uid);
    area->teamId = c->teamId;
    area->playerId = c->playerId;
    survival::add_current_bonuses_to_target_dynamic_bonuses(*c, *area);
}

}  // namespace

void add_character_spawn_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_spawn_weapon, run_chr_spawn_weapon>(table);
    set_kind<FunctionData::chr_spawn_npc, run_chr_spawn_npc>(table);
    set_kind<FunctionData::chr_spawn_damage_area, run_chr_spawn_damage_area>(table);
}

}  // namespace scripting
