/*
 * Declares one flat record of asset references: the constructor fills it, and other code then
 * reads its public fields directly. A single asset is an AssetRef_s field typed by what it points
 * at, a set of assets is an Array of such references, and the sound banks are optional strings. No
 * accessor stands between a reader and a field, so renaming or retyping one reaches every place
 * that uses it. The field's type, more than its name, tells what a reference leads to.
 */
#pragma once
// GlobalAssetsData: the global assets record, which names what every part of
// the program needs by name rather than through a level or a character (GUI
// layouts of screens, menus and the HUD, shared sprites and textures, button
// faces, the key font, the core sound bank, the feedback bundles of gameplay
// and menus). Construction gives every member its default asset path, so a
// record read from the data assets keeps the default of every member the
// stored record does not carry. Default references hold only their path (no
// cached object, version 0); members without a default reference nothing.
//
// Immutable once read, like every data asset. Construction allocates its 190
// members; any thread.

#include "core/array.h"
#include "persistence/asset_ref.h"

#include <optional>
#include <string>

// Naming these types is enough to declare the references, so including this header does not bring
// in their definitions; code that looks inside a target includes that type's own header.
// TextureProxy is not in the list although blankTexture and survivalBg use it: its declaration
// arrives through the includes above.
class AnimatedSpriteData;
class BtNodeData;
class DestroyableObjectData;
class FeedbackData;
class GuiNodeData;
class LevelObject;
class LocalizationData;
class MetaFont;
class SpriteData;

// The fields are public and not const, so the type itself does not enforce immutability. Code that
// shares a record must leave it alone, since a write shows up for everyone who holds the same
// object.
class GlobalAssetsData {
public:
    // The defaults are set in the constructor's definition and not beside the fields, so a new
    // field needs its default path added there as well. Members are initialised in the order they
    // are declared here, whatever order an initialiser list uses.
    GlobalAssetsData();

    // An absent bank differs from a bank with an empty name, so test the optional before reading
    // it. The example in member_marks.h marks this field as WwiseBank; KEX_MARK takes the member's
    // address, so renaming the field without its mark stops the build.
    std::optional<std::string> coreSoundBank;
    std::optional<std::string> secondarySoundBank;

    // The names do not sort the types: inGameHud, survivalWarning and loadingOverlay are GUI
    // layouts without "gui" in their names, while the guiButton_ fields and guiCheckmark are
    // sprites and guiKeyFont is a MetaFont.
    AssetRef_s<GuiNodeData> defaultMenuGui;
    AssetRef_s<GuiNodeData> loadingScreenGui;
    AssetRef_s<GuiNodeData> stageStartScreenGui;
    AssetRef_s<GuiNodeData> campaignEndScreenGui;
    AssetRef_s<GuiNodeData> infoBoxGui;
    AssetRef_s<GuiNodeData> objectiveCompleteScreenGui;
    AssetRef_s<GuiNodeData> simplePauseMenuScreenGui;
    AssetRef_s<GuiNodeData> gameOverInGameGui;
    AssetRef_s<GuiNodeData> playerCountScreenGui;
    AssetRef_s<GuiNodeData> inGameHud;
    AssetRef_s<GuiNodeData> survivalWarning;
    AssetRef_s<GuiNodeData> loadingOverlay;
    AssetRef_s<GuiNodeData> connectingOverlay;
    AssetRef_s<GuiNodeData> guiDebugText;
    AssetRef_s<GuiNodeData> guiStageStartOverlay;
    AssetRef_s<GuiNodeData> guiSkipCutscene;
    AssetRef_s<GuiNodeData> guiFpsCounter;
    AssetRef_s<GuiNodeData> characterSelectionScreenGui;
    AssetRef_s<GuiNodeData> mainMenuScreenGui;
    AssetRef_s<GuiNodeData> messageBoxScreenGui;
    AssetRef_s<GuiNodeData> gameOverScreenGui;
    AssetRef_s<GuiNodeData> titleScreenGui;
    AssetRef_s<GuiNodeData> guiMainSub;
    AssetRef_s<GuiNodeData> guiLanguage;
    AssetRef_s<GuiNodeData> guiMainMenuBackground;
    AssetRef_s<GuiNodeData> guiVideoSubTitles;
    AssetRef_s<GuiNodeData> guiTovinUnlocked;
    AssetRef_s<GuiNodeData> guiStageResult;
    AssetRef_s<GuiNodeData> guiStageSelect;
    AssetRef_s<GuiNodeData> guiStory;
    AssetRef_s<GuiNodeData> guiDifficultyPopup;
    AssetRef_s<GuiNodeData> guiGammaTest;
    AssetRef_s<GuiNodeData> guiLeaderboards;
    AssetRef_s<GuiNodeData> guiControlsConfig;
    AssetRef_s<GuiNodeData> guiKeyboardConfig;
    AssetRef_s<GuiNodeData> guiLobby;
    AssetRef_s<GuiNodeData> guiLobbyFilter;
    AssetRef_s<GuiNodeData> guiOptionFood;
    AssetRef_s<GuiNodeData> guiBattle;
    AssetRef_s<GuiNodeData> guiBattleTeam;
    AssetRef_s<GuiNodeData> guiBioViewer;
    AssetRef_s<GuiNodeData> guiMainArcadeDifficulty;
    AssetRef_s<GuiNodeData> guiCredits;
    AssetRef_s<GuiNodeData> guiArtViewer;
    AssetRef_s<GuiNodeData> guiTraining;
    AssetRef_s<GuiNodeData> guiEnemySelect;
    AssetRef_s<GuiNodeData> guiSurvival;
    AssetRef_s<GuiNodeData> guiSurvivalCustom;
    AssetRef_s<GuiNodeData> guiSurvivalIntro;
    AssetRef_s<GuiNodeData> guiSurvivalResults;
    AssetRef_s<GuiNodeData> guiSurvivalUnlocks;
    AssetRef_s<GuiNodeData> guiSurvivalNewEnemies;
    AssetRef_s<GuiNodeData> guiPauseMenu;
    // Three sets of nine button faces follow, xb, ns and ps, in matching order. They line up by
    // place on the pad and not by letter: the first of each set is xb_A, ns_B and ps_Cross, the
    // second xb_B, ns_A and ps_Circle. Pairing xb_A with ns_A would show the wrong button.
    AssetRef_s<SpriteData> guiButton_xb_A;
    AssetRef_s<SpriteData> guiButton_xb_B;
    AssetRef_s<SpriteData> guiButton_xb_X;
    AssetRef_s<SpriteData> guiButton_xb_Y;
    AssetRef_s<SpriteData> guiButton_xb_RB;
    AssetRef_s<SpriteData> guiButton_xb_LB;
    AssetRef_s<SpriteData> guiButton_xb_RT;
    AssetRef_s<SpriteData> guiButton_xb_LT;
    AssetRef_s<SpriteData> guiButton_xb_Start;
    AssetRef_s<SpriteData> guiButton_ns_B;
    AssetRef_s<SpriteData> guiButton_ns_A;
    AssetRef_s<SpriteData> guiButton_ns_Y;
    AssetRef_s<SpriteData> guiButton_ns_X;
    AssetRef_s<SpriteData> guiButton_ns_R;
    AssetRef_s<SpriteData> guiButton_ns_L;
    AssetRef_s<SpriteData> guiButton_ns_ZR;
    AssetRef_s<SpriteData> guiButton_ns_ZL;
    AssetRef_s<SpriteData> guiButton_ns_Plus;
    AssetRef_s<SpriteData> guiButton_ps_Cross;
    AssetRef_s<SpriteData> guiButton_ps_Circle;
    AssetRef_s<SpriteData> guiButton_ps_Square;
    AssetRef_s<SpriteData> guiButton_ps_Triangle;
    AssetRef_s<SpriteData> guiButton_ps_R1;
    AssetRef_s<SpriteData> guiButton_ps_L1;
    AssetRef_s<SpriteData> guiButton_ps_R2;
    AssetRef_s<SpriteData> guiButton_ps_L2;
    AssetRef_s<SpriteData> guiButton_ps_Options;
    // These faces carry no pad prefix, so there is one of each for all three sets.
    AssetRef_s<SpriteData> guiButton_left;
    AssetRef_s<SpriteData> guiButton_right;
    AssetRef_s<SpriteData> guiButton_up;
    AssetRef_s<SpriteData> guiButton_down;
    AssetRef_s<SpriteData> guiButton_downLeft;
    AssetRef_s<SpriteData> guiButton_key;
    // The single feedback references run from here to shallowWaterRippleStaticFeedback and resume
    // at freezeStartingEffect; many lack the Feedback suffix.
    AssetRef_s<FeedbackData> bodyHitFeedback;
    AssetRef_s<FeedbackData> bodyHitFireFeedback;
    AssetRef_s<FeedbackData> regainLifeFeedback;
    AssetRef_s<FeedbackData> invincibleFeedback;
    AssetRef_s<FeedbackData> regainBankedLifeFeedback;
    AssetRef_s<FeedbackData> regainAllBankedLifeFeedback;
    AssetRef_s<FeedbackData> loseBankedLifeFeedback;
    AssetRef_s<FeedbackData> bankLifeFeedback;
    AssetRef_s<FeedbackData> noLifeForSpecialFeedback;
    AssetRef_s<FeedbackData> jump;
    AssetRef_s<FeedbackData> launchedInAir;
    AssetRef_s<FeedbackData> tradeHit;
    AssetRef_s<FeedbackData> land;
    AssetRef_s<FeedbackData> quickRecover;
    AssetRef_s<FeedbackData> startFromTitleScreen;
    AssetRef_s<FeedbackData> cheatValidated;
    AssetRef_s<FeedbackData> pickupFx;
    AssetRef_s<FeedbackData> catchFx;
    AssetRef_s<FeedbackData> menuChange;
    AssetRef_s<FeedbackData> menuSelect;
    AssetRef_s<FeedbackData> menuBack;
    AssetRef_s<FeedbackData> menuPause;
    AssetRef_s<FeedbackData> weaponHitGround;
    AssetRef_s<FeedbackData> wallBounce;
    AssetRef_s<FeedbackData> spawnInvincible;
    AssetRef_s<FeedbackData> grenadeTimer;
    AssetRef_s<FeedbackData> grenadeTimerFriend;
    AssetRef_s<FeedbackData> grabStruggleRecover;
    AssetRef_s<FeedbackData> grabStruggleRecoverBetweenCharacters;
    AssetRef_s<FeedbackData> toxicCharacter;
    AssetRef_s<FeedbackData> extraContinueFeedback;
    AssetRef_s<FeedbackData> menuResultRise;
    AssetRef_s<FeedbackData> menuResultStep;
    AssetRef_s<FeedbackData> menuResultRank;
    AssetRef_s<FeedbackData> menuResultRankS;
    AssetRef_s<FeedbackData> survivalSpawnEnd;
    AssetRef_s<FeedbackData> doubleBoss;
    AssetRef_s<FeedbackData> allyShader;
    AssetRef_s<FeedbackData> allyGrabFx;
    AssetRef_s<FeedbackData> parry;
    AssetRef_s<FeedbackData> weaponAlmostBroken;
    AssetRef_s<FeedbackData> masoHit;
    AssetRef_s<FeedbackData> weaponControlledFeedback;
    AssetRef_s<FeedbackData> superArmorReceiveHitFeedback;
    AssetRef_s<FeedbackData> chargedAttackChargedFeedback;
    AssetRef_s<FeedbackData> grenadeUnPinFeedback;
    AssetRef_s<FeedbackData> superArmorFeedback;
    AssetRef_s<FeedbackData> hitByBodyHit;
    AssetRef_s<FeedbackData> pickupAlmostBrokenContinuous;
    AssetRef_s<FeedbackData> deadCharacter;
    // Toxic, fire and electric each have two fields, one for the weapon and one for the weapon
    // when thrown; a further kind needs both.
    AssetRef_s<FeedbackData> weaponToxic;
    AssetRef_s<FeedbackData> weaponThrownToxic;
    AssetRef_s<FeedbackData> weaponFire;
    AssetRef_s<FeedbackData> weaponThrownFire;
    AssetRef_s<FeedbackData> weaponElectric;
    AssetRef_s<FeedbackData> weaponThrownElectric;
    AssetRef_s<FeedbackData> buffOnFire;
    AssetRef_s<FeedbackData> specialContinualInvincible;
    AssetRef_s<FeedbackData> specialContinualInvincibleEnd;
    AssetRef_s<FeedbackData> survivalBossShake;
    AssetRef_s<FeedbackData> hitGroundAfterFallInHole;
    AssetRef_s<FeedbackData> shallowWaterRippleFeedback;
    AssetRef_s<FeedbackData> shallowWaterRippleStaticFeedback;
    AssetRef_s<LocalizationData> localization;
    AssetRef_s<TextureProxy> blankTexture;
    AssetRef_s<AnimatedSpriteData> shadowSprite;
    AssetRef_s<AnimatedSpriteData> policeAttackKex1;
    // The example in member_marks.h gives this field NoAssetLoadingDependency. Under that mark,
    // loading the record with its dependencies does not load this asset.
    AssetRef_s<AnimatedSpriteData> policeAttackHd;
    AssetRef_s<AnimatedSpriteData> starSprite;
    AssetRef_s<AnimatedSpriteData> foodSpriteSmall;
    AssetRef_s<AnimatedSpriteData> foodSpriteBig;
    AssetRef_s<LevelObject> challengeFailedPoliceAttackTimeline;
    AssetRef_s<DestroyableObjectData> bonusTv;
    AssetRef_s<BtNodeData> reinforcementStartingAi;
    AssetRef_s<AnimatedSpriteData> bonusSprites;
    AssetRef_s<TextureProxy> survivalBg;
    AssetRef_s<SpriteData> guiCheckmark;
    AssetRef_s<MetaFont> guiKeyFont;
    AssetRef_s<FeedbackData> freezeStartingEffect;
    AssetRef_s<FeedbackData> freezeContinuousEffect;
    AssetRef_s<FeedbackData> fullRageContinuousEffect;
    AssetRef_s<FeedbackData> fullRageEffect;
    // Four reactions follow, each as a plain field and a Fat one, so a change to one usually
    // concerns its partner.
    AssetRef_s<FeedbackData> characterBounce;
    AssetRef_s<FeedbackData> characterBounceFat;
    AssetRef_s<FeedbackData> characterBounceBodyHit;
    AssetRef_s<FeedbackData> characterBounceBodyHitFat;
    AssetRef_s<FeedbackData> characterSlammed;
    AssetRef_s<FeedbackData> characterSlammedFat;
    AssetRef_s<FeedbackData> characterHitGround;
    AssetRef_s<FeedbackData> characterHitGroundFat;
    AssetRef_s<FeedbackData> bankLifeExFeedback;

    // The type fixes neither the length of these arrays nor what an index means, so check an index
    // against the array's length before use.
    Array<AssetRef_s<GuiNodeData>> guiHowToPlay;
    Array<AssetRef_s<SpriteData>> guiRankArray;
    Array<AssetRef_s<SpriteData>> guiMovesArray;
    Array<AssetRef_s<SpriteData>> guiMovesMiniArray;
    Array<AssetRef_s<SpriteData>> guiTeamArray;
    // Each of the three elements has a move array and a buff array, but the pairs are not all
    // adjacent: moveFire goes with buffSetOnFire, the last field. The similarly named buffOnFire
    // is a single reference, not an array.
    Array<AssetRef_s<FeedbackData>> moveToxic;
    Array<AssetRef_s<FeedbackData>> buffGetToxic;
    Array<AssetRef_s<FeedbackData>> moveFire;
    Array<AssetRef_s<FeedbackData>> moveElectric;
    Array<AssetRef_s<FeedbackData>> buffElectrified;
    Array<AssetRef_s<FeedbackData>> buffSetOnFire;
};
