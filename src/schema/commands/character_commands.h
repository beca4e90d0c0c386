/*
 * Describes what a command does to a fighter as plain data: each kind is a final FunctionData
 * subclass whose fields are its parameters, and whose number selects the class when data is
 * loaded. The definitions hold no progress of a run. The one kind here that must remember
 * something while it runs, chr_players_auto_goto, keeps it in a separate Instance class. Kind and
 * field numbers identify stored data and must not be reassigned, and a default may be changed only
 * with care, since it is also the value of an absent field.
 */
#pragma once
// The character commands: the 36 kinds whose names begin with chr_. They act
// on the character of the running context (moves, animation frames,
// weapons, pickups and level scripts drive fighters with them). Stored
// form: the kind part under the kind's number (the tag of each declaration);
// every member always written except null strings; constructor defaults are
// what an absent field keeps.

#include "core/fix.h"
#include "core/fix_modifier.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/character_hit.h"
#include "schema/damage_area_data.h"
#include "schema/meta_game_config_data.h"
#include "schema/move_vocabulary.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/function_data.h"
#include "schema/function_instance.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"

#include <cstdint>

// Each axis has its own modifier, so one command can treat height and depth differently from the
// walking speed.
class FunctionData::chr_modify_speed final : public FunctionData {
public:
    FixModifier_s speedX;  // units per frame
    FixModifier_s speedY;
    FixModifier_s speedZ;
    // Depth speed toward the target: its maximum, or the speed itself when
    // speedZTowardTargetIndependentFromX is set.
    Fix speedZTowardTarget;
    bool randomReverseZ = false;
    bool speedZTowardTargetIndependentFromX = false;
};
KEX_SUBCLASS(FunctionData::chr_modify_speed, FunctionData, 1,
    KEX_FIELD(1, speedX),
    KEX_FIELD(2, speedY),
    KEX_FIELD(3, speedZ),
    KEX_FIELD(4, speedZTowardTarget),
    KEX_FIELD(5, randomReverseZ),
    KEX_FIELD(6, speedZTowardTargetIndependentFromX))

class FunctionData::chr_throw_grabbed_character final : public FunctionData {
public:
    // Zero is a real hit id and the default, so a command that wants the jump speed must store a
    // negative number such as -1.
    int32_t hitId = 0;  // negative: thrown with the jump speed instead of a hit
    // One speed for each of the two grabs named by the labels. Both are ignored while hitId is 0
    // or more, so editing them has no effect on a throw that uses a hit.
    FixVec2 jumpSpeed0;
    FixVec2 jumpSpeed1;
    bool throwIfAlly = false;
};
KEX_SUBCLASS(FunctionData::chr_throw_grabbed_character, FunctionData, 5,
    KEX_FIELD(1, hitId),
    KEX_FIELD(2, jumpSpeed0).label("jumpSpeed (grab 0)"),
    KEX_FIELD(3, jumpSpeed1).label("jumpSpeed (grab 1)"),
    KEX_FIELD(4, throwIfAlly))

class FunctionData::chr_turn final : public FunctionData {
public:
    // The three ways to choose a direction are separate fields and nothing here makes them
    // exclusive, so the data can hold more than one at once.
    bool towardScreenCenter = false;
    bool towardTarget = false;
    int32_t absoluteDirection = 0;
};
KEX_SUBCLASS(FunctionData::chr_turn, FunctionData, 6,
    KEX_FIELD(1, towardScreenCenter),
    KEX_FIELD(2, towardTarget),
    KEX_FIELD(3, absoluteDirection))

class FunctionData::chr_turn_grabbed_character final : public FunctionData {
public:
    int32_t id = 0;
};
KEX_SUBCLASS(FunctionData::chr_turn_grabbed_character, FunctionData, 7,
    KEX_FIELD(1, id))

class FunctionData::chr_throw_weapon final : public FunctionData {
public:
    // The default leaves the choice to dropSpeed: (0, 0) throws, (0.1, 0.2) drops. The other two
    // values state the outcome outright, which allows a drop with no speed of its own.
    enum class DropType : int32_t { droppedIfDropSpeed = 0, dropped = 1, thrown = 2 };

    FixVec2 dropSpeed;  // (0, 0) throws normally; anything else drops at this speed
    Fix gravityMultiplier = 1;
    DropType dropType = DropType::droppedIfDropSpeed;
    bool track = false;
    Fix trackX;
    Fix randomSpeedZ;
    Fix additionalSpeedZ;
    // A floor so low that it limits nothing in practice until the data raises it.
    Fix minimumSpeedZWhenTrack = -999;
    bool onlyIfNotForcedPickup = false;
};
KEX_ENUM(FunctionData::chr_throw_weapon::DropType, droppedIfDropSpeed, dropped, thrown)
KEX_SUBCLASS(FunctionData::chr_throw_weapon, FunctionData, 24,
    KEX_FIELD(1, dropSpeed),
    KEX_FIELD(2, gravityMultiplier),
    KEX_FIELD(3, dropType),
    KEX_FIELD(4, track).label("track depth"),
    KEX_FIELD(5, trackX).label("track x speed ajust"),
    KEX_FIELD(6, randomSpeedZ),
    KEX_FIELD(7, additionalSpeedZ),
    KEX_FIELD(8, minimumSpeedZWhenTrack),
    KEX_FIELD(9, onlyIfNotForcedPickup))

class FunctionData::chr_freeze_everything_else final : public FunctionData {
public:
    bool freeze = true;
    // As a factor, 1 leaves the zoom unchanged.
    Fix zoomCoef = 1;
    FixVec2 cameraOffset{Fix(0), 3};
    Fix cameraSpeed = 99;
};
KEX_SUBCLASS(FunctionData::chr_freeze_everything_else, FunctionData, 27,
    KEX_FIELD(1, freeze),
    KEX_FIELD(2, zoomCoef),
    KEX_FIELD(3, cameraOffset),
    KEX_FIELD(4, cameraSpeed))

class FunctionData::chr_spawn_projectile final : public FunctionData {
public:
    AssetRef_s<ProjectileData> dataRef;
    FixVec3 offset;
    FixVec3 speed;
    bool relativeToScreen = false;
    bool xyRelative = false;
    // This flag, randomPosition and onRandomLivingCharacter each pick a place for the projectile.
    // They are independent fields, so the type itself does not stop data from setting two of them.
    bool onRandomEnemyCharacter = false;
    bool randomPosition = false;  // along the bottom of the camera view
    // Quantity and period both start at 0, not 1. Code that divides by the period or counts down
    // from the quantity has to handle zero first.
    int32_t quantity = 0;
    int32_t period = 0;
    bool alignWithCharacterDepth = false;
    // The one flag of this kind that starts on: a projectile is kept to walkable ground only when
    // the data turns it off.
    bool canSpawnOutsideOfWalkable = true;
    bool onRandomLivingCharacter = false;
    bool damagesAllCharacters = false;
    bool takeBodyDirection = false;
};
KEX_SUBCLASS(FunctionData::chr_spawn_projectile, FunctionData, 28,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, speed),
    KEX_FIELD(4, relativeToScreen),
    KEX_FIELD(5, xyRelative).label("YZ relative to camera"),
    KEX_FIELD(6, onRandomEnemyCharacter),
    KEX_FIELD(7, randomPosition),
    KEX_FIELD(8, quantity),
    KEX_FIELD(9, period),
    KEX_FIELD(10, alignWithCharacterDepth),
    KEX_FIELD(11, canSpawnOutsideOfWalkable),
    KEX_FIELD(12, onRandomLivingCharacter),
    KEX_FIELD(13, damagesAllCharacters),
    KEX_FIELD(14, takeBodyDirection))

class FunctionData::chr_set_invincible_timer final : public FunctionData {
public:
    // These are separate numbers, not bits to combine: superArmor | canNotBeGrabbed is 2 | 3 = 3,
    // which is canNotBeGrabbed alone. The combined effect has its own value, 4, and a new
    // combination would need one too.
    enum class TypeEnum : int32_t {
        invincible = 0,
        scriptedInvincible = 1,
        superArmor = 2,
        canNotBeGrabbed = 3,
        superArmorCanNotBeGrabbed = 4,
        specialContinual = 5,
        ultraInvincible = 6,
    };

    int32_t timer = 1;
    TypeEnum type = TypeEnum::invincible;
};
KEX_ENUM(FunctionData::chr_set_invincible_timer::TypeEnum, invincible, scriptedInvincible, superArmor, canNotBeGrabbed,
         superArmorCanNotBeGrabbed, specialContinual, ultraInvincible)
KEX_SUBCLASS(FunctionData::chr_set_invincible_timer, FunctionData, 29,
    KEX_FIELD(1, timer),
    KEX_FIELD(2, type))

class FunctionData::chr_players_auto_goto final : public FunctionData {
public:
    // Declared here so that it can be defined after the outer class. The definition is shared by
    // its runs, so a run's progress belongs in an Instance and not in the fields below.
    class Instance;

    LevelObjectRef_s<LevelObject::PlayerStartGrid> target;
    Fix direction;  // the facing at arrival; 0 faces the walking direction
    bool players = true;
    // The largest Fix as a minimum means that no walk is long enough to call for a jump; jumps
    // become possible once the data gives a smaller distance.
    Fix jumpMinDistance = Fix::MaxValue;
};
KEX_SUBCLASS(FunctionData::chr_players_auto_goto, FunctionData, 30,
    KEX_FIELD(1, target),
    KEX_FIELD(2, direction),
    KEX_FIELD(3, players),
    KEX_FIELD(4, jumpMinDistance))

// How long one walk has held its timeline: a walker that cannot reach its
// place (a wall, a hole, a character stuck in a hit) lets the timeline go
// after a while instead of holding it for ever. Made only once a walk has
// to wait.
class FunctionData::chr_players_auto_goto::Instance final : public FunctionInstance {
public:
    // Starts from 0 for each new walk, because the object is created for that walk. Moving it to
    // the definition would make separate walks share one count.
    int32_t waitedFrames = 0;
};
// The number 30 is used again here because this class is registered under FunctionInstance, while
// its definition has 30 under FunctionData. Keep the two equal so that a stored instance can be
// matched with its kind. The count is a registered field, so it is stored with the instance.
KEX_SUBCLASS(FunctionData::chr_players_auto_goto::Instance, FunctionInstance, 30,
    KEX_FIELD(1, waitedFrames))

class FunctionData::chr_force_move final : public FunctionData {
public:
    enum class TargetTypeEnum : int32_t { current = 0, spawner = 1, characterType = 2, count = 3 };

    // Goes with targetType spawner, as characterType goes with the value of the same name; current
    // needs neither.
    LevelObjectRef_s<LevelObject::CharacterSpawner> targets;
    // A move can be given by name here, or described by the condition, stance and command below,
    // the same three values that CharacterData::find_move takes. Under that search a stance of
    // stand also finds a move authored as crouch.
    String moveName;
    // The default is spawner, number 1, and not the zero value. A command for the running
    // character must therefore store current explicitly; leaving the field out does not mean 0.
    TargetTypeEnum targetType = TargetTypeEnum::spawner;
    AssetRef_s<CharacterData> characterType;
    MoveConditionEnum moveCondition = MoveConditionEnum::None;
    StanceEnum moveStance = StanceEnum::standOrCrouch;
    MoveCommandEnum moveCommand = MoveCommandEnum::none;
};
KEX_ENUM(FunctionData::chr_force_move::TargetTypeEnum, current, spawner, characterType, count)
KEX_SUBCLASS(FunctionData::chr_force_move, FunctionData, 31,
    KEX_FIELD(1, targets).label("spawner"),
    KEX_FIELD(2, moveName),
    KEX_FIELD(3, targetType),
    KEX_FIELD(4, characterType),
    KEX_FIELD(5, moveCondition),
    KEX_FIELD(6, moveStance),
    KEX_FIELD(7, moveCommand))

class FunctionData::chr_force_falling final : public FunctionData {};
// Takes no parameters: the kind number is the whole command.
KEX_SUBCLASS(FunctionData::chr_force_falling, FunctionData, 51)

class FunctionData::chr_force_gravity_coef final : public FunctionData {
public:
    // A factor on gravity: 1 is normal, 0.5 is half. A command left at its default therefore asks
    // for normal gravity.
    Fix coef = 1;
};
KEX_SUBCLASS(FunctionData::chr_force_gravity_coef, FunctionData, 52,
    KEX_FIELD(1, coef))

class FunctionData::chr_change_floor_height final : public FunctionData {
public:
    Fix height;
};
KEX_SUBCLASS(FunctionData::chr_change_floor_height, FunctionData, 55,
    KEX_FIELD(1, height))

class FunctionData::chr_set_phase final : public FunctionData {
public:
    // A plain number that the definition does not check against the phases the character really
    // has, so it has to be kept in step with them by hand.
    int32_t phase = 0;
};
KEX_SUBCLASS(FunctionData::chr_set_phase, FunctionData, 56,
    KEX_FIELD(1, phase))

class FunctionData::chr_set_stance final : public FunctionData {
public:
    int32_t stance = 0;  // a plain number, not an enumeration
};
KEX_SUBCLASS(FunctionData::chr_set_stance, FunctionData, 60,
    KEX_FIELD(1, stance))

class FunctionData::chr_spawn_weapon final : public FunctionData {
public:
    AssetRef_s<PickupData> pickupRef;
};
KEX_SUBCLASS(FunctionData::chr_spawn_weapon, FunctionData, 61,
    KEX_FIELD(1, pickupRef).label("weapon"))

class FunctionData::chr_set_parry final : public FunctionData {
public:
    // The same kind turns the parry on and off, with on as the default. The move name starts null,
    // so code that uses it has to allow for a command that names no move.
    bool value = true;
    String moveName;
};
KEX_SUBCLASS(FunctionData::chr_set_parry, FunctionData, 65,
    KEX_FIELD(1, value),
    KEX_FIELD(2, moveName))

class FunctionData::chr_spawn_npc final : public FunctionData {
public:
    AssetRef_s<CharacterData> character;
    AssetRef_s<BtNodeData> startAi;
    // Whether the spawned character takes its spawner's team id rather than
    // the one the usual rules choose.
    bool forceTeamIdToSourceTeamId = false;
    bool applyCurrentPalette = false;  // the spawning character's current palette
};
KEX_SUBCLASS(FunctionData::chr_spawn_npc, FunctionData, 67,
    KEX_FIELD(1, character),
    KEX_FIELD(2, startAi),
    KEX_FIELD(3, forceTeamIdToSourceTeamId),
    KEX_FIELD(4, applyCurrentPalette))

class FunctionData::chr_spawn_damage_area final : public FunctionData {
public:
    AssetRef_s<DamageAreaData> dataRef;
    // Only two components, unlike the three of a projectile's offset, so a damage area cannot be
    // given a depth offset here.
    FixVec2 offset;
    bool offsetInTheDirectionOfTheCharacter = false;
};
KEX_SUBCLASS(FunctionData::chr_spawn_damage_area, FunctionData, 68,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, offsetInTheDirectionOfTheCharacter))

class FunctionData::chr_control_weapons final : public FunctionData {
public:
    // Braces take the raw fixed-point number, in units of 1/65536: 0x3333 is 13107, and 13107 /
    // 65536 is 0.19999. Likewise 131 / 65536 is 0.001999. Neither decimal can be held exactly, so
    // compare with the raw number and not with a rounded 0.2. From rest, 100 steps of this
    // acceleration give 13100, just short of the speed; the next step passes it.
    Fix speed{0x3333};      // 0.2
    Fix acceleration{131};  // 0.002
};
KEX_SUBCLASS(FunctionData::chr_control_weapons, FunctionData, 69,
    KEX_FIELD(1, speed),
    KEX_FIELD(2, acceleration))

class FunctionData::chr_jump_to_target final : public FunctionData {
public:
    Fix speedY{0x3333};  // 0.2
    // A cap on the horizontal speed, so a distant target may be out of reach of the jump that
    // speedY allows. Raising one without the other changes how far such a jump can carry.
    Fix maxHorizontalSpeed = 1;
};
KEX_SUBCLASS(FunctionData::chr_jump_to_target, FunctionData, 70,
    KEX_FIELD(1, speedY),
    KEX_FIELD(2, maxHorizontalSpeed))

class FunctionData::chr_check_phase final : public FunctionData {
public:
    // With the default comparison, phaseId is the first phase that passes: for 2, phases 2 and 3
    // pass and phase 1 does not. A test for one phase alone needs a different comparison.
    utils::ComparisonEnum comparison = utils::ComparisonEnum::greaterOrEqual;
    int32_t phaseId = 0;
};
// Field numbers start at 2. Shifting them down to 1 and 2 would make a stored comparison load as
// the phase id.
KEX_SUBCLASS(FunctionData::chr_check_phase, FunctionData, 76,
    KEX_FIELD(2, comparison),
    KEX_FIELD(3, phaseId))

class FunctionData::chr_players_teleport final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PlayerStartGrid> target;
    // Zero means something else here than in chr_players_auto_goto, where it selects the walking
    // direction. There is no walk in a teleport to take a direction from, so copying a value of 0
    // between the two kinds changes the result.
    Fix direction;  // the facing after the teleport; 0 keeps the facing
};
KEX_SUBCLASS(FunctionData::chr_players_teleport, FunctionData, 77,
    KEX_FIELD(1, target),
    KEX_FIELD(2, direction))

class FunctionData::chr_set_friction_coef final : public FunctionData {
public:
    // A factor, so 1 leaves friction as it is and 0 removes it.
    Fix frictionCoef = 1;
};
KEX_SUBCLASS(FunctionData::chr_set_friction_coef, FunctionData, 78,
    KEX_FIELD(1, frictionCoef))

class FunctionData::chr_set_stamina_regen final : public FunctionData {
public:
    // Also a factor: 1 is the usual regeneration, 2 doubles it and 0 stops it.
    Fix regenSpeedMultiplier = 1;
};
KEX_SUBCLASS(FunctionData::chr_set_stamina_regen, FunctionData, 79,
    KEX_FIELD(1, regenSpeedMultiplier))

class FunctionData::chr_goto final : public FunctionData {
public:
    // One signed number holds both parts: the sign is the direction along x and the size is the
    // factor, so -0.5 means half strength toward negative x. The default of 0 gives no direction
    // at all.
    Fix directionAndCoefX;
};
KEX_SUBCLASS(FunctionData::chr_goto, FunctionData, 80,
    KEX_FIELD(1, directionAndCoefX))

class FunctionData::chr_jump_to_safe_place final : public FunctionData {
public:
    enum class DirectionEnum : int32_t { noChange = 0, forward = 1, backward = 2 };

    // The same raw form as in chr_jump_to_target. The two defaults are separate copies, so a
    // change to one jump does not reach the other.
    Fix speedY{0x3333};  // 0.2
    Fix maxHorizontalSpeed = 1;
    FixVec2 distance{-3, 2};
    // noChange is both the zero value and the default, so the command leaves the facing alone
    // unless the data asks for a turn.
    DirectionEnum direction = DirectionEnum::noChange;
    int32_t dynamicDisplacementFrameCount = 0;
};
KEX_ENUM(FunctionData::chr_jump_to_safe_place::DirectionEnum, noChange, forward, backward)
KEX_SUBCLASS(FunctionData::chr_jump_to_safe_place, FunctionData, 85,
    KEX_FIELD(1, speedY),
    KEX_FIELD(2, maxHorizontalSpeed),
    KEX_FIELD(3, distance),
    KEX_FIELD(4, direction),
    KEX_FIELD(5, dynamicDisplacementFrameCount))

class FunctionData::chr_reset_dynamic_displacement final : public FunctionData {};
KEX_SUBCLASS(FunctionData::chr_reset_dynamic_displacement, FunctionData, 89)

class FunctionData::chr_set_character_on_ground final : public FunctionData {
public:
    int32_t duration = 60;
    Fix bankedLifeCoef;
};
KEX_SUBCLASS(FunctionData::chr_set_character_on_ground, FunctionData, 90,
    KEX_FIELD(1, duration),
    KEX_FIELD(2, bankedLifeCoef))

class FunctionData::chr_enable_air_grab final : public FunctionData {
public:
    // The kind covers both states in spite of its name: a command with false disables the air
    // grab.
    bool value = true;
};
KEX_SUBCLASS(FunctionData::chr_enable_air_grab, FunctionData, 93,
    KEX_FIELD(1, value))

class FunctionData::chr_check_stance final : public FunctionData {
public:
    // Must use the same numbering as chr_set_stance, since no type links the two. Both default to
    // 0, so an unedited check asks about the stance that an unedited set command selects.
    int32_t stance = 0;  // a plain number, not an enumeration
};
KEX_SUBCLASS(FunctionData::chr_check_stance, FunctionData, 97,
    KEX_FIELD(1, stance))

class FunctionData::chr_heal final : public FunctionData {
public:
    // The share of the maximum life to restore: 1.0 restores full life,
    // -1.0 kills, 0.5 adds half a bar.
    Fix healingAmount = 1;
};
KEX_SUBCLASS(FunctionData::chr_heal, FunctionData, 101,
    KEX_FIELD(1, healingAmount))

class FunctionData::chr_check_life final : public FunctionData {
public:
    // The test is "life below this share", as the label says. With a maximum life of 200 and a
    // factor of 0.25 the limit is 50: a life of 40 passes and 120 does not. Because it is a share,
    // one command suits fighters with different maximum lives.
    Fix referenceFactor;  // a share of the maximum life
};
KEX_SUBCLASS(FunctionData::chr_check_life, FunctionData, 106,
    KEX_FIELD(1, referenceFactor).label("lesser to factor"))

class FunctionData::chr_check_alt_move final : public FunctionData {
public:
    AlternateMoveEnum move = AlternateMoveEnum::none;
};
KEX_SUBCLASS(FunctionData::chr_check_alt_move, FunctionData, 107,
    KEX_FIELD(1, move))

class FunctionData::chr_hit final : public FunctionData {
public:
    // The whole hit is held here, whereas chr_throw_grabbed_character refers to one by id. This
    // kind therefore does not depend on the hit list of any move, but its reader must test for
    // null before using the hit.
    std::shared_ptr<CharacterData::Hit> hitData;  // null until read
};
KEX_SUBCLASS(FunctionData::chr_hit, FunctionData, 108,
    KEX_FIELD(1, hitData))

class FunctionData::chr_set_auto_destruct_timer final : public FunctionData {
public:
    int32_t value = 0;
};
KEX_SUBCLASS(FunctionData::chr_set_auto_destruct_timer, FunctionData, 115,
    KEX_FIELD(1, value))
