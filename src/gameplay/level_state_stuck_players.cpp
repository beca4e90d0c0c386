// Three small services of the level: the emergency teleport of characters
// left behind the play area, the first-play hints' counter and the choice of
// a free AI position for newcomers.
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_math.h"
#include "core/utils_log.h"
#include "schema/level_data.h"

namespace {

// Brings back characters left behind the play area, steps the onboarding hints and picks spawn
// points. handle_stuck_players_left_wall finds who is behind the left edge and passes them to
// teleport_stuck_player, which sets them down beside another player. update_onboarding_tutorials
// moves a mode and a countdown that both live in the game state. find_spawn_position walks the
// level's AI points until spawn_pos_is_valid accepts one; it uses the member _tempIntList as
// scratch, so a caller must not keep its own indices there across the call.
constexpr int32_t firstTeleportFrame = 120;
constexpr Fix stepPastWall{6554};           // 0.1
constexpr Fix destroyableClearance{6554};   // 0.1
constexpr int32_t teleportExtraPasses = 256;
const FixVec2 spawnRadiusSize(Fix::from_int(3), Fix::from_int(2));

// Players qualify unconditionally; an AI character needs loaded data with the flag set, so missing
// data means no.
bool can_emergency_teleport(Character& character)
{
    if (character.IsPlayer()) return true;
    const std::shared_ptr<CharacterData> definition = character.dataRef.get();
    return definition && definition->aiCanEmergencyTeleport;
}

// A plain cast against the background and the dynamic walls.
bool cast(FixVec2& position, FixVec2 radius, FixVec2 target)
{
    // The cast moves position to the place it reached, which is what the callers read back.
    return game::ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                                   false, false, teleportExtraPasses, false);
}

// Sum of the axis distances, not the straight line: (0, 0) to (3, 4) gives 7, not 5. Thresholds
// compared with it describe a diamond, not a circle.
Fix distance(FixVec2 a, FixVec2 b) { return math::abs(a.x - b.x) + math::abs(a.y - b.y); }

}  // namespace

void LevelState::handle_stuck_players_left_wall()
{
    GameState& game = *game::state;
    if (game.mode != GameSessionModeEnum::gameplay) return;
    // A teleport needs another player as its anchor. With fewer than two players a stuck player
    // has none, so the walk is worth doing only if some AI character may teleport.
    if (game::PlayerCharacterCount() < 2) {
        bool anyCanTeleport = false;
        for (const std::shared_ptr<Character>& character : characterList)
            if (const std::shared_ptr<CharacterData> definition = character->dataRef.get())
                anyCanTeleport = anyCanTeleport || definition->aiCanEmergencyTeleport;
        if (!anyCanTeleport) return;
    }
    if (game::IsFreeze() || game.framesElapsed < firstTeleportFrame || !emergencyTeleportEnabled || game::IsVersus()) return;
    // The edge is whichever is further right, the scroll-lock wall or the first camera's left
    // side. With leftWallX 10 and a camera at 20 showing a width of 16, it is max(10, 20 - 8) =
    // 12.
    Fix wall = leftWallX;
    if (cameraList.Count() > 0)
        wall = math::max(wall, cameraList[0]->position.x - Camera::get_size_x(Camera::defaultSizeY) / Fix::from_int(2));
    for (int32_t i = 0; i < characterList.Count(); ++i) {
        Character& character = *characterList[i];
        if (!can_emergency_teleport(character)) continue;
        const FixVec2 radius = character.CollisionEllipseRadius();
        // With the wall at 12 and a radius of 0.5, a character at 11.4 ends at 11.9, wholly
        // behind, and is teleported at once. One at 11.6 straddles the edge and gets the cast
        // below.
        if (character.X() + radius.x < wall) {
            teleport_stuck_player(character);
        } else if (character.X() - radius.x < wall) {
            // The cast works on a copy, so this only asks whether the character could walk out. In
            // the example it aims at 12.6, and a stop at 12.5 or beyond counts as free.
            FixVec2 position = character.LevelSpacePosition();
            const bool blocked = cast(position, radius, FixVec2(wall + radius.x + stepPastWall, position.y));
            if (blocked && position.x < wall + radius.x) teleport_stuck_player(character);
        }
    }
}

void LevelState::teleport_stuck_player(Character& character)
{
    std::shared_ptr<Character> anchor;
    // The anchor is the rightmost other player; on equal X the earlier one in the list stays,
    // because the comparison is strict.
    for (const std::shared_ptr<Character>& other : characterList)
        if (other->IsPlayer() && other.get() != &character && (!anchor || other->X() > anchor->X())) anchor = other;
    if (!anchor) return;
    FixVec2 position = anchor->LevelSpacePosition();
    // Sweeping three units left from the anchor, with the anchor's own radius, stops the landing
    // place at a wall instead of behind it. The result is ignored because position holds the
    // reached place either way.
    cast(position, anchor->CollisionEllipseRadius(), position - FixVec2(Fix::from_int(3), Fix()));
    character.set_LevelSpacePosition(position);
    character.do_respawn();
    // Both remembered positions take the new place, so a difference against them is zero and not
    // the length of the jump.
    character.previousPosition = character.Position();
    character.previousPreviousPosition = character.Position();
}

void LevelState::update_onboarding_tutorials()
{
    GameState& game = *game::state;
    if (!game::OnboardingTutorialsEnabled()) {
        // Turning the hints off resets the mode but leaves the timer as it was.
        game.onboardingTutorialMode = OnboardingTutorialModeEnum::none;
        return;
    }
    int32_t& timer = game.onboardingTutorialTimer;
    switch (game.onboardingTutorialMode) {
    case OnboardingTutorialModeEnum::none:
        if (pickupList.Count() > 1) game.onboardingTutorialMode = OnboardingTutorialModeEnum::pickup;
        break;
    case OnboardingTutorialModeEnum::specialFirst:
        // The switch happens on the step from 1 to 0; a timer already at 0 leaves the mode alone.
        if (timer > 0 && --timer == 0) game.onboardingTutorialMode = OnboardingTutorialModeEnum::special;
        break;
    case OnboardingTutorialModeEnum::special:
        if (timer > 0) --timer;
        break;
    case OnboardingTutorialModeEnum::starMove: {
        if (timer > 0) {
            --timer;
            bool anyStar = false;
            for (const PlayerState_s& player : game.playerStateArray) anyStar = anyStar || player.starCount > 0;
            // Once no player holds a star the countdown is cut short, and the test below ends the
            // hint in the same frame.
            if (!anyStar) timer = 0;
        }
        if (timer == 0) game.onboardingTutorialMode = OnboardingTutorialModeEnum::finished;
        break;
    }
    default:
        break;
    }
}

bool LevelState::is_in_spawn_radius(FixVec2 point, const Character& character) const
{
    return FixBoundingBox2d_s::new_expand_around(point, spawnRadiusSize).is_point_inside(character.LevelSpacePosition());
}

bool LevelState::spawn_pos_is_valid(FixVec2 point)
{
    for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList)
        if (dynamic_cast<DestroyableObjectInstance*>(object.get()) && distance(object->LevelSpacePosition(), point) < destroyableClearance)
            return false;
    for (const std::shared_ptr<Character>& character : characterList)
        if (is_in_spawn_radius(point, *character)) return false;
    return true;
}

FixVec2 LevelState::find_spawn_position(int32_t index)
{
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    const Array<FixVec2> points = data ? data->_aiPositionVecArray : Array<FixVec2>();
    const int32_t count = points.is_null() ? 0 : points.Length();
    // A negative index is refused here because its remainder would be negative too and fall
    // outside the array.
    if (count == 0 || index < 0) {
        utils::data_error("LevelState.find_spawn_position", "No AI position for index " + std::to_string(index) + ".");
        return cameraList.Count() > 0 ? cameraList[0]->LevelSpacePosition() : FixVec2();
    }
    _tempIntList.Clear();
    // The index wraps: 7 with 5 points starts at point 2.
    int32_t i = index % count;
    while (true) {
        if (spawn_pos_is_valid(points[i])) return points[i];
        _tempIntList.Add(i);
        // With each point rejected, the first choice is returned although it is occupied. This
        // ends the loop and also guarantees that the search below still finds an untried point.
        if (_tempIntList.Count() == count) return points[index % count];
        int32_t nearest = -1;
        // Nearest means nearest to the point just rejected, not to the first one. For points at x
        // 0, 5 and 6 starting from 5, the order is 5, 6, 0.
        for (int32_t j = 0; j < count; ++j) {
            bool tried = false;
            for (const int32_t done : _tempIntList) tried = tried || done == j;
            if (!tried && (nearest < 0 || distance(points[j], points[i]) < distance(points[nearest], points[i]))) nearest = j;
        }
        i = nearest;
    }
}
