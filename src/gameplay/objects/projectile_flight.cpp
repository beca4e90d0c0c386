// A projectile's frame: the delay before its first update, its animation,
// its element looks, the weave in depth between the nearest walls, seek
// bursts, the weave in height, the move, and its ends (background contact,
// first hit of a destroy-on-collision kind, duration).
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/object_effects.h"
#include "gameplay/objects/object_definition.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

namespace {

// The weaves turn 6 degrees per frame at a frequency of 1.0: one turn a second.
const Fix degreesPerFrame = Fix::from_int(6);
// How far weave_in_depth looks for a wall on either side: from a level-space depth of 3 it casts
// toward -7 and 13.
const Fix depthReach = Fix::from_int(10);

}  // namespace

std::shared_ptr<ProjectileData> ProjectileInstance::Data() const
{
    // The reference's cache is not part of the projectile's value.
    return object_definition::shared(const_cast<AssetRef_s<ProjectileData>&>(dataRef));
}

bool ProjectileInstance::get_UpdateWhenFreeze() const
{
    const std::shared_ptr<ProjectileData> data = Data();
    return data && data->updateWhenFreeze;
}

// A projectile without a definition does collide; it takes a resolved one with noCollision to turn
// contacts off.
bool ProjectileInstance::get_CollidesWithBackground() const
{
    const std::shared_ptr<ProjectileData> data = Data();
    return !(data && data->noCollision);
}

void ProjectileInstance::update()
{
    // The delay skips the whole frame and leaves timer alone, so the duration counts from the
    // first real update. A delay of 3 skips three updates and the fourth one flies.
    if (delayTimer > 0) {
        --delayTimer;
        return;
    }
    game::currentBody = this;
    update_animation(true);
    game::currentBody = nullptr;
    if (const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals()) {
        if (get_buff_amount(SurvivalBuffEnum::toxic, false, 1, nullptr) > Fix()) object_effects::add(*sprite, globals->weaponThrownToxic);
        if (get_buff_amount(SurvivalBuffEnum::fire, false, 1, nullptr) > Fix()) object_effects::add(*sprite, globals->weaponThrownFire);
        if (get_buff_amount(SurvivalBuffEnum::electric, false, 1, nullptr) > Fix())
            object_effects::add(*sprite, globals->weaponThrownElectric);
    }
    const std::shared_ptr<ProjectileData> data = Data();
    if (data) {
        // The two times must add up to at least 1 because seek takes the timer modulo their sum.
        // Seeking also shuts out the weave in depth, as both write the speed.
        const bool seeking = data->seekAndPause && data->seekTime + data->pauseTime >= 1;
        if (!seeking && data->depthOscillation) weave_in_depth(*data);
        if (seeking) seek(*data);
        if (data->verticalOscillationAmplitude > Fix()) {
            // Cleared before the magnitude is taken, or the last frame's vertical speed would feed
            // the next one. With speed 4 along x, amplitude 0.5 and frequency 1, y is 2 at timer 0
            // and 0 at timer 15, where the angle is 90 degrees.
            speed.y = Fix();
            const Fix angle = Fix::from_int(timer) * degreesPerFrame * data->veritcalOscillationFrequency;
            speed.y = speed.get_magnitude_can_be_zero() * Fix::CosRaw(angle.raw) * data->verticalOscillationAmplitude *
                      data->veritcalOscillationFrequency;
        }
    }
    sprite->position = sprite->position + speed;
    ++timer;
    if (!data) return;
    if (data->type == ProjectileTypeEnum::continuousAndDestroyOnCollision || data->overrideDestroyOnBackgroundCollision)
        end_on_background(*data);
    if (data->type == ProjectileTypeEnum::continuousAndDestroyOnCollision && hitObjectList.Count() > 0)
        PhysicalObjectBase::contextIsDestroyed = true;
    // The strict test leaves a moment when timer equals duration, which hit_is_active needs for
    // collisionAtEnd. With a duration of 60, the 61st update ends the flight.
    if (timer > data->duration) PhysicalObjectBase::contextIsDestroyed = true;
}

void ProjectileInstance::weave_in_depth(const ProjectileData& data)
{
    // Fix::MinValue marks a weave not measured yet, so the walls are looked for once and the path
    // then stays fixed.
    if (depthOscillationAmplitude == Fix::MinValue) {
        const FixVec2 p = LevelSpacePosition();
        const FixVec2 radius = CollisionEllipseRadius();
        FixVec2 low = p;
        FixVec2 high = p;
        game::ellipse_cast_precise_with_sliding(low, radius, p - FixVec2(Fix(), depthReach), List<ContactPoint_s>(), false,
                                                false, nullptr, true, true, 1, false);
        game::ellipse_cast_precise_with_sliding(high, radius, p + FixVec2(Fix(), depthReach), List<ContactPoint_s>(), false,
                                                false, nullptr, true, true, 1, false);
        // Walls at 2 and 10 give amplitude 4 and centre 6; a projectile at 8 then starts at phase
        // 30 degrees, the arcsine of 0.5. The floor of 1 keeps the division below from meeting
        // zero in a narrow gap.
        const Fix amplitude = math::max((high.y - low.y) / Fix::from_int(2), Fix::One);
        const Fix centre = (low.y + high.y) / Fix::from_int(2);
        const Fix phase = Fix::Asin(math::clamp((p.y - centre) / amplitude, Fix::from_int(-1), Fix::One));
        const Fix side = data.depthOscillationStartTowardCamera ? Fix::from_int(-1) : Fix::One;
        // Turning the sign of both amplitude and phase keeps the starting point and reverses the
        // direction: -4 times the sine of -30 degrees is 2, just like 4 times the sine of 30.
        depthOscillationAmplitude = amplitude * side;
        depthOscillationSineOffset = FixVec2(phase * side, centre);
    }
    const auto wave = [&](int32_t t) {
        const Fix angle = Fix::from_int(t) * degreesPerFrame * data.depthOscillationFrequency + depthOscillationSineOffset.x -
                          Fix::from_int(90);
        return Fix::CosRaw(angle.raw) * depthOscillationAmplitude;
    };
    // The speed is the difference between two neighbouring points of the wave, so the summed steps
    // follow the curve.
    speed.z = -(wave(timer + 1) - wave(timer));
}

void ProjectileInstance::seek(const ProjectileData& data)
{
    // The first call moves the launch speed into seekSpeed, whose magnitude sets the peak of the
    // bursts. Zeroing speed makes the test below choose a direction at once.
    if (seekSpeed.IsZero()) {
        seekSpeed = speed;
        speed = FixVec3();
    }
    const int32_t t = timer % (data.seekTime + data.pauseTime);
    // With seekTime 30 and pauseTime 10, t from 0 to 29 is the burst and 30 to 39 the rest. A
    // seekTime of 0 always returns here, before the division by it.
    if (t >= data.seekTime) {
        speed = FixVec3();
        return;
    }
    // Zero speed marks the start of a burst. The ramp is 0 at t 0, so with seekTime 30 the target
    // is drawn again at t 1, and that direction holds for the burst.
    if (speed.IsZero()) {
        const std::shared_ptr<Character> target = game::get_random_opponent(teamId);
        FixVec3 direction = target ? FixVec3(target->X() - X(), Fix(), target->Z() - Z()) : FixVec3(Fix::One, Fix(), Fix());
        // A target on the projectile's own ground point gives no direction:
        // the burst keeps the one it had.
        if (direction.IsZero()) direction = seekSpeed.IsZero() ? FixVec3(Fix::One, Fix(), Fix()) : seekSpeed;
        seekSpeed = direction.get_normalized() * seekSpeed.get_magnitude_can_be_zero();
    }
    // A triangle over the burst: with seekTime 30 it is 0 at t 0, 1 at t 15 and about 0.07 at t
    // 29.
    const Fix ramp = Fix::One - math::abs(Fix::from_int(2 * t) / Fix::from_int(data.seekTime) - Fix::One);
    speed = seekSpeed * ramp;
}

void ProjectileInstance::end_on_background(const ProjectileData& data)
{
    bool blocked = false;
    for (const ContactPoint_s& contact : lastFrameCollisionList) blocked = blocked || !contact.sliding;
    if (!blocked) return;
    PhysicalObjectBase::contextIsDestroyed = true;
    AssetRef_s<FeedbackData> feedback = data.destroyOnBackgroundCollisionFeedback;
    feedback_links::get().playOnAnimatedSprite(feedback, sprite.get(), 1.0f);
    if (data.projectileToSpawnWhenHit.IsNotNull()) spawn_follow_up(data);
}

// The new projectile starts at this one's position with zero speed and inherits its team and
// player. The destroyed flag is set even without a level, and update_hits tests it to avoid a
// second spawn.
void ProjectileInstance::spawn_follow_up(const ProjectileData& data)
{
    AssetRef_s<FeedbackData> feedback = data.swpawnProjectileFeedback;
    feedback_links::get().playOnAnimatedSprite(feedback, sprite.get(), 1.0f);
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        level->spawn_projectile(teamId, playerId, data.projectileToSpawnWhenHit, Position(), FixVec3());
    PhysicalObjectBase::contextIsDestroyed = true;
}
