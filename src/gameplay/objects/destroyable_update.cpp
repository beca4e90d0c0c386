// A destroyable's frame: the fade-in, being seen once, its lasting effect,
// the destruction effects of its first broken frame, the wreck's fling,
// blink and removal, and the standing object's conveyor, explosive
// countdown, damage stage and hop.
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/object_effects.h"
#include "gameplay/objects/object_definition.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/hazard_instance.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"

namespace {

// Fix(n) takes a raw value in units of 1/65536, so 3277 is about 0.05 and 655 about 0.01. Both
// limits are compared with the absolute horizontal speed per update.
const Fix blinkSpeed = Fix(3277);   // below 0.05 across, the wreck blinks
const Fix removeSpeed = Fix(655);   // below 0.01 across at a landing, it goes
// Same raw value as blinkSpeed but a separate rule: this one limits the vertical speed of a
// standing object's hop.
const Fix restSpeed = Fix(3277);    // a hop whose rebound is below 0.05 rests
const String hitAnimation("Hit");

// The definition with no share taken, for the queries every pass asks of every object.
const DestroyableObjectData* definition(const DestroyableObjectInstance& object)
{
    // The cast lets the lookup refresh the reference's cache from a const object. The pointer is
    // kept alive by that reference alone, so use it at once and don't store it.
    return object_definition::of(const_cast<AssetRef_s<DestroyableObjectData>&>(object.dataRef));
}

}  // namespace

std::shared_ptr<DestroyableObjectData> DestroyableObjectInstance::Data() const
{
    // The reference's cache is not part of the object's value.
    return object_definition::shared(const_cast<AssetRef_s<DestroyableObjectData>&>(dataRef));
}

std::shared_ptr<LevelObject::PhysicalObjectSpawner> DestroyableObjectInstance::get_Spawner() const
{
    const std::shared_ptr<LevelData> level = game::LevelData();
    if (spawnerId < 0 || !level) return nullptr;
    return utils::try_get_or_clamp_index_at(level->_destroyableSpawnerArray, spawnerId);
}

Fix DestroyableObjectInstance::get_MaxLife() const
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    return data ? data->maxLife : Fix::One;
}

FixBoundingBox3d_s DestroyableObjectInstance::get_HurtBox()
{
    const DestroyableObjectData* data = definition(*this);
    if (data && data->noHurtBox) return FixBoundingBox3d_s::invalidInfinite;
    return get_hurt_box(data ? data->overrideHalfDepth : Fix());
}

bool DestroyableObjectInstance::my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/)
{
    // Life is tested before the definition, so a standing object blocks even when its definition
    // can't be resolved, while a wreck without a definition blocks nothing.
    if (life > Fix()) return true;
    const DestroyableObjectData* data = definition(*this);
    return data && data->collisionZoneActiveWhenDestroyed;
}

Fix DestroyableObjectInstance::get_Slope() const
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    return data ? Fix::from_float(data->slope) : Fix();
}

const Zone_s& DestroyableObjectInstance::get_CollisionZone() const
{
    const DestroyableObjectData* data = definition(*this);
    return data ? data->collisionZone : PhysicalObjectBase::get_CollisionZone();
}

void DestroyableObjectInstance::update()
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    if (hitFreezeTimer > Fix()) hitFreezeTimer = hitFreezeTimer - game::state->speedFactor;
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (spawnStaticInvincibleTimer > 0) {
        --spawnStaticInvincibleTimer;
        // The spawn-end effect starts so that it ends with the fade-in.
        const std::shared_ptr<FeedbackData> spawnEnd = globals ? globals->survivalSpawnEnd.get() : nullptr;
        // Duration() is in seconds and the timer counts updates, 60 to the second. An effect of
        // 0.5 s starts when the timer reaches 30, leaving 30 updates of fade-in. The equality
        // makes it play at most once per countdown.
        if (spawnEnd && spawnStaticInvincibleTimer == static_cast<int32_t>(spawnEnd->Duration() * 60.0f))
            feedback_links::get().playOnPhysicalObject(globals->survivalSpawnEnd, this, 1.0f);
    }
    // A latch: nothing in this update clears it, so leaving the screen later doesn't bring back
    // the rule that only thrown pickups hit the object.
    if (!hasEnteredTheScreenOnce && is_hurt_box_in_camera()) hasEnteredTheScreenOnce = true;
    if (data && data->constantFeedback.IsNotNull()) object_effects::add(*sprite, data->constantFeedback);
    sprite->update_effects();
    // An object whose life runs out inside update_standing() gets its destruction effects on the
    // next update, when this test first sees it broken. The return keeps a wreck out of the
    // conveyor, countdown and hop code.
    if (life <= Fix()) {
        if (!destroyedFeedbackPlayed) play_destruction_effects();
        update_wreck();
        return;
    }
    update_standing();
}

void DestroyableObjectInstance::play_destruction_effects()
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const std::shared_ptr<LevelObject::PhysicalObjectSpawner> spawner = get_Spawner();
    // Set before the early return below, so an object without a definition or level gives up its
    // effects instead of trying again every update.
    destroyedFeedbackPlayed = true;
    if (!data || !level) return;
    // The destroyed feedback carries its own sound unless the data overrides it.
    feedback_links::get().playOnPhysicalObjectWithSound(data->destroyedFeedbackRef, this, 1.0f,
                                                        data->destroyedSoundEventOverride);
    const FixVec3 p = Position();
    // The area is placed on the ground whatever the object's height, since y is replaced by 0; the
    // projectile takes its height from the data instead. Both keep the object's x and z.
    if (data->damageAreaToSpawnWhenDestroyed.IsNotNull())
        level->spawn_damage_area(data->damageAreaToSpawnWhenDestroyed, FixVec3(p.x, Fix(), p.z));
    if (data->projectileToSpawnWhenDestroyed.IsNotNull())
        level->spawn_projectile(-1, -1, data->projectileToSpawnWhenDestroyed, FixVec3(p.x, data->projectileToSpawnHeight, p.z),
                                FixVec3());
    const LevelLinks& links = level_links::get();
    // Both commands run with the wreck's own sprite but with game::character as body and
    // character, whoever broke the object. The definition's command runs before the spawner's.
    const auto run = [&](FunctionData& function) {
        FunctionContext_s context(spawner);
        context.sprite = sprite.get();
        context.body = game::character.get();
        context.character = game::character.get();
        links.execute(function, context);
    };
    if (data->functionToExecuteWhenDestroyed) run(*data->functionToExecuteWhenDestroyed);
    if (spawner && spawner->destroyedFunction) run(*spawner->destroyedFunction);
    // A uid of 0 means no linked hazard. The lookup and cast also skip a uid that no longer leads
    // to a HazardInstance.
    if (hazardUid != 0)
        if (auto hazard = std::dynamic_pointer_cast<HazardInstance>(game::get_physical_object_from_uid(hazardUid)))
            hazard->play_hazard_animation(hitAnimation);
    const std::shared_ptr<DecorData> decor = game::Decor();
    // Zones are matched by name in the decor, and the same index then selects the level's zone
    // instance. The loop doesn't stop at the first match, so zones sharing the name are all
    // activated; the count test covers a shorter instance array.
    if (spawner && !String::IsNullOrEmpty(spawner->zoneToActivate) && decor)
        for (int32_t i = 0; i < utils::get_count(decor->_zoneArray); ++i)
            if (decor->_zoneArray[i]->Name() == spawner->zoneToActivate && i < utils::get_count(level->zoneInstanceArray))
                level->zoneInstanceArray[i].inactive = false;
}

void DestroyableObjectInstance::update_wreck()
{
    const std::shared_ptr<DestroyableObjectData> data = Data();
    // Without a definition the wreck bounces and blinks, which ends in removal, rather than
    // staying for good.
    const DestroyAnimationEnum kind = data ? data->destroyAnimation : DestroyAnimationEnum::bounceAndBlink;
    if (kind == DestroyAnimationEnum::bounceAndBlink) {
        sprite->position = sprite->position + speed;
        speed.y = speed.y - game::Gravity();
        // Each landing halves the horizontal speed and turns the vertical speed into a rebound of
        // half its size. A wreck flung at 0.12 across lands with 0.06, 0.03, 0.015 and 0.0075
        // left: it blinks from the second landing and is removed at the fourth. Removal is tested
        // only here, so a slow wreck still falls to the ground first.
        if (sprite->position.y < Fix()) {
            sprite->position.y = Fix();
            speed.x = speed.x * Fix(0x8000);
            speed.y = speed.y * Fix(-0x8000);
            if (math::abs(speed.x) < removeSpeed) PhysicalObjectBase::contextIsDestroyed = true;
        }
        if (math::abs(speed.x) < blinkSpeed) sprite->isBlinking = true;
        return;
    }
    // The OneShot test keeps a looping animation from counting as the end. Wrecks of the other
    // kinds fall through and go on animating without being removed.
    if (kind == DestroyAnimationEnum::disappear && destroyedFeedbackPlayed && sprite->finished &&
        sprite->Mode == AnimatedSprite::AnimationMode::OneShot) {
        PhysicalObjectBase::contextIsDestroyed = true;
        return;
    }
    sprite->update_animation(Fix::One, true);
}

void DestroyableObjectInstance::advance()
{
    // currentBody names this object only while the animation advances. It is then cleared, not
    // restored, so a caller can't rely on an earlier value after this call.
    game::currentBody = this;
    update_animation(true);
    game::currentBody = nullptr;
}

void DestroyableObjectInstance::update_standing()
{
    game::apply_conveyor(sprite->position);
    String stage;
    static const String damaged("Damaged");
    static const String stages[3] = {String("Damaged1"), String("Damaged2"), String("Damaged3")};
    // An armed countdown takes precedence over the damage stages, so the animation already playing
    // is left to run. A timer of 3 blows on the third update.
    if (willBlowTimer > 0) {
        advance();
        if (--willBlowTimer == 0) {
            // All remaining life is taken before do_destroy(), with the object as its own
            // destroyer. The next update then finds it broken and plays the effects.
            life_substract(life, UiEventTypeEnum::gotHit, this);
            do_destroy(*this);
        }
    } else if (life < get_MaxLife() &&
               get_dedicated_damage_anim(stage, stages[0], stages[1], stages[2])) {
        const String current = sprite->AnimationName();
        // A reaction whose name contains "Hit" plays to its end before the stage loop replaces it.
        // The stage is started only when it isn't current, otherwise its loop would restart every
        // update.
        const bool hitPlaying = current.view_or_empty().find("Hit") != std::string_view::npos && !sprite->finished;
        if (current != stage && !hitPlaying)
            sprite->play_animation_scaled(Fix::from_int(-1), stage, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
        advance();
    } else if (life < get_MaxLife() && sprite->has_animation(damaged)) {
        sprite->play_animation_scaled(Fix::from_int(-1), damaged, -1, AnimatedSprite::AnimationMode::OneShot, true, true, Fix());
        // Here the single "Damaged" animation serves as a gauge: its frame is set from the lost
        // life, not from time, so advance() isn't called. A life cursor of 0.25 over 8 frames
        // gives (1 - 0.25) * 8 = frame 6.
        sprite->frame = (Fix::One - math::clamp_and_get_cursor(life, Fix(), get_MaxLife())) * Fix::from_int(sprite->FrameCount());
    } else {
        advance();
    }
    // Removes the object while it still has life, so the broken branch and its effects are never
    // reached this way.
    if (despawnAfterAnim && sprite->finished) PhysicalObjectBase::contextIsDestroyed = true;
    // Exact zeros in both height and vertical speed mean rest. Giving the object a vertical speed
    // is enough to start a hop.
    if (speed.y == Fix() && sprite->position.y == Fix()) return;
    sprite->position = sprite->position + speed;
    speed.y = speed.y - game::Gravity();
    if (sprite->position.y < Fix()) {
        // The depth below ground is mirrored at half size, as is the speed: -0.1 becomes 0.05
        // high, and -0.3 rebounds at 0.15. A rebound of 0.04 is under restSpeed, so both values
        // are set to 0, which the rest test above needs.
        sprite->position.y = sprite->position.y * Fix(-0x8000);
        speed.y = speed.y * Fix(-0x8000);
        if (speed.y < restSpeed) {
            speed.y = Fix();
            sprite->position.y = Fix();
        }
    }
}
