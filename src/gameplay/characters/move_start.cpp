// Starting a given move: its replacements, the reset of what the previous
// move left, its costs (stamina, fury, stars, life banked for the player),
// the consumed input and its training display, then the move state it
// starts in. Also the animation a move state begins with.
#include "gameplay/characters/character_state.h"

#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "schema/difficulty_settings.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

#include <string>

namespace {

using K = CharacterStateKind;
using Move = CharacterData::Move;
using Link = CharacterData::Link;
using C = MoveConditionEnum;

const Fix one = Fix::from_int(1);

// A replacement asked for deeper than this is a cycle in the data: the last move asked starts.
constexpr int32_t maxReplacementDepth = 8;

// The replacement of `move` whose condition holds, or none.
std::shared_ptr<Move> replacement_of(const Move& move, Character& c, const CharacterData& data)
{
    // Entries are tried in order and the first usable one wins. An entry without a condition
    // counts as holding, so whatever follows it is reached only if its move name is not found.
    if (move.replaceMoveArray.is_null()) return nullptr;
    for (const CharacterData::ReplaceMove_s& entry : move.replaceMoveArray) {
        if (entry.condition) {
            FunctionContext_s context = FunctionContext_s::of_character(c);
            entry.condition->execute(context);
            if (context.result != FunctionResultEnum::positive) continue;
        }
        // A name the character's data does not know is passed over and the next entry gets its
        // chance.
        if (std::shared_ptr<Move> replacement = data.get_move(entry.moveName)) return replacement;
    }
    return nullptr;
}

// Moves the onboarding tutorial on when a player starts a special (pressY) or a star move. Both
// timers are set only while the shared timer is 0, so a running one is not restarted.
void onboarding_tutorial(Character& c, const Move& move)
{
    if (!c.IsPlayer()) return;
    GameState& game = *game::state;
    if (move.startCondition == C::pressY) {
        Array<GameState::InternalPlayerState_s>& internal = game.internalPlayerStateArray;
        const bool known = !internal.is_null() && c.playerId < internal.Length();
        // Two specials less than 120 frames apart set the timer: with the last at frame 1000, one
        // at 1100 counts and one at 1120 does not.
        if (known && game.onboardingTutorialMode == OnboardingTutorialModeEnum::special &&
            game.framesElapsed - internal[c.playerId].lastTimeDidASpecial < 120 && game.onboardingTutorialTimer == 0)
            game.onboardingTutorialTimer = 500;
        // Stored after the test above, which would otherwise measure a gap of 0 frames.
        if (known) internal[c.playerId].lastTimeDidASpecial = game.framesElapsed;
        if (game.onboardingTutorialMode == OnboardingTutorialModeEnum::specialFirst && game.onboardingTutorialTimer == 0)
            game.onboardingTutorialTimer = 700;
    } else if (move.startCondition == C::starMove && game.onboardingTutorialMode == OnboardingTutorialModeEnum::starMove) {
        game.onboardingTutorialMode = OnboardingTutorialModeEnum::finished;
    }
}

// Buffs lower the cost first, then the bonus and the difficulty scale it. With no difficulty
// settings, a lifeCost of 10, a specialCostDown of 0.25 and a bonus of 0.5 give 7.5, then 11.25; a
// character with 8 life is held at 1 and pays 7.
void pay_life(Character& c, const Move& move, Fix lifeCostBonusRatio)
{
    const Fix noRecover = c.get_buff_amount(SurvivalBuffEnum::specialNoRecover, false, 1, nullptr);
    Fix cost = move.lifeCost * (one - (noRecover + c.get_buff_amount(SurvivalBuffEnum::specialCostDown, false, 1, nullptr)));
    // Buffs adding up to more than 1 would turn the cost negative and hand out life.
    if (cost < Fix()) cost = Fix();
    cost = cost * (one + lifeCostBonusRatio);
    if (const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings())
        cost = cost * difficulty->specialMovesLifeCostMultiplier;
    Fix life = c.life - cost;
    if (life < one) life = one;  // a life cost never kills
    // What was really lost after the floor of 1, so the bank and the life bar move by the same
    // amount.
    const Fix paid = c.life - life;
    // specialNoRecover lowers the cost like specialCostDown, but in exchange none of the paid life
    // is banked.
    if (noRecover <= Fix())
        if (PlayerState_s* player = move_rules::player_state(c)) player->bankedLife += paid;
    c.life_substract(paid, UiEventTypeEnum::didSpecialMove, nullptr);
    GlobalAssetsData& globals = *main_::get_Globals();
    kept_feedbacks::play_once(lifeCostBonusRatio > Fix() ? globals.bankLifeExFeedback : globals.bankLifeFeedback, c);
}

// Picks the one command shown to the player for this start. The checks run from the most specific
// case down and each returns, so their order decides what is shown.
void show_start(Character& c, const Move& move, const std::shared_ptr<Link>& link, bool isForwardDash, bool isBackDash,
                const std::shared_ptr<Move>& replacedMove)
{
    if (!c.IsPlayer() || !game::has_view()) return;
    const float facing = c.get_Direction().obsolete_float();
    const PlayerCharacterController* player = move_rules::player_controller(c);
    const RawButtonEnum raw = player ? player->rawButton : RawButtonEnum::none;
    if (isForwardDash) return move_rules::show_command(C::forwardDash, MoveCommandEnum::none, facing, RawButtonEnum::none);
    if (isBackDash) return move_rules::show_command(C::backDash, MoveCommandEnum::none, facing, RawButtonEnum::none);
    if (!link) {
        // The player entered the command of the move that was asked for, so that one is shown and
        // not its replacement's.
        const Move& shown = replacedMove ? *replacedMove : move;
        if (c.controller->backAttack)
            return move_rules::show_command(C::None, MoveCommandEnum::none, facing,
                                            raw == RawButtonEnum::backAttackAX ? RawButtonEnum::backAttackAX
                                                                               : RawButtonEnum::backAttackSingle);
        if (shown.startCondition == C::pressB && shown.weaponType != WeaponTypeEnum::none &&
            !game::get_ctrl_option_legacy(0) && c.IsOnFloor())
            return move_rules::show_command(C::pressB, MoveCommandEnum::TapForward, facing, RawButtonEnum::none);
        return move_rules::show_command(shown.startCondition, shown.command, facing, raw);
    }
    const C condition = link->linkCondition;
    // Moves reached through these links show no command.
    if (condition == C::always || condition == C::holdOnlyForward || condition == C::grabContinue) return;
    // A pressA link is shown only while the jump press is at most 2 old by the controller's count.
    if (condition == C::pressA && player && player->timeSinceLastPressedJump > 2) return;
    move_rules::show_command(condition, link->command, facing, RawButtonEnum::none);
}

// Replacements are settled before anything is reset or paid, so in a chain only the move that
// finally starts has a cost. After that the order is reset, costs, input, display and last the
// state change, which begins the move.
void start_move_at_depth(CharacterState& state, const std::shared_ptr<Move>& move, const std::shared_ptr<Link>& link,
                         bool isForwardDash, bool isBackDash, bool forceStandMove, Fix lifeCostBonusRatio,
                         const std::shared_ptr<Move>& replacedMove, bool keepCommand, int32_t depth)
{
    if (!move) return;
    Character& c = CharacterState::get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data) return;
    if (std::shared_ptr<Move> replacement = replacement_of(*move, c, *data)) {
        // The recursion passes this move as the replaced one, so a chain A to B to C displays B.
        // It also drops keepCommand: a replacement started without a link consumes the input even
        // if the caller wanted it kept.
        if (depth < maxReplacementDepth)
            return start_move_at_depth(state, replacement, link, isForwardDash, isBackDash, forceStandMove,
                                       lifeCostBonusRatio, move, false, depth + 1);
        // No return here: two moves replacing each other alternate until depth 8, where the error
        // is logged and the move asked for at that depth starts.
        utils::data_error(std::string(c.dataRef.Path().view_or_empty()),
                          "Move replacements loop through " + move->ToString());
    }

    c.frictionCoef = one;
    c.gravityCoef = one;
    c.ResetCollidable();
    // Set before the state change because BeginMove reads the current move. endMoveState clears
    // the id only when the next state is not a move state, so it survives a change from one move
    // to another.
    c.currentMoveId = move->_index;
    c.hitIdThatConnectedList.Clear();
    c.hitObjectUidList.Clear();
    c.IsTradeHitOrParry = false;
    c._hitId = -1;
    c.IsInExtraDamageModeAfterParry = false;
    // A grab move keeps whoever is held, which change_state_to_stand_move needs to carry its
    // counters over.
    if (!move->isGrab) c.ungrab();
    CharacterController& controller = *c.controller;
    controller.on_start_move(*move);
    onboarding_tutorial(c, *move);
    CharacterState::pumpUpFriendsWakeUp();

    c.set_Stamina(c.stamina - move->StaminaCost);
    // Comes after the normal cost so that it overrides whatever stamina was left.
    if (move->SetStaminaToZero) c.set_Stamina(Fix());
    // The coefficient is a share of the full gauge: 0.5 with a furyMax of 100 costs 50.
    c.set_Fury(c.fury - game::Config().furyMax * move->furyCostCoef);
    move_rules::add_stars(c, -move->starCost);
    if (move->lifeCost > Fix()) pay_life(c, *move, lifeCostBonusRatio);

    if (!link) {
        // keepCommand matters only without a link. AirMove sets it for its landing move, so a
        // button pressed just before touching the floor is still there afterwards.
        if (!keepCommand) controller.validate_command();
    } else if (link->linkCondition != C::always && link->linkCondition != C::grabContinue) {
        // Links of the two excluded conditions leave the pending command for a later step to use.
        controller.validate_command();
    }
    show_start(c, *move, link, isForwardDash, isBackDash, replacedMove);
    c.moveHasHit = false;
    c.moveHasHitNotBlocked = false;

    const K k = state.kind();
    if (k == K::Crouch || k == K::CrouchMove) {
        // Tested first, so a crouching character stays crouched even when forceStandMove is set.
        state.ChangeState(K::CrouchMove);
    } else if (forceStandMove || k == K::StandWalk || k == K::StandMove || k == K::StandHit || k == K::StandGuard ||
               k == K::Dash || k == K::StandGuardHit) {
        // These kinds go to the floor state without a look at the height.
        state.change_state_to_stand_move();
    } else if ((k == K::Jump || k == K::AirMove) && c.speed.y != Fix()) {
        // Vertical speed alone is enough here: a jump that has just begun may still be at height
        // 0.
        state.change_state_to_air_move(CharacterState::ChangeStateMessageEnum::none);
    } else if (c.Y() != Fix()) {
        // Everything else goes by height, including a jump at its peak, where the speed is 0.
        state.change_state_to_air_move(CharacterState::ChangeStateMessageEnum::none);
    } else {
        state.change_state_to_stand_move();
    }
}

}  // namespace

// A null move, or a character without data, leaves the character untouched: no reset, no cost, no
// state change.
void CharacterState::start_move(const std::shared_ptr<Move>& move, const std::shared_ptr<Link>& link, bool isForwardDash,
                                bool isBackDash, bool forceStandMove, Fix lifeCostBonusRatio,
                                const std::shared_ptr<Move>& replacedMove, bool keepCommand)
{
    start_move_at_depth(*this, move, link, isForwardDash, isBackDash, forceStandMove, lifeCostBonusRatio, replacedMove,
                        keepCommand, 0);
}

// While someone is held, the grab counters pass from the old state object to the new one;
// otherwise both restart at 0. From an AirMove only grabMoveCount carries over, so vaultCount
// restarts.
void CharacterState::change_state_to_stand_move()
{
    const Character& c = get_Character();
    int32_t grabMoveCount = 0;
    int32_t vaultCount = 0;
    if (c.grabbedCharacterUidList.Count() > 0) {
        if (kind() == K::StandMove) {
            grabMoveCount = static_cast<const StandMove*>(this)->grabMoveCount;
            vaultCount = static_cast<const StandMove*>(this)->vaultCount;
        } else if (kind() == K::AirMove) {
            grabMoveCount = static_cast<const AirMove*>(this)->grabMoveCount;
        }
    }
    // The counters had to be read before this call, and can be written only after it, on the
    // object it returns.
    const std::shared_ptr<CharacterState> fresh = ChangeState(K::StandMove);
    auto& standMove = static_cast<StandMove&>(*fresh);
    standMove.grabMoveCount = grabMoveCount;
    standMove.vaultCount = vaultCount;
}

void CharacterState::BeginMove()
{
    Character& c = get_Character();
    if (!play_grab_walk_animation())
        if (const std::shared_ptr<Move>& move = c.CurrentMoveData())
            move_rules::play_by_name(*c.sprite, move->AnimationName(), AnimatedSprite::AnimationMode::OneShot);
    c.StickYAtMoveStart = c.controller->analogStickDirection.y;
    c.update_hit_cache();
}

// True means the animation has been dealt with, so BeginMove must not play the move's own over it.
bool CharacterState::play_grab_walk_animation()
{
    Character& c = get_Character();
    const std::shared_ptr<Move>& move = c.CurrentMoveData();
    if (!move || !move->grabCanWalk) return false;
    static const String grabWalk("GrabWalk");
    static const String grabStand("GrabStand");
    const CharacterController& controller = *c.controller;
    const bool walking = controller.WalkFactor > Fix();
    // Turns only while walking with a direction given, so a standing holder keeps facing the same
    // way.
    if (walking && controller.direction != Fix()) c.change_direction(controller.direction);
    const String& name = walking ? grabWalk : grabStand;
    AnimatedSprite& sprite = *c.sprite;
    if (!sprite.has_animation(name)) {
        // Started once: played again every frame, the move would never reach its end.
        const String animation = move->AnimationName();
        if (sprite.AnimationName() != animation)
            move_rules::play_by_name(sprite, animation, AnimatedSprite::AnimationMode::OneShot);
    } else if (sprite.AnimationName() != name) {
        // Reached only when another animation is playing, so repeated calls do not restart the
        // loop.
        sprite.play_animation_scaled(Fix::from_int(-1), name, -1, AnimatedSprite::AnimationMode::Loop, true, false, Fix());
    }
    return true;
}
