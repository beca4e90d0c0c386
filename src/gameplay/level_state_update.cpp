// The level's frame: its passes in the order other code relies on, and the
// small passes that keep per-player records and the scroll-lock wall.
#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/level_step_trace.h"
#include "gameplay/objects/hazard_instance.h"
#include "core/utils_collections.h"
#include "platform/online/player_slots.h"
#include "schema/decor_data.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>

using Step = level_step_trace::StepEnum;

// Runs one frame of the level as a fixed chain of passes over its characters, objects, pickups and
// robots. Rules and scripting come first, then characters, objects, hits, grabs and collisions,
// and finally the cameras and the left wall. A freeze skips the guarded passes, while characters,
// objects and cameras still get their turn. Two pieces of shared state tie the passes together:
// game::character names the body being processed and is cleared between passes, and
// contextIsDestroyed is how a called object asks the walking loop to remove it, so it must be
// reset before each call.
void LevelState::update()
{
    GameState& game = *game::state;
    game::character = nullptr;
    level_step_trace::record(Step::resetCharacters);
    for (const std::shared_ptr<Character>& character : characterList) character->reset_frame_state();
    List<std::shared_ptr<HazardInstance>>& conveyors = GameState::_conveyorList();
    // The conveyor list is rebuilt each frame, ahead of the character pass that calls
    // apply_conveyor, so a destroyed conveyor does not linger in it.
    conveyors.Clear();
    GameState::_tradeHitEffectSpawnedCharacterUidList().Clear();
    for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList)
        if (auto hazard = exact_pointer_cast<HazardInstance>(object); hazard && hazard->get_IsConveyor())
            conveyors.Add(hazard);
    // This mode replaces the rest of the frame: none of the passes below run, the cameras
    // included.
    if (game.mode == GameSessionModeEnum::policeAttack) {
        level_step_trace::record(Step::policeAttack);
        update_police_attack();
        return;
    }

    const LevelLinks& links = level_links::get();
    if (!String::IsNullOrEmpty(game.spawnedTimelineRef.Path())) {
        level_step_trace::record(Step::spawnedTimeline);
        const uint32_t spawnerUid = game.characterUidThatSpawnedTimeline;
        // The spawner is the current character while its timeline runs, and its team is read
        // before the clearing below. If it is gone, team 1 stands in for it when choosing who gets
        // update_panic.
        game::character = exact_pointer_cast<Character>(game::get_physical_object_from_uid(spawnerUid));
        const std::shared_ptr<LevelObject> timeline = game.spawnedTimelineRef.get();
        int32_t loops = 0;
        links.update_timeline(*this, timeline, game.spawnedTimelineTimer, loops);
        const int32_t spawnerTeam = game::character ? game::character->teamId : 1;
        game::character = nullptr;
        for (const std::shared_ptr<Character>& character : characterList)
            if (character->teamId != spawnerTeam) character->update_panic();
    }

    level_step_trace::record(Step::timePlayed);
    update_time_played_by_character();
    // Read once, so a freeze that starts during this frame does not drop the guarded passes half
    // way through. The object passes ask again for themselves.
    const bool frozen = game::IsFreeze();
    if (!frozen) {
        level_step_trace::record(Step::modeRules);
        run_mode_rules();
        level_step_trace::record(Step::lastPositions);
        update_players_last_position();
        // A game over ends the frame here: the last positions are already recorded, but scripting,
        // characters and cameras do not run.
        if (game.isGameOver) return;
        game::character = nullptr;
        level_step_trace::record(Step::levelScripting);
        links.update_level_scripting(*this);
        game::character = nullptr;
        level_step_trace::record(Step::challengeRules);
        update_challenge_mode();
        level_step_trace::record(Step::survival);
        links.update_survival(*this);
        level_step_trace::record(Step::groundPickups);
        update_ground_pickups();
        level_step_trace::record(Step::robots);
        update_robots();
    }
    level_step_trace::record(Step::characters);
    characters_update_state_and_remove_destroyed();
    game::character = nullptr;
    level_step_trace::record(Step::objects);
    update_physical_objects_and_remove_destroyed();
    level_step_trace::record(Step::objectHits);
    update_physical_objects_hits();
    if (!frozen) {
        level_step_trace::record(Step::grabs);
        characters_detect_grabs();
        level_step_trace::record(Step::grabConstraints);
        characters_move_according_to_grab_constraints();
        characters_update_hits();
        game::character = nullptr;
        level_step_trace::record(Step::replacement);
        characters_update_replacement();
        level_step_trace::record(Step::backgroundCollision);
        objects_update_collisions_with_background_and_set_previous_position();
        level_step_trace::record(Step::lineOfSight);
        check_one_character_line_of_sight_to_target();
        level_step_trace::record(Step::combo);
        game.combo_update();
    }
    level_step_trace::record(Step::cameras);
    for (const std::shared_ptr<Camera>& camera : cameraList) camera->update();
    level_step_trace::record(Step::stuckPlayers);
    // Runs after the cameras, whose position it reads, and before update_left_wall, so it compares
    // with the wall as the previous frame left it.
    handle_stuck_players_left_wall();
    level_step_trace::record(Step::tutorials);
    update_onboarding_tutorials();
    level_step_trace::record(Step::leftWall);
    update_left_wall();
}

void LevelState::run_mode_rules()
{
    // Versus is tested first and wins over the mode's kind; a missing mode falls through to the
    // respawn rules.
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (game::IsVersus()) update_versus();
    else if (mode && mode->Kind() == GameModeEnum::Training) update_training();
    else respawn_player_characters_and_game_over();
}

void LevelState::characters_update_state_and_remove_destroyed()
{
    GameState& game = *game::state;
    const Fix furyMax = game::Config().furyMax;
    _targetIndex.begin_pass();
    // The index advances only when the character stays. After removing B from A, B, C, index 1
    // already holds C.
    for (int32_t i = 0; i < characterList.Count();) {
        // A copy of the pointer, not a reference into the list, keeps the character alive through
        // its own removal and through changes its update makes to the list.
        const std::shared_ptr<Character> character = characterList[i];
        character->_index = i;
        // Reset even for a character that is not updated; otherwise a flag left by the previous
        // one would remove it.
        PhysicalObjectBase::contextIsDestroyed = false;
        if (character->get_ShouldBeUpdated()) {
            game::character = character;
            // Conveyors carry characters only while no single character is picked out for
            // updating, which a uid of 0 means.
            if (game.onlyCharacterToUpdateUid == 0) game::apply_conveyor(character->sprite->position);
            character->update_state();
        }
        if (character->playerId >= 0 && character->playerId < utils::get_count(game.playerStateArray)) {
            PlayerState_s& player = game.playerStateArray[character->playerId];
            player.life = character->life;
            // Stored as a share of the maximum: 50 of 200 gives 0.25, and a maximum of zero gives
            // 0 instead of a division by zero. The copy is made before the removal below, so a
            // destroyed player's final values still reach the record.
            player.fury = furyMax != Fix() ? character->fury / furyMax : Fix();
        }
        if (PhysicalObjectBase::contextIsDestroyed) {
            if (character->controller) character->controller->on_destroy();
            characterList.RemoveAt(i);
        } else {
            character->update_hurt_box();
            // Only survivors are refreshed, at the index left after earlier removals, and this has
            // to happen between begin_pass and end_pass.
            _targetIndex.refresh(characterList, i);
            ++i;
        }
    }
    _targetIndex.end_pass();
}

void LevelState::update_physical_objects_and_remove_destroyed()
{
    game::character = nullptr;
    const bool frozen = game::IsFreeze();
    for (int32_t i = 0; i < physicalObjectList.Count();) {
        const std::shared_ptr<PhysicalObjectBase> object = physicalObjectList[i];
        if (frozen && !object->get_UpdateWhenFreeze()) {
            ++i;
            continue;
        }
        PhysicalObjectBase::contextIsDestroyed = false;
        object->update();
        if (PhysicalObjectBase::contextIsDestroyed) physicalObjectList.RemoveAt(i);
        else ++i;
    }
    // Walking backwards lets RemoveAt shift only entries already visited. A sprite leaves the list
    // on the frame its timer goes from 1 to 0.
    for (int32_t i = glitchPhysicalObjectList.Count() - 1; i >= 0; --i) {
        AnimatedSprite& sprite = *glitchPhysicalObjectList[i]->sprite;
        if (sprite.glitchTimer > 0 && --sprite.glitchTimer == 0) glitchPhysicalObjectList.RemoveAt(i);
    }
}

void LevelState::update_physical_objects_hits()
{
    // Removals wait until all hits are done, so indices stay put during the walk.
    // find_spawn_position clears this same list, so nothing reached from update_hits may use it
    // meanwhile.
    _tempIntList.Clear();
    const bool frozen = game::IsFreeze();
    // The count is fixed beforehand: objects appended by a hit are not visited in this pass.
    const int32_t count = physicalObjectList.Count();
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<PhysicalObjectBase> object = physicalObjectList[i];
        if (frozen && !object->get_UpdateWhenFreeze()) continue;
        PhysicalObjectBase::contextIsDestroyed = false;
        object->update_hits();
        if (PhysicalObjectBase::contextIsDestroyed) _tempIntList.Add(i);
    }
    // The indices were collected in rising order, so erasing from the back keeps the rest valid:
    // for 1 and 3, 3 goes first and 1 still names the same object.
    for (int32_t k = _tempIntList.Count() - 1; k >= 0; --k) physicalObjectList.RemoveAt(_tempIntList[k]);
}

void LevelState::update_ground_pickups()
{
    for (int32_t i = 0; i < pickupList.Count();) {
        PhysicalObjectBase::contextIsDestroyed = false;
        pickupList[i]->ground_update();
        if (PhysicalObjectBase::contextIsDestroyed) pickupList.RemoveAt(i);
        else ++i;
    }
}

void LevelState::update_robots()
{
    // A robot's frame may append robots (a command of its animation spawns one): those wait for the next frame.
    const int32_t count = robotList.Count();
    for (int32_t i = 0; i < count; ++i) {
        // Cleared for each robot, so that a current character set during one robot's update does
        // not carry over to the next.
        game::character = nullptr;
        robotList[i]->update();
    }
    game::character = nullptr;
}

void LevelState::characters_update_replacement()
{
    for (int32_t i = 0; i < characterList.Count();) {
        const std::shared_ptr<Character> old = characterList[i];
        if (String::IsNullOrEmpty(old->_replaceCharacter.Path())) {
            ++i;
            continue;
        }
        // The replacement joins the end of the list; the walk goes on at i.
        const std::shared_ptr<Character> replacement =
            spawn_npc(old->_replaceCharacter, old->Position(), -1, -1, String(), 0, -1, Fix::from_int(-1));
        if (!replacement) {  // a fighter that does not load: the old one stays
            // Dropping the request keeps the failed load from being tried again each frame.
            old->_replaceCharacter = AssetRef_s<CharacterData>();
            ++i;
            continue;
        }
        // The newcomer is the current character while its state changes and its feedback plays,
        // and is cleared once the swap is complete.
        game::character = replacement;
        // The newcomer carries on the reaction the old body was in, seamlessly.
        if (replacement->state) replacement->state->ChangeState(CharacterStateKind::StandHit);
        replacement->hitFreezeTimer = old->hitFreezeTimer;
        replacement->hitStunTimer = old->hitStunTimer;
        replacement->spawnerId = old->spawnerId;
        replacement->timelineId = old->timelineId;
        replacement->teamId = old->teamId;
        replacement->sprite->set_AnimationName(old->sprite->AnimationName());
        // Facing is taken from the old sprite: flipped means direction -1, otherwise 1.
        replacement->change_direction(old->sprite->flipX ? Fix::from_int(-1) : Fix::from_int(1));
        kept_feedbacks::play_once(main_::get_Globals()->masoHit, *replacement);
        characterList.RemoveAt(i);
        game::character = nullptr;
    }
}

void LevelState::update_players_last_position()
{
    GameState& game = *game::state;
    const std::shared_ptr<DecorData>& decor = game::Decor();
    for (int32_t id = 0; id < game::PlayerCount(); ++id) {
        const std::shared_ptr<Character> character = game::get_character_by_player_id(id);
        // Only a player exactly at height 0 and not underground is recorded, so a jump or a fall
        // leaves the earlier record in place.
        if (!character || character->Y() != Fix() || character->undergroundMode != Character::UndergroundModeEnum::none)
            continue;
        const FixVec2 point = character->LevelSpacePosition();
        bool overHole = false;
        if (decor)
            for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
                if (zone->type == DecorZoneEnum::hole && zone->zone.is_point_inside(point)) {
                    overHole = true;
                    break;
                }
        // Over a hole the old entry is kept as well, so lastPosition stays at the last ground
        // point outside the hole zones.
        if (overHole || id >= utils::get_count(game.internalPlayerStateArray)) continue;
        game.internalPlayerStateArray[id].lastPosition = point;
        game.internalPlayerStateArray[id].lastTimeLastPositionWasSet = game.framesElapsed;
    }
}

void LevelState::update_time_played_by_character()
{
    // A quiet copy replays the frame: only the step the player sees writes
    // the process's save game.
    GameState& game = *game::state;
    // Sixty frames count as one second, so frames 0, 60 and 120 each add one for every local
    // player.
    if (game::isQuietMode || game.framesElapsed % 60 != 0 || !program::saveGame) return;
    for (int32_t slot = 0; slot < game::PlayerCount(); ++slot) {
        const std::shared_ptr<online::PlayerSlot> playerSlot = online::get_player_slot(slot);
        // Remote players are passed over, since the save game belongs to this process.
        if (!playerSlot || !online::is_local(*playerSlot)) continue;
        // The stored index is one higher than the one the save game takes: 1 is passed as 0.
        program::saveGame->increase_seconds_played(game.playerStateArray[slot].innerPlayableIndex - 1);
    }
}

void LevelState::update_left_wall()
{
    if (game::IsFreeze()) return;
    // One camera still counting down after a freeze is enough to hold the wall.
    for (const std::shared_ptr<Camera>& camera : cameraList)
        if (camera->afterFreezeTimer > 0) return;
    const std::shared_ptr<LevelObject::GameplayArena> arena = game::GameplayArena();
    // Without an arena the wall never moves: the smallest of the three is
    // the smallest Fix.
    if (!arena) return;
    // The largest value is neutral for a minimum, so without characters only the arena and the
    // cameras decide.
    Fix leftmost = Fix::MaxValue;
    for (const std::shared_ptr<Character>& character : characterList)
        leftmost = std::min(leftmost, character->X() - character->CollisionEllipseRadius().x);
    // Nor past what the cameras show. Without a camera nothing is shown and
    // nothing holds it back: the empty union's bound, converted, would be the
    // smallest Fix and keep the wall where it is for ever.
    const BoundingBox2d_s shown = game::get_FloatCamerasBounds(*this);
    const Fix shownLeft = shown.min.x <= shown.max.x ? FixBoundingBox2d_s(shown).min.x : Fix::MaxValue;
    // The outer maximum lets the wall move right only. With the wall at 10, the arena at 30, the
    // view at 14 and the leftmost body at 12, it moves to 12; if that body then steps back to 8,
    // it stays at 12.
    leftWallX = std::max(leftWallX, std::min({arena->position.x, shownLeft, leftmost}));
}
