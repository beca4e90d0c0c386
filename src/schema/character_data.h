#pragma once
// CharacterData: the definition of one fighter (playable character, enemy,
// boss or ally), one data asset each: sprite and portraits, physics and
// tuning, feedbacks and sound bank, AI trees and AI tuning, stances and
// phases, the weapons an AI version may pick up, its moves and its scripted
// events. Construction gives every member its initial value, which is what a
// reader keeps for a field the stored definition lacks.
//
// The nested records that only fighters hold live here too: the hit record
// (schema/character_hit.h), moves and links (schema/character_move.h), and
// the small records below. This header brings all of them, and the pickup
// definitions its AI weapons name, so that a fighter is always complete.
//
// Read once by the asset cache and shared by every reference to its path:
// nothing changes a definition after reading, apart from the move tables
// built by on_root_asset_modified, which the cache calls on the reading
// thread whenever the asset is (re)loaded; a frame only reads them. The
// tables and the fixed tuning below are plain members outside the
// declaration: never stored, copied or compared. Construction allocates a
// few texts and references; any thread.
//
// Look-ups by index from data (stance, phase, move) never fail: a missing or
// empty array answers the all-zero record or none.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "persistence/root_asset_events.h"
#include "core/record.h"
#include "schema/animation_enum.h"
#include "schema/bt_node_data.h"
#include "schema/move_vocabulary.h"
#include "schema/weapon_type_enum.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <array>
#include <cstdint>
#include <memory>

class PickupData;

class CharacterData : public IRootAssetEvents {
public:
    enum class StanceArmorEnum : int32_t {
        none = 0,
        blockNoGrab = 1,
    };
    enum class HitAnimationEnum : int32_t;
    enum class GrabbedCharacterConditionEnum : int32_t;
    struct WallBounce_s;
    class Hit;
    class Move;
    class Link;
    struct ReplaceMove_s;

    // One stance of the character (walk speed and armour while in it).
    struct Stance_s {
        int32_t animSetId = 0;
        FixVec2 walkSpeed;
        StanceArmorEnum armor = StanceArmorEnum::none;
        Fix additionalHurtBoxHalfWidth;
    };

    // One phase of the character; a zero member leaves the character's own value.
    struct Phase_s {
        Fix setWhenLifeLessThanPercentage;
        FixVec2 walkSpeed;
        int32_t aiGrabBreakTime = 0;
        AssetRef_s<FeedbackData> standWalkFeedback;
    };

    // A scripted event: an action run when a condition of the command language holds.
    class Event {
    public:
        std::shared_ptr<FunctionData> condition;
        std::shared_ptr<FunctionData> action;
        bool once = true;
    };

    // How the AI steps out of a target's depth line.
    class AiAvoidTargetFromDepth {
    public:
        FixVec2 detectionMin{Fix(0x13333), Fix(0x4ccd)};
        FixVec2 detectionMax{Fix(-176947), Fix(0x18000)};
        Fix moveAwaySpeedFactor = Fix(0x13333);
        std::shared_ptr<BtNodeData> blockedByCollisionAi;
    };

    AssetRef_s<AnimatedSpriteData> spriteDataRef;
    FixVec2 scale{Fix::from_int(1), Fix::from_int(1)};
    Fix frictionCoef = Fix::from_int(1);
    FixVec2 walkSpeed{Fix(0x1999), Fix(0x1999)};
    Fix jumpHorizontalSpeed = Fix(0x1999);
    Fix jumpVerticalSpeed = Fix(0x3333);
    Fix maxLife = Fix::from_int(100);
    AssetRefOrInline_s<BtNodeData> btRootRef;
    AssetRef_s<FeedbackData> gotHitFeedback;
    AssetRef_s<FeedbackData> dieFeedbackRef;
    String displayName = "";
    AssetRef_s<SpriteData> portraitSpriteRef;
    AssetRefOrInline_s<BtNodeData> btRootAfterStunRef;
    bool isFat = false;
    Fix grabBoxHalfWidth = Fix(0x999a);
    int32_t aiNoAttackAfterAttackDuration = 90;
    Fix receivedHitsVerticalForceMultiplier = Fix::from_int(1);
    int32_t scriptedInvincibilityDurationAfterRaising = 0;
    Fix jumpHurtBoxMinY = Fix(0x38000);
    Fix jumpHurtBoxHeight = Fix::from_int(1);
    bool isBoss = false;
    Fix maxStamina = Fix::from_int(10000);
    AssetRef_s<FeedbackData> standWalkFeedback;
    String audioBank;
    int32_t forceTeamId = -1;
    Array<Stance_s> stanceArray;
    Fix runMaxSpeed;
    int32_t aiGrabBreakTime = 180;
    Array<Phase_s> phaseArray;
    Array<AssetRef_s<PickupData>> aiPickupWeaponArray;
    bool isMaso = false;
    bool aiDetectorCheckAll = false;
    bool aiCanAttackTargetKOInAir = false;
    bool aiCanEmergencyTeleport = false;
    Array<std::shared_ptr<Move>> moveArray = Array<std::shared_ptr<Move>>(0);
    bool friendlyFireOnAllHits = false;
    bool canNotBeLiftedFromGround = false;
    bool noReactionFromHits = false;
    bool alwaysSuperArmor = false;
    bool sleepOnGroundInsteadOfDying = false;
    int32_t overrideTimeToSleepOnGroundBeforeAutoRevive = -1;
    Fix smallJumpHorizontalSpeed = Fix(0xccd);
    Fix smallJumpVerticalSpeed = Fix(0x199a);
    AssetRef_s<FeedbackData> blockFeedback;
    Fix airKoHurtBoxHalfWidth = Fix(0xac7b);
    bool takesNoDamage = false;
    bool alwaysInvincible = false;
    int32_t durationBeforeAutoDestruct = 0;
    Fix airMoveHurtBoxMinY = Fix::from_int(2);
    Fix airMoveHurtBoxHeight = Fix::from_int(2);
    Fix jumpRunHorizontalSpeedBonus;
    bool autoCatchThrownWeapons = false;
    std::shared_ptr<AiAvoidTargetFromDepth> aiAvoidTargetFromDepth;
    bool alwaysMaxStamina = false;
    int32_t timeToStartStaminaRegeneration = 120;
    Fix staminaRegenerationSpeedMultiplier = Fix::from_int(1);
    int32_t staminaBrokenDuration = 300;
    String breakWeaponMoveName;
    Fix alwaysSuperArmorDamageMultiplier = Fix::from_int(1);
    bool alwaysSuperArmorCanBeGrabbed = true;
    bool bossDisplayStaminaBar = false;
    bool noHitCanBreakSuperArmor = false;
    bool staminaFullAfterBroken = true;
    AssetRef_s<FeedbackData> brenvikFeedback;  // played on a guard break
    String doubleThrowMoveName;
    int32_t aiQuickRecoverPercentage = 0;
    AssetRef_s<CharacterData> masoReplaceCharacter;
    bool canPickupWeapons = true;
    AssetRef_s<PickupData> pickupReplaceWeapon;
    Fix jumpAirControl;
    bool canTurnInJump = true;
    FixVec2 dropWeaponSpeed{Fix(-6554), Fix(0x3333)};
    Fix dropWeaponGravityMultiplier = Fix::from_int(1);
    AssetRef_s<FeedbackData> permanentFeedback;
    bool grabUsePhaseCheck = false;
    String grabStruggleReversalMoveName;
    int32_t brenvikDuration = 90;  // of a guard break
    bool invincibleToRobots = false;
    bool invincibleToDamageAreas = false;
    bool chargedAttackChargedFeedbackActive = true;
    Fix neutralJumpYSpeedMultiplier = Fix(0xe666);
    Fix guardHitFreezeMultiplier = Fix::from_int(1);
    Fix guardHitStunMultiplier = Fix(0x999a);
    AssetRef_s<FeedbackData> grabFeedback;
    int32_t invincibilityDurationAfterRaising = 0;
    bool canShowSuperArmorFeedback = true;
    bool starMoveButtonDoesASpecial = false;
    AssetRef_s<SpriteData> doublePortraitSpriteRef;
    bool doublePortraitLeft = false;
    float arrowOffset = 0.0f;
    bool canEarnScore = true;
    String audioSwitch;
    AssetRef_s<FeedbackData> jumpFeedbackOverride;
    AssetRef_s<FeedbackData> landFeedbackOverride;
    Array<std::shared_ptr<Event>> eventArray;
    String dieSoundEvent;
    String fallInHoleSoundEvent;
    bool followPlayersIfAlly = true;
    bool useDefaultAnimForWeaponInHand = false;
    bool overrideNotNormalWeaponsInterractions = false;
    String startRunningSoundEvent = "start_running";
    int32_t extraGrabBreakTime = 0;
    String doubleThrowAllyMoveName;

    // --- Move tables, rebuilt from scratch on every (re)load ---
    static constexpr int32_t WeaponSlotCount = 11;  // pipe (slot 0) to trident (slot 10)
    void on_root_asset_modified(const String& path) override;
    // The move of that name; none for a null, empty or unknown name.
    std::shared_ptr<Move> get_move(const String& name) const;
    // The first move in authoring order that starts in `stance` (stand,
    // crouch and standOrCrouch match each other; air and airVertical only
    // themselves) on `condition` with `command`; priorities play no part.
    std::shared_ptr<Move> find_move(StanceEnum stance, MoveConditionEnum condition, MoveCommandEnum command) const;
    // The sort key of the tables: a smaller number sorts first.
    static int32_t get_move_priority(const Move& move);
    static int32_t compare_moves(const Move& a, const Move& b) { return get_move_priority(a) - get_move_priority(b); }

    // --- Look-ups by index from data; never an index error ---
    // Element `id` of moveArray; none for a negative id or one beyond the array.
    const std::shared_ptr<Move>& get_move_by_id(int32_t id) const;
    // Element `id` of moveArray clamped into the array; none when it is empty.
    std::shared_ptr<Move> get_move_by_clamped_id(int32_t id) const;
    // Stance `stanceId` (0 = none) clamped into stanceArray; all zero for none or an empty array.
    Stance_s get_stance(int32_t stanceId) const;
    // Phase `phase` (0 = none) clamped into phaseArray; all zero for none or an empty array.
    Phase_s get_phase(int32_t phase) const;

    // --- Derived values ---
    std::shared_ptr<AnimatedSpriteData> RawSpriteData() const;
    Fix RawHurtBoxHalfWidth() const;
    Fix RawHurtBoxHeight() const;
    int32_t TimeToSleepOnGroundBeforeAutoRevive() const;
    // No forced override, may pick weapons up and no replacing pickup (a
    // path of white space only counts as none).
    bool NormalWeaponInteractions() const;

    Dictionary<String, std::shared_ptr<Move>> _moveByName = Dictionary<String, std::shared_ptr<Move>>::make();
    Array<std::shared_ptr<Move>> _sortedMoveArray;  // moves of no weapon (or any), priority-sorted
    std::array<Array<std::shared_ptr<Move>>, WeaponSlotCount> _moveArrayByWeapon{};  // null: the type has none
    int32_t _grabFrontMoveId = -1;
    int32_t _grabBackMoveId = -1;
    int32_t _grabAirFrontMoveId = -1;
    int32_t _grabAirBackMoveId = -1;
    // Drawing offsets in y by frame for standard animations (kept for the
    // legacy ones; empty unless code fills it).
    Dictionary<AnimationEnum, Dictionary<int32_t, float>> VerticalOffsetKeyframes =
        Dictionary<AnimationEnum, Dictionary<int32_t, float>>::make();

    // Fixed tuning carried on the record (no data sets it).
    String forwardDashMoveName;
    String backDashMoveName;
    String brenvikMoveName;
    std::shared_ptr<Move> CounterMove;
    String _name;
    float CrouchFramesLength = 1;
    float CrouchedFramesLength = 2;
    float CrouchTurnFramesLength = 1;
    float DamagesForCounter = 100;
    float SmallJumpGravity = 0.008f;
    float DashFrameLength = 2;
    float DashEndFrameLength = 2;
    float DashSpeed = 0.1f;
    Fix HitBoxCrouchedHeight;
    Fix HitBoxGroundBackWidth;
    Fix HitBoxGroundFrontWidth = Fix(0x8000);
    Fix HitBoxGroundHeight;
    Fix HitBoxAirOffset = Fix(0x999a);
    Fix CrouchInteruptRatio = Fix::from_int(1);
    Fix CrouchTurnInteruptRatio = Fix::from_int(1);
    Fix BackDashSpeed = Fix(0x1999);
};

KEX_ENUM(CharacterData::StanceArmorEnum, none, blockNoGrab)

KEX_STRUCT(CharacterData::Stance_s,
    KEX_FIELD(1, animSetId),
    KEX_FIELD(2, walkSpeed),
    KEX_FIELD(3, armor),
    KEX_FIELD(4, additionalHurtBoxHalfWidth))

KEX_STRUCT(CharacterData::Phase_s,
    KEX_FIELD(1, setWhenLifeLessThanPercentage),
    KEX_FIELD(2, walkSpeed),
    KEX_FIELD(3, aiGrabBreakTime),
    KEX_FIELD(4, standWalkFeedback))

KEX_CLASS(CharacterData::Event,
    KEX_FIELD(1, condition),
    KEX_FIELD(2, action),
    KEX_FIELD(3, once))

KEX_CLASS(CharacterData::AiAvoidTargetFromDepth,
    KEX_FIELD(1, detectionMin),
    KEX_FIELD(2, detectionMax),
    KEX_FIELD(4, moveAwaySpeedFactor),
    KEX_FIELD(7, blockedByCollisionAi))

KEX_CLASS(CharacterData,
    KEX_FIELD(1, spriteDataRef).label("sprite"),
    KEX_FIELD(2, scale),
    KEX_FIELD(3, frictionCoef).label("friction coef"),
    KEX_FIELD(4, walkSpeed).label("walk speed"),
    KEX_FIELD(5, jumpHorizontalSpeed),
    KEX_FIELD(6, jumpVerticalSpeed),
    KEX_FIELD(9, maxLife),
    KEX_FIELD(10, btRootRef).label("ai"),
    KEX_FIELD(11, gotHitFeedback).label("got hit feedback"),
    KEX_FIELD(12, dieFeedbackRef).label("die feedback"),
    KEX_FIELD(13, displayName),
    KEX_FIELD(14, portraitSpriteRef),
    KEX_FIELD(15, btRootAfterStunRef).label("after stun ai"),
    KEX_FIELD(16, isFat).label("is fat"),
    KEX_FIELD(18, grabBoxHalfWidth),
    KEX_FIELD(20, aiNoAttackAfterAttackDuration),
    KEX_FIELD(21, receivedHitsVerticalForceMultiplier),
    KEX_FIELD(22, scriptedInvincibilityDurationAfterRaising),
    KEX_FIELD(23, jumpHurtBoxMinY),
    KEX_FIELD(24, jumpHurtBoxHeight),
    KEX_FIELD(25, isBoss),
    KEX_FIELD(26, maxStamina),
    KEX_FIELD(27, standWalkFeedback),
    KEX_FIELD(28, audioBank),
    KEX_FIELD(29, forceTeamId),
    KEX_FIELD(30, stanceArray).label("stances"),
    KEX_FIELD(31, runMaxSpeed),
    KEX_FIELD(32, aiGrabBreakTime),
    KEX_FIELD(33, phaseArray).label("phases"),
    KEX_FIELD(34, aiPickupWeaponArray).label("ai weapons"),
    KEX_FIELD(35, isMaso).label("is maso"),
    KEX_FIELD(36, aiDetectorCheckAll),
    KEX_FIELD(37, aiCanAttackTargetKOInAir),
    KEX_FIELD(38, aiCanEmergencyTeleport),
    KEX_FIELD(99, moveArray).label("moves"),
    KEX_FIELD(101, friendlyFireOnAllHits),
    KEX_FIELD(102, canNotBeLiftedFromGround),
    KEX_FIELD(103, noReactionFromHits),
    KEX_FIELD(104, alwaysSuperArmor),
    KEX_FIELD(105, sleepOnGroundInsteadOfDying),
    KEX_FIELD(106, overrideTimeToSleepOnGroundBeforeAutoRevive).label("time before auto-revive"),
    KEX_FIELD(108, smallJumpHorizontalSpeed),
    KEX_FIELD(109, smallJumpVerticalSpeed),
    KEX_FIELD(110, blockFeedback),
    KEX_FIELD(111, airKoHurtBoxHalfWidth),
    KEX_FIELD(112, takesNoDamage),
    KEX_FIELD(113, alwaysInvincible),
    KEX_FIELD(114, durationBeforeAutoDestruct),
    KEX_FIELD(115, airMoveHurtBoxMinY),
    KEX_FIELD(116, airMoveHurtBoxHeight),
    KEX_FIELD(117, jumpRunHorizontalSpeedBonus),
    KEX_FIELD(118, autoCatchThrownWeapons),
    KEX_FIELD(119, aiAvoidTargetFromDepth),
    KEX_FIELD(120, alwaysMaxStamina),
    KEX_FIELD(121, timeToStartStaminaRegeneration),
    KEX_FIELD(122, staminaRegenerationSpeedMultiplier),
    KEX_FIELD(123, staminaBrokenDuration),
    KEX_FIELD(124, breakWeaponMoveName),
    KEX_FIELD(125, alwaysSuperArmorDamageMultiplier),
    KEX_FIELD(126, alwaysSuperArmorCanBeGrabbed),
    KEX_FIELD(127, bossDisplayStaminaBar),
    KEX_FIELD(128, noHitCanBreakSuperArmor),
    KEX_FIELD(129, staminaFullAfterBroken),
    KEX_FIELD(130, brenvikFeedback),
    KEX_FIELD(131, doubleThrowMoveName),
    KEX_FIELD(132, aiQuickRecoverPercentage),
    KEX_FIELD(133, masoReplaceCharacter),
    KEX_FIELD(134, canPickupWeapons),
    KEX_FIELD(135, pickupReplaceWeapon),
    KEX_FIELD(136, jumpAirControl),
    KEX_FIELD(137, canTurnInJump),
    KEX_FIELD(138, dropWeaponSpeed),
    KEX_FIELD(139, dropWeaponGravityMultiplier),
    KEX_FIELD(140, permanentFeedback),
    KEX_FIELD(141, grabUsePhaseCheck),
    KEX_FIELD(142, grabStruggleReversalMoveName),
    KEX_FIELD(143, brenvikDuration),
    KEX_FIELD(144, invincibleToRobots),
    KEX_FIELD(145, invincibleToDamageAreas).label("invincible from damage areas from same team"),
    KEX_FIELD(146, chargedAttackChargedFeedbackActive),
    KEX_FIELD(147, neutralJumpYSpeedMultiplier),
    KEX_FIELD(148, guardHitFreezeMultiplier),
    KEX_FIELD(149, guardHitStunMultiplier),
    KEX_FIELD(150, grabFeedback),
    KEX_FIELD(151, invincibilityDurationAfterRaising),
    KEX_FIELD(152, canShowSuperArmorFeedback),
    KEX_FIELD(153, starMoveButtonDoesASpecial),
    KEX_FIELD(154, doublePortraitSpriteRef),
    KEX_FIELD(155, doublePortraitLeft),
    KEX_FIELD(156, arrowOffset),
    KEX_FIELD(157, canEarnScore),
    KEX_FIELD(158, audioSwitch),
    KEX_FIELD(159, jumpFeedbackOverride),
    KEX_FIELD(160, landFeedbackOverride),
    KEX_FIELD(161, eventArray).label("events"),
    KEX_FIELD(162, dieSoundEvent),
    KEX_FIELD(163, fallInHoleSoundEvent),
    KEX_FIELD(164, followPlayersIfAlly),
    KEX_FIELD(165, useDefaultAnimForWeaponInHand),
    KEX_FIELD(166, overrideNotNormalWeaponsInterractions),
    KEX_FIELD(167, startRunningSoundEvent),
    KEX_FIELD(168, extraGrabBreakTime),
    KEX_FIELD(169, doubleThrowAllyMoveName),
    KEX_PROTO_ROOT)

// The nested records complete the class; the pickup definitions complete its AI weapons.
#include "schema/character_hit.h"
#include "schema/character_move.h"
#include "schema/pickup_data.h"
