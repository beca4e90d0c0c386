// The level's scripting pass: permanent objects every frame, the current
// scene's objects, then the automatic advance to the next scene; timelines,
// scene ends and which level-placed objects spawn at level start.
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_facade.h"
#include "platform/audio.h"
#include "schema/game_mode.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"

#include <string>

// Running the level's objects decides when its scene is over: the pass collects a busy flag from
// the scene's objects, checks for living opponents and then calls goto_next_scene. Scripted
// commands can call goto_next_scene too, and _didGotoNextSceneThisFrame is the shared flag that
// keeps both routes from advancing in one frame. Timelines step through update_timeline, which
// works directly on the time and loop count held by the level's instances. Separately,
// should_spawn filters level objects by survival run and training rules.
void LevelState::update_level_scripting()
{
    if (!aiPositionInstanceArray.is_null())
        for (AiPositionInstance_s& position : aiPositionInstanceArray)
            if (position.invalidTimer > 0) --position.invalidTimer;
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    if (!data) return;
    bool busy = false;
    for (const std::shared_ptr<LevelObject>& object : data->_permanentObjectArray) update_level_object(object, busy);
    // goto_next_scene raises sceneId without an upper limit, so past the last scene the pass ends
    // here and only permanent objects go on running.
    if (sceneId < 0 || sceneId >= data->_objectArrayBySceneId.Length()) return;
    // Permanent objects never hold a scene back.
    busy = false;
    // The list is chosen once, before the loop, so if an object's action advances sceneId the
    // remaining objects of the old scene still get their update.
    for (const std::shared_ptr<LevelObject>& object : data->_objectArrayBySceneId[sceneId]) update_level_object(object, busy);
    // Without the flag test, a scene advanced by one of its own commands would be followed by a
    // second advance and the next scene skipped. It also protects the index below, since sceneId
    // may by then lie past the end.
    if (game::state->_didGotoNextSceneThisFrame || busy) return;
    const std::shared_ptr<LevelObject::Group>& scene = data->_sceneGroupBySceneId[sceneId];
    if (scene && scene->groupType == LevelObject::Group::GroupTypeEnum::sceneNoAutoEnd) return;
    for (const std::shared_ptr<Character>& character : characterList)
        if (character->teamId != 0 && character->life > Fix()) return;
    goto_next_scene();
}

void LevelState::goto_next_scene()
{
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    if (data && sceneId >= 0 && sceneId < data->_sceneGroupBySceneId.Length()) {
        const std::shared_ptr<LevelObject::Group>& scene = data->_sceneGroupBySceneId[sceneId];
        // Sounds only where a view listens: a quiet copy stepping beside the
        // live game must post nothing.
        if (scene && game::has_view()) {
            // The ending scene's sounds are read before sceneId is raised, as they belong to the
            // old index.
            if (!String::IsNullOrEmpty(scene->endOfSceneEvent)) game::post_audio_event(scene->endOfSceneEvent.view_or_empty());
            if (!String::IsNullOrEmpty(scene->endOfSceneState))
                audio::set_state_group_state(scene->endOfSceneState.view_or_empty(), false);
        }
    }
    ++sceneId;
    game::state->_didGotoNextSceneThisFrame = true;
}

void LevelState::update_timeline(const std::shared_ptr<LevelObject::Timeline>& timeline, int32_t& time, int32_t& loopCount)
{
    const int32_t duration = timeline->Duration();
    // The duration is inclusive: 100 means steps 0 to 100, or 101 updates.
    if (time <= duration) {
        const std::shared_ptr<LevelObject::Timeline::Keyframe> keyframe = timeline->get_keyframe(time);
        FunctionResultEnum result = FunctionResultEnum::none;
        if (keyframe && keyframe->function) {
            FunctionContext_s context(timeline);
            keyframe->function->execute(context);
            result = context.result;
        }
        // A negative result keeps the time where it is, so the same keyframe runs again next
        // frame; this is how a command waits. time refers to the instance itself, so a command
        // that sets its own timeline to 50 leaves it at 51. The INT32_MAX test prevents overflow.
        if (result != FunctionResultEnum::negative && time < INT32_MAX) ++time;
    }
    // loopCount counts repeats, not plays: a value of 2 gives three plays. Keyframe 0 runs on the
    // next update, not in this call.
    if (time > duration && loopCount < timeline->loopCount) {
        time = 0;
        ++loopCount;
    }
}

bool LevelState::should_spawn(const LevelObject& object) const
{
    SurvivalRun_s run;
    if (game::get_SurvivalRun(run) && run.levelId >= 0) {
        // A custom run without hazards places nothing of the level's own.
        if (run.isCustom && !run.customHazards) return false;
        // Only the root group the generator drew for the level spawns its objects.
        const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
        const int32_t active = level ? level->activeGroupId : -1;
        // A negative id means no group was drawn and the filter is off. With an id that is out of
        // range or missing level data, nothing spawns.
        if (active >= 0) {
            AssetRef_s<LevelData> ref = levelDataRef;
            const std::shared_ptr<LevelData> data = ref.get();
            const bool inRange = data && active < utils::get_count(data->groupArray);
            if (!inRange || object.get_RootGroup() != data->groupArray[active].get()) return false;
        }
    }
    if (!game::IsFreeTraining()) return true;
    const auto* pickupSpawner = dynamic_cast<const LevelObject::PickupSpawner*>(&object);
    if (pickupSpawner == nullptr) return true;
    AssetRef_s<PickupData> pickupRef = pickupSpawner->pickupDataRef;
    const std::shared_ptr<PickupData> pickup = pickupRef.get();
    // With 2 players, indices up to 7 spawn. A spawner whose pickup cannot be resolved is not
    // filtered out.
    return !pickup || pickup->trainingSpawnerIndex < game::PlayerCount() + 6;
}

void LevelState::skip_to_scene()
{
    // Goes backwards because RemoveAt shifts the later entries down; a forward loop would skip the
    // one after each removal.
    for (int32_t i = characterList.Count() - 1; i >= 0; --i)
        if (characterList[i]->playerId == -1) characterList.RemoveAt(i);
}
