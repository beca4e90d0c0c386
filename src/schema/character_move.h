#pragma once
// CharacterData+Move: one entry of a fighter's move list: how it starts
// (input condition, stance, command), its hits, the links to the moves that
// may follow it, its super armour and costs, its grab rules, AI tuning and
// replacement rules. CharacterData+Link names a move that may follow;
// CharacterData+ReplaceMove_s swaps a move for another under a condition.
// The names of moves and links are properties over plain members (the move
// engine finds moves by name). Read only from character definitions.
//
// Part of the fighter definition: include schema/character_data.h.

#include "schema/character_data.h"

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/move_vocabulary.h"
#include "schema/weapon_type_enum.h"

#include <cstdint>
#include <memory>
#include <utility>

// Which grabbed character a link asks for; unlike `fat`, `ally` also fails
// when nobody is grabbed.
enum class CharacterData::GrabbedCharacterConditionEnum : int32_t {
    none = 0,
    fat = 1,
    ally = 2,
};
KEX_ENUM(CharacterData::GrabbedCharacterConditionEnum, none, fat, ally)

struct CharacterData::ReplaceMove_s {
    std::shared_ptr<FunctionData> condition;
    String moveName;
};
KEX_STRUCT(CharacterData::ReplaceMove_s,
    KEX_FIELD(1, condition),
    KEX_FIELD(2, moveName))

class CharacterData::Link {
public:
    String Name() const { return moveName; }
    void set_Name(String value) { moveName = std::move(value); }

    String moveName;
    MoveConditionEnum linkCondition = MoveConditionEnum::None;
    MoveCommandEnum command = MoveCommandEnum::none;
    Fix firstFrame;
    Fix lastFrame = Fix::MaxValue;
    bool mustHitBefore = false;
    int32_t minGrabMoveCount = 0;
    FixVec2 jumpSpeed;
    bool turn = false;
    Fix jumpHeight;
    GrabbedCharacterConditionEnum grabbedCharacterCondition = GrabbedCharacterConditionEnum::none;
    utils::ComparisonEnum aiPhaseComparison = utils::ComparisonEnum::none;
    int32_t aiPhaseId = 0;
    std::shared_ptr<FunctionData> test;

    // Not stored: the target move, resolved when the definition's tables are
    // built. Weak: a move may link to itself or back to an earlier one, and
    // the definition's own move list keeps every move alive.
    std::weak_ptr<Move> _moveRef;
    std::shared_ptr<Move> get_Move() const { return _moveRef.lock(); }
    int32_t Hold = 0;
    MoveConditionEnum Release = MoveConditionEnum::None;
    int32_t AiPercentage = 80;
};
KEX_CLASS(CharacterData::Link,
    KEX_PROPERTY(1, Name).label("move name"),
    KEX_FIELD(2, linkCondition).label("link condition"),
    KEX_FIELD(3, command).label("command"),
    KEX_FIELD(4, firstFrame).label("first frame"),
    KEX_FIELD(5, lastFrame).label("last frame"),
    KEX_FIELD(6, mustHitBefore).label("must hit before"),
    KEX_FIELD(7, minGrabMoveCount).label("min grab move count"),
    KEX_FIELD(8, jumpSpeed),
    KEX_FIELD(9, turn),
    KEX_FIELD(10, jumpHeight),
    KEX_FIELD(11, grabbedCharacterCondition),
    KEX_FIELD(12, aiPhaseComparison),
    KEX_FIELD(13, aiPhaseId),
    KEX_FIELD(14, test))

class CharacterData::Move {
public:
    String Name() const { return name; }
    void set_Name(String value) { name = std::move(value); }
    // overrideAnimationName when set, else the name.
    String AnimationName() const { return String::IsNullOrEmpty(overrideAnimationName) ? name : overrideAnimationName; }
    // The tuning record's furyMax x furyCostCoef.
    Fix RequiredFury() const;
    std::string ToString() const { return std::string(name.view_or_empty()); }

    String name = "";
    MoveConditionEnum startCondition = MoveConditionEnum::None;
    StanceEnum startStance = StanceEnum::standOrCrouch;
    MoveCommandEnum command = MoveCommandEnum::none;
    String overrideAnimationName;
    Array<std::shared_ptr<Hit>> hitArray = Array<std::shared_ptr<Hit>>(0);
    Array<std::shared_ptr<Link>> linkArray = Array<std::shared_ptr<Link>>(0);
    int32_t aiWeight = 1;
    AssetRef_s<FeedbackData> effectBeforeLastHit;
    bool continueUponLanding = false;
    String moveNameToStartWhenLanding;
    bool canBeLinkedAfterAnyHit = false;
    bool cannotBeInterupted = false;
    bool canBeLinkedWithItself = false;
    String tagForSelfLinkTest;
    AssetRef_s<FeedbackData> effectAfterLastHit;
    SuperArmorEnum superArmor = SuperArmorEnum::none;
    Fix endOfMoveFrame = Fix::MaxValue;
    Fix lifeCost;
    WeaponTypeEnum weaponType = WeaponTypeEnum::none;
    bool alwaysConsiderThatTheMoveHasHit = false;
    bool aiNotConsideredAnAttack = false;
    bool isGrab = false;  // also blocked by holes
    Fix furyCostCoef;     // 0 needs no fury, 1 the whole gauge
    bool isFury = false;
    Fix aiDistanceToTarget = Fix(0x8000);
    int32_t aiWaitBeforAttackRandomDuration = 10;
    Fix aiDetectorHalfDepth;
    int32_t starCost = 0;
    int32_t aiWaitBeforeAttackDuration = 0;
    Fix aiWaitBeforeAttackSpeedFactor;
    bool superArmorCanBeGrabbed = true;
    Fix superArmorDamageMultiplier = Fix::from_int(1);
    int32_t aiCooldown = 0;
    int32_t stanceId = 0;
    FixVec2 controlSpeed;
    Fix minimumHeight;
    int32_t grabStruggleMinTime = -1;  // below 0: cannot be struggled
    int32_t grabStruggleInputCount = 5;
    utils::ComparisonEnum aiPhaseComparison = utils::ComparisonEnum::none;
    int32_t aiPhaseId = 0;
    std::shared_ptr<FunctionData> isValid;
    bool grabTargetIsInvincible = false;
    bool aiCooldownSetAtStart = false;
    bool aiCooldownDecreaseOnlyWhenNoWeapon = false;
    bool superArmorIsBlock = false;
    bool aiCanBeFirst = true;
    Fix aiMoveTowardTargetSpeedFactor = Fix::from_int(1);
    bool bounceOnBackground = false;
    int32_t grabInterruptWhenNoTargetMaxFrame = -1;
    bool grabCanWalk = false;
    CharacterMoveAutoMoveEnum autoMoveType = CharacterMoveAutoMoveEnum::none;
    Fix canBeInterruptedByAnyMoveAfterFrame = Fix::MaxValue;
    bool controlDirection = false;
    bool onlyWhenStaminaFull = false;
    bool slidesAgainstBackground = false;
    bool airControlActivated = true;
    Fix maxDistanceFromFrontWall = Fix::MaxValue;
    Fix controlOffsetX;
    bool resetSuperArmorTimerOnEnd = true;
    Fix additionalDoGrabBoxInFront;
    bool superArmorEffect = true;
    MoveTypeEnum overrideType = MoveTypeEnum::all;
    Array<ReplaceMove_s> replaceMoveArray;
    bool blockedByHoles = false;
    bool grabTargetIsUltraInvincible = false;

    // Not stored: fixed tuning carried with its defaults, and the move's
    // index in its definition's moveArray (set when the tables are built).
    Fix InteruptStartFrame = Fix::MaxValue;
    bool AutomaticAirCombo = false;
    bool FallWhenOnGround = false;
    bool SetStaminaToZero = false;
    bool hitsAreUltraFuryHitsIfIsFury = true;
    bool IsLauncher = true;
    Fix StaminaCost;
    Fix AiMinStamina = Fix::from_int(-1000);
    float AiMinDistance = 0;
    float AiHeight = 0.3f;
    float AiYOffset = 0;
    float AiDepth = 0;
    float AiZOffset = 0;
    String overrideMusicCueName;
    int32_t _index = 0;
};
KEX_CLASS(CharacterData::Move,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, startCondition),
    KEX_FIELD(3, startStance),
    KEX_FIELD(4, command),
    KEX_FIELD(5, overrideAnimationName),
    KEX_FIELD(6, hitArray).label("hits"),
    KEX_FIELD(7, linkArray).label("links"),
    KEX_FIELD(8, aiWeight).label("ai weight"),
    KEX_FIELD(9, effectBeforeLastHit).label("effect before last hit"),
    KEX_FIELD(12, continueUponLanding).label("landing continue"),
    KEX_FIELD(13, moveNameToStartWhenLanding).label("landing move name"),
    KEX_FIELD(14, canBeLinkedAfterAnyHit).label("can be linked after any hit"),
    KEX_FIELD(15, cannotBeInterupted).label("can not be interupted"),
    KEX_FIELD(16, canBeLinkedWithItself).label("can be linked with itself"),
    KEX_FIELD(17, tagForSelfLinkTest).label("tag for self link test"),
    KEX_FIELD(18, effectAfterLastHit).label("effect after last hit"),
    KEX_FIELD(19, superArmor).label("super armor"),
    KEX_FIELD(20, endOfMoveFrame).label("end of move frame"),
    KEX_FIELD(21, lifeCost).label("life cost"),
    KEX_FIELD(22, weaponType).label("weapon type"),
    KEX_FIELD(23, alwaysConsiderThatTheMoveHasHit),
    KEX_FIELD(24, aiNotConsideredAnAttack),
    KEX_FIELD(25, isGrab),
    KEX_FIELD(26, furyCostCoef),
    KEX_FIELD(27, isFury).label("is fury (star move)"),
    KEX_FIELD(28, aiDistanceToTarget),
    KEX_FIELD(29, aiWaitBeforAttackRandomDuration),
    KEX_FIELD(30, aiDetectorHalfDepth),
    KEX_FIELD(31, starCost),
    KEX_FIELD(32, aiWaitBeforeAttackDuration),
    KEX_FIELD(33, aiWaitBeforeAttackSpeedFactor),
    KEX_FIELD(34, superArmorCanBeGrabbed).label("super armor can be grabbed"),
    KEX_FIELD(35, superArmorDamageMultiplier),
    KEX_FIELD(36, aiCooldown),
    KEX_FIELD(37, stanceId),
    KEX_FIELD(38, controlSpeed),
    KEX_FIELD(39, minimumHeight),
    KEX_FIELD(40, grabStruggleMinTime),
    KEX_FIELD(41, grabStruggleInputCount),
    KEX_FIELD(42, aiPhaseComparison),
    KEX_FIELD(43, aiPhaseId),
    KEX_FIELD(44, isValid),
    KEX_FIELD(45, grabTargetIsInvincible),
    KEX_FIELD(46, aiCooldownSetAtStart),
    KEX_FIELD(47, aiCooldownDecreaseOnlyWhenNoWeapon),
    KEX_FIELD(48, superArmorIsBlock),
    KEX_FIELD(49, aiCanBeFirst),
    KEX_FIELD(50, aiMoveTowardTargetSpeedFactor),
    KEX_FIELD(51, bounceOnBackground),
    KEX_FIELD(52, grabInterruptWhenNoTargetMaxFrame),
    KEX_FIELD(53, grabCanWalk),
    KEX_FIELD(54, autoMoveType),
    KEX_FIELD(55, canBeInterruptedByAnyMoveAfterFrame),
    KEX_FIELD(56, controlDirection),
    KEX_FIELD(57, onlyWhenStaminaFull),
    KEX_FIELD(58, slidesAgainstBackground),
    KEX_FIELD(59, airControlActivated),
    KEX_FIELD(60, maxDistanceFromFrontWall),
    KEX_FIELD(61, controlOffsetX),
    KEX_FIELD(62, resetSuperArmorTimerOnEnd).label("reset super armor and can not be grabbed timer on end"),
    KEX_FIELD(63, additionalDoGrabBoxInFront),
    KEX_FIELD(64, superArmorEffect),
    KEX_FIELD(65, overrideType),
    KEX_FIELD(66, replaceMoveArray).label("replace moves"),
    KEX_FIELD(68, blockedByHoles),
    KEX_FIELD(69, grabTargetIsUltraInvincible))
