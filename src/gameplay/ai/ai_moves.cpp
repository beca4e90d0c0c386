// The AI's attacks: the weighted move order, which moves are valid now,
// the detectors a target must stand in, and the intents that start a move.
#include "core/fix_math.h"
#include "gameplay/ai/ai_scratch.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "schema/character_move.h"
#include "schema/pickup_data.h"

#include <algorithm>
#include <limits>

namespace {

// How far ahead airborne boxes are moved: ten frames of the current speed.
constexpr Fix speedAdjustFrames = Fix::from_int(10);
constexpr Fix reachableWithin = Fix::from_int(100);

using MovePtr = std::shared_ptr<CharacterData::Move>;

// The result points into the character data and owns nothing, so it must not outlive that data.
// Null stands for both missing data and a missing move array.
const Array<MovePtr>* moves_of(const std::shared_ptr<CharacterData>& data)
{
    return data && !data->moveArray.is_null() ? &data->moveArray : nullptr;
}

// The move's animation in the character's sprite data, or none.
std::shared_ptr<AnimatedSpriteData::Animation> animation_of(Character& c, const CharacterData::Move& move)
{
    const std::shared_ptr<AnimatedSpriteData> sprite = c.sprite ? c.sprite->Data() : nullptr;
    return sprite ? sprite->get_animation(move.AnimationName()) : nullptr;
}

bool has_detection_box(Character& c, const CharacterData::Move& move)
{
    const std::shared_ptr<AnimatedSpriteData::Animation> animation = animation_of(c, move);
    return animation && game::contains(animation->boxArray, CollisionBoxEnum::detection);
}

}  // namespace

// Created on first use with one entry per move, so index i means the same move in both arrays. The
// length is not adjusted afterwards, which is why callers that walk the moves also check it
// against this array.
Array<AiCharacterController::MoveInfo_s>& AiCharacterController::MoveInfoArray()
{
    if (moveInfoArray.is_null()) {
        const Array<MovePtr>* moves = moves_of(game::character->Data());
        moveInfoArray = Array<MoveInfo_s>(moves ? moves->Length() : 0);
    }
    return moveInfoArray;
}

// Rebuilds orderedMoveIdList by drawing moves without replacement, each with a chance in
// proportion to its weight, so heavy moves tend to come early. Moves without a positive weight or
// a detection box never enter the list, and find_possible_move and get_interrupt_move therefore
// never pick them.
void AiCharacterController::shuffle_moves_order()
{
    Character& c = *game::character;
    const Array<MovePtr>* moves = moves_of(c.Data());
    orderedMoveIdList.Clear();
    if (!moves) return;
    List<int32_t>& candidates = ai_scratch::move_ids();
    candidates.Clear();
    for (int32_t i = 0; i < moves->Length(); ++i)
        if (const MovePtr& move = (*moves)[i]; move && move->aiWeight > 0 && has_detection_box(c, *move))
            candidates.Add(i);
    RandomGenerator& random = game::Random();
    while (candidates.Count() > 0) {
        // Weights summed in 64 bits: data may hold any Int32 weights.
        int64_t total = 0;
        for (const int32_t id : candidates) total += (*moves)[id]->aiWeight;
        const int64_t r = random.Next(0, static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
        int64_t running = 0;
        int32_t taken = candidates.Count() - 1;
        // Finds the candidate whose share of the summed weights holds r. With weights 3 and 1, an
        // r of 0, 1 or 2 takes the first, since 3 > r, and an r of 3 takes the second.
        for (int32_t k = 0; k < candidates.Count(); ++k) {
            running += (*moves)[candidates[k]]->aiWeight;
            if (running > r) {
                taken = k;
                break;
            }
        }
        orderedMoveIdList.Add(candidates[taken]);
        candidates.RemoveAt(taken);
    }
    // Turns the list until its head may be first: A, B, C with only C allowed becomes C, A, B. The
    // count bounds the loop; if no move may be first, the full turn restores the drawn order.
    for (int32_t n = orderedMoveIdList.Count(); n > 0; --n) {
        const int32_t head = orderedMoveIdList[0];
        if ((*moves)[head]->aiCanBeFirst) break;
        orderedMoveIdList.RemoveAt(0);
        orderedMoveIdList.Add(head);
    }
}

// Tests stance, costs, weapon, cooldown and phase, but not whether a target is in reach; that is
// the detectors' part.
bool AiCharacterController::is_move_valid(const CharacterData::Move& move)
{
    Character& c = *game::character;
    if (!c.state || !c.state->check_start_stance(move.startStance) ||
        !CharacterState::has_enough_stamina_life_fury_and_more(&move))
        return false;
    if (c.stamina < move.AiMinStamina) return false;
    // A move of type none needs empty hands, ignore accepts whatever is held, and the others need
    // a held weapon of exactly their type.
    if (move.weaponType == WeaponTypeEnum::none) {
        if (c.heldPickup) return false;
    } else {
        if (!c.heldPickup) return false;
        if (move.weaponType != WeaponTypeEnum::ignore) {
            const std::shared_ptr<PickupData> pickup = c.heldPickup->pickupDataRef.get();
            if (!pickup || !pickup->weapon || pickup->weapon->type != move.weaponType) return false;
        }
    }
    const Array<MovePtr>* moves = moves_of(c.Data());
    Array<MoveInfo_s>& infos = MoveInfoArray();
    // The cooldown is found by the move's address. A move that is not in the array has none and
    // passes.
    if (moves)
        for (int32_t i = 0; i < moves->Length() && i < infos.Length(); ++i)
            if ((*moves)[i].get() == &move && infos[i].cooldownTimer >= 1) return false;
    return move.aiPhaseComparison == utils::ComparisonEnum::none ||
           utils::compare(phase, move.aiPhaseId, move.aiPhaseComparison, false);
}

// Builds the box in level space: the animation's detection box is scaled, mirrored to the facing,
// given depth, placed at the character and moved ahead if airborne. Without an animation it starts
// from a default box.
FixBoundingBox3d_s AiCharacterController::get_detector(const CharacterData::Move& move)
{
    Character& c = *game::character;
    const std::shared_ptr<AnimatedSpriteData::Animation> animation = animation_of(c, move);
    FixBoundingBox2d_s rectangle =
        animation ? FixBoundingBox2d_s(game::get_box(animation->boxArray, CollisionBoxEnum::detection, 0))
                  : FixBoundingBox2d_s();
    const std::shared_ptr<CharacterData>& data = c.Data();
    const FixVec2 scale = data ? data->scale : FixVec2(Fix::One, Fix::One);
    rectangle = FixBoundingBox2d_s::new_from_points(rectangle.min * scale, rectangle.max * scale);
    // Mirroring swaps the x ends so that min stays the smaller: 1 to 3 becomes -3 to -1.
    if (c.get_Direction() < Fix())
        rectangle = FixBoundingBox2d_s::new_from_points(FixVec2(-rectangle.max.x, rectangle.min.y),
                                                        FixVec2(-rectangle.min.x, rectangle.max.y));
    const Fix halfDepth = move.aiDetectorHalfDepth > Fix() ? move.aiDetectorHalfDepth
                                                           : game::Config().defaultDetectionBoxHalfDepth;
    const FixVec3 p = c.Position();
    FixBoundingBox3d_s box{FixVec3(p.x + rectangle.min.x, p.y + rectangle.min.y, p.z - halfDepth),
                           FixVec3(p.x + rectangle.max.x, p.y + rectangle.max.y, p.z + halfDepth)};
    apply_speed_adjust(c, box);
    return box;
}

// Moves the box of an airborne character to where its present speed would carry it; one on the
// ground is left alone.
void AiCharacterController::apply_speed_adjust(const Character& character, FixBoundingBox3d_s& box)
{
    if (character.Y() <= Fix()) return;
    const FixVec3 shift(character.speed.x * speedAdjustFrames, character.speed.y * speedAdjustFrames, Fix());
    box.min = box.min + shift;
    box.max = box.max + shift;
    // A box that would sink below the ground rests on it with its height kept: y from 2 to 4
    // shifted by -3 gives -1 to 1, which becomes 0 to 2.
    if (box.min.y < Fix()) {
        const Fix height = box.max.y - box.min.y;
        box.min.y = Fix();
        box.max.y = height;
    }
}

// The hurt box is copied and moved ahead like the detector, so two airborne characters are
// compared at the same moment.
bool AiCharacterController::detector_intersect_character(const FixBoundingBox3d_s& box, const Character& character)
{
    FixBoundingBox3d_s hurt = character.hurtBox;
    apply_speed_adjust(character, hurt);
    return box.intersects(hurt);
}

// With aiDetectorCheckAll any other character in the box counts, whatever its team; otherwise only
// the current target does.
bool AiCharacterController::detector_intersect_target(const FixBoundingBox3d_s& box)
{
    const Character& self = *game::character;
    const std::shared_ptr<CharacterData>& data = self.Data();
    if (!data || !data->aiDetectorCheckAll) {
        const std::shared_ptr<Character> target = TargetCharacter();
        return target && detector_intersect_character(box, *target);
    }
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return false;
    for (const std::shared_ptr<Character>& other : level->characterList)
        if (other && other.get() != &self && detector_intersect_character(box, *other)) return true;
    return false;
}

// A target is required even where the detector would accept any character.
bool AiCharacterController::move_detector_intersects_target(const CharacterData::Move& move)
{
    return TargetCharacter() && detector_intersect_target(get_detector(move));
}

// Takes the first valid move, in the shuffled order, whose detector is touched. Null means either
// that nothing fits or that the AI should rather come closer for a preferred move.
std::shared_ptr<CharacterData::Move> AiCharacterController::find_possible_move()
{
    Character& c = *game::character;
    const std::shared_ptr<Character> target = TargetCharacter();
    if (!target) return nullptr;
    if (!c.state_is(CharacterStateKind::StandWalk) && !c.state_is(CharacterStateKind::Crouch) &&
        !c.state_is(CharacterStateKind::Jump))
        return nullptr;
    const Array<MovePtr>* moves = moves_of(c.Data());
    if (!moves || moves->Length() == 0) return nullptr;
    for (const int32_t id : orderedMoveIdList) {
        // The clamp keeps an id inside the array even if the list was drawn from a longer one.
        const MovePtr& move = (*moves)[std::clamp(id, 0, moves->Length() - 1)];
        if (!move || !is_move_valid(*move)) continue;
        FixBoundingBox3d_s detector = get_detector(*move);
        if (detector_intersect_target(detector)) return move;
        if (target->X() - c.X() > Fix()) detector.max.x = detector.max.x + reachableWithin;
        else detector.min.x = detector.min.x - reachableWithin;
        // Stretched by 100 towards the target, the detector is touched, so only distance in x is
        // missing. The search stops here to let the AI close in, instead of falling back on a move
        // lower in the order.
        if (detector_intersect_target(detector)) return nullptr;
    }
    return nullptr;
}

// Sets intents only. An ordinary move is asked for by name; the special jumps become a jump with a
// direction.
void AiCharacterController::execute_move(const CharacterData::Move& move)
{
    const MoveCommandEnum command = move.command;
    if (command != MoveCommandEnum::AiSpecialJump && command != MoveCommandEnum::AiSpecialJumpForward &&
        command != MoveCommandEnum::AiSpecialJumpBackward) {
        Move = move.name;
        return;
    }
    Jump = true;
    JumpDirection = 0;
    // Without a target a forward or backward special jump jumps in place.
    const std::shared_ptr<Character> target = TargetCharacter();
    if (!target || command == MoveCommandEnum::AiSpecialJump) return;
    const float dx = target->X().obsolete_float() - game::character->X().obsolete_float();
    const float toward = dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f);
    // With the target to the left toward is -1, so a forward jump gets -1 and a backward one 1.
    JumpDirection = command == MoveCommandEnum::AiSpecialJumpForward ? toward : -toward;
}

// Looks for a move that may interrupt the current one. The state's link rule takes the place of
// is_move_valid, and the target must already be in the detector.
std::shared_ptr<CharacterData::Move> AiCharacterController::get_interrupt_move()
{
    Character& c = *game::character;
    const std::shared_ptr<Character> target = TargetCharacter();
    const Array<MovePtr>* moves = moves_of(c.Data());
    if (!target || !moves || moves->Length() == 0 || !c.state) return nullptr;
    for (const int32_t id : orderedMoveIdList) {
        if (id < 0 || id >= moves->Length()) continue;
        const MovePtr& move = (*moves)[id];
        if (!move || !c.state->is_valid_for_link_interrupt(*move)) continue;
        if (!detector_intersect_target(get_detector(*move))) continue;
        // This rebuilds the list the loop is walking, so the loop must be left right after. The
        // reference to the move stays good because it points into the data's array, not into that
        // list.
        shuffle_moves_order();
        direction = math::sign(target->X() - c.X());
        return move;
    }
    return nullptr;
}
