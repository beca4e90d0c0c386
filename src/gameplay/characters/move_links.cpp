/*
 * Lets a running move give way to another move, a jump or a neutral state. interrupt scans the
 * character's moves in passes, from specific stick inputs down to none; take_open_link walks the
 * running move's links in order, has test_link judge the condition, adds the frame, hit and cost
 * tests, and hands the first that passes to take_link. A true answer means the state was already
 * changed, so the old move must not go on. The static CharacterState tests take no character but
 * read get_Character(), so the Character passed in has to be that same one.
 */
#include "gameplay/characters/move_links.h"

#include "core/fix_math.h"
#include "core/utils_checks.h"
#include "core/utils_log.h"
#include "core/exact_cast.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "schema/decor_data.h"
#include "schema/weapon_data.h"

#include <string>
#include <vector>

namespace {

using K = CharacterStateKind;
using Move = CharacterData::Move;
using Link = CharacterData::Link;
using C = MoveConditionEnum;
using M = MoveCommandEnum;

const Fix one = Fix::from_int(1);

// Counts uids, not resolved characters: a uid that no longer leads to a character still counts as
// held.
bool holds_somebody(const Character& c) { return c.grabbedCharacterUidList.Count() > 0; }

// Frames the button of that condition has been held; a condition with no
// button of its own (None, or beyond the three buttons) is not held.
int32_t held_frames(const CharacterController& controller, C condition)
{
    // The enumeration value less one is the slot: value 1 reads slot 0, while 0 gives -1 and ends
    // as zero frames in the range test.
    const int32_t index = static_cast<int32_t>(condition) - 1;
    const Array<int32_t>& held = controller.AttackButtonHeld;
    if (held.is_null() || index < 0 || index >= held.Length()) return 0;
    return held[index];
}

// Asks only for a held pickup with life left. The pickup's weapon type is not compared with the
// move's here.
bool needs_weapon_it_lacks(const Character& c, const Move& move)
{
    if (move.weaponType == WeaponTypeEnum::none || move.weaponType == WeaponTypeEnum::ignore) return false;
    return !c.heldPickup || c.heldPickup->life <= Fix();
}

// Each unsupported link is reported once per thread.
void report_unsupported_link(const Character& c, const Move& move, const Link& link)
{
    // Links are told apart by address, so two links with equal contents are each reported. The
    // stored pointers are only compared, never followed.
    thread_local std::vector<const Link*> reported;
    for (const Link* seen : reported)
        if (seen == &link) return;
    reported.push_back(&link);
    utils::data_error(std::string(c.dataRef.Path().view_or_empty()),
                      "Move " + move.ToString() + ": link " + std::string(link.moveName.view_or_empty()) +
                          " has a stick command links do not support");
}

// Turning comes before start_move so that the move begins with the new facing. The constant true
// lets interrupt return this call directly.
bool start_interrupt(CharacterState& state, const std::shared_ptr<Move>& move, bool turn)
{
    if (turn) CharacterState::change_direction_if_full_stick();
    state.start_move(move);
    return true;
}

// Yields null when the uid does not lead to a Character, so callers test the result before use.
Character* held_character(uint32_t uid)
{
    return exact_cast<Character>(game::get_physical_object_from_uid(uid).get());
}

// Compares the object's top with a line a quarter of the way up the character's hurt box. With a
// box from 0 to 2 the line is 0.5: an object topping out at 0.4 is low enough to be passed over,
// one at 0.5 is not.
bool is_higher_than_destroyable(Character& c, DestroyableObjectInstance& d)
{
    const Fix height = c.hurtBox.max.y - c.hurtBox.min.y;
    return d.get_HurtBox().max.y < c.hurtBox.min.y + height / Fix::from_int(4);
}

// The two flags stay apart because take_open_link can open a link by other means (always, a fury
// button), and a veto has to win over those as well.
struct LinkTest {
    bool open = false;
    bool blocked = false;
};

// The tests run in sequence and later ones may overwrite open, so their order is part of the rule.
// In contrast, blocked is only ever raised, never cleared.
LinkTest test_link(CharacterState& state, Character& c, const Move& move, const std::shared_ptr<Link>& linkRef)
{
    const Link& link = *linkRef;
    CharacterController& controller = *c.controller;
    LinkTest t;
    const C condition = link.linkCondition;
    if (condition == C::holdOnlyForward) {
        // This condition looks at neither link.Hold nor link.command; a jump or guard input in the
        // same frame closes it.
        t.open = controller.HoldForward && !controller.Jump && !controller.Guard;
    } else if (link.Hold == 0) {
        // The jump input also counts as pressA, so either one can open such a link, provided the
        // stick command fits.
        const bool byJump = condition == C::pressA && controller.Jump;
        t.open = (controller.AttackButton == condition || byJump) && CharacterState::is_command_valid_for_link(link.command);
        if (t.open && byJump)
            game::state->on_jump_cancel(c, move.name, linkRef);
    } else {
        // A nonzero Hold replaces the press test: with Hold at 20 the link opens once the counter
        // reads 20 and stays open while it is higher. The stick command is not asked for here.
        t.open = held_frames(controller, condition) >= link.Hold;
    }

    const bool standMove = state.kind() == K::StandMove;
    if (condition == C::secondVaultOrPressA) {
        // Only StandMove carries vaultCount, so the cast is valid only behind the kind test; other
        // states count as zero vaults.
        const int32_t vaults = standMove ? static_cast<StandMove&>(state).vaultCount : 0;
        // take_link raises the count for each pressA link taken while holding somebody, so after
        // two of them this opens without a jump input.
        t.open = controller.Jump || vaults >= 2;
        if (t.open) {
            game::state->record_move(c, TrainingMoveEnum::vaultJump);
            const PlayerCharacterController* player = move_rules::player_controller(c);
            // With one vault done the link can only be open through Jump, and the zero timer
            // limits the display to the frame of the press.
            if (vaults == 1 && player && player->timeSinceLastPressedJump == 0)
                move_rules::show_command(C::secondVaultOrPressA, M::none, c.get_Direction().obsolete_float(),
                                         RawButtonEnum::none);
        }
    } else if (condition == C::grabContinue) {
        t.open = holds_somebody(c);
    }
    // A Release condition discards the result so far: the link is open exactly when that button's
    // counter is zero, whatever was pressed. The tests below can still change it.
    if (link.Release != C::None) t.open = held_frames(controller, link.Release) == 0;
    if (condition == C::holdBack) {
        const PlayerCharacterController* player = move_rules::player_controller(c);
        // This can only open the link, never close it, and only for a player's controller. The
        // hold has to exceed the configured time; being equal is not enough.
        if (player && player->timeHoldingBack > game::Config().timeToHoldBackToDegrab) {
            t.open = true;
            game::state->record_move(c, TrainingMoveEnum::releaseGrab);
        }
    }
    // For an AI controller the detector's answer replaces the earlier result; for any other
    // controller the earlier result stands.
    if (condition == C::aiTargetInDetector && link.get_Move())
        if (auto* ai = exact_cast<AiCharacterController>(&controller)) t.open = ai->move_detector_intersects_target(*link.get_Move());
    // Closes the links of a grab move once nobody is held. A link with the always condition still
    // passes, since take_open_link opens it regardless of this flag.
    if (move.isGrab && !holds_somebody(c)) t.open = false;

    if (link.grabbedCharacterCondition == CharacterData::GrabbedCharacterConditionEnum::ally) {
        // An empty list blocks here, and one held character of another team is enough to block.
        if (!holds_somebody(c)) t.blocked = true;
        for (const uint32_t uid : c.grabbedCharacterUidList)
            if (const Character* held = held_character(uid); held && held->teamId != c.teamId) t.blocked = true;
    } else if (link.grabbedCharacterCondition == CharacterData::GrabbedCharacterConditionEnum::fat) {
        // Unlike the ally case, an empty list does not block. A held character without data counts
        // as not fat.
        for (const uint32_t uid : c.grabbedCharacterUidList)
            if (const Character* held = held_character(uid)) {
                const std::shared_ptr<CharacterData>& data = held->Data();
                if (!data || !data->isFat) t.blocked = true;
            }
    }
    // The phase test applies to AI controllers only; a player's link with a phase comparison is
    // not blocked by it.
    if (const auto* ai = exact_cast<const AiCharacterController>(&controller);
        ai && link.aiPhaseComparison != utils::ComparisonEnum::none &&
        !utils::compare(ai->phase, link.aiPhaseId, link.aiPhaseComparison, true))
        t.blocked = true;
    if (link.test) {
        // Only a negative result vetoes. Any other result leaves the link as the earlier tests
        // judged it, so the function cannot open a closed link.
        FunctionContext_s context = FunctionContext_s::of_character(c);
        link.test->execute(context);
        if (context.result == FunctionResultEnum::negative) t.blocked = true;
    }
    // Tested on the link's target, not on the running move; a link without a target needs no
    // weapon.
    if (const auto target = link.get_Move(); target && needs_weapon_it_lacks(c, *target)) t.blocked = true;
    // While an only-throw weapon is in hand and nobody is held, every link but an always link is
    // blocked.
    if (const WeaponData* weapon = move_rules::held_weapon(c);
        weapon && weapon->onlyThrow && !holds_somebody(c) && condition != C::always)
        t.blocked = true;
    if (condition == C::hitWall || condition == C::hitWallStrict) {
        const bool strict = condition == C::hitWallStrict;
        bool wall = CharacterState::collision_list_is_wall(c.lastFrameCollisionList, strict);
        // The held characters' contacts count as well, but are judged with this character's facing
        // and hurt box, because collision_list_is_wall reads get_Character().
        for (const uint32_t uid : c.grabbedCharacterUidList)
            if (const Character* held = held_character(uid); !wall && held)
                wall = CharacterState::collision_list_is_wall(held->lastFrameCollisionList, strict);
        if (wall) t.open = true;
    } else if (condition == C::touchEnemy) {
        // The first living enemy on the floor whose hurt box overlaps is taken, in the order of
        // the game's list. Its uid is stored on the character, so list order decides between
        // several.
        for (const std::shared_ptr<Character>& other : game::Characters()) {
            if (other->teamId == c.teamId || !other->IsOnFloor() || other->life <= Fix()) continue;
            if (!other->hurtBox.intersects(c.hurtBox)) continue;
            t.open = true;
            c.lastTouchEnemyLinkUid = other->uid;
            break;
        }
    }
    return t;
}

// Lets a fury button stand for its plain button, so a furyB input opens a pressB link. This path
// skips the Hold and stick tests in test_link, but not its vetoes.
bool fury_opens(C button, C condition)
{
    return (button == C::furyB && condition == C::pressB) || (button == C::furyX && condition == C::pressX) ||
           (button == C::furyY && condition == C::pressY);
}

// Expects a link that has passed all tests of take_open_link; nothing is checked again here.
void take_link(CharacterState& state, Character& c, const Move& move, const std::shared_ptr<Link>& link)
{
    CharacterController& controller = *c.controller;
    const C condition = link->linkCondition;
    // Read once at the start, because the ungrab calls below would change the answer.
    const bool held = holds_somebody(c);
    // An explicit turn flips the facing whatever the stick says. Otherwise a full stick may turn
    // the character, except on links that open without a press and while somebody is held.
    if (link->turn) c.change_direction(-c.get_Direction());
    else if (condition != C::always && condition != C::grabContinue && !held) CharacterState::change_direction_if_full_stick();
    // The counters are raised while state is still the StandMove that carries them, before a move
    // or another state is started.
    if (held && state.kind() == K::StandMove) {
        auto& standMove = static_cast<StandMove&>(state);
        if (condition == C::pressA) {
            ++standMove.vaultCount;
            game::state->record_move(c, TrainingMoveEnum::vault);
        } else if (condition != C::always && condition != C::grabContinue) {
            // This count is what validate_grab_move_count compares with a link's minGrabMoveCount;
            // always and grabContinue links do not add to it.
            ++standMove.grabMoveCount;
        }
    }
    // A link without a target ends the move: with an upward jumpSpeed it launches the character,
    // otherwise it goes to standing or jumping.
    if (!link->get_Move()) {
        if (held) c.canNotGrabTimer = 10;
        c.ungrab();
        if (link->jumpSpeed.y > Fix()) {
            c.sprite->position.y += link->jumpHeight;
            // The horizontal speed is relative to the facing: 3 with a facing of -1 gives -3. Only
            // the vertical speed is scaled by the configured multiplier.
            c.speed.x = link->jumpSpeed.x * c.get_Direction();
            c.speed.y = link->jumpSpeed.y * game::Config().hitVerticalForceMultiplier;
            game::state->on_jump_cancel(c, move.name, link);
            CharacterState::set_jump_count(0);
            state.ChangeState(K::Jump);
            controller.ValidateJump();
        } else {
            if (c.speed.y > Fix()) game::state->on_jump_cancel(c, move.name, link);
            state.change_state_to_stand_or_jump();
        }
        return;
    }
    // The dash direction has the last word on facing, overriding a turn made above.
    if (link->command == M::ForwardForward) c.change_direction(controller.Dash.x);
    const std::shared_ptr<CharacterData::Move> target = link->get_Move();
    // Only a grab move may keep the held characters; for any other target they are released before
    // it starts.
    if (!target->isGrab) c.ungrab();
    state.start_move(target, link);
}

}  // namespace

namespace move_links {

// The order of the passes is the priority: a diagonal beats a single direction, and a move without
// a command comes last. Within a pass the first fitting move wins.
bool interrupt(CharacterState& state, Character& c, const Move& move)
{
    // An enemy's move without links is interrupted by its AI only.
    if (!c.IsPlayer() && (move.linkArray.is_null() || move.linkArray.Length() == 0)) {
        // The AI's answer is started without the button, stance and cost tests that candidate
        // applies to a player's moves.
        auto* ai = exact_cast<AiCharacterController>(c.controller.get());
        const std::shared_ptr<Move> next = ai ? ai->get_interrupt_move() : nullptr;
        return next && start_interrupt(state, next, false);
    }
    CharacterController& controller = *c.controller;
    const C button = controller.AttackButton;
    if (button == C::None) return false;
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data || data->moveArray.is_null()) return false;
    const Array<std::shared_ptr<Move>>& moves = data->moveArray;
    // The start condition must equal the button exactly; the furyAny and only-throw substitutions
    // of check_attack_button do not apply to interrupts.
    const auto candidate = [&](const std::shared_ptr<Move>& m) {
        return m && m->startCondition == button && state.is_valid_for_link_interrupt(*m);
    };
    const FixVec2 stick = controller.digitalStickDirection;
    const Fix facing = c.get_Direction();
    for (const std::shared_ptr<Move>& m : moves)
        if (candidate(m) && CharacterState::checkDiagonals(*m)) return start_interrupt(state, m, true);
    // HoldForward is left out because its own pass below adds a stick test, and none because it
    // must wait until every direction has been tried.
    for (const std::shared_ptr<Move>& m : moves)
        if (candidate(m) && m->command != M::none && m->command != M::HoldForward && m->command == controller.Command)
            return start_interrupt(state, m, true);
    const PlayerCharacterController* player = move_rules::player_controller(c);
    // The back tap must be recent at the moment of the press: a timer of 3 passes, 4 does not. Up
    // and down are excluded so that they keep their own moves.
    const bool backWithX = game::get_ctrl_back_attack_with_back_x(c.playerId) && stick.x == -facing &&
                           controller.Command != M::Up && stick.y != -one && player &&
                           player->timeTillTapStickBackWhenLastPressedAttackButton < 4;
    // Passing false keeps the facing; otherwise the stick held back could turn the character
    // before the backward move starts.
    for (const std::shared_ptr<Move>& m : moves)
        if (candidate(m) && m->command == M::Backward && (backWithX || controller.backAttack))
            return start_interrupt(state, m, false);
    for (const std::shared_ptr<Move>& m : moves)
        if (candidate(m) && m->command == M::ForwardForward && !controller.Dash.IsZero()) {
            // Turns towards the dash itself, hence the false on the next line: the stick must not
            // turn the character again.
            c.change_direction(controller.Dash.x);
            return start_interrupt(state, m, false);
        }
    for (const std::shared_ptr<Move>& m : moves)
        if (candidate(m) && m->command == M::HoldForward && controller.Command == M::HoldForward && stick.y != -one)
            return start_interrupt(state, m, true);
    for (const auto entry : data->_moveByName) {
        const std::shared_ptr<Move>& m = entry.second;
        if (!candidate(m) || m->command != M::none) continue;
        // A neutral move yields when the stick points at a command that has a move for this button
        // and stance. noMoveExists ignores costs, so pressing down with too little stamina for the
        // HoldDown move starts nothing instead of the neutral move.
        if (stick.y == -one && !state.noMoveExists(M::HoldDown)) continue;
        if (controller.Command == M::Up && !state.noMoveExists(M::Up)) continue;
        if (stick.x == facing && !state.noMoveExists(M::HoldForward)) continue;
        return start_interrupt(state, m, true);
    }
    return false;
}

bool jump_cancel(CharacterState& state, Character& c, const Move& move)
{
    if (state.kind() != K::StandMove || c.sprite->frame < move.InteruptStartFrame) return false;
    // The always-hit flag passes this test only; the launch below still demands a real, unblocked
    // hit.
    if (!c.moveHasHit && !move.alwaysConsiderThatTheMoveHasHit) return false;
    const CharacterController& controller = *c.controller;
    const bool launcher = c.IsPlayer() && move.IsLauncher;
    // AutomaticAirCombo counts as a request only while EasyDash is zero.
    const bool asked = controller.Jump || controller.AutoJumpCancel || (move.AutomaticAirCombo && controller.EasyDash == Fix());
    if (!(asked || launcher) || move_rules::anim_is(*c.sprite, AnimationEnum::JumpStart) || !c.moveHasHitNotBlocked)
        return false;
    const std::shared_ptr<CharacterData>& data = c.Data();
    const Fix horizontal = data ? data->jumpHorizontalSpeed : Fix();
    // A launcher sends the player forward along the facing; otherwise the controller's direction
    // decides, so a direction of 0 jumps straight up.
    c.speed.x = (launcher ? c.get_Direction() : controller.direction) * horizontal;
    c.speed.y = (data ? data->jumpVerticalSpeed : Fix()) * game::Config().hitVerticalForceMultiplier;
    // Must run before the state changes, as it reads the current move to see whether it is a
    // taunt.
    CharacterState::pumpUpFriendsWakeUp();
    game::state->on_jump_cancel(c, move.name, nullptr);
    state.ChangeState(K::Jump);
    return true;
}

// The first link that passes everything is taken, so the order of linkArray is its priority and
// later links are not looked at.
bool take_open_link(CharacterState& state, Character& c, const Move& move)
{
    if (move.linkArray.is_null()) return false;
    const C button = c.controller->AttackButton;
    const Fix frame = c.sprite->frame;
    for (const std::shared_ptr<Link>& link : move.linkArray) {
        if (!link) continue;
        // A link naming a move the character lacks never fires (only a link naming none is a jump).
        if (!link->get_Move() && !String::IsNullOrEmpty(link->moveName)) continue;
        if (!CharacterState::link_command_is_supported(link->command)) {
            report_unsupported_link(c, move, *link);
            continue;
        }
        const LinkTest t = test_link(state, c, move, link);
        // These two alternatives open a link even when test_link left it closed, which is why
        // blocked is tested separately below.
        const bool opened = t.open || link->linkCondition == C::always || fury_opens(button, link->linkCondition);
        // Both ends belong to the window: with 4 to 8, frames 4 and 8 pass and 8.5 does not. A
        // sprite playing backwards passes on any frame.
        const bool inWindow = (link->firstFrame <= frame && frame <= link->lastFrame) || !c.sprite->forward;
        const bool hit = !link->mustHitBefore || c.moveHasHit || move.alwaysConsiderThatTheMoveHasHit;
        if (!opened || !inWindow || !hit || t.blocked) continue;
        // A link without a target passes a null move, which the cost test accepts, so jump links
        // have no cost.
        if (!CharacterState::has_enough_stamina_life_fury_and_more(link->get_Move().get()) ||
            !state.validate_grab_move_count(link->minGrabMoveCount))
            continue;
        take_link(state, c, move, link);
        return true;
    }
    return false;
}

}  // namespace move_links

// Unlike has_enough_stamina_life_fury_and_more alone, this also asks for the move's permission to
// follow a hit and, by default, refuses the move already running.
bool CharacterState::is_valid_for_link_interrupt(const Move& move) const
{
    const Character& c = get_Character();
    if (needs_weapon_it_lacks(c, move)) return false;
    if (!check_start_stance(move.startStance) || !has_enough_stamina_life_fury_and_more(&move) ||
        !move.canBeLinkedAfterAnyHit)
        return false;
    return move.canBeLinkedWithItself || !isSameMove(&move, c.CurrentMoveData().get());
}

// Moves are the same by address or by an equal, non-empty tag. Two untagged moves are different,
// or every untagged move would count as a repeat of the others.
bool CharacterState::isSameMove(const Move* a, const Move* b)
{
    if (a == b) return true;
    if (!a || !b || String::IsNullOrEmpty(a->tagForSelfLinkTest) || String::IsNullOrEmpty(b->tagForSelfLinkTest))
        return false;
    return a->tagForSelfLinkTest.view_or_empty() == b->tagForSelfLinkTest.view_or_empty();
}

// Has to list the same commands as is_command_valid_for_link: one missing here is reported as a
// data error, one missing there never opens by a press.
bool CharacterState::link_command_is_supported(MoveCommandEnum command)
{
    switch (command) {
    case M::none:
    case M::HoldForward:
    case M::ForwardForward:
    case M::HoldDown:
    case M::Up:
    case M::Backward:
    case M::DiagonalUp:
    case M::DiagonalDown:
    case M::BackwardDiagonalUp:
    case M::BackwardDiagonalDown: return true;
    default: return false;
    }
}

// Sides are relative to the facing: with a facing of -1, a stick x of -1 is forward. Single
// directions ignore the other axis, so down-forward satisfies HoldForward, HoldDown and
// DiagonalDown alike.
bool CharacterState::is_command_valid_for_link(MoveCommandEnum command)
{
    const Character& c = get_Character();
    const CharacterController& controller = *c.controller;
    const FixVec2 stick = controller.digitalStickDirection;
    const Fix facing = c.get_Direction();
    switch (command) {
    case M::none: return true;
    case M::HoldForward: return stick.x == facing;
    case M::ForwardForward: return !controller.Dash.IsZero();
    case M::HoldDown: return stick.y == -one;
    case M::Up: return stick.y == one;
    case M::Backward: return stick.x == -facing;
    case M::DiagonalUp: return stick.y == one && stick.x == facing;
    case M::DiagonalDown: return stick.y == -one && stick.x == facing;
    case M::BackwardDiagonalUp: return stick.y == one && stick.x == -facing;
    case M::BackwardDiagonalDown: return stick.y == -one && stick.x == -facing;
    default: return false;  // not supported in links (link_command_is_supported)
    }
}

// One fitting contact is enough. The strict form also passes over holes, contacts too high on a
// zone and low destroyable objects.
bool CharacterState::collision_list_is_wall(const List<ContactPoint_s>& contacts, bool strict)
{
    if (contacts.is_null()) return false;
    Character& c = get_Character();
    const Fix facing = c.sprite->flipX ? -one : one;
    const std::shared_ptr<DecorData> decor = strict ? game::Decor() : nullptr;
    for (const ContactPoint_s& contact : contacts) {
        // Keeps surfaces that face the character and are steep enough: facing right, the normal
        // must point left. The raw 45875 is about 0.7 (45875 / 65536), so a flatter surface such
        // as a floor is skipped.
        if (math::sign(contact.normal.x) != -facing || math::abs(contact.normal.y) >= Fix(45875)) continue;
        if (!strict) return true;
        // A contact without a valid zone, or a game without decor, skips the zone tests and can
        // still count as a wall.
        if (contact.zoneId >= 0 && decor && !decor->_zoneArray.is_null() && contact.zoneId < decor->_zoneArray.Length()) {
            const std::shared_ptr<DecorObject::Zone>& zone = decor->_zoneArray[contact.zoneId];
            if (zone && zone->type == DecorZoneEnum::hole) continue;
            // The middle of the hurt box is compared: a box from 1 to 3 has its centre at 2, which
            // is too high for a zone whose limit is 1.5.
            const Fix centre = (c.hurtBox.min.y + c.hurtBox.max.y) / Fix::from_int(2);
            if (zone && centre > zone->maxWallBounceHeight) continue;
        }
        const auto destroyable = std::dynamic_pointer_cast<DestroyableObjectInstance>(
            game::get_physical_object_from_uid(contact.objectUid));
        if (destroyable && is_higher_than_destroyable(c, *destroyable)) continue;
        return true;
    }
    return false;
}
