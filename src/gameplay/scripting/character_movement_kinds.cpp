// The character kinds of the command language that choose the character a
// command acts on, turn it, change its speeds, coefficients, phase, stance
// and stamina regeneration, and the freeze effect's switch. Each acts on the context's character and does
// nothing without one.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/character_subjects.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"

namespace scripting {
namespace {

// Cuts the non-negative 32-bit range into two equal halves: 0 to 0x3FFFFFFF, and 0x40000000 to
// 0x7FFFFFFF. A sample in the upper half reverses the Z speed in run_chr_modify_speed.
constexpr int32_t coinAbove = 0x3FFFFFFF;
constexpr int32_t playerSlots = 4;

// The character is written into the caller's own context and is not put back afterwards. Commands
// that share this context and run later, such as the next children of a `multiple`, therefore act
// on the last character selected here.
void run_child_on(FunctionData::select_character& kind, FunctionContext_s& context, Character* character)
{
    context.character = character;
    kind.child->execute(context);
}

// The modes are tried in the order written and the first one set decides, so a later flag or
// reference is ignored. A mode that matches nobody does not fall through to the next: the child
// does not run and the context keeps its character.
void run_select_character(FunctionData::select_character& kind, FunctionContext_s& context)
{
    if (!kind.child) return;
    if (kind.everyone) {
        for (const std::shared_ptr<Character>& c : game::Characters()) run_child_on(kind, context, c.get());
        return;
    }
    if (kind.allPlayers || kind.firstPlayerAlive) {
        // Slots are visited upwards. With characters in slots 1 and 3, allPlayers runs the child
        // on 1 and then 3, while firstPlayerAlive alone stops after 1.
        for (int32_t slot = 0; slot < playerSlots; ++slot)
            if (const std::shared_ptr<Character> player = game::get_character_by_player_id(slot)) {
                run_child_on(kind, context, player.get());
                if (!kind.allPlayers) return;
            }
        return;
    }
    if (kind.rightmostPlayer || kind.allButRightmostPlayer) {
        std::shared_ptr<Character> rightmost;
        // Starts below any ordinary position, so negative X values can win too. The comparison is
        // strict, so a tie goes to the lower slot: X of 5, 9 and 9 in slots 0 to 2 picks slot 1.
        Fix best = Fix::MinValue;
        for (int32_t slot = 0; slot < playerSlots; ++slot)
            if (const std::shared_ptr<Character> player = game::get_character_by_player_id(slot); player && player->X() > best) {
                best = player->X();
                rightmost = player;
            }
        if (kind.rightmostPlayer) {
            if (rightmost) run_child_on(kind, context, rightmost.get());
            return;
        }
        // Goes through the slots again because the rightmost is known only after the first pass. A
        // lone player is the rightmost, so the child then runs on nobody.
        for (int32_t slot = 0; slot < playerSlots; ++slot)
            if (const std::shared_ptr<Character> player = game::get_character_by_player_id(slot); player && player != rightmost)
                run_child_on(kind, context, player.get());
        return;
    }
    if (kind.allNPCs) {
        // A playerId of -1 marks a character that no player controls.
        for (const std::shared_ptr<Character>& c : game::Characters())
            if (c->playerId == -1) run_child_on(kind, context, c.get());
        return;
    }
    if (!is_blank(kind.characterDataRef.Path())) {
        // Characters match when their data path is the same text, so several spawned from the same
        // data all qualify. Without allCharacters only the first in list order is taken.
        const std::string_view path = kind.characterDataRef.Path().view_or_empty();
        for (const std::shared_ptr<Character>& c : game::Characters())
            if (c->dataRef.Path().view_or_empty() == path) {
                run_child_on(kind, context, c.get());
                if (!kind.allCharacters) return;
            }
        return;
    }
    for (const std::shared_ptr<LevelObject::CharacterSpawner>& spawner :
         level_refs::get_array(kind.spawnerRef, context, "select_character")) {
        // A null spawner, or one whose character cannot be found, is skipped. Without
        // allCharacters the search ends at the first spawner that yields a character, which need
        // not be the first in the array.
        const std::shared_ptr<Character> made = spawner ? game::get_character_by_spawner_id(spawner->_globalTypeSpecificId) : nullptr;
        if (!made) continue;
        run_child_on(kind, context, made.get());
        if (!kind.allCharacters) return;
    }
}

void run_chr_modify_speed(FunctionData::chr_modify_speed& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    const Fix facing = c->get_Direction();
    // Turns the X speed into one relative to the facing, so that positive means forward while
    // speedX works on it. Facing -1 with speed -3 gives 3; if speedX makes that 5, the second
    // multiplication below stores -5. Leaving out either multiplication would reverse characters
    // that face left.
    c->speed.x = c->speed.x * facing;
    kind.speedX.execute(c->speed.x);
    kind.speedY.execute(c->speed.y);
    kind.speedZ.execute(c->speed.z);
    c->speed.x = c->speed.x * facing;
    // The random number is drawn only when the flag is set, so other calls do not advance the
    // generator. The result holds only if the aiming below does not replace speed.z.
    if (kind.randomReverseZ && game::Random().InternalSample() > coinAbove) c->speed.z = -c->speed.z;
    // Zero or a negative value means no aiming. In that case, and when there is no target, speed.z
    // keeps what the steps above gave it.
    if (kind.speedZTowardTarget <= Fix()) return;
    const std::shared_ptr<Character> target = ai_target(*c);
    if (!target) return;
    // This branch uses a fixed magnitude and takes only the sign from the target: with a value of
    // 2, a target at Z 3 and the character at Z 5, speed.z becomes -2.
    if (kind.speedZTowardTargetIndependentFromX)
        c->speed.z = kind.speedZTowardTarget * math::sign(target->Z() - c->Z());
    else
        c->speed.z = c->get_speed_z_to_slide_to_target(target->LevelSpacePosition(), kind.speedZTowardTarget);
}

void run_chr_turn(FunctionData::chr_turn& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    // The plain command flips the facing. The options below replace that in a fixed order:
    // absolute direction, then screen centre, then target.
    Fix to = -c->get_Direction();
    if (kind.absoluteDirection != 0) {
        // Only the sign counts, so 7 turns to 1 and -7 to -1.
        to = kind.absoluteDirection > 0 ? Fix::One : Fix::from_int(-1);
    } else if (kind.towardScreenCenter) {
        // With the camera at X 10 and the character at 14 the difference is -4, so it turns to -1.
        // The non-zero variant still yields a facing when both X values are equal.
        to = math::sign_not_zero(game::CameraPosition().x - c->X());
    } else if (kind.towardTarget) {
        const std::shared_ptr<Character> target = ai_target(*c);
        // Without a target the character keeps its facing; the default flip is not used as a
        // fallback.
        if (!target) return;
        to = math::sign_not_zero(target->X() - c->X());
    }
    c->change_direction(to);
}

void run_chr_turn_grabbed_character(FunctionData::chr_turn_grabbed_character& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    // The id is an index into the list of grabbed uids, not a uid itself, so it must be checked
    // against the count before the lookup.
    if (!c || kind.id < 0 || kind.id >= c->grabbedCharacterUidList.Count()) return;
    const std::shared_ptr<PhysicalObjectBase> held = game::get_physical_object_from_uid(c->grabbedCharacterUidList[kind.id]);
    // The uid may lead to no object or to one that is not a character; the cast gives null for
    // both and nothing turns.
    if (auto* grabbed = dynamic_cast<Character*>(held.get())) grabbed->change_direction(-grabbed->get_Direction());
}

void run_chr_force_falling(FunctionData::chr_force_falling& /*kind*/, FunctionContext_s& context)
{
    if (context.character) context.character->undergroundMode = Character::UndergroundModeEnum::scriptedFalling;
}

void run_chr_force_gravity_coef(FunctionData::chr_force_gravity_coef& kind, FunctionContext_s& context)
{
    if (context.character) context.character->gravityCoef = kind.coef;
}

void run_chr_set_friction_coef(FunctionData::chr_set_friction_coef& kind, FunctionContext_s& context)
{
    if (context.character) context.character->frictionCoef = kind.frictionCoef;
}

void run_chr_change_floor_height(FunctionData::chr_change_floor_height& kind, FunctionContext_s& context)
{
    if (context.character) context.character->apply_floor_height_dif(kind.height);
}

void run_chr_goto(FunctionData::chr_goto& kind, FunctionContext_s& context)
{
    // Only hands the walk direction to the controller and returns at once; the command does not
    // wait for the character to get anywhere.
    if (context.character && context.character->controller)
        context.character->controller->cinematicWalkDirectionAndCoefX = kind.directionAndCoefX;
}

void run_chr_set_phase(FunctionData::chr_set_phase& kind, FunctionContext_s& context)
{
    if (!context.character) return;
    // The phase belongs to AI controllers alone, so a character with another controller, or with
    // none, is left unchanged.
    if (auto* ai = dynamic_cast<AiCharacterController*>(context.character->controller.get())) ai->phase = kind.phase;
}

void run_chr_set_stance(FunctionData::chr_set_stance& kind, FunctionContext_s& context)
{
    // The stance is stored in one byte, so its values have to stay within 0 to 255.
    if (context.character) context.character->stanceId = static_cast<uint8_t>(kind.stance);
}

void run_chr_set_stamina_regen(FunctionData::chr_set_stamina_regen& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    // Both timers are cleared on each call, even when the multiplier stays the same.
    c->staminaTimer = 0;
    c->staminaBrokenTimer = 0;
    c->staminaRegenSpeedMultiplier = kind.regenSpeedMultiplier;
}

void run_deactivate_freeze_effect(FunctionData::deactivate_freeze_effect& /*kind*/, FunctionContext_s& /*context*/)
{
    // Works on the game state alone, so it also takes effect when the context has no character.
    if (game::state) game::state->freezeEffectEnabled = false;
}

}  // namespace

// The handlers above are local to this unit, so a new one reaches the command table only through a
// line here.
void add_character_movement_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::select_character, run_select_character>(table);
    set_kind<FunctionData::chr_modify_speed, run_chr_modify_speed>(table);
    set_kind<FunctionData::chr_turn, run_chr_turn>(table);
    set_kind<FunctionData::chr_turn_grabbed_character, run_chr_turn_grabbed_character>(table);
    set_kind<FunctionData::chr_force_falling, run_chr_force_falling>(table);
    set_kind<FunctionData::chr_force_gravity_coef, run_chr_force_gravity_coef>(table);
    set_kind<FunctionData::chr_set_friction_coef, run_chr_set_friction_coef>(table);
    set_kind<FunctionData::chr_change_floor_height, run_chr_change_floor_height>(table);
    set_kind<FunctionData::chr_goto, run_chr_goto>(table);
    set_kind<FunctionData::chr_set_phase, run_chr_set_phase>(table);
    set_kind<FunctionData::chr_set_stance, run_chr_set_stance>(table);
    set_kind<FunctionData::chr_set_stamina_regen, run_chr_set_stamina_regen>(table);
    set_kind<FunctionData::deactivate_freeze_effect, run_deactivate_freeze_effect>(table);
}

}  // namespace scripting
