// Which move the controller's intent selects: the button, stance, cost and
// stick-command tests, the weapon fallback order and the start of the
// selected move. A move that fails a test is simply not selected; an
// enumeration value beyond the vocabulary (a move built in memory) never
// matches, and a weapon type beyond the fallback table tries no list.
#include "gameplay/characters/character_state.h"

#include "core/exact_cast.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

namespace {

using K = CharacterStateKind;
using Move = CharacterData::Move;
using C = MoveConditionEnum;
using M = MoveCommandEnum;

const Fix one = Fix::from_int(1);

bool is_in(K kind, std::initializer_list<K> kinds)
{
    for (const K k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// Matches the pressed button with the move's start condition, after a remapping that applies only
// to weapon moves while an only-throw weapon is held.
bool CharacterState::check_attack_button(const Move& move)
{
    const Character& c = get_Character();
    const C button = c.controller->AttackButton;
    if (move.weaponType != WeaponTypeEnum::none && move.weaponType != WeaponTypeEnum::ignore) {
        const WeaponData* weapon = move_rules::held_weapon(c);
        if (weapon && weapon->onlyThrow) {
            // With such a weapon the X moves are switched off and X triggers the pressB moves
            // instead, so both buttons lead to the same moves.
            if (move.startCondition == C::pressX) return false;
            if (move.startCondition == C::pressB) return button == C::pressX || button == C::pressB;
        }
    }
    if (button == move.startCondition) return true;
    return move.startCondition == C::furyAny && (button == C::furyX || button == C::furyY || button == C::furyB);
}

bool CharacterState::check_start_stance(StanceEnum stance) const
{
    const K k = kind();
    switch (stance) {
    case StanceEnum::standOrCrouch: return is_in(k, {K::StandWalk, K::Crouch, K::StandMove, K::CrouchMove, K::StandGuard});
    case StanceEnum::stand: return is_in(k, {K::StandWalk, K::StandMove, K::StandGuard});
    case StanceEnum::crouch: return is_in(k, {K::Crouch, K::CrouchMove});
    case StanceEnum::air: return is_in(k, {K::Jump, K::AirMove});
    // An air move needs a horizontal speed of exactly zero. A jump also passes when it began as a
    // neutral jump, even if the character has drifted since.
    case StanceEnum::airVertical: {
        const bool still = get_Character().speed.x == Fix();
        if (k == K::AirMove) return still;
        if (k == K::Jump) return static_cast<const ::Jump*>(this)->isNeutralJump || still;
        return false;
    }
    }
    return false;  // beyond the vocabulary: never matches
}

// A null move passes, which take_open_link relies on for links that name no target. The tests only
// read the character; nothing is paid here.
bool CharacterState::has_enough_stamina_life_fury_and_more(const Move* move)
{
    if (!move) return true;
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    // Any stamina above zero is enough, even below the cost: a cost of 30 passes with 1 left.
    if (move->StaminaCost > Fix() && c.stamina <= Fix()) return false;
    if (move->onlyWhenStaminaFull && data && c.stamina < data->maxStamina) return false;
    // The cost is a share of the maximum: with a furyMax of 100 and a coefficient of 0.5, 50 fury
    // is enough and 49 is not.
    if (c.fury < game::Config().furyMax * move->furyCostCoef) return false;
    if (move_rules::star_count(c) < move->starCost) return false;
    if (static_cast<int32_t>(c.stanceId) != move->stanceId) return false;
    // A move that costs life is refused at a life of one or less, whatever the size of its cost.
    if (move->lifeCost > Fix() && c.life <= one) return false;
    if (c.Y() < move->minimumHeight) return false;
    if (move->isValid) {
        // Only a negative result refuses the move; any other result lets the remaining test
        // decide.
        FunctionContext_s context = FunctionContext_s::of_character(c);
        move->isValid->execute(context);
        if (context.result == FunctionResultEnum::negative) return false;
    }
    // A distance of 100 or more means the move has no wall condition, and the cast is skipped.
    if (move->maxDistanceFromFrontWall < Fix::from_int(100)) {
        const FixVec2 from = c.LevelSpacePosition();
        const FixVec2 to(from.x + move->maxDistanceFromFrontWall * c.get_Direction(), from.y);
        if (game::ellipse_cast(from, c.CollisionEllipseRadius(), to)) return false;
    }
    return true;
}

// Judges the stick command for selecting a move. Besides answering, it may set
// contextBackwardMoveShouldTurnCharacter, which start_move_if_input reads afterwards.
bool CharacterState::check_command(const Move& move) const
{
    Character& c = get_Character();
    const CharacterController& controller = *c.controller;
    const FixVec2 stick = controller.digitalStickDirection;
    const Fix facing = c.get_Direction();
    switch (move.command) {
    case M::none: return true;
    // Either side counts, as the stick is not compared with the facing; start_move_if_input can
    // turn the character when the move starts.
    case M::HoldForward: return controller.WalkFactor >= one && stick.x != Fix();
    // A double tap also satisfies a single-tap move, so the order of the move list decides between
    // the two.
    case M::TapForward: return controller.Command == M::TapForward || controller.Command == M::ForwardForward;
    case M::ForwardForward: return !controller.Dash.IsZero();
    case M::HoldDown: return controller.Command == M::HoldDown;
    case M::Backward: {
        if (!c.IsPlayer()) return false;
        // Returns before the flag is set, so a backAttack input does not turn the character,
        // unlike the back tap below.
        if (controller.backAttack) return true;
        const auto* player = exact_cast<const PlayerCharacterController>(&controller);
        if (!player || player->timeTillTapStickBack >= 4 || !game::get_ctrl_back_attack_with_back_x(c.playerId))
            return false;
        // Tells start_move_if_input to reverse the facing before the move starts.
        contextBackwardMoveShouldTurnCharacter = true;
        return true;
    }
    case M::DiagonalUp: return stick.x != facing && stick.y == one;
    case M::DiagonalDown: return stick.x != facing && stick.y == -one;
    case M::BackwardDiagonalUp: return stick.x == -facing && stick.y == one;
    case M::BackwardDiagonalDown: return stick.x == -facing && stick.y == -one;
    case M::AllyThrown: return kind() == K::Jump && static_cast<const ::Jump*>(this)->isAllyThrown;
    default: return false;  // DownDown, Hadoken, Up, the AI's jumps and anything beyond
    }
}

// Needs both axes at full deflection: with a facing of -1, DiagonalUp wants a stick of (-1, 1).
// Commands that are not diagonals answer false, so interrupt's first pass skips them.
bool CharacterState::checkDiagonals(const Move& move)
{
    const Character& c = get_Character();
    const FixVec2 stick = c.controller->digitalStickDirection;
    const Fix facing = c.get_Direction();
    switch (move.command) {
    case M::BackwardDiagonalDown: return stick.x == -facing && stick.y == -one;
    case M::BackwardDiagonalUp: return stick.x == -facing && stick.y == one;
    case M::DiagonalUp: return stick.x == facing && stick.y == one;
    case M::DiagonalDown: return stick.x == facing && stick.y == -one;
    default: return false;
    }
}

// Returns the first move that passes, so the order of the given array is the priority between
// moves.
std::shared_ptr<Move> CharacterState::find_move(const Array<std::shared_ptr<Move>>& moves) const
{
    if (moves.is_null()) return nullptr;
    for (const std::shared_ptr<Move>& move : moves) {
        // check_command stays last because it can set the backward-turn flag; tested earlier, it
        // could leave the flag set for a move that a later test refuses.
        if (move && check_attack_button(*move) && check_start_stance(move->startStance) &&
            has_enough_stamina_life_fury_and_more(move.get()) && check_command(*move))
            return move;
    }
    return nullptr;
}

std::shared_ptr<Move> CharacterState::get_inputed_move_data() const
{
    // Cleared first, so that a flag from an earlier selection cannot turn the character for this
    // one.
    contextBackwardMoveShouldTurnCharacter = false;
    const Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data) return nullptr;
    const CharacterController& controller = *c.controller;
    // A move named by the controller goes before the buttons and skips the button and stick tests.
    // An unknown name, or a move refused for stance or cost, falls through to the button.
    if (!String::IsNullOrEmpty(controller.Move)) {
        const std::shared_ptr<Move> asked = data->get_move(controller.Move);
        if (asked && check_start_stance(asked->startStance) && has_enough_stamina_life_fury_and_more(asked.get()))
            return asked;
    }
    if (controller.AttackButton == C::None) return nullptr;
    const WeaponData* weapon = move_rules::held_weapon(c);
    if (!weapon || weapon->type == WeaponTypeEnum::none || weapon->type == WeaponTypeEnum::ignore)
        return find_move(data->_sortedMoveArray);
    // The general list is searched first: an ignore move found there beats the weapon lists, and
    // any other result is kept as the fallback.
    std::shared_ptr<Move> plain = find_move(data->_sortedMoveArray);
    if (plain && plain->weaponType == WeaponTypeEnum::ignore) return plain;
    const int32_t held = static_cast<int32_t>(weapon->type);
    if (held < 1 || held > static_cast<int32_t>(WeaponData::fallbackListByType.size())) return plain;
    // The table row is the held type less one, so type 2 reads row 1. Its lists are tried in order
    // until one yields a move.
    for (const WeaponTypeEnum type : WeaponData::fallbackListByType[static_cast<size_t>(held - 1)]) {
        const int32_t slot = static_cast<int32_t>(type) - 1;
        if (slot < 0 || slot >= CharacterData::WeaponSlotCount) continue;
        const Array<std::shared_ptr<Move>>& list = data->_moveArrayByWeapon[static_cast<size_t>(slot)];
        if (list.is_null()) continue;
        if (std::shared_ptr<Move> move = find_move(list)) return move;
    }
    return plain;
}

// Turns the character first and starts the move after, so the move begins with its final facing.
bool CharacterState::start_move_if_input(bool allowTurn)
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    // Cleared on each call, whether or not a move is selected.
    c.IsInExtraDamageModeAfterParry = false;
    if (controller.AttackButton != C::None || !controller.Move.is_null()) {
        if (const std::shared_ptr<Move> move = get_inputed_move_data()) {
            if (move->command == M::Backward && contextBackwardMoveShouldTurnCharacter)
                c.change_direction(-c.get_Direction());
            // A full stick wins over the dash: the dash direction is used only when the stick did
            // not turn the character.
            if (allowTurn && !change_direction_if_full_stick() && move->command == M::ForwardForward &&
                controller.Dash.x != Fix())
                c.change_direction(controller.Dash.x);
            start_move(move);
            if (move->startCondition == C::pressY && move->command == M::none)
                game::state->record_move(c, TrainingMoveEnum::noHitNeutralSpecial);
            else if (move->startCondition == C::holdAndReleaseX && move->command == M::none)
                game::state->record_move(c, TrainingMoveEnum::noHitChargedAttack);
            return true;
        }
        // Reached only when the input selected no move; these branches respond to a press that
        // came with empty stamina or with too little life.
        if (controller.AttackButton == C::pressB && c.stamina <= Fix()) {
            controller.validate_command();
        } else if (controller.AttackButton == C::pressY && c.life <= one) {
            kept_feedbacks::play_once(main_::get_Globals()->noLifeForSpecialFeedback, c);
            controller.validate_command();
        }
    }
    if (controller.Dash.x != Fix()) {
        const std::shared_ptr<CharacterData>& data = c.Data();
        // Tested against this state, not against a state an earlier start made:
        // with one forward-dash move per stance exactly one starts.
        if (data && !data->moveArray.is_null())
            for (const std::shared_ptr<Move>& move : data->moveArray) {
                // Forward-dash moves are picked by condition and stance alone, without the button,
                // stick and cost tests of find_move.
                if (!move || move->startCondition != C::forwardDash || !check_start_stance(move->startStance)) continue;
                c.change_direction(controller.Dash.x);
                start_move(move);
            }
    }
    return false;
}

// Goes through the normal selection and accepts the result only if it is a fury move. A button is
// required, so a move named by the controller alone does not interrupt.
bool CharacterState::interrupt_by_fury_move()
{
    if (get_Controller().AttackButton == C::None) return false;
    const std::shared_ptr<Move> move = get_inputed_move_data();
    if (!move || !move->isFury) return false;
    change_direction_if_full_stick();
    start_move(move);
    return true;
}

// Works on the current character and tells whether the stick decided the facing, even if that
// facing was already set. The stick must be fully left or right, but the turn itself uses
// controller.direction.
bool CharacterState::change_direction_if_full_stick()
{
    Character& c = get_Character();
    const CharacterController& controller = *c.controller;
    const Fix x = controller.digitalStickDirection.x;
    if ((x != one && x != -one) || controller.direction == Fix()) return false;
    c.change_direction(controller.direction);
    return true;
}

// Only StandMove keeps this count, so any other state passes. A minimum of 2 needs two counted
// links taken before this one.
bool CharacterState::validate_grab_move_count(int32_t min) const
{
    return kind() != K::StandMove || static_cast<const StandMove*>(this)->grabMoveCount >= min;
}

// Looks at stance, button and command only. A move that is too expensive right now still exists
// here, which keeps interrupt from replacing it with a neutral move. Without data, no move exists.
bool CharacterState::noMoveExists(MoveCommandEnum command) const
{
    const Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data) return true;
    const C button = c.controller->AttackButton;
    for (const auto entry : data->_moveByName) {
        const Move& move = *entry.second;
        if (check_start_stance(move.startStance) && move.startCondition == button && move.command == command) return false;
    }
    return true;
}

// Acts only while the current move is a taunt, so it has to be called before that move is
// replaced.
void CharacterState::pumpUpFriendsWakeUp()
{
    const Character& c = get_Character();
    const std::shared_ptr<Move>& move = c.CurrentMoveData();
    if (!move || move->startCondition != C::taunt) return;
    const float x = c.X().obsolete_float();
    for (const std::shared_ptr<Character>& other : game::Characters()) {
        // Only characters lying down with no life and time left on the timer qualify; the next
        // line narrows them to the same team and plane.
        if (!other->SleepOnGroundInsteadOfDying() || other->sleepOnGroundTimer <= 0 || other->life > Fix()) continue;
        if (other->teamId != c.teamId || other->CurrentPlane != c.CurrentPlane) continue;
        const float dx = other->X().obsolete_float() - x;
        // Both limits are exclusive: an ally 1.9 away on either side has its timer ended, one
        // exactly 2 away does not.
        if (dx < 2.0f && dx > -2.0f) other->sleepOnGroundTimer = 0;
    }
}

// Answers false without a current move. The character's own buff is asked first, and the held
// weapon's share counts only for a pressB move.
bool CharacterState::is_buff_active(SurvivalBuffEnum buff)
{
    Character& c = get_Character();
    const std::shared_ptr<Move>& move = c.CurrentMoveData();
    if (!move) return false;
    if (c.get_buff_amount(buff, false, 1, nullptr) > Fix()) return true;
    if (move->startCondition != C::pressB || !c.heldPickup) return false;
    const WeaponData* weapon = move_rules::held_weapon(c);
    // The second query passes true and the pickup itself; it is skipped for a weapon with
    // throwInDroppedMode.
    return weapon && !weapon->throwInDroppedMode && c.get_buff_amount(buff, true, 1, c.heldPickup.get()) > Fix();
}
