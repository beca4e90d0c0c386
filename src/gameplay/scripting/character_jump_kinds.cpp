// The character kinds of the command language that send a character through
// the air or slide its move: jumping onto the AI's target or to a free spot
// nearby, drifting a move in depth toward the target, and stopping a move's
// slide. Each acts on the context's character and does nothing without one.
#include "core/ellipse_collision.h"
#include "core/fix_math.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "gameplay/scripting/character_subjects.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/level_commands.h"

namespace scripting {
namespace {

StandMove* stand_move(Character& c)
{
    // The state test is what makes the static_cast valid. Callers take null to mean that there is
    // no move to slide.
    return c.state_is(CharacterStateKind::StandMove) ? static_cast<StandMove*>(c.state.get()) : nullptr;
}

void jump_to(Character& c, FixVec2 destination, Fix speedY, Fix maxHorizontalSpeed)
{
    // The same speedY goes into the horizontal calculation, so the two parts of the speed belong
    // to one jump and must be changed together.
    c.speed.y = speedY;
    c.set_LevelSpaceSpeed(c.get_speed_to_jump_to_target(destination, speedY, maxHorizontalSpeed));
}

void run_chr_jump_to_target(FunctionData::chr_jump_to_target& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    const std::shared_ptr<Character> target = ai_target(*c);
    // The speed is set once, from where the target stands now; nothing here follows a target that
    // moves during the flight.
    if (target) jump_to(*c, target->LevelSpacePosition(), kind.speedY, kind.maxHorizontalSpeed);
}

// No other team's body in the way at `point`.
bool free_of_opponents(const Character& c, FixVec2 point)
{
    // Both bodies are compared as ground ellipses, so height plays no part. The character itself
    // and its teammates never count, since they share its teamId.
    const FixEllipse_s placed(point, c.CollisionEllipseRadius());
    for (const std::shared_ptr<Character>& other : game::Characters())
        if (other && other->teamId != c.teamId &&
            math::intersect_ellipses(placed, FixEllipse_s(other->LevelSpacePosition(), other->CollisionEllipseRadius())))
            return false;
    return true;
}

void run_chr_jump_to_safe_place(FunctionData::chr_jump_to_safe_place& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    const FixVec2 p = c->LevelSpacePosition();
    const Fix dx = kind.distance.x * c->get_Direction();
    const Fix dy = kind.distance.y;
    // The order is the preference: diagonals before straight moves, and ahead before behind. With
    // a distance of (3, 1) and the character facing left, dx is -3 and the first spot tried is
    // offset by (-3, 1).
    const FixVec2 offsets[] = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}, {dx, Fix()}, {-dx, Fix()}, {Fix(), dy}, {Fix(), -dy}};
    FixVec2 destination = p;
    for (const FixVec2 offset : offsets) {
        const FixVec2 q = p + offset;
        // Each cast starts again from the character's own position, so one candidate does not
        // influence the next. A cast that reports a hit rules its candidate out.
        FixVec2 end = p;
        if (game::ellipse_cast_precise_with_sliding(end, c->CollisionEllipseRadius(), q, List<ContactPoint_s>(), false,
                                                    false, nullptr, false, false, 0, false))
            continue;
        // Stored before the opponents are checked, as a fallback: if no reachable spot is free of
        // them, the last reachable one is used. If every cast hits, the destination stays the
        // current position.
        destination = q;
        if (free_of_opponents(*c, q)) break;
    }
    using Dir = FunctionData::chr_jump_to_safe_place::DirectionEnum;
    // Only the sign is passed on, because set_Direction takes exactly 1 as facing right: a raw
    // distance of 3 would flip the sprite.
    const Fix toward = math::sign_not_zero(destination.x - c->X());
    if (kind.direction == Dir::forward) c->change_direction(toward);
    if (kind.direction == Dir::backward) c->change_direction(-toward);
    // A positive speedY jumps, even on the spot when no candidate was reachable. Otherwise the
    // character slides, which needs a StandMove to carry the displacement.
    if (kind.speedY > Fix()) {
        jump_to(*c, destination, kind.speedY, kind.maxHorizontalSpeed);
        return;
    }
    StandMove* move = stand_move(*c);
    if (destination == p || !move) return;
    const int32_t frames =
        kind.dynamicDisplacementFrameCount > 0 ? kind.dynamicDisplacementFrameCount : c->sprite->FrameCount();
    if (frames <= 0) {
        // An empty animation leaves no frames to spread the slide over.
        utils::data_error("FunctionData.chr_jump_to_safe_place",
                          "The current animation has no frames and no dynamicDisplacementFrameCount is given; no slide.");
        return;
    }
    // The way is split evenly over the frames: 60 units over 20 frames give 3 units per frame.
    move->dynamicDisplacement = (destination - p) / Fix::from_int(frames);
}

void run_displacement_toward_target(FunctionData::displacement_toward_target& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    StandMove* move = c ? stand_move(*c) : nullptr;
    const std::shared_ptr<Character> target = move ? ai_target(*c) : nullptr;
    if (!target) return;
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = c->sprite->Animation();
    if (!animation) return;
    Fix step;
    // The first frame with horizontal root motion stands for the whole move; later frames with
    // another displacement are not considered.
    for (const AnimatedSprite::Frame_t& frame : animation->runtimeFrameArray)
        if (frame.displacement.x != 0) {
            step = Fix::from_float(frame.displacement.x);
            break;
        }
    const Fix dx = target->X() - c->X();
    // This also keeps the division below from a zero dx. The move's drift and interrupt settings
    // then stay as they were.
    if (step == Fix() || dx == Fix()) return;
    // The depth drift is scaled so that depth and width are covered together. With a step of 2, a
    // target 100 away in x and 50 in z gives 50 * 2 / 100 = 1 per frame, then limited to maxSpeedZ
    // either way.
    move->additionalDisplacementZ =
        Fix::Clamp((target->Z() - c->Z()) * step / math::abs(dx), -kind.maxSpeedZ, kind.maxSpeedZ);
    move->interruptMoveIfAnyCollision = kind.interruptMoveIfAnyCollision;
    move->firstLinkAfterInterruptMove = kind.firstLinkAfterInterruptMove;
}

void run_chr_reset_dynamic_displacement(FunctionData::chr_reset_dynamic_displacement& /*kind*/,
                                        FunctionContext_s& context)
{
    // Clears only the slide set by chr_jump_to_safe_place; the depth drift toward a target is a
    // separate field and remains.
    if (StandMove* move = context.character ? stand_move(*context.character) : nullptr) move->dynamicDisplacement = FixVec2();
}

}  // namespace

void add_character_jump_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_jump_to_target, run_chr_jump_to_target>(table);
    set_kind<FunctionData::chr_jump_to_safe_place, run_chr_jump_to_safe_place>(table);
    set_kind<FunctionData::displacement_toward_target, run_displacement_toward_target>(table);
    set_kind<FunctionData::chr_reset_dynamic_displacement, run_chr_reset_dynamic_displacement>(table);
}

}  // namespace scripting
