// The presentation kinds that write the game and level state the view
// reads: music state, cameras, decor state, the go sign, train warnings,
// robots and boss mode.
#include "core/utils_collections.h"
#include "gameplay/camera.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/decor_data.h"

#include <cstdint>

namespace scripting {
namespace {

// Nothing is played from here: the reference is only stored in the game state, and without a game
// state the command does nothing.
void run_set_music(FunctionData::set_music& kind, FunctionContext_s&)
{
    if (game::state) game::state->musicStateGroupAndState = kind.songRef;
}

// Every camera in the level gets the same target. The smoothing timer starts only when the command
// names no target, so a command with a target leaves a timer that is already running as it was.
void run_set_camera(FunctionData::set_camera& kind, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const std::shared_ptr<Camera>& camera : level->cameraList) {
        camera->gotoTarget = kind.target;
        if (!kind.target) camera->gotoNoneSmoothingTimer = kind.gotoNoneSmoothingDuration;
    }
}

void run_set_camera_offset(FunctionData::set_camera_offset& kind, FunctionContext_s&)
{
    if (!game::state) return;
    GameState& game = *game::state;
    // Without `over` the command is a reset: the defaults come back and the three offsets it
    // carries are ignored.
    if (!kind.over) {
        game.reset_camera_offsets_to_default();
        return;
    }
    game.cameraOffsetY = kind.offsetY;
    game.cameraOffsetMinX = kind.offsetMinX;
    game.cameraOffsetMaxX = kind.offsetMaxX;
}

// Direction and both height limits are written together, so a command meant only to turn the
// scrolling must still carry the heights it wants kept.
void run_set_camera_scrolling_direction(FunctionData::set_camera_scrolling_direction& kind, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const std::shared_ptr<Camera>& camera : level->cameraList) {
        camera->scrollingDirection = kind.direction;
        camera->maxHeight = kind.cameraHeightStop;
        camera->minHeight = kind.minHeight;
    }
}

void run_set_decor_zone_active(FunctionData::set_decor_zone_active& kind, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const std::shared_ptr<DecorData> decor = game::Decor();
    if (!level || !decor) return;
    // Zone data and zone instances are matched by index, so the order of the two arrays must
    // agree. The walk stops at the end of the shorter one, and gaps in the data are passed over.
    for (int32_t i = 0; i < decor->_zoneArray.Length() && i < level->zoneInstanceArray.Length(); ++i) {
        if (!decor->_zoneArray[i]) continue;
        const String zoneName = decor->_zoneArray[i]->Name();
        // `view_or_empty` makes a missing name look like an empty one, so the null test comes
        // along to keep the two apart. There is no break after a match: zones that share the name
        // all switch together.
        if (zoneName.is_null() == kind.name.is_null() && zoneName.view_or_empty() == kind.name.view_or_empty())
            level->zoneInstanceArray[i].inactive = !kind.active;
    }
}

void run_set_decor_state_step(FunctionData::set_decor_state_step& kind, FunctionContext_s&)
{
    if (!game::state) return;
    // With a current step of 3 and a value of 2, `add` gives 5, while a plain set gives 2. The
    // result is not clamped here.
    game::state->decorStateStep = kind.add ? game::state->decorStateStep + kind.value : kind.value;
}

void run_set_decor_tag(FunctionData::set_decor_tag& kind, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    // A missing name cannot serve as a key, so such a command is dropped before it reaches the
    // map.
    if (!level || kind.name.is_null()) return;
    level->decorTagValueByName.set_Item(kind.name, kind.value);
}

void run_display_go(FunctionData::display_go& kind, FunctionContext_s&)
{
    if (!game::state) return;
    GameState& game = *game::state;
    // A blank sprite path is how a command takes the sign down. Only the timer is cleared; the
    // sprite, position and movement of the last sign stay in the game state.
    if (is_blank(kind.sprite.Path())) {
        game.displayGoTimer = 0;
        return;
    }
    // The timer has no separate value for "endless", so the largest int32_t takes that role. Code
    // that adds to this timer would overflow it.
    game.displayGoTimer = kind.blinkForever ? INT32_MAX : 200;
    game.goSpriteRef = kind.sprite;
    game.goUsePosition = kind.usePosition;
    game.goPosition = kind.position;
    game.goBlinkForever = kind.blinkForever;
    game.goMovement = kind.movement;
}

void run_set_display_train_warning(FunctionData::set_display_train_warning& kind, FunctionContext_s&)
{
    if (!game::state) return;
    using Warning = FunctionData::set_display_train_warning::WarningEnum;
    // Each warning has its own flag, so one command changes one of them and leaves the other two
    // standing. Several warnings can therefore be on at once.
    switch (kind.warning) {
    case Warning::near: game::state->displayTrainWarningNear = kind.active; break;
    case Warning::far: game::state->displayTrainWarningFar = kind.active; break;
    case Warning::high: game::state->displayTrainWarningHigh = kind.active; break;
    default: break;
    }
}

// This reaches the robots in the list at the time of the run. One that joins later keeps its own
// value until the command runs again.
void run_set_robot_parts_feedback(FunctionData::set_robot_parts_feedback& kind, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        for (const std::shared_ptr<RobotInstance>& robot : level->robotList) robot->constantFeedbackOnParts = kind.feedback;
}

void run_set_robot_active(FunctionData::set_robot_active& kind, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        for (const std::shared_ptr<RobotInstance>& robot : level->robotList) robot->isActive = kind.value;
}

// Compares pointers, not contents: two spawners with equal data still count as different.
bool is_one_of(const std::shared_ptr<LevelObject::HazardSpawner>& spawner,
               const Array<std::shared_ptr<LevelObject::HazardSpawner>>& spawners)
{
    for (const auto& named : spawners)
        if (named == spawner) return true;
    return false;
}

// Goes from the live hazards back to their spawners: each hazard's `spawnerId` is looked up in the
// level data, and the hazard takes part if the spawner found is one the command names.
void run_hazard_play_hit(FunctionData::hazard_play_hit& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (!level || !data) return;
    const auto& spawners = level_refs::get_array(kind.hazardsRef, context, "hazard_play_hit");
    const int32_t cycle = utils::get_count(kind.animationCycleArray);
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
        auto* hazard = dynamic_cast<HazardInstance*>(object.get());
        // The cast filters out the other physical objects, and a negative id is dropped before it
        // can be used as an index.
        if (hazard == nullptr || hazard->spawnerId < 0) continue;
        if (!is_one_of(utils::try_get_or_clamp_index_at(data->_hazardSpawnerArray, hazard->spawnerId), spawners)) continue;
        if (!is_blank(kind.hitName)) hazard->play_hazard_animation(kind.hitName);
        if (cycle == 0) continue;
        // Read after the hit animation was requested, so with both a hit name and a cycle the
        // search uses whatever the sprite names by then.
        const String showing = hazard->sprite->AnimationName();
        for (int32_t i = 0; i < cycle; ++i) {
            if (kind.animationCycleArray[i].view_or_empty() != showing.view_or_empty()) continue;
            // The modulo closes the cycle: among three names, showing index 1 plays index 2, and
            // showing index 2 plays (2 + 1) % 3 = 0. An animation outside the cycle is left alone.
            // The break limits this to one step even if a name is listed twice.
            hazard->play_hazard_animation(kind.animationCycleArray[(i + 1) % cycle]);
            break;
        }
    }
}

// The one kind here that gives its timeline an answer; the condition is evaluated afresh on each
// run.
void run_check_decor_condition(FunctionData::check_decor_condition& kind, FunctionContext_s& context)
{
    context.set_result(decor_condition_extensions::evaluate(kind.condition));
}

}  // namespace

// Binds each command type to its run function at compile time. A new kind needs its own line here
// besides its function.
void add_presentation_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::set_music, run_set_music>(table);
    set_kind<FunctionData::set_camera, run_set_camera>(table);
    set_kind<FunctionData::set_camera_offset, run_set_camera_offset>(table);
    set_kind<FunctionData::set_camera_scrolling_direction, run_set_camera_scrolling_direction>(table);
    set_kind<FunctionData::set_decor_zone_active, run_set_decor_zone_active>(table);
    set_kind<FunctionData::set_decor_state_step, run_set_decor_state_step>(table);
    set_kind<FunctionData::set_decor_tag, run_set_decor_tag>(table);
    set_kind<FunctionData::display_go, run_display_go>(table);
    set_kind<FunctionData::set_display_train_warning, run_set_display_train_warning>(table);
    set_kind<FunctionData::set_robot_parts_feedback, run_set_robot_parts_feedback>(table);
    set_kind<FunctionData::set_robot_active, run_set_robot_active>(table);
    set_kind<FunctionData::hazard_play_hit, run_hazard_play_hit>(table);
    set_kind<FunctionData::check_decor_condition, run_check_decor_condition>(table);
}

}  // namespace scripting
