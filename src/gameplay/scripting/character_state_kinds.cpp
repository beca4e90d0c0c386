// The character kinds of the command language that change a character's
// protection timers, state, life and parry: a scripted knock-down that banks
// a player's life, heals, hits from no one, the air grab's switch and the
// self-destruction timer. Each acts on the context's character and does
// nothing without one.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/character_commands.h"
#include "schema/ui_event_type_enum.h"

namespace scripting {
namespace {

void run_chr_set_invincible_timer(FunctionData::chr_set_invincible_timer& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    using Type = FunctionData::chr_set_invincible_timer::TypeEnum;
    // The chosen timer is overwritten, not extended: setting 5 over a remaining 20 leaves 5. The
    // other timers keep running, and an unknown type changes nothing.
    switch (kind.type) {
    case Type::invincible: c->invincibleTimer = kind.timer; break;
    // Shares the respawn timer, so this command and a respawn's protection replace each other's
    // value.
    case Type::scriptedInvincible: c->respawnInvincibleTimer = kind.timer; break;
    case Type::superArmor: c->superArmorTimer = kind.timer; break;
    case Type::canNotBeGrabbed: c->canNotBeGrabbedTimer = kind.timer; break;
    case Type::superArmorCanNotBeGrabbed:
        c->superArmorTimer = kind.timer;
        c->canNotBeGrabbedTimer = kind.timer;
        break;
    case Type::specialContinual: c->specialContinualInvincibleTimer = kind.timer; break;
    case Type::ultraInvincible: c->ultraInvincibleTimer = kind.timer; break;
    default: break;
    }
}

void run_chr_set_character_on_ground(FunctionData::chr_set_character_on_ground& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c || !c->state) return;
    {
        const ActingCharacterScope acting(*c);
        const std::shared_ptr<CharacterState> lying = c->state->ChangeState(CharacterStateKind::OnGround);
        // The duration is set only if the state that comes back really is OnGround.
        if (auto* onGround = dynamic_cast<OnGround*>(lying.get())) onGround->set_on_ground(kind.duration);
    }
    // Characters without a player are only knocked down; the life cost below is for players.
    if (c->playerId == -1 || !game::state) return;
    Array<PlayerState_s>& players = game::state->playerStateArray;
    // The amount is a share of the maximum life, not of the current one: a maximum of 200 with a
    // coefficient of 0.25 takes 50 life and adds 50 to what is already banked.
    const Fix banked = c->get_MaxLife() * kind.bankedLifeCoef;
    c->life_substract(banked, UiEventTypeEnum::scripting, nullptr);
    if (!players.is_null() && c->playerId >= 0 && c->playerId < players.Length())
        players[c->playerId].bankedLife = players[c->playerId].bankedLife + banked;
}

void run_chr_enable_air_grab(FunctionData::chr_enable_air_grab& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    // The state test is what makes the unchecked cast valid, so the two must stay together. In any
    // other state the command does nothing.
    if (c && c->state_is(CharacterStateKind::AirMove)) static_cast<AirMove&>(*c->state).airGrabEnabled = kind.value;
}

void run_chr_heal(FunctionData::chr_heal& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    const Fix max = c->get_MaxLife();
    // healingAmount is a fraction of the maximum life. With a maximum of 200 and life 150, 0.5
    // aims at 250, is held to 200 and adds 50; -0.9 aims at -30, is held to 0 and takes 150.
    const Fix target = Fix::Clamp(c->life + kind.healingAmount * max, Fix(), max);
    // The difference goes through the life methods instead of being assigned, so that each change
    // carries its event type. An amount of zero takes the life_add branch with nothing to add.
    if (kind.healingAmount < Fix())
        c->life_substract(c->life - target, UiEventTypeEnum::scripting, nullptr);
    else
        c->life_add(target - c->life, UiEventTypeEnum::revive);
}

void run_chr_hit(FunctionData::chr_hit& kind, FunctionContext_s& context)
{
    if (context.character && kind.hitData)
        context.character->receive_hit(nullptr, kind.hitData, context.character->Position().obsolete_float());
}

void run_chr_set_parry(FunctionData::chr_set_parry& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c || !game::state) return;
    // Switching the parry off also forgets the follow-up move, so a later parry cannot inherit it.
    if (!kind.value) {
        c->parryState = Character::ParryStateEnum::None;
        c->afterParryMoveId = -1;
        return;
    }
    c->parryState = Character::ParryStateEnum::Parry;
    // A parry without a move name is valid; -1 stands for no follow-up.
    if (kind.moveName.view_or_empty().empty()) {
        c->afterParryMoveId = -1;
        return;
    }
    const std::shared_ptr<CharacterData>& data = c->Data();
    const std::shared_ptr<CharacterData::Move> move = data ? data->get_move(kind.moveName) : nullptr;
    if (!move) return;
    // The name gives the move, but the character stores its index, so the array is searched for
    // the same object. If it is listed more than once, the last index wins.
    for (int32_t i = 0; i < data->moveArray.Length(); ++i)
        if (data->moveArray[i] == move) c->afterParryMoveId = i;
}

void run_chr_set_auto_destruct_timer(FunctionData::chr_set_auto_destruct_timer& kind, FunctionContext_s& context)
{
    if (context.character) context.character->autoDestructTimer = kind.value;
}

}  // namespace

void add_character_state_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_set_invincible_timer, run_chr_set_invincible_timer>(table);
    set_kind<FunctionData::chr_set_character_on_ground, run_chr_set_character_on_ground>(table);
    set_kind<FunctionData::chr_enable_air_grab, run_chr_enable_air_grab>(table);
    set_kind<FunctionData::chr_heal, run_chr_heal>(table);
    set_kind<FunctionData::chr_hit, run_chr_hit>(table);
    set_kind<FunctionData::chr_set_parry, run_chr_set_parry>(table);
    set_kind<FunctionData::chr_set_auto_destruct_timer, run_chr_set_auto_destruct_timer>(table);
}

}  // namespace scripting
