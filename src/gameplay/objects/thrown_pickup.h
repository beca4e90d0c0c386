#pragma once
// ThrownPickup: a weapon or pickup in flight or dropped, kind 8 of
// PhysicalObjectBase. Its physical-object sprite is the pickup instance it
// carries (get_Pickup). Main thread, with the game state.
//
// The static operations put a character's held weapon into a new thrown
// pickup: character_throw throws it (and empties the hand), character_drop
// lets it fall from the hand (the caller empties the hand),
// get_weapon_transform says where the hand holds it.

#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/list.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/physical_object_base.h"
#include "schema/commands/character_commands.h"
#include "core/record.h"

#include <cstdint>
#include <memory>

class Character;

class ThrownPickup final : public PhysicalObjectBase {
public:
    bool dropped = false;
    List<uint32_t> hitObjectList = List<uint32_t>::make();  // uids already hit
    int32_t rotationTimer = 0;
    Fix gravityMultiplier = 1;
    int32_t controlledStep = 0;
    bool friendlyFire = true;
    int32_t existingTimer = 0;
    Fix controlledSpeed;
    Fix controlledAcceleration;
    bool slideOnGroundStateActive = false;
    bool voluntaryDrop = false;

    // Frames a controlled throw hovers before it aims.
    static constexpr int32_t timeBeforeControlledThrow = 90;

    // The weapon's durability.
    Fix get_MaxLife() const override;
    // A thrown pickup is never hit: the empty box.
    FixBoundingBox3d_s get_HurtBox() override { return FixBoundingBox3d_s(); }
    // One frame of flight: hit freeze, turning, the controlled-throw steps,
    // gravity, the move, then landing or wall contacts, and the pickup's
    // common part.
    void update() override;
    // The strikes on what the hit box reaches, once per object and flight.
    void update_hits() override;
    void setup_wwise_before_post_event() override;
    // Sends the pickup back along `direction` in dropped mode.
    void bounce(Fix direction);
    // The transform effect of a weapon turning into another.
    static void play_transform_on_hit_to_weapon(PickupInstance& pickup);

    // The carried pickup: the sprite, when it is a pickup; none otherwise.
    std::shared_ptr<PickupInstance> get_Pickup() const { return std::dynamic_pointer_cast<PickupInstance>(sprite); }
    // The first box of the pickup's "Thrown" animation (of the missing
    // animation without one), turned with the sprite, at the position, the
    // weapon's hit-box half depth around its z.
    FixBoundingBox3d_s HitBox() const;

    // Throws the weapon in `character`'s hand by `dropSpeed` (the weapon's
    // throw speed when zero) as `dropType` says; an AI's throw with `track`
    // or `trackX` aims at its target. None without a weapon in hand.
    static std::shared_ptr<ThrownPickup> character_throw(Character& character, FixVec2 dropSpeed,
                                                         FunctionData::chr_throw_weapon::DropType dropType, bool track,
                                                         Fix trackX, Fix gravityMultiplier, Fix minimumSpeedZWhenTrack);
    // Drops the weapon in `character`'s hand: a weapon that cannot be dropped
    // stays; the hand is emptied by the caller.
    static void character_drop(Character& character, bool voluntary);
    // Where `character`'s hand holds its weapon and its turn (a multiple of
    // 45 degrees); 2.0 above the character without an anchor. With
    // `collide`, a hand beyond a wall gives the point the character reaches.
    static void get_weapon_transform(Character& character, FixVec3& position, Fix& angle, bool collide);

private:
    void run_controlled_throw();
    // A falling pickup meets the ground: a slide, a pickup on the ground, a
    // damage area, or nothing left.
    void land();
    // The contacts of the last collision pass; true when the pickup broke
    // (the frame ends).
    bool touch_walls(FixVec3 start);
    void strike(PhysicalObjectBase& object, const std::shared_ptr<CharacterData::Hit>& hit);
    // A character reached by the flight catches the weapon or breaks it with
    // its move; true when it did (the pass ends).
    bool meet_character(Character& c);
};
KEX_SUBCLASS(ThrownPickup, PhysicalObjectBase, 8,
    KEX_FIELD(2, dropped),
    KEX_FIELD(3, hitObjectList),
    KEX_FIELD(4, rotationTimer),
    KEX_FIELD(5, gravityMultiplier),
    KEX_FIELD(6, controlledStep),
    KEX_FIELD(7, friendlyFire),
    KEX_FIELD(8, existingTimer),
    KEX_FIELD(9, controlledSpeed),
    KEX_FIELD(10, controlledAcceleration),
    KEX_FIELD(11, slideOnGroundStateActive),
    KEX_FIELD(12, voluntaryDrop))
