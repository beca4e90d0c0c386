#pragma once
// CharacterData+Hit: the one description of a blow (damage, push, freeze,
// stun, juggle, bounce, slam, feedback and the special rules of grab-to-move,
// friendly fire, weapon damage and bonus levels). Moves, weapons,
// projectiles, damage areas and walls, hazards, balls, robots, decor zones,
// commands, the survival and the gameplay configurations all carry one, and
// run-time characters keep their current body and touch-ground hits and wall
// bounce in it. A hit may nest hits (body hit, touch-ground hit, super-armour
// hit of a grab-to-move) without a depth limit in the format; a hit holding
// itself fails when written, as every record cycle does.
//
// Part of the fighter definition: include schema/character_data.h.

#include "schema/character_data.h"

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"

#include "schema/move_vocabulary.h"

#include <cstdint>
#include <limits>
#include <memory>

// The reaction animation a hit asks of its target.
enum class CharacterData::HitAnimationEnum : int32_t {
    high = 0,
    middle = 1,
    airHit360 = 2,
    electrified = 3,
    groundHit = 4,
};
KEX_ENUM(CharacterData::HitAnimationEnum, high, middle, airHit360, electrified, groundHit)

// How a hit bounces its target off a wall; a freeze of 0 or less means no bounce.
// All zero when read on its own; a hit starts with speedXMultiplier 1.0.
struct CharacterData::WallBounce_s {
    int32_t freeze = 0;
    Fix damages;
    Fix speedY;
    Fix speedXMultiplier;
};
KEX_STRUCT(CharacterData::WallBounce_s,
    KEX_FIELD(1, freeze).label("freeze"),
    KEX_FIELD(2, damages),
    KEX_FIELD(3, speedY),
    KEX_FIELD(4, speedXMultiplier))

class CharacterData::Hit {
public:
    // The light hit feedback; every new hit shares its path text (hits are many, and read in bulk).
    static const AssetRef_s<FeedbackData>& default_feedback()
    {
        static const AssetRef_s<FeedbackData> reference(String("Feedbacks/FxHitLight"));
        return reference;
    }

    Fix damages = Fix::from_int(1);
    Fix horizontalForce;
    Fix verticalForce;
    int32_t hitFreezeDuration = 20;
    int32_t hitStun = 30;
    HitAnimationEnum animation = HitAnimationEnum::high;
    int32_t bounceCount = 1;
    bool turnCharacterBackToSpeed = true;
    bool canHitMultipleTimes = false;
    int32_t bodyHitCount = 0;
    std::shared_ptr<Hit> bodyHit;
    bool exteriorHorizontalForce = false;
    Fix juggleVerticalSpeed;
    bool recoverBankedLife = true;
    int32_t slamCount = 0;
    Fix overrideBackToWallPushBackVelocity = Fix::MinValue;  // below -999: the default
    bool hitCharactersInTheSameTeam = false;
    Fix juggleHorizontalSpeed = Fix::MinValue;  // below -999: the default
    AssetRef_s<FeedbackData> feedbackDataRef = default_feedback();
    Fix staminaModifier;
    Fix overrideHitBoxHalfDepth = Fix::from_int(-1);
    std::shared_ptr<Hit> touchGroundHit;
    FixVec2 selfSetSpeed;
    int32_t overrideSelfHitFreezeDuration = -1;  // below 0: the default
    WallBounce_s wallBounce{0, Fix(), Fix(), Fix::from_int(1)};
    float particlesRotation = 0.0f;
    bool sendInAirWhenNoLife = true;
    Fix gravityMultiplier = Fix::from_int(1);
    Fix hitBoxOffset;
    Fix damageOnWeapon = Fix::from_int(20);
    bool verticalSpeedIgnoreCharacterMultiplier = false;
    bool canHitGrabbedCharacters = true;
    bool ignoresInvincibleAndSuperArmor = false;
    bool playerFriendlyFire = true;
    String grabToMove;
    int32_t weaponHitId = 0;
    bool knockOutIfVerticalSpeed = true;
    bool weaponModifiesHitBox = true;
    Fix damagesOverrideOnPlayers = Fix::from_int(-1);  // 0 or more: the damage done to players
    bool juggleVerticalSpeedEnabled = true;
    bool grabToMoveTeleportToGround = true;
    bool grabToMoveOnlyTeleportTargetCharacter = false;
    bool makesTargetTemporarilyInvincibleToProjectiles = false;
    std::shared_ptr<Hit> grabToMoveSuperArmorHit;
    bool hitOnGroundOnce = false;
    AssetRef_s<FeedbackData> grabToMoveOnSourceFeedback;
    int32_t noQuickRecoverCounter = 0;
    String overrideSoundEvent;
    String audioSwitch;
    bool applyPlayersAirHitMultiplier = true;
    bool grabToMoveAirGrabTeleportSourceToGround = true;
    String grabToMoveBackOverride;
    bool canHitACharacterInAir = true;
    bool grabToMoveResetSpeed = true;
    bool grabToMoveValidWhenSuperArmorCanBeGrabbed = false;
    Fix airVerticalSpeed = Fix::from_int(-999);
    bool canBeParried = true;
    bool canActivateBonusLevels = false;
    bool canHitDestroyables = true;
    bool canBreakWeapon = true;
    Fix weaponDamageMultiplier = Fix::from_int(1);

    bool IsImbloquable() const { return _IsImbloquable; }
    // An unblockable hit also drains 200.0 stamina from a guard.
    void set_IsImbloquable(bool value)
    {
        _IsImbloquable = value;
        if (value) staminaModifier = Fix::from_int(200);
    }
    bool CanBeParried() const { return !ignoresInvincibleAndSuperArmor && canBeParried; }
    // overrideHitBoxHalfDepth when 0 or more, else the tuning default.
    Fix HitBoxHalfDepth() const;
    // As HitBoxHalfDepth, with the players' default for a source that is a
    // player's (playerId not -1).
    Fix get_hit_box_half_depth_for_character(int32_t sourcePlayerId) const;

    // Not stored: run-time flags carried with their defaults.
    HitTypeEnum HitType = HitTypeEnum::Middle;
    bool AnimForward = true;
    bool TriggerInvincibilityOnGround = true;
    bool BringToPlane = false;
    bool DoNotBringBackToPlane = false;
    bool FuryHit = false;
    bool UltraFuryHit = false;
    bool LittleFuryEffect = false;
    bool EffectOnTheBottomOfTheCharacter = false;
    bool EffectOnTheCharacter = false;
    float PlaneShiftForce = 0;
    float TeleportTargetOffsetY = std::numeric_limits<float>::infinity();
    Fix TeleportTargetDistanceX = Fix::MaxValue;
    int32_t LengthInFrames = 0;
    int32_t frame = 0;

private:
    bool _IsImbloquable = false;
};
KEX_CLASS(CharacterData::Hit,
    KEX_FIELD(1, damages),
    KEX_FIELD(2, horizontalForce).label("horizontal speed"),
    KEX_FIELD(3, verticalForce).label("vertical speed"),
    KEX_FIELD(4, hitFreezeDuration).label("freeze duration"),
    KEX_FIELD(5, hitStun).label("stun duration"),
    KEX_FIELD(6, animation),
    KEX_FIELD(7, bounceCount),
    KEX_FIELD(9, turnCharacterBackToSpeed).label("turn target character so it flies back"),
    KEX_FIELD(10, canHitMultipleTimes).label("can hit multiple times"),
    KEX_FIELD(11, bodyHitCount).label("body hit count"),
    KEX_FIELD(12, bodyHit).label("body hit"),
    KEX_FIELD(13, exteriorHorizontalForce).label("exterior horizontal speed"),
    KEX_FIELD(15, juggleVerticalSpeed).label("juggle vertical speed"),
    KEX_FIELD(16, recoverBankedLife).label("recover banked life"),
    KEX_FIELD(17, slamCount),
    KEX_FIELD(18, overrideBackToWallPushBackVelocity).label("back to wall push back (default if < -999)"),
    KEX_FIELD(19, hitCharactersInTheSameTeam),
    KEX_FIELD(20, juggleHorizontalSpeed).label("juggle horizontal speed"),
    KEX_FIELD(21, feedbackDataRef),
    KEX_FIELD(23, staminaModifier),
    KEX_FIELD(24, overrideHitBoxHalfDepth),
    KEX_FIELD(25, touchGroundHit).label("touch ground hit"),
    KEX_FIELD(27, selfSetSpeed).label("self set speed"),
    KEX_FIELD(28, overrideSelfHitFreezeDuration).label("override self freeze duration"),
    KEX_FIELD(29, wallBounce).label("wall bounce"),
    KEX_FIELD(30, particlesRotation),
    KEX_FIELD(31, sendInAirWhenNoLife).label("down when no life or stand infinite prevent"),
    KEX_FIELD(32, gravityMultiplier),
    KEX_FIELD(33, hitBoxOffset).label("offset z"),
    KEX_FIELD(34, damageOnWeapon),
    KEX_FIELD(35, verticalSpeedIgnoreCharacterMultiplier),
    KEX_FIELD(36, canHitGrabbedCharacters),
    KEX_FIELD(37, ignoresInvincibleAndSuperArmor),
    KEX_FIELD(38, playerFriendlyFire),
    KEX_FIELD(39, grabToMove),
    KEX_FIELD(40, weaponHitId),
    KEX_FIELD(41, knockOutIfVerticalSpeed),
    KEX_FIELD(42, weaponModifiesHitBox),
    KEX_FIELD(43, damagesOverrideOnPlayers).label("damages players override"),
    KEX_FIELD(44, juggleVerticalSpeedEnabled).label("juggle vertical speed enabled"),
    KEX_FIELD(45, grabToMoveTeleportToGround),
    KEX_FIELD(46, grabToMoveOnlyTeleportTargetCharacter),
    KEX_FIELD(47, makesTargetTemporarilyInvincibleToProjectiles),
    KEX_FIELD(50, grabToMoveSuperArmorHit),
    KEX_FIELD(51, hitOnGroundOnce),
    KEX_FIELD(52, grabToMoveOnSourceFeedback),
    KEX_FIELD(53, noQuickRecoverCounter),
    KEX_FIELD(54, overrideSoundEvent),
    KEX_FIELD(55, audioSwitch),
    KEX_FIELD(56, applyPlayersAirHitMultiplier),
    KEX_FIELD(57, grabToMoveAirGrabTeleportSourceToGround),
    KEX_FIELD(58, grabToMoveBackOverride),
    KEX_FIELD(59, canHitACharacterInAir),
    KEX_FIELD(60, grabToMoveResetSpeed),
    KEX_FIELD(61, grabToMoveValidWhenSuperArmorCanBeGrabbed),
    KEX_FIELD(62, airVerticalSpeed).label("air vertical speed"),
    KEX_FIELD(63, canBeParried),
    KEX_FIELD(65, canActivateBonusLevels),
    KEX_FIELD(66, canHitDestroyables),
    KEX_FIELD(67, canBreakWeapon),
    KEX_FIELD(68, weaponDamageMultiplier))
