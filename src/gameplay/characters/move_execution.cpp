// One frame of the current move (UpdateMove): its animation and feedbacks,
// its own motion (stick-controlled walk, scripted displacement, approach to
// the last touched enemy, bounce off walls), then whether it is interrupted
// by another move, cancelled into a jump, continued through a link or ended.
// Every path that starts another move or changes state ends the frame's
// update at once. The interrupt passes allocate nothing.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/characters/move_links.h"
#include "gameplay/characters/move_rules.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "gameplay/objects/destroyable_object_instance.h"

namespace {

using K = CharacterStateKind;
using Move = CharacterData::Move;
using C = MoveConditionEnum;
using M = MoveCommandEnum;

const Fix one = Fix::from_int(1);
// This bound and the next limit the value controlled_walk gives the animation, however strong the
// speed buffs or slowdowns are.
constexpr Fix minAnimationSpeed{52429};  // 0.8
const Fix maxAnimationSpeed = Fix::from_int(10);

int32_t hit_id_at(AnimatedSprite& sprite)
{
    // The frame is fractional while animations advance by parts of a frame, so it is rounded down
    // before the lookup.
    return game::get_hit_id(*sprite.Animation(), math::floor_to_int(sprite.frame));
}

bool has_hit_to_come(AnimatedSprite& sprite, const Move& move)
{
    const int32_t id = game::get_next_hit_id(*sprite.Animation(), math::floor_to_int(sprite.frame));
    // The animation can name a hit that the move's array lacks or leaves empty; neither counts as
    // a hit to come.
    return id >= 0 && !move.hitArray.is_null() && id < move.hitArray.Length() && move.hitArray[id];
}

void keep_effect(AnimatedSprite& sprite, AssetRef_s<FeedbackData>& effect)
{
    if (utils::is_null_or_whitespace(effect.Path().view_or_empty())) return;
    sprite.add_feedback_unique(effect, false);
}

void buff_feedbacks(Character& c)
{
    static const String anyMove("anyMove");
    GlobalAssetsData& globals = *main_::get_Globals();
    const struct {
        SurvivalBuffEnum buff;
        Array<AssetRef_s<FeedbackData>>* variants;
    } buffs[] = {{SurvivalBuffEnum::toxic, &globals.moveToxic},
                 {SurvivalBuffEnum::fire, &globals.moveFire},
                 {SurvivalBuffEnum::electric, &globals.moveElectric}};
    GameState& game = *game::state;
    for (const auto& entry : buffs) {
        if (!CharacterState::is_buff_active(entry.buff)) continue;
        int32_t until = 0;
        // Variant 1 is used while the stored end time lies ahead. A first pass at frame 100 uses
        // variant 0 and stores 160; a pass at 101 finds 160 and uses variant 1. The buffs share
        // one entry, and a missing variant adds nothing.
        const int32_t variant = game.endTimeByBuffEffect.TryGetValue(anyMove, until) && until > game.framesElapsed ? 1 : 0;
        game.endTimeByBuffEffect.set_Item(anyMove, game.framesElapsed + 60);
        Array<AssetRef_s<FeedbackData>>& variants = *entry.variants;
        if (!variants.is_null() && variant < variants.Length()) c.sprite->add_feedback_unique(variants[variant], false);
    }
}

// A destroyable held against: the controlled walk does not push the held character into it.
bool held_character_pushes_a_destroyable(const Character& c, FixVec2 stick)
{
    if (c.grabbedCharacterUidList.Count() == 0) return false;
    const auto held = exact_pointer_cast<Character>(game::get_physical_object_from_uid(c.grabbedCharacterUidList[0]));
    if (!held) return false;
    for (const ContactPoint_s& contact : held->lastFrameCollisionList) {
        // A contact whose normal points along the stick is one the held character is moving away
        // from; only those it is pushed into or along can block the walk.
        if (contact.normal.x * stick.x + contact.normal.y * stick.y > Fix()) continue;
        if (std::dynamic_pointer_cast<DestroyableObjectInstance>(game::get_physical_object_from_uid(contact.objectUid)))
            return true;
    }
    return false;
}

void controlled_walk(Character& c, const Move& move, const CharacterData& data)
{
    const CharacterController& controller = *c.controller;
    if (move.controlSpeed.IsZero() || controller.analogStickDirection.IsZero()) return;
    if (held_character_pushes_a_destroyable(c, controller.analogStickDirection)) return;
    // The animation follows the average of both speed ratios: 1.2 and 1.0 give 1.1. The
    // displacement below uses each axis ratio separately and without the limits.
    const FixVec2 walk = c.WalkSpeedWithBuffsPhaseStance();
    // A zero walking speed in the data would divide by zero: that component counts as unchanged.
    const FixVec2 ratio(data.walkSpeed.x == Fix() ? one : walk.x / data.walkSpeed.x,
                        data.walkSpeed.y == Fix() ? one : walk.y / data.walkSpeed.y);
    c.sprite->frameDurationMultiplier =
        std::clamp((ratio.x + ratio.y) / Fix::from_int(2), minAnimationSpeed, maxAnimationSpeed);
    CharacterState::walk_modify_character_position(move.controlSpeed * ratio);
}

void approach_last_touched_enemy(Character& c, const Move& move)
{
    if (move.autoMoveType == CharacterMoveAutoMoveEnum::none) return;
    const auto target = exact_pointer_cast<Character>(game::get_physical_object_from_uid(c.lastTouchEnemyLinkUid));
    if (!target) return;
    // The first mode aims about 0.1 beyond the target in depth. The other stops beside it with the
    // boxes touching: facing right, with half widths of 0.5 each and a target at 10, the goal is
    // 9.
    FixVec2 goal = target->LevelSpacePosition();
    if (move.autoMoveType == CharacterMoveAutoMoveEnum::moveTowardLastTouchedEnemy)
        goal.y = goal.y + Fix(6554);
    else
        goal.x = goal.x - c.get_Direction() * (c.MainHurtBoxHalfWidth() + target->MainHurtBoxHalfWidth());
    // With no frame left there is nothing to spread the approach over.
    const Fix remaining = Fix::from_int(c.sprite->FrameCount()) - c.sprite->frame;
    if (remaining <= Fix()) return;
    // Worked out anew each frame, so the approach follows a moving target and still arrives as the
    // animation ends: 3 units with 6 frames left is a step of 0.5. Level depth runs opposite to z,
    // hence the minus sign.
    const FixVec2 step = (goal - c.LevelSpacePosition()) / remaining;
    c.translate(step.x, Fix(), -step.y);
}

void bounce_on_background(Character& c)
{
    const List<ContactPoint_s>& contacts = c.lastFrameCollisionList;
    if (contacts.is_null() || contacts.Count() == 0) return;
    FixVec2 sum;
    for (const ContactPoint_s& contact : contacts) sum = sum + contact.normal;
    // Averaging lets a corner act as a single slanted wall.
    FixVec2 normal = sum / Fix::from_int(contacts.Count());
    const std::shared_ptr<GraphicsConfigData> graphics = main_::get_GraphicsConfig();
    const Fix ratio = Fix::from_float(graphics ? graphics->zxVisualRatio : 0.0f);
    // Opposed normals cancelling out, or a depth ratio of 0 in the data, give no wall to bounce on.
    if (normal.IsZero() || ratio == Fix()) return;
    normal.normalize();
    const FixVec2 scale(one, ratio);
    const FixVec2 speed = c.LevelSpaceSpeed();
    // Taken before the reflection, because scaling the depth axis would otherwise change how fast
    // the character moves.
    const Fix length = speed.get_magnitude_can_be_zero();
    const FixVec2 v1 = speed / scale;
    const FixVec2 n1 = (normal / scale).get_normalized_can_be_zero();
    const Fix d = v1.x * n1.x + v1.y * n1.y;
    // A product of 0 or more means the character is already leaving the wall or sliding along it;
    // reflecting then would send it back in.
    if (d >= Fix()) return;
    // Ordinary mirror reflection: speed (3, 0) against normal (-1, 0) gives d = -3 and a result of
    // (-3, 0).
    const FixVec2 v2 = v1 - n1 * (Fix::from_int(2) * d);
    c.set_LevelSpaceSpeed((v2 * scale).get_normalized_can_be_zero() * length);
    c.change_direction(c.speed.x > Fix() ? one : -one);
}

}  // namespace

void CharacterState::UpdateMove()
{
    Character& c = get_Character();
    CharacterController& controller = *c.controller;
    AnimatedSprite& sprite = *c.sprite;
    c.update_hit_cache();
    c.clean_grabbed_character_list();
    c.playerIdThatHitMeLast = -1;
    play_grab_walk_animation();

    Move* move = c.CurrentMoveData().get();
    // Looked up before the animation advances, so the effect matches the frame that has just been
    // shown.
    if (move) keep_effect(sprite, has_hit_to_come(sprite, *move) ? move->effectBeforeLastHit : move->effectAfterLastHit);
    if (c.dynamicBonusIdList.Count() > 0) buff_feedbacks(c);

    // Remembered so that passing into another hit of the same move can be noticed after the
    // animation has advanced.
    const int32_t hitBefore = hit_id_at(sprite);
    c.update_animation(true);
    if (kind() == K::StandMove) c.sprite->position.z += static_cast<StandMove*>(this)->additionalDisplacementZ;
    if (hit_id_at(sprite) != hitBefore) {
        // Each hit of a move starts with an empty list; otherwise a target struck by the first hit
        // would still be listed for the second.
        c.hitObjectUidList.Clear();
        c.IsTradeHitOrParry = false;
        c._hitId = -1;
    }

    // The frame has moved since the first refresh, so both the cache and the move pointer are
    // renewed before the rules below use them.
    c.update_hit_cache();
    move = c.CurrentMoveData().get();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!move || !data) return;

    // Tried before the move's own motion, so a frame that switches to a fury move applies none of
    // the old move's displacement.
    if (!move->isFury && c.IsOnFloor() && interrupt_by_fury_move()) {
        c.speed.y = Fix();
        return;
    }
    if (c.get_SuperArmor() && !move->superArmorCanBeGrabbed) c.push_opponents_on_ground();
    controlled_walk(c, *move, *data);
    if (move->controlDirection && controller.direction != Fix()) c.change_direction(controller.direction);
    if (kind() == K::StandMove) {
        // Given in level space, so its second component is subtracted from z.
        const FixVec2 displacement = static_cast<StandMove*>(this)->dynamicDisplacement;
        if (!displacement.IsZero()) {
            c.sprite->position.x += displacement.x;
            c.sprite->position.z -= displacement.y;
        }
    }
    approach_last_touched_enemy(c, *move);
    if (move->bounceOnBackground) bounce_on_background(c);

    // The order sets the priority: interrupt, jump cancel, then link. Each returns true when it
    // has acted, and the old move must not be used after that.
    if (!move->cannotBeInterupted && move_links::interrupt(*this, c, *move)) return;
    if (move_links::jump_cancel(*this, c, *move)) return;
    if (move_links::take_open_link(*this, c, *move)) return;

    const Fix frame = sprite.frame;
    // Past the end frame a new move may start even if the interrupt frame below is set later; the
    // end frame itself does not count, while the interrupt frame does.
    if (frame > move->endOfMoveFrame && start_move_if_input(false)) {
        change_direction_if_full_stick();
        return;
    }
    if (frame >= move->canBeInterruptedByAnyMoveAfterFrame && start_move_if_input(false)) {
        change_direction_if_full_stick();
        return;
    }
    // A jump comes after the attempt to start a move, so a move wins when both are pressed.
    if (frame >= move->canBeInterruptedByAnyMoveAfterFrame && c.IsOnFloor() && controller.Jump) {
        pumpUpFriendsWakeUp();
        change_state_to_stand_or_jump();
        return;
    }
    // With no direction or jump pressed, the move plays out to its last frame; either input cuts
    // the tail after the end frame.
    if (sprite.finished || (frame > move->endOfMoveFrame && (controller.direction != Fix() || controller.Jump))) {
        pumpUpFriendsWakeUp();
        // Reported before the state change, while the move and its name are still the current
        // ones.
        if (controller.Jump) game::state->on_jump_cancel(c, move->name, nullptr);
        change_state_to_stand_or_jump();
        return;
    }
    // A grab that holds nobody is dropped only up to and including this frame; later it plays on
    // as a missed grab.
    if (move->isGrab && c.grabbedCharacterUidList.Count() == 0 &&
        frame <= Fix::from_int(move->grabInterruptWhenNoTargetMaxFrame))
        change_state_to_stand_or_jump();
}
