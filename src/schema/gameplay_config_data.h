/*
 * Defines the tuning record and the small value records it holds, each followed by a registration
 * that ties its members to numbered stored fields. The value records stand before the class
 * because its initialisers build arrays of them, which needs the complete types. Data flows one
 * way: the initialisers run first, then a reader replaces the members whose numbers occur in the
 * stored record. Nothing here checks or clamps what was read, so a null hit, an empty table or two
 * limits in the wrong order reach the users as they are.
 */
#pragma once
// GameplayConfigData: the global gameplay tuning, one data asset
// ("GameplayConfig" by default): physics, default hit behaviour, hurt, hit
// and detection box depths, camera following, fury, stamina, quick recovery,
// parry, combos and their bonuses, end-of-stage scoring and experience, story
// help, damage multipliers by player count, the versus and ally difficulty,
// collisions between players, the ally grab and the iron-will bonuses.
// Construction gives every member its initial value (its own hit and
// difficulty records, the rank experience table and four neutral coop
// entries per table), which a reader keeps for a field the stored record
// lacks. ComboBonus_s, StoryHelp_s and CoopConfig_s are its value records.
//
// Read once by the asset cache and never changed afterwards. The tables are
// kept as stored: `xpByNewRankArray` (one entry per rank) and
// `storyHelpArray` (one per help level) may hold fewer entries than their
// users index, so users bound their look-ups. Construction allocates; any
// thread.

#include "core/array.h"
#include "core/color.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/action_enum.h"
#include "schema/character_data.h"
#include "schema/difficulty_settings.h"

#include <cstdint>
#include <memory>

// One combo tier: from `damages` combo damage on, the counter's look and reward.
struct ComboBonus_s {
    // An inclusive lower bound: with tiers at 50 and 100, a combo of 99 damage belongs to the
    // first and one of exactly 100 to the second.
    int32_t damages = 0;
    String label;
    String achievementId;
    String audioEvent;
    float vibration = 0.0f;
    float zoom = 0.0f;
    Color_s color;
};
// Number 2 is skipped, so label is stored as 3 although it is the second member. Renumbering by
// position would make stored tiers unreadable.
KEX_STRUCT(ComboBonus_s,
    KEX_FIELD(1, damages),
    KEX_FIELD(3, label),
    KEX_FIELD(4, achievementId),
    KEX_FIELD(5, audioEvent),
    KEX_FIELD(6, vibration),
    KEX_FIELD(7, zoom),
    KEX_FIELD(8, color))

// The help given in story mode at one help level.
struct StoryHelp_s {
    // Belongs to one help level and is separate from the GameplayConfigData member of the same
    // name, which starts at 150 instead of 0.
    int32_t continueBonus = 0;
    int32_t starBonus = 0;
    // An entry that lacks this field keeps 0, and a score multiplied by it comes to 0; an entry
    // meant to leave scores alone has to store 1.
    float scoreMultiplier = 0.0f;
};
KEX_STRUCT(StoryHelp_s,
    KEX_FIELD(1, continueBonus),
    KEX_FIELD(2, starBonus),
    KEX_FIELD(3, scoreMultiplier))

// Damage multipliers for one player count, without and with friendly fire.
struct CoopConfig_s {
    // None of the four factors has an initialiser, so Fix's default constructor decides what a
    // fresh entry holds. The entries built for both coop tables below depend on it.
    Fix damageGivenMultiplier;
    Fix damageTakenMultiplier;
    Fix friendlyFireOnDamageGivenMultiplier;
    Fix friendlyFireOnDamageTakenMultiplier;
};
KEX_STRUCT(CoopConfig_s,
    KEX_FIELD(1, damageGivenMultiplier).label("damage given coef"),
    KEX_FIELD(2, damageTakenMultiplier).label("damage taken coef"),
    KEX_FIELD(3, friendlyFireOnDamageGivenMultiplier).label("[ff ON] damage given coef"),
    KEX_FIELD(4, friendlyFireOnDamageTakenMultiplier).label("[ff ON] damage taken coef"))

class GameplayConfigData {
public:
    // The plain numbers, flags and the enumeration in this class all carry an initialiser, because
    // C++ would otherwise leave them indeterminate. A new member of such a type needs one too.
    int32_t defaultTimeToSleepOnGroundBeforeAutoRevive = 600;
    bool perspective3d = false;
    // Its registration holds field number 4. Giving that number to another member would make older
    // data load into the wrong place.
    bool freeZMovement = false;  // obsolete, still stored
    bool crouch = false;
    bool hiLowBlock = false;
    // Fix(...) takes the raw fixed-point representation, while Fix::from_int takes whole units.
    // Here 0x28f is the raw value 655, which is not a gravity of 655 units.
    Fix gravity = Fix(0x28f);
    bool counter = false;
    bool collisionsBetweenCharacters = false;
    bool block = false;
    bool tech = false;
    // Half of the depth, so the full box spans twice this value. The other half-depth members
    // count the same way.
    Fix defaultCharacterHurtBoxHalfDepth = Fix(0x8000);
    Fix defaultCharacterEllipseDepthRadius = Fix(0x8000);
    // Has no initialiser, so it starts at whatever Fix's default constructor gives, as do the
    // other bare Fix members.
    Fix defaultHitBoxHalfDepth;
    Fix defaultDetectionBoxHalfDepth;
    bool defaultFriendlyFire = false;
    Fix runStartSpeed;
    Fix runAcceleration;
    Fix characterGroundFriction = Fix(0x7ae);
    bool superJump = false;
    Fix superJumpSpeed;
    Fix defaultJuggleVerticalSpeed = Fix(0x147a);
    Fix defaultGroundHitVerticalSpeed = Fix(0x147a);
    // The lowest value the type can hold. No life total can be less than it, so a strict less-than
    // test against the starting value cannot succeed.
    Fix characterExplosionLifeThreshold = Fix::MinValue;
    // Raw 0x18000 is three times raw 0x8000, so this factor starts at three times
    // bankedLifeRecoverFactor.
    Fix parryExtraDamageMultiplier = Fix(0x18000);
    Fix bankedLifeRecoverFactor = Fix(0x8000);
    Fix distanceForHitZTeleport = Fix(0xccc);
    Fix cameraAccelerationFactor = Fix(0x8000);
    Fix cameraDecelerationFactor = Fix(0x8000);
    // The two components start unequal: raw 0x8000 is 32768 and raw 0x3333 is 13107, which makes
    // the first about two and a half times the second.
    FixVec2 cameraChainLength{Fix(0x8000), Fix(0x3333)};
    Fix backToWallPushBackVelocity;
    // Multiplying by one leaves a speed as it is. The maximum that goes with it is an ordinary
    // limit of 999, not a marker for having no limit.
    Fix bounceHorizontalSpeedMultiplier = Fix::from_int(1);
    Fix bounceHorizontalSpeedMax = Fix::from_int(999);
    Fix landHorizontalSpeedMultiplier = Fix::from_int(1);
    Fix landHorizontalSpeedMax = Fix::from_int(999);
    Fix bounceSpeedMultiplier = Fix(0xb333);
    Fix bounceSpeedMax = Fix::from_int(999);
    // Starts with the same factor and maximum as the bounceSpeed pair above, but nothing links the
    // two pairs; changing one leaves the other where it was.
    Fix slamSpeedMultiplier = Fix(0xb333);
    Fix slamSpeedMax = Fix::from_int(999);
    bool alwaysSetHorizontalSpeedOnHits = false;
    bool tradeHitsPlayersAdvantage = true;
    Fix minAirHitInterruptHorizontalSpeed = Fix(0x199a);
    // Stays null unless the stored record supplies a hit, so it must be tested before use.
    // destroyableBodyHit below differs in starting with an object.
    std::shared_ptr<CharacterData::Hit> respawnHit;
    Fix playerFriendlyFireDamageFactor = Fix::from_int(1);
    Fix cameraMaxSpeed = Fix::from_int(1);
    bool deadEnnemiesIgnoreWalls = false;
    Fix defaultCharacterHutBoxHalfDepthWhenKoInAir = Fix(0x8000);
    int32_t timeToHoldBackToDegrab = 30;
    Fix furyMax = Fix::from_int(450);
    Fix furyGainWhenDamageTakenCoef = Fix::from_int(1);
    // MinValue is a marker here and not a speed. Zero does not switch the setting off, since it is
    // not below -999; it counts as a real horizontal speed of nothing.
    Fix defaultJuggleHorizontalSpeed = Fix::MinValue;  // below -999: inactive
    // This and the next two durations are independent numbers. Raising the window from 25 does not
    // move the mashing prevention at 15 or the invincibility at 30.
    int32_t quickRecoverWindow = 25;
    int32_t quickRecoverMashingPreventionWindow = 15;
    int32_t quickRecoverInvincibilityDuration = 30;
    Fix overrideBackToWallPushBackVelocityMultiplier = Fix::from_int(1);
    Fix hitVerticalForceMultiplier = Fix::from_int(1);
    Fix wallBounceMinHeight;
    Fix smallBounceHurtBoxHeightCoef = Fix(0x8000);
    FixVec2 cameraMaxSpeedAccelerationZone{Fix::from_int(3), Fix::from_int(2)};
    Fix cameraMaxSpeedAccelerationFactor = Fix::from_int(1);
    // Starts off although furyMax and the gain factor above already hold working values, so those
    // alone do not enable it; this flag has to be stored as true.
    bool furyEnabled = false;
    Fix airKoDecelerationX;
    int32_t comboAdditionalDuration = 10;
    // Empty until data fills it, so there may be no tier at all. Nothing here sorts it: a search
    // relies on the stored order, and with tiers at 50 and 100 a combo of 120 passes both, the
    // later one being the match.
    Array<ComboBonus_s> comboBonusArray;  // tiers in ascending damage
    int32_t vaultJumpStunDuration = 10;
    Fix cameraBottomCollisionOffset = Fix(0x4ccd);
    // Nearly mirrors the bottom offset: 0x4ccd is 19661 raw, so the two magnitudes differ by a
    // single raw step. The sign is part of the value.
    Fix cameraTopCollisionOffset = Fix(-19660);
    int32_t maxTimeStandHitBeforeInfinitePrevention = 120;
    Fix staminaRegenerationPerFrame = Fix(0x8000);
    Fix staminaRegenerationPerFrameInGuard = Fix(0x8000);
    Fix guardStaminaLossReductionForPlayers = Fix(0xcccd);
    Fix playersFallDamage = Fix::from_int(30);
    // Starts at 500 against 100 for minComboDamagesForAudioIntensityIncrease. Nothing keeps the
    // two in order, so data that changes one has to be checked against the other.
    float maxComboDamagesForMaxAudioIntensity = 500.0f;
    float remainingLifeForAudioDanger = 0.0f;
    float timeBonusPerFrameUnderPar = 1.0f;
    int32_t continueBonus = 150;
    int32_t lifeBonus = 1;
    int32_t starBonus = 500;
    // A plain rate: at 1.0 a score of 3000 is worth 3000 experience, at 0.5 it is worth 1500.
    float xpPerScorePoint = 1.0f;
    // Indexed from the lowest rank: index 0 gives 100 for D and index 4 gives 1000 for S. Index 5
    // is already past the end, and a stored table may be shorter still.
    Array<int32_t> xpByNewRankArray{100, 200, 300, 400, 1000};  // ranks D, C, B, A, S
    int32_t xpBonusForNewCharacterOrMultiplayer = 500;
    // Starts empty, so even level 0 has no entry until data provides one. GameMode::get_HelpId
    // returns -1 for no help, which must be ruled out before indexing.
    Array<StoryHelp_s> storyHelpArray;
    Fix quickRecoverSpeedX = Fix(0x51f);
    Fix cameraOffsetY;
    Fix cameraOffsetMinX;
    Fix cameraOffsetMaxX;
    Fix cameraOffsetChangeSpeed;
    Fix cameraOffsetChangeDamping;
    int32_t respawnInvincibilityDuration = 120;
    int32_t parryHitFreeze = 20;
    // Equal to parryHitFreeze at the start, but stored on its own; data that changes one must
    // change the other too if both freezes are to last equally long.
    int32_t parryTargetHitFreeze = 20;
    FixVec2 standDieSpeed{Fix(0x199a), Fix(0x199a)};
    int32_t untargettableAfterSpawnOrStandupDuration = 100;
    int32_t chargedAttackDuration = 60;
    float minComboDamagesForAudioIntensityIncrease = 100.0f;
    Fix friendlyFireMaxHalfDepth;
    Fix friendlyFireMaxDistanceX;
    // Separate from defaultHitBoxHalfDepth, so a change to that member does not carry over to this
    // one.
    Fix defaultHitBoxHalfDepthForPlayers;
    bool playersPushEachOther = true;
    // Held by value, so it is always present and needs no null test, unlike the hits held by
    // pointer.
    CharacterData::WallBounce_s destroyableWallBounce;
    // Each newly constructed config allocates its own hit. Copying a config copies only the
    // pointer, so the original and the copy then share one hit, and a change through either shows
    // in both.
    std::shared_ptr<CharacterData::Hit> destroyableBodyHit = std::make_shared<CharacterData::Hit>();
    int32_t noDamageBonus = 3000;
    // The parentheses ask for four entries, at indices 0 to 3, so a player count of 4 is not
    // itself a valid index.
    Array<CoopConfig_s> coopConfigByPlayerCount = Array<CoopConfig_s>(4);
    float cRankCoef = 0.5f;
    int32_t neutralJumpInvincibilityDuration = 20;
    Fix superArmorHitFreezeMultiplier = Fix(0x8000);
    int32_t untargettableAfterHitDuration = 50;
    // A separate object from alliesSettings below, though both begin as default
    // DifficultySettings; editing one never alters the other.
    std::shared_ptr<DifficultySettings> versusDifficultySettings = std::make_shared<DifficultySettings>();
    int32_t wallBounceLimit = 3;
    int32_t decorZoneHitBounceLimit = 2;
    // Like respawnHit, this has no default object and is null when the stored record lacks it.
    std::shared_ptr<CharacterData::Hit> scriptKillHit;
    int32_t comboCanBreakDuration = 5;
    float cRankCoefSup = 0.2f;
    int32_t inputBufferingDuration = 15;
    Fix specialHitStunBreakLifeCostMultiplierAdd = Fix(0x199a);
    Fix bodyHitHitBoxExtendDown = Fix::from_int(1);
    Fix playersAirHitMultiplier = Fix(0x2aab);
    int32_t spawnStaticInvincibleDuration = 90;
    // Kept apart from GameMode::ScoreForExtraContinue, whose base version returns 0; nothing here
    // connects the two.
    int32_t scoreForExtraContinueTraining = 4000;  // the "points = new life" lesson
    Fix constantForceGroundSpeed = Fix(0x199a);
    Fix constantForceAirAcceleration = Fix(0x199a);
    // Has the same layout as coopConfigByPlayerCount but its own entries. Tuning one table does
    // not reach the other, so a change meant for both has to be made twice.
    Array<CoopConfig_s> coopConfigSurvivalByPlayerCount = Array<CoopConfig_s>(4);
    // Twice spawnStaticInvincibleDuration at the start, 180 against 90, but a fixed number:
    // raising the other value does not move this one.
    int32_t spawnStaticInvincibleBossDuration = 180;
    std::shared_ptr<DifficultySettings> alliesSettings = std::make_shared<DifficultySettings>();
    Fix bodyHitHorizontalSpeedReduction = Fix(0xcccd);
    Fix interPlayerCollisionScaleFactor = Fix::from_int(1);
    Fix interPlayerCollisionSoftness = Fix::from_int(1);
    Fix interPlayerCollisionRestitutionWhenNotMoving = Fix(0xcccd);
    bool ellipseCollisionVisuallyCorrect = true;  // else world-correct
    // The member can hold any ActionEnum value, so the restriction to three buttons has to be kept
    // by whoever edits the data.
    ActionEnum allyGrabMaintainButton = ActionEnum::attack;  // attack, specialAttack or pickupThrow
    int32_t allyGrabMaintainDuration = 5;  // frames
    Fix allyThrowGrativyCoef = Fix(0x8000);
    int32_t comboLevelStartAdditionalDuration = 10;
    // Starts at one, not zero. Used as a factor that changes nothing, but used as an added amount
    // it would not be neutral; the same goes for the damage bonus below.
    Fix ironWillSpeedBonus = Fix::from_int(1);
    Fix ironWillDamageBonus = Fix::from_int(1);
    int32_t canNotDropAfterCatchPickupDuration = 20;
};
// The numbers identify the fields in the stored message, so existing ones must stay as they are.
// They run from 2 to 182 with gaps, such as 7, 10 and 11. A new member needs an entry here to be
// stored at all, with a number no other entry uses; taking one from a gap risks picking up an
// unrelated value from data that still carries it.
KEX_CLASS(GameplayConfigData,
    KEX_FIELD(2, defaultTimeToSleepOnGroundBeforeAutoRevive),
    KEX_FIELD(3, perspective3d),
    KEX_FIELD(4, freeZMovement),
    KEX_FIELD(5, crouch),
    KEX_FIELD(6, hiLowBlock),
    KEX_FIELD(8, gravity),
    KEX_FIELD(9, counter),
    KEX_FIELD(12, collisionsBetweenCharacters),
    KEX_FIELD(14, block),
    KEX_FIELD(15, tech),
    KEX_FIELD(20, defaultCharacterHurtBoxHalfDepth),
    KEX_FIELD(21, defaultCharacterEllipseDepthRadius),
    KEX_FIELD(22, defaultHitBoxHalfDepth),
    KEX_FIELD(23, defaultDetectionBoxHalfDepth),
    KEX_FIELD(27, defaultFriendlyFire),
    KEX_FIELD(31, runStartSpeed),
    KEX_FIELD(32, runAcceleration),
    KEX_FIELD(34, characterGroundFriction),
    KEX_FIELD(35, superJump),
    KEX_FIELD(36, superJumpSpeed),
    KEX_FIELD(41, defaultJuggleVerticalSpeed),
    KEX_FIELD(42, defaultGroundHitVerticalSpeed),
    KEX_FIELD(44, characterExplosionLifeThreshold),
    KEX_FIELD(47, parryExtraDamageMultiplier),
    KEX_FIELD(48, bankedLifeRecoverFactor),
    KEX_FIELD(49, distanceForHitZTeleport),
    KEX_FIELD(50, cameraAccelerationFactor),
    KEX_FIELD(51, cameraDecelerationFactor),
    KEX_FIELD(52, cameraChainLength),
    KEX_FIELD(56, backToWallPushBackVelocity),
    KEX_FIELD(57, bounceHorizontalSpeedMultiplier),
    KEX_FIELD(58, bounceHorizontalSpeedMax),
    KEX_FIELD(59, landHorizontalSpeedMultiplier),
    KEX_FIELD(60, landHorizontalSpeedMax),
    KEX_FIELD(62, bounceSpeedMultiplier),
    KEX_FIELD(63, bounceSpeedMax),
    KEX_FIELD(64, slamSpeedMultiplier),
    KEX_FIELD(65, slamSpeedMax),
    KEX_FIELD(66, alwaysSetHorizontalSpeedOnHits),
    KEX_FIELD(67, tradeHitsPlayersAdvantage),
    KEX_FIELD(68, minAirHitInterruptHorizontalSpeed),
    KEX_FIELD(69, respawnHit),
    KEX_FIELD(70, playerFriendlyFireDamageFactor),
    KEX_FIELD(71, cameraMaxSpeed),
    KEX_FIELD(72, deadEnnemiesIgnoreWalls),
    KEX_FIELD(73, defaultCharacterHutBoxHalfDepthWhenKoInAir),
    KEX_FIELD(74, timeToHoldBackToDegrab),
    KEX_FIELD(75, furyMax),
    KEX_FIELD(76, furyGainWhenDamageTakenCoef),
    KEX_FIELD(80, defaultJuggleHorizontalSpeed).label("default juggle horizontal speed"),
    KEX_FIELD(86, quickRecoverWindow),
    KEX_FIELD(87, quickRecoverMashingPreventionWindow),
    KEX_FIELD(88, quickRecoverInvincibilityDuration),
    KEX_FIELD(92, overrideBackToWallPushBackVelocityMultiplier),
    KEX_FIELD(93, hitVerticalForceMultiplier),
    KEX_FIELD(94, wallBounceMinHeight),
    KEX_FIELD(95, smallBounceHurtBoxHeightCoef),
    KEX_FIELD(98, cameraMaxSpeedAccelerationZone),
    KEX_FIELD(99, cameraMaxSpeedAccelerationFactor),
    KEX_FIELD(100, furyEnabled),
    KEX_FIELD(101, airKoDecelerationX),
    KEX_FIELD(102, comboAdditionalDuration),
    KEX_FIELD(103, comboBonusArray).label("combo bonuses"),
    KEX_FIELD(104, vaultJumpStunDuration),
    KEX_FIELD(105, cameraBottomCollisionOffset),
    KEX_FIELD(106, cameraTopCollisionOffset),
    KEX_FIELD(107, maxTimeStandHitBeforeInfinitePrevention),
    KEX_FIELD(108, staminaRegenerationPerFrame),
    KEX_FIELD(109, staminaRegenerationPerFrameInGuard),
    KEX_FIELD(110, guardStaminaLossReductionForPlayers),
    KEX_FIELD(111, playersFallDamage),
    KEX_FIELD(112, maxComboDamagesForMaxAudioIntensity),
    KEX_FIELD(113, remainingLifeForAudioDanger),
    KEX_FIELD(114, timeBonusPerFrameUnderPar),
    KEX_FIELD(115, continueBonus),
    KEX_FIELD(116, lifeBonus),
    KEX_FIELD(117, starBonus),
    KEX_FIELD(119, xpPerScorePoint),
    KEX_FIELD(120, xpByNewRankArray).label("xp by new rank"),
    KEX_FIELD(121, xpBonusForNewCharacterOrMultiplayer),
    KEX_FIELD(123, storyHelpArray),
    KEX_FIELD(125, quickRecoverSpeedX),
    KEX_FIELD(126, cameraOffsetY),
    KEX_FIELD(127, cameraOffsetMinX),
    KEX_FIELD(128, cameraOffsetMaxX),
    KEX_FIELD(129, cameraOffsetChangeSpeed),
    KEX_FIELD(130, cameraOffsetChangeDamping),
    KEX_FIELD(131, respawnInvincibilityDuration),
    KEX_FIELD(132, parryHitFreeze),
    KEX_FIELD(133, parryTargetHitFreeze),
    KEX_FIELD(134, standDieSpeed),
    KEX_FIELD(135, untargettableAfterSpawnOrStandupDuration),
    KEX_FIELD(137, chargedAttackDuration),
    KEX_FIELD(138, minComboDamagesForAudioIntensityIncrease),
    KEX_FIELD(139, friendlyFireMaxHalfDepth),
    KEX_FIELD(140, friendlyFireMaxDistanceX),
    KEX_FIELD(141, defaultHitBoxHalfDepthForPlayers),
    KEX_FIELD(142, playersPushEachOther),
    KEX_FIELD(143, destroyableWallBounce),
    KEX_FIELD(144, destroyableBodyHit),
    KEX_FIELD(145, noDamageBonus),
    KEX_FIELD(146, coopConfigByPlayerCount),
    KEX_FIELD(147, cRankCoef),
    KEX_FIELD(148, neutralJumpInvincibilityDuration),
    KEX_FIELD(149, superArmorHitFreezeMultiplier),
    KEX_FIELD(150, untargettableAfterHitDuration),
    KEX_FIELD(151, versusDifficultySettings),
    KEX_FIELD(152, wallBounceLimit),
    KEX_FIELD(153, decorZoneHitBounceLimit),
    KEX_FIELD(155, scriptKillHit),
    KEX_FIELD(158, comboCanBreakDuration),
    KEX_FIELD(159, cRankCoefSup),
    KEX_FIELD(160, inputBufferingDuration),
    KEX_FIELD(161, specialHitStunBreakLifeCostMultiplierAdd),
    KEX_FIELD(162, bodyHitHitBoxExtendDown),
    KEX_FIELD(163, playersAirHitMultiplier),
    KEX_FIELD(164, spawnStaticInvincibleDuration),
    KEX_FIELD(165, scoreForExtraContinueTraining),
    KEX_FIELD(166, constantForceGroundSpeed),
    KEX_FIELD(167, constantForceAirAcceleration),
    KEX_FIELD(168, coopConfigSurvivalByPlayerCount),
    KEX_FIELD(169, spawnStaticInvincibleBossDuration),
    KEX_FIELD(170, alliesSettings),
    KEX_FIELD(171, bodyHitHorizontalSpeedReduction),
    KEX_FIELD(172, interPlayerCollisionScaleFactor),
    KEX_FIELD(173, interPlayerCollisionSoftness),
    KEX_FIELD(174, interPlayerCollisionRestitutionWhenNotMoving),
    KEX_FIELD(175, ellipseCollisionVisuallyCorrect),
    KEX_FIELD(176, allyGrabMaintainButton),
    KEX_FIELD(177, allyGrabMaintainDuration),
    KEX_FIELD(178, allyThrowGrativyCoef),
    KEX_FIELD(179, comboLevelStartAdditionalDuration),
    KEX_FIELD(180, ironWillSpeedBonus),
    KEX_FIELD(181, ironWillDamageBonus),
    KEX_FIELD(182, canNotDropAfterCatchPickupDuration),
    KEX_PROTO_ROOT)
