/*
 * Holds what game objects share: facing, position history, life, and movement over the ground.
 * Animation motion goes through translate(), which applies the game's speed factor, then the toxic
 * slowdowns of a grounded character, then the slope under the object. Life changes are computed in
 * 64 bits, limited, and reported to the view if there is one. The position and facing live in the
 * sprite, so most of these methods need one to be set.
 */
#include "gameplay/physical_object_base.h"

#include "gameplay/characters/character.h"
#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_state.h"
#include "core/utils_collections.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

// One flag per thread, not per object: it speaks for whichever object is being updated and must
// not carry over to the next, or that one would look destroyed.
thread_local bool PhysicalObjectBase::contextIsDestroyed = false;

Fix PhysicalObjectBase::get_Direction() const { return sprite->flipX ? Fix::from_int(-1) : Fix::from_int(1); }

// Only exactly 1 faces right; any other value, zero included, flips the sprite.
void PhysicalObjectBase::set_Direction(Fix direction) { sprite->flipX = direction != Fix::from_int(1); }

// Placing differs from moving: with all three positions equal, code that compares them, such as a
// thrown pickup's landing test, sees no travel.
void PhysicalObjectBase::init_position(FixVec3 p)
{
    sprite->position = p;
    previousPosition = p;
    previousPreviousPosition = p;
}

void PhysicalObjectBase::life_substract(Fix amount, UiEventTypeEnum eventType, PhysicalObjectBase* source)
{
    if (amount == Fix()) return;
    // A spawner can set a minimum life: with life 10, a minimum of 4 and an amount of 8, the
    // amount becomes 6 and life stops at 4. The callbacks and the view then get the reduced
    // amount.
    if (const auto* self = exact_cast<const Character>(this); self && self->spawnerId >= 0) {
        const std::shared_ptr<LevelData> data = game::LevelData();
        const auto spawner = data ? utils::try_get_or_clamp_index_at(data->_characterSpawnerArray, self->spawnerId) : nullptr;
        // 64 bits: a minimum far below the life must not wrap the difference.
        if (spawner && static_cast<int64_t>(life.raw) - amount.raw < spawner->minimumLife.raw)
            amount = Fix(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(life.raw) - spawner->minimumLife.raw,
                                                                  INT32_MIN, INT32_MAX)));
    }
    const int64_t remaining = static_cast<int64_t>(life.raw) - amount.raw;
    // Runs once, on the step from above zero to zero or below, and before life is written, so
    // on_die() still sees the old value.
    if (life > Fix() && remaining <= 0) on_die();
    on_life_substract(amount);
    // The floor limits only the stored life; the view is told the amount before this limit.
    life = Fix(static_cast<int32_t>(std::max<int64_t>(remaining, Fix::from_int(lifeFloor).raw)));
    if (game::has_view()) game_view_links::get().onObjectLifeChange(*this, -amount, eventType, source);
}

void PhysicalObjectBase::life_add(Fix amount, UiEventTypeEnum eventType)
{
    if (amount == Fix()) return;
    const int64_t sum = static_cast<int64_t>(life.raw) + amount.raw;
    // Life 90 with a maximum of 100 and an amount of 20 ends at 100, while the view is told 20.
    life = Fix(static_cast<int32_t>(std::min<int64_t>(sum, get_MaxLife().raw)));
    if (game::has_view()) game_view_links::get().onObjectLifeChange(*this, amount, eventType, nullptr);
}

void PhysicalObjectBase::translate(FixVec3 v)
{
    const Fix speedFactor = game::state ? game::state->speedFactor : Fix::from_int(1);
    v = FixVec3(v.x * speedFactor, v.y * speedFactor, v.z * speedFactor);
    FixVec3& p = sprite->position;
    // Read before the move, since p refers to the sprite's own position and its height may change
    // below.
    const bool onGround = p.y == Fix();
    if (const auto* self = exact_cast<const Character>(this); self && onGround) {
        // A divisor of 0 or less (the survival default is 0) slows nothing.
        auto slow = [&v](Fix divisor) {
            if (divisor <= Fix()) return;
            v.x = v.x / divisor;
            v.z = v.z / divisor;
        };
        // An amount of 0.5 gives a divisor of 2, so an x motion of 4 becomes 2. The two slowdowns
        // stack, and height is never slowed.
        if (self->toxicSlowdownTimer > 0) slow(Fix::from_int(1) + Fix::from_int(2) * self->toxicSlowdownAmount);
        if (self->toxicByBuffTimer > 0) {
            const auto survival = main_::get_MetaGameConfig()->survivalConfig.get();
            if (survival) slow(survival->toxicSlowdownAmount);
        }
    }
    // A slope turns sideways motion into depth. With x 2 and slope 0.25, c is 0.5: on the ground x
    // gains 1 and z 0.5; in the air x gains the full 2, and height and depth 0.5 each.
    const Fix c = v.x * get_ground_slope();
    if (onGround) {
        p.x += v.x * (Fix::from_int(1) - c);
        p.y += v.y;
        p.z += v.z + c;
    } else {
        p.x += v.x;
        p.y += v.y + c;
        p.z += v.z + c;
    }
}

// Motion drawn into an animation passes through translate(), so slowdowns and slopes affect it
// like any other move.
void PhysicalObjectBase::update_animation(Fix step, bool runFunctions)
{
    const FixVec2 motion = sprite->update_animation(step, runFunctions);
    translate(FixVec3(motion.x, motion.y, Fix()));
}

Fix PhysicalObjectBase::get_ground_slope() const
{
    // Asked by every object several times a step: the level found once, and
    // the decor from its own assets.
    LevelState* level = game::active_level();
    if (!level) return Fix();
    const std::shared_ptr<DecorData>& decor = level->_assets.decor(level->levelDataRef);
    if (!decor) return Fix();
    const FixVec2 point = LevelSpacePosition();
    // The first active slope zone holding the point decides, so the array order matters where
    // zones overlap. Flat ground is zero.
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
        if (zone->is_active_and_of_type(level->zoneInstanceArray, DecorZoneEnum::slope) && zone->zone.is_point_inside(point))
            return zone->value;
    return Fix();
}

bool PhysicalObjectBase::last_frame_collided_with(const PhysicalObjectBase& other) const
{
    for (const ContactPoint_s& contact : lastFrameCollisionList)
        if (contact.objectUid == other.uid) return true;
    return false;
}

FixVec2 PhysicalObjectBase::CollisionEllipseRadius() const { return CollisionEllipseRadius(game::Config()); }

FixVec2 PhysicalObjectBase::CollisionEllipseRadius(const GameplayConfigData& config) const
{
    return CollisionEllipseRadius(sprite ? sprite->resolved_data() : nullptr, config);
}

FixVec2 PhysicalObjectBase::CollisionEllipseRadius(AnimatedSpriteData* data, const GameplayConfigData& config)
{
    // Only the width comes from the sprite data, with 1 as the fallback; the depth radius is the
    // same setting for every object.
    return FixVec2(data ? data->EllipseRadiusX() : Fix::from_int(1), config.defaultCharacterEllipseDepthRadius);
}

const Zone_s& PhysicalObjectBase::get_CollisionZone() const
{
    // Static, so the returned reference stays valid after the call.
    static const Zone_s none;
    return none;
}

bool PhysicalObjectBase::is_hurt_box_in_camera() { return is_hurt_box_in(game::CamerasBounds()); }

