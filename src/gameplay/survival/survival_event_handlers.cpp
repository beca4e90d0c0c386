// What each kind of survival event does when the sequencer reaches it.
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/object_sound.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_properties.h"
#include "gameplay/survival/survival_sequencer.h"
#include "platform/audio.h"
#include "schema/destroyable_object_data.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/survival/survival_run.h"

#include <algorithm>

namespace survival {
namespace {

// Ends the players' spawn invincibility, then picks the start sound and the wait before the first
// enemy. The boss case is tested first, so a boss level that also opens a layer is treated as a
// boss level.
void spawn_players(const SequencerFrame& f)
{
    for (const std::shared_ptr<Character>& character : f.levelState.characterList)
        if (character->playerId != -1) character->spawnStaticInvincibleTimer = 0;
    f.done(0);
    const SurvivalConfigData& config = f.config;
    int32_t wait = config.waitDurationBeforeFirstEnemy;
    const char* sound = "survival_start_level_regular";
    if (f.level.isBoss) {
        sound = "survival_start_level_boss";
        wait = config.waitDurationBeforeFirstEnemyBoss;
        // The focus and the feedbacks before the first enemy take their time out of the wait.
        for (int32_t i = f.levelState.survivalEventId; i < f.wave.eventList.Count(); ++i) {
            // With a boss wait of 300, an active focus of 60 and a feedback of 30 ahead of the
            // first enemy, the wait becomes 300 - 60 - 30 = 210. An inactive focus takes nothing
            // off, and whatever follows the first enemy is not counted.
            const SurvivalEventInstance* event = f.wave.eventList[i].get();
            if (dynamic_cast<const SEvInstSpawnEnemy*>(event)) break;
            if (const auto* focus = dynamic_cast<const SEvInstFocusOnEnemies*>(event); focus && focus->active)
                wait -= focus->timeBeforeNext;
            if (const auto* feedback = dynamic_cast<const SEvInstPlayFeedback*>(event)) wait -= feedback->timeBeforeNext;
        }
    } else if (is_first_level_in_layer(f.level)) {
        sound = "survival_start_level_threat_up";
        wait = config.waitDurationBeforeFirstEnemyFirstLevelInLayer;
    }
    game::post_audio_event(sound);
    f.levelState.survivalTransitionTimer = wait;
    // The part of the wait beyond the regular one, at least 1: a wait of 300 against a regular 120
    // gives 180, while a regular level gives max(1, 0) = 1.
    f.levelState.survivalStartDecorAudioEventTimer = std::max(1, wait - config.waitDurationBeforeFirstEnemy);
}

// Spawns one enemy, turned towards the camera and invincible for a configured time. The event is
// closed on failure too, so a bad enemy is left out but does not hold up the wave.
void spawn_enemy(const SequencerFrame& f, const SEvInstSpawnEnemy& event)
{
    LevelState& level = f.levelState;
    // Ends the no-interaction phase that is_in_survival_no_interaction_mode reports. Boss levels
    // skip this, because their phase lasts until focus_on_enemies handles an inactive focus event.
    if (!f.level.isBoss) level.survivalOutOfNoInteractionMode = true;
    // An unknown category leaves the id invalid: nothing to spawn from.
    const std::shared_ptr<SurvivalEnemy> enemy =
        event.enemyId == SurvivalEnemyId_s::Invalid ? nullptr : get_enemy(f.config, event.enemyId);
    AssetRef_s<CharacterData> characterRef = enemy ? enemy->characterDataRef : AssetRef_s<CharacterData>();
    const std::shared_ptr<CharacterData> data = characterRef.get();
    if (!data) {
        utils::data_error("SurvivalConfig", "survival enemy " + std::to_string(event.enemyId.categoryId) + "/" +
                                                std::to_string(event.enemyId.enemyId) + " names no character; skipped");
        f.done(event.timeBeforeNext);
        return;
    }
    const FixVec2 point = level.find_spawn_position(event.positionId);
    if (data->isBoss) game::state->bossMode = true;
    const std::shared_ptr<Character> character =
        level.spawn_npc(characterRef, game::level_position_to_world_position(point, Fix()), -1, -1, String(), 0, -1,
                        Fix::from_int(-1));
    if (character) {
        ActingCharacterScope scope;
        game::character = character;
        object_sound::post(event.soundEvent.view_or_empty(), *character);
        character->change_direction(character->X() > game::CameraPosition().x ? Fix::from_int(-1) : Fix::from_int(1));
        if (!enemy->weapon.IsNull()) character->heldPickup = LevelState::create_pickup(enemy->weapon);
        character->spawnStaticInvincibleTimer =
            data->isBoss ? game::Config().spawnStaticInvincibleBossDuration : game::Config().spawnStaticInvincibleDuration;
    }
    f.done(event.timeBeforeNext);
}

// Applies the switches of a custom run at spawn time. An entry ends up as a crate, as a bare
// pickup on the ground or as nothing.
void spawn_destroyables(const SequencerFrame& f, const SEvInstSpawnDestroyables& event)
{
    LevelState& level = f.levelState;
    SurvivalRun_s run;
    const bool custom = game::get_SurvivalRun(run) && run.isCustom;
    // True for event 0 of wave 0, whatever the level index. Its crates get no invincibility timer
    // here, unlike those of later waves.
    const bool firstOfRun = level.survivalWaveId == 0 && level.survivalEventId == 0;
    for (const auto& destroyable : event.destroyableList) {
        // For generated crates positionId is a raw draw from 0 up to INT32_MAX, not a bounded
        // index; find_spawn_position turns it into a point of the level.
        const FixVec3 point = game::level_position_to_world_position(level.find_spawn_position(destroyable->positionId), Fix());
        AssetRef_s<PickupData> pickupRef = destroyable->pickupDataRef;
        const std::shared_ptr<PickupData> pickup = pickupRef.get();
        // With customWeapons false, a weapon crate still appears if crates are allowed, but empty.
        // Other pickups, and those whose data is not loaded, pass unchanged. Clearing the local
        // copy leaves the event's own record as generated.
        if (custom && pickup &&
            ((pickup->weapon && !run.customWeapons) || (pickup->lifeGain > Fix() && !run.customHeal)))
            pickupRef = AssetRef_s<PickupData>();
        // A pickup that found no free crate in a biome with no crates of its
        // own comes with none: it lies at the point, as in a custom run
        // without destroyables.
        const bool crated = !utils::is_null_or_whitespace(destroyable->destroyableRef.Path().view_or_empty());
        if (crated && (!custom || run.customDestroyables)) {
            const auto object = level.spawn_destroyable_object(destroyable->destroyableRef, point, -1);
            // Without an object there is nothing to hold the pickup, so it is not placed either.
            if (!object) continue;
            object->pickupDataRef = pickupRef;
            if (!firstOfRun) object->spawnStaticInvincibleTimer = game::Config().spawnStaticInvincibleDuration;
        } else if (!pickupRef.IsNull()) {
            level.spawn_pickup(pickupRef, point, false);
        }
    }
    f.done(1);
}

// Closes the event only on a positive result; until then it stays current and the wave waits. The
// check object belongs to the level state and is reused, so its settings are rewritten before
// execute.
void check_enemy_life(const SequencerFrame& f, const SEvInstCheckEnemyLife& event)
{
    FunctionData::check_enemy_life& check = *f.levelState.survivalCheckEnemyLifeFunction;
    check.succeedsIfNoEnemy = true;
    check.referenceFactor = event.referenceFactor;
    check.oneIsEnough = event.oneIsEnough;
    check.characterFilter = utils::is_empty(event.characterFilterArray) ? AssetRef_s<CharacterData>()
                                                                        : event.characterFilterArray[0];
    FunctionContext_s context;
    check.execute(context);
    if (context.result == FunctionResultEnum::positive) f.done(10);
}

// Hazards, balls, activables, damage areas, projectiles and the destroyables
// that would spawn an area or a projectile glitch out of the level.
bool glitches_out(const PhysicalObjectBase& object)
{
    if (dynamic_cast<const HazardInstance*>(&object) || dynamic_cast<const BallInstance*>(&object) ||
        dynamic_cast<const ActivableInstance*>(&object) || dynamic_cast<const DamageAreaInstance*>(&object) ||
        dynamic_cast<const ProjectileInstance*>(&object))
        return true;
    const auto* destroyable = dynamic_cast<const DestroyableObjectInstance*>(&object);
    if (!destroyable) return false;
    AssetRef_s<DestroyableObjectData> ref = destroyable->dataRef;
    const std::shared_ptr<DestroyableObjectData> data = ref.get();
    return data && (!data->damageAreaToSpawnWhenDestroyed.IsNull() || !data->projectileToSpawnWhenDestroyed.IsNull());
}

// Sets the speed. A factor below 1 also changes the music, posts a sound and moves the objects
// picked by glitches_out into the glitch list; a factor of 1 or more does none of that.
void set_speed_factor(const SequencerFrame& f, const SEvInstSetSimulationSpeedFactor& event)
{
    game::state->speedFactor = event.speedFactor;
    if (event.speedFactor < Fix::from_int(1)) {
        if (game::has_view()) audio::set_music_manager_state("survival_fight_music_off", false, false);
        game::post_audio_event("survival_last_death");
        LevelState& level = f.levelState;
        const int32_t glitchDuration = main_::get_GraphicsConfig()->survivalObjectGlitchOutDuration;
        // The index advances only past objects that stay: after RemoveAt the next one slides into
        // slot i. In a list of ball, hazard and plain crate, both removals happen at index 0.
        for (int32_t i = 0; i < level.physicalObjectList.Count();) {
            // Held by value, because RemoveAt drops the list's own pointer and the object must
            // live on until the glitch list takes it.
            const std::shared_ptr<PhysicalObjectBase> object = level.physicalObjectList[i];
            if (!glitches_out(*object)) {
                ++i;
                continue;
            }
            level.physicalObjectList.RemoveAt(i);
            object->sprite->glitchTimer = glitchDuration;
            level.glitchPhysicalObjectList.Add(object);
        }
    }
    f.done(event.timeBeforeNext);
}

// An active event starts the camera focus and cinematic mode; an inactive one ends both. The
// target is worked out from the spawn events still to come, up to the next focus event, so it
// needs no living enemies.
void focus_on_enemies(const SequencerFrame& f, const SEvInstFocusOnEnemies& event)
{
    LevelState& level = f.levelState;
    const std::shared_ptr<Camera> camera = level.cameraList.Count() > 0 ? level.cameraList[0] : nullptr;
    if (!event.active) {
        if (camera) {
            camera->gotoTarget = nullptr;
            camera->gotoNoneSmoothingTimer = 180;
        }
        // Both this mode and the flag below are needed to give control back:
        // is_in_survival_no_interaction_mode stays true while either is missing.
        game::state->mode = GameSessionModeEnum::gameplay;
        level.survivalOutOfNoInteractionMode = true;
        f.done(event.timeBeforeNext);
        return;
    }
    FixVec2 sum;
    int32_t count = 0;
    // Starts one past the current event, which is itself a focus event and would stop the scan at
    // once.
    for (int32_t i = level.survivalEventId + 1; i < f.wave.eventList.Count(); ++i) {
        const SurvivalEventInstance* next = f.wave.eventList[i].get();
        if (dynamic_cast<const SEvInstFocusOnEnemies*>(next)) break;
        if (const auto* spawn = dynamic_cast<const SEvInstSpawnEnemy*>(next)) {
            sum = sum + level.find_spawn_position(spawn->positionId);
            ++count;
        }
    }
    // With no enemy to look at (bad data) the camera keeps its target.
    if (camera && count > 0) {
        auto target = std::make_shared<Camera::Target>();
        // Spawns at (4, 0) and (8, 2) sum to (12, 2), and divided by 2 give the target (6, 1). The
        // count check above also prevents a division by zero.
        target->position = FixVec2(sum.x / Fix::from_int(count), sum.y / Fix::from_int(count));
        target->sizeY = Fix(0x9170A);          // 9.09
        target->dampingFactor = Fix(0xCCD);    // 0.05
        camera->gotoTarget = target;
    }
    game::state->mode = GameSessionModeEnum::cinematic;
    f.done(event.timeBeforeNext);
}

}  // namespace

// Picks the handler by the event's runtime type. A handler finishes its event through f.done,
// passing the time before the next one; returning without that call leaves the event current. A
// new kind of event needs its own branch here, or it reaches the last line and is skipped.
void handle_event(const SequencerFrame& f, SurvivalEventInstance& event)
{
    if (dynamic_cast<SEvInstSpawnPlayers*>(&event)) return spawn_players(f);
    if (auto* spawn = dynamic_cast<SEvInstSpawnEnemy*>(&event)) return spawn_enemy(f, *spawn);
    if (auto* destroyables = dynamic_cast<SEvInstSpawnDestroyables*>(&event)) return spawn_destroyables(f, *destroyables);
    if (auto* count = dynamic_cast<SEvInstCountEnemies*>(&event)) {
        // Not closed while the count test fails, so the events after this one wait until enough
        // enemies are gone.
        if (survival_count_enemies(f.levelState, count->lesserOrEqualTo)) f.done(count->timeBeforeNext);
        return;
    }
    if (auto* life = dynamic_cast<SEvInstCheckEnemyLife*>(&event)) return check_enemy_life(f, *life);
    if (auto* speed = dynamic_cast<SEvInstSetSimulationSpeedFactor*>(&event)) return set_speed_factor(f, *speed);
    if (auto* tvs = dynamic_cast<SEvInstSpawnBonusTvs*>(&event)) return spawn_bonus_dispensers(f, *tvs);
    if (dynamic_cast<SEvInstSpawnPortal*>(&event)) return spawn_portal(f);
    if (auto* feedback = dynamic_cast<SEvInstPlayFeedback*>(&event)) {
        AssetRef_s<FeedbackData> ref = feedback->feedbackDataRef;
        feedback_links::get().playGlobally(ref, 1.0f);
        return f.done(feedback->timeBeforeNext);
    }
    if (auto* focus = dynamic_cast<SEvInstFocusOnEnemies*>(&event)) return focus_on_enemies(f, *focus);
    // The waits for a bonus and for the portal end from outside; a plain
    // event (a dump of a newer kind) is stepped over.
    if (dynamic_cast<SEvInstWaitForBonus*>(&event) || dynamic_cast<SEvInstWaitForPortal*>(&event)) return;
    f.done(0);
}

}  // namespace survival
