// A hazard's frame: its animation and back sprite, its lasting effect, the
// end of an animation (back to "Idle", into its destroyable version, or
// away) and the automatic cycle of its animations.
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/object_effects.h"

#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_facade.h"
#include "schema/level_data.h"

#include <cstdint>

std::shared_ptr<LevelObject::HazardSpawner> HazardInstance::get_Spawner() const
{
    const std::shared_ptr<LevelData>& level = game::LevelData();
    // A negative id marks a hazard without a spawner, which callers must expect: update() and the
    // cycle both handle a null result.
    if (spawnerId < 0 || !level) return nullptr;
    return utils::try_get_or_clamp_index_at(level->_hazardSpawnerArray, spawnerId);
}

Fix HazardInstance::get_Slope() const
{
    const std::shared_ptr<HazardData> data = Data();
    if (!data || (data->noSlopeOnIdle && sprite->AnimationName().view_or_empty() == "Idle")) return Fix();
    return Fix::from_float(data->slope);
}

void HazardInstance::update()
{
    game::currentBody = this;
    update_animation(true);
    game::currentBody = nullptr;
    // Done after the main animation has advanced, so the back sprite follows the position the main
    // one has in this update.
    if (backSprite) {
        // A negative animationId means nothing has been started yet. Animation 0 then loops, and
        // later updates only advance it.
        if (backSprite->animationId < 0)
            backSprite->play_animation_scaled(Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true, false,
                                              Fix());
        backSprite->update_animation(Fix::One, true);
        // Just behind the main sprite, placed here so that drawing writes nothing.
        backSprite->position = sprite->position - FixVec3(Fix(), Fix(), Fix(655));
    }
    const std::shared_ptr<HazardData> data = Data();
    if (sprite->dataRef.IsNull()) {
        // Reported once: the same broken hazard would otherwise flood the log every frame.
        if (!_dataErrorReported) {
            const std::string path = dataRef.Path().str();
            const std::string spritePath = data ? data->spriteRef.Path().str() : std::string();
            utils::data_error("Hazard_update_" + path, "Hazard without sprite in " + path + "\nInvalid sprite: " + spritePath);
            _dataErrorReported = true;
        }
        // Without sprite data the rest is skipped, so effects, the cycle and the cooldown all
        // stand still.
        return;
    }
    if (data && data->constantFeedback.IsNotNull()) object_effects::add(*sprite, data->constantFeedback);
    sprite->update_effects();
    if (backSprite) backSprite->update_effects();
    const std::shared_ptr<LevelObject::HazardSpawner> spawner = get_Spawner();
    if (sprite->finished) {
        const bool replaced = data && data->destroyableVersionRef.IsNotNull();
        // A finished animation leads back to "Idle" only when the hazard neither has a destroyable
        // version nor leaves after its hit. A sprite without "Idle" keeps its finished animation.
        if (!replaced && !(data && data->despawnAfterFirstHit)) {
            static const String idle("Idle");
            if (sprite->has_animation(idle))
                sprite->play_animation_scaled(Fix::from_int(-1), idle, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
        } else {
            const std::shared_ptr<LevelState> level = game::get_LevelState();
            if (replaced && level) {
                const auto destroyable = level->spawn_destroyable_object(data->destroyableVersionRef, Position(), -1);
                // The spawner's pickup is handed to the replacement, because the hazard that could
                // look it up is about to go.
                if (spawner && destroyable) destroyable->pickupDataRef = spawner->pickupDataRef;
            }
            // This only marks the hazard: the cycle and the cooldown below still run in this
            // update.
            PhysicalObjectBase::contextIsDestroyed = true;
        }
    }
    // Runs after the return to "Idle", so a start that falls due in the same update replaces it at
    // once. It also runs before the cooldown drops, so a cooldown of 1 still blocks this update's
    // start.
    if (cycle_period(spawner) >= 0) update_cycle(spawner);
    if (cooldownTimer > 0) --cooldownTimer;
}

int32_t HazardInstance::cycle_period(const std::shared_ptr<LevelObject::HazardSpawner>& spawner) const
{
    // A negative period means no cycle, 0 takes the length of an animation, and a positive value
    // is used as it stands. A hazard without a spawner uses 0, unless it leaves after its first
    // hit.
    if (spawner) return spawner->cycleDuration;
    const std::shared_ptr<HazardData> data = Data();
    return data && data->despawnAfterFirstHit ? -1 : 0;
}

void HazardInstance::update_cycle(const std::shared_ptr<LevelObject::HazardSpawner>& spawner)
{
    const std::shared_ptr<HazardData> data = Data();
    const std::shared_ptr<AnimatedSpriteData> spriteData = sprite->dataRef.get();
    const int32_t entries = data ? utils::get_count(data->animationHitArray) : 0;
    std::shared_ptr<AnimatedSpriteData::Animation> reference;
    if (spriteData) {
        if (entries == 0) {
            // With no entries, the sprite's first animation only supplies a period, which avoids
            // the error below; nothing is started, as a start needs an entry.
            const Array<std::shared_ptr<AnimatedSpriteData::Animation>> animations = spriteData->RuntimeAnimArray();
            if (utils::get_count(animations) > 0) reference = animations[0];
        } else {
            // A stored index beyond the cycle (an edited asset) starts it again.
            if (curAnimId < 0 || curAnimId >= entries) curAnimId = 0;
            // The entry due next sets the length, so with a period of 0 the interval can change
            // from one animation to the next.
            reference = spriteData->get_animation(data->animationHitArray[curAnimId].name);
        }
    }
    // Held in 64 bits so that adding the unsigned timer and subtracting the phase can't wrap
    // around.
    int64_t period = cycle_period(spawner);
    if (period == 0 && reference) period = reference->Length();
    if (period <= 0) {
        // A cycle without length can never start: the content is broken.
        if (!_dataErrorReported) {
            utils::data_error("Hazard_update_" + dataRef.Path().str(), "Hazard cycle without a period.");
            _dataErrorReported = true;
        }
    } else {
        const int64_t phase = spawner ? spawner->cyclePhase : 0;
        // With a period of 120 and a phase of 30, starts fall at timer 30, 150 and so on: (120 +
        // 30 - 30) % 120 is 0. A start blocked by the cooldown isn't made up later; it waits for
        // the next multiple.
        if (cooldownTimer < 1 && (period + static_cast<int64_t>(timer) - phase) % period == 0 && entries > 0) {
            play_hazard_animation(data->animationHitArray[curAnimId].name);
            // Advances only after an actual start, so a blocked one doesn't skip an entry. Three
            // entries run 0, 1, 2, then 0 again.
            curAnimId = curAnimId + 1 >= entries ? 0 : curAnimId + 1;
        }
    }
    // A survival level that allows no interaction holds the cycle once it started.
    if (timer == 0 || !game::is_in_survival_no_interaction_mode(true, false)) ++timer;
}
