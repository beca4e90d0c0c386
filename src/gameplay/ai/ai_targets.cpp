// The AI's target: who it is, the periodic search for a nearer one in
// front, and the line of sight the level checks for one AI per frame.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"

#include <cstdint>

namespace {

// Both counters are raised before being compared with `>`, so an unseen target is dropped on the
// 31st update in a row, and the search in front runs on every 31st update.
constexpr int32_t framesWithoutSightBeforeDrop = 30;
constexpr int32_t framesBetweenSearches = 30;

// Applied when a target is searched for. A target already held is kept by the looser test in
// TargetCharacter, so going underground does not by itself release it.
bool is_valid_candidate(const Character& self, const Character& candidate)
{
    return candidate.teamId != self.teamId && candidate.life > Fix() && !candidate.IsSpectator() &&
           !candidate.IsScriptedInvincibleIgnoringUndergroundMode() &&
           candidate.undergroundMode == Character::UndergroundModeEnum::none;
}

// The nearest valid candidate (the first of equals), only among those on
// the side `facing` when `inFrontOnly`; none when there is none.
std::shared_ptr<Character> nearest_candidate(const Character& self, bool inFrontOnly, Fix facing)
{
    LevelState* level = game::active_level();
    if (!level) return nullptr;
    const std::shared_ptr<Character>* found =
        level->target_index().nearest(level->characterList, self, inFrontOnly, facing, is_valid_candidate);
    return found != nullptr ? *found : nullptr;
}

}  // namespace

// Resolves the stored uid on each call. A character with no life left is still returned while its
// Y is not zero; once it is dead at Y zero, or no longer found, the uid is cleared.
std::shared_ptr<Character> AiCharacterController::TargetCharacter()
{
    std::shared_ptr<Character> target = targetCharacterRef.Value();
    if (target && (target->life > Fix() || target->Y() != Fix())) return target;
    targetCharacterRef.uid = 0;
    return nullptr;
}

void AiCharacterController::update_target_character()
{
    const Character& self = *game::character;
    if (!lineOfSightToTarget) {
        if (++timeWithNoLineOfSightToTarget > framesWithoutSightBeforeDrop) {
            timeWithNoLineOfSightToTarget = 0;
            targetCharacterRef.uid = 0;
        }
    } else {
        timeWithNoLineOfSightToTarget = 0;
    }
    // Somebody found in front replaces even a target that is still valid. When nobody is there,
    // the current target stays.
    if (++targetChangeTimer > framesBetweenSearches) {
        targetChangeTimer = 0;
        if (const std::shared_ptr<Character> inFront = nearest_candidate(self, true, direction))
            targetCharacterRef.uid = inFront->uid;
    }
    // Runs in the same update as the drop above, so a lost target is replaced at once, on either
    // side, if a valid candidate exists.
    if (!TargetCharacter()) choose_clothest_target_character();
}

void AiCharacterController::choose_clothest_target_character()
{
    if (const std::shared_ptr<Character> nearest = nearest_candidate(*game::character, false, Fix()))
        targetCharacterRef.uid = nearest->uid;
}

void AiCharacterController::check_line_of_sight_to_target()
{
    const std::shared_ptr<Character> target = TargetCharacter();
    if (!target) {
        lineOfSightToTarget = false;
        return;
    }
    const Character& self = *game::character;
    const FixVec2 radius = self.CollisionEllipseRadius();
    const FixVec2 goal = target->LevelSpacePosition();
    FixVec2 end = self.LevelSpacePosition();
    const bool hit = game::ellipse_cast_precise_with_sliding(end, radius, goal, List<ContactPoint_s>(), false, false,
                                                             nullptr, false, false, 0, false);
    // `end` went in as the AI's own position. A cast that hit something still counts as sight if
    // it finished less than one radius from the goal on both axes: with a radius of 0.5, a gap of
    // 0.4 passes and 0.5 does not.
    lineOfSightToTarget = !hit || (math::abs(end.x - goal.x) < radius.x && math::abs(end.y - goal.y) < radius.y);
}
