#pragma once
// PhysicalObjectBase: everything in a level that moves, collides and can be
// hit: the run-time Character and the level-object instances, its ten kinds
// (kind numbers below, which share the numbering of the base members). It
// owns its animated sprite, whose position is the object's position, and
// refers to other objects only by uid.
//
// Stored form: the kind part first (the kind's own members under the kind
// number; nothing for a plain object), then the base members. A type that is
// no kind cannot be written. Run-time state: written only inside the game
// state of a game dump. Main thread, with the game state.
//
// Life never goes below -1000; a loss of 0 and a gain of 0 do nothing at
// all. Moving goes through translate, which applies the game's speed factor,
// a character's toxic slowdowns (a divisor of 0 or less slows nothing) and
// the slope of the ground under the object. The virtual operations below
// carry the defaults that the kinds override.
//
// `contextIsDestroyed` is per thread: an object sets it during its own update
// to ask the pass that called it to remove it.
//
// Kinds: 4 DestroyableObjectInstance, 5 Character, 8 ThrownPickup,
// 10 ProjectileInstance, 11 HazardInstance, 19 DamageAreaInstance,
// 20 DamageWallInstance, 21 RobotPartInstance, 22 BallInstance,
// 23 ActivableInstance.

#include "core/contact_point.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "core/record.h"
#include "core/zone.h"
#include "gameplay/survival/bonus_counts.h"
#include "sprites/animated_sprite.h"
#include "schema/character_data.h"
#include "schema/character_enums.h"
#include "schema/ui_event_type_enum.h"

#include <cstdint>
#include <memory>

class GameplayConfigData;
class PickupInstance;
class ThrownPickup;
enum class SurvivalBuffEnum : int32_t;

class PhysicalObjectBase {
public:
    virtual ~PhysicalObjectBase() = default;

    static constexpr int32_t lifeFloor = -1000;
    // Set by an object during its own update to be removed by the pass.
    static thread_local bool contextIsDestroyed;

    // --- Virtual operations and their defaults ---
    virtual Fix get_MaxLife() const { return Fix::from_int(100); }
    virtual void on_life_substract(Fix /*amount*/) {}
    // -1 when the sprite is flipped, else 1.
    virtual Fix get_Direction() const;
    // Exactly 1 faces right; any other value flips the sprite.
    virtual void set_Direction(Fix direction);
    virtual FixBoundingBox3d_s get_HurtBox() { return FixBoundingBox3d_s(); }
    virtual Fix get_Slope() const { return Fix(); }
    // Whether the object keeps updating while the game is frozen.
    virtual bool get_UpdateWhenFreeze() const { return false; }
    virtual void update() { update_animation(true); }
    virtual void update_hits() {}
    virtual void on_die() {}
    virtual FixVec2 get_Scale() const { return FixVec2(Fix::from_int(1), Fix::from_int(1)); }
    virtual bool get_IgnoreDynamicWalls() const { return false; }
    virtual bool get_CollidesWithBackground() const { return true; }
    virtual void play_quake(Fix /*amount*/) {}
    // Sets the object's sound switches on its sound object (its uid) before
    // a sound is posted on it; level objects name their kind.
    virtual void setup_wwise_before_post_event() {}
    // Whether `hit` of team `team` from `source` (none: the level) may land
    // on this object; by default nothing can be hit.
    virtual bool can_be_hit_by(PhysicalObjectBase* /*source*/, const CharacterData::Hit& /*hit*/, int32_t /*team*/)
    {
        return false;
    }
    // A hit that landed at `position`; by default it does nothing.
    virtual void receive_hit(PhysicalObjectBase* /*source*/, const std::shared_ptr<CharacterData::Hit>& /*hit*/,
                             Vec3 /*position*/)
    {
    }
    // Whether this object's collision zone blocks `other` (none: a cast
    // without a caster).
    virtual bool my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/) { return false; }
    // The polygon the object blocks others with, relative to its ground
    // point; no points: it blocks nothing.
    virtual const Zone_s& get_CollisionZone() const;
    // Where the definition path that get_CollisionZone reads from lies in
    // this object: its answer stands while that path keeps its text (the
    // same text object) and the asset cache its version. None for a kind
    // whose zone is its own.
    virtual const String* collision_zone_definition_path() const { return nullptr; }
    // Thrown weapons bounce off this object's collision zone.
    virtual bool should_weapon_bounce_on_my_collision_zone(ThrownPickup& /*thrown*/) { return false; }

    // --- Survival bonuses carried ---
    // The summed amount of one buff on this object (amount index 1, 2 or 3).
    Fix get_buff_amount(SurvivalBuffEnum buff, bool ignoreDynamic, int32_t amountIndex, PickupInstance* pickup);
    // The factor the object's bonuses give to the damage it deals.
    Fix get_damage_given_multiplier_from_bonuses();

    // --- Position and speed ---
    FixVec3 Position() const { return sprite->position; }
    void set_Position(FixVec3 value) { sprite->position = value; }
    Fix X() const { return sprite->position.x; }
    Fix Y() const { return sprite->position.y; }
    Fix Z() const { return sprite->position.z; }
    // (x, -z): the point of the ground plane under the object.
    FixVec2 LevelSpacePosition() const { return FixVec2(sprite->position.x, -sprite->position.z); }
    // Keeps the height.
    void set_LevelSpacePosition(FixVec2 value)
    {
        sprite->position.x = value.x;
        sprite->position.z = -value.y;
    }
    FixVec2 LevelSpaceSpeed() const { return FixVec2(speed.x, -speed.z); }
    void set_LevelSpaceSpeed(FixVec2 value)
    {
        speed.x = value.x;
        speed.z = -value.y;
    }
    bool IsPlayerLinked() const { return playerId != -1; }
    bool IsBelowZero() const { return sprite->position.y < Fix(); }
    // (x radius of the sprite's ground ellipse, the tuning's depth radius).
    FixVec2 CollisionEllipseRadius() const;
    FixVec2 CollisionEllipseRadius(const GameplayConfigData& config) const;
    // The same for a sprite resolving to `data` (none: 1.0 along x).
    static FixVec2 CollisionEllipseRadius(AnimatedSpriteData* data, const GameplayConfigData& config);

    // The sprite's position and both previous positions become `p`.
    void init_position(FixVec3 p);
    void life_init(Fix value) { life = value; }
    // Takes `amount` of life (below): `on_die` when this loss kills,
    // `on_life_substract`, then the view is told.
    void life_substract(Fix amount, UiEventTypeEnum eventType, PhysicalObjectBase* source);
    // Adds life up to get_MaxLife; the view is told.
    void life_add(Fix amount, UiEventTypeEnum eventType);
    void change_direction(Fix direction) { set_Direction(direction); }
    void translate(FixVec3 v);
    void translate(Fix x, Fix y, Fix z) { translate(FixVec3(x, y, z)); }
    // Advances the sprite by `step` frames and moves the object by the root
    // motion of the frames entered (never in depth).
    void update_animation(Fix step, bool runFunctions);
    void update_animation(bool runFunctions) { update_animation(Fix::from_int(1), runFunctions); }
    // The `value` of the first active slope zone of the decor under the
    // object; 0 without one.
    Fix get_ground_slope() const;
    // The sprite data's main hurt box at the position, `halfDepth` around its
    // z (zero or below: the tuning's default half depth).
    FixBoundingBox3d_s get_hurt_box(Fix halfDepth);
    // One combo hit for the player behind `hitter`: a player's character or
    // a thrown object of a player; nothing for any other hitter.
    static void increase_combo_just_hit(PhysicalObjectBase* hitter);
    // Whether the hurt box, seen on the ground plane, meets the cameras' bounds.
    bool is_hurt_box_in_camera();
    // Whether the hurt box's ground shadow meets `view` (level space).
    bool is_hurt_box_in(const FixBoundingBox2d_s& view) { return ground_shadow_meets(get_HurtBox(), view); }
    // Whether the ground shadow of hurt box `box` meets `view`.
    static bool ground_shadow_meets(const FixBoundingBox3d_s& box, const FixBoundingBox2d_s& view)
    {
        return FixBoundingBox2d_s::new_from_points(FixVec2(box.min.x, -box.min.z), FixVec2(box.max.x, -box.max.z))
            .intersects(view);
    }
    // Whether a contact of the last collision pass was with `other`.
    bool last_frame_collided_with(const PhysicalObjectBase& other) const;

    std::shared_ptr<AnimatedSprite> sprite;  // set by the kind; its position is the object's
    Fix life;
    FixVec3 speed;  // world units per frame
    Fix hitFreezeTimer;
    uint32_t uid = 0;  // 0 until spawned
    int32_t teamId = -1;  // 0 is the players' team
    int32_t playerId = -1;  // -1: no player's
    FixVec2 lastFrameBackgroundCollisionNormal;
    FixVec3 previousPosition;
    uint32_t lastFrameCollidedPhysicalObjectUid = 0;
    List<ContactPoint_s> lastFrameCollisionList = List<ContactPoint_s>::make(8);  // room for a corner jumped into
    CharacterPlane CurrentPlane = CharacterPlane::Middle;
    FixVec3 previousPreviousPosition;
    List<int32_t> dynamicBonusIdList = List<int32_t>::make();  // survival bonuses carried
    // Derived from dynamicBonusIdList by the buff queries; not declared.
    survival::CarriedBonusCache _carriedBonuses;
};
KEX_CLASS(PhysicalObjectBase,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, life),
    KEX_FIELD(3, speed),
    KEX_FIELD(7, hitFreezeTimer),
    KEX_FIELD(9, uid),
    KEX_FIELD(12, teamId),
    KEX_FIELD(13, playerId),
    KEX_FIELD(14, lastFrameBackgroundCollisionNormal),
    KEX_FIELD(15, previousPosition),
    KEX_FIELD(16, lastFrameCollidedPhysicalObjectUid),
    KEX_FIELD(17, lastFrameCollisionList),
    KEX_FIELD(18, CurrentPlane),
    KEX_FIELD(24, previousPreviousPosition),
    KEX_FIELD(25, dynamicBonusIdList),
    KEX_PROTO_ROOT)
