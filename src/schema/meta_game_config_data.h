#pragma once
// MetaGameConfigData: the root content record, the data asset
// "MetaGameConfig" that every menu and game mode reads through
// main_::get_MetaGameConfig. It lists the playable characters (alternate
// skins and moves), the campaign difficulty modes, the challenge tiers and
// their stages (tier 0 is the story and the arcade run), the packs that
// experience unlocks, versus arenas, intro videos, training stages and
// spawnables, the unlock conditions of menu entries, and the references to
// the other root records. Construction gives the defaults a record read from
// data keeps for absent fields.
//
// Members marked NoAssetLoadingDependency (persistence/member_marks.h) name
// assets that loading the record with its dependencies does not pull in.
//
// Errors: arrays the rules index are checked: an empty challengeTierArray,
// campaignDifficultyModeArray or introVideosArray, when a rule needs one,
// raises InvalidOperationException naming it; a rank outside 0 to 4 raises
// ArgumentOutOfRangeException.
//
// Immutable once read, apart from the two look-up tables that
// on_root_asset_modified rebuilds. Main thread only.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/global_assets_data.h"
#include "persistence/member_marks.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"
#include "schema/character_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/extras_screen_data.h"
#include "schema/game_condition.h"
#include "schema/gameplay_config_data.h"
#include "schema/graphics_config_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"
#include "schema/platform_enums.h"
#include "schema/sprite_data.h"
#include "schema/sprite_drawer_data.h"
#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <memory>

enum class AlternateMoveEnum : int32_t {
    none = 0,
    blitz = 1,
    neutralSpecial = 2,
    forwardSpecial = 3,
    airSpecial = 4,
    starMove = 5,
    count = 6,
};
KEX_ENUM(AlternateMoveEnum, none, blitz, neutralSpecial, forwardSpecial, airSpecial, starMove, count)

class MetaGameConfigData : public IRootAssetEvents {
public:
    class AlternateSkin {
    public:
        AssetRef_s<AnimatedSpriteData> skin;
        AssetRef_s<SpriteData> portrait;
    };

    class AlternateMove {
    public:
        Array<String> nameArray;  // the selectable variants
        int32_t pointsToUnlock = 0;
    };

    struct AlternateMoveWithEnum_s {
        std::shared_ptr<AlternateMove> moveData;
        AlternateMoveEnum moveEnum = AlternateMoveEnum::none;
    };

    class PlayableCharacter {
    public:
        String name;
        AssetRef_s<CharacterData> characterRef;
        Array<std::shared_ptr<AlternateSkin>> alternateSkinArray = Array<std::shared_ptr<AlternateSkin>>(0);
        AssetRef_s<SpriteData> portraitRef;
        AssetRef_s<SpriteData> portraitLockedRef;
        AssetRef_s<SpriteData> portraitBigRef;
        bool isKex4Tovin = false;
        bool isKex3Pib = false;
        // Neighbours on the selection grid, -1 for none.
        int32_t menuLeftId = -1;
        int32_t menuRightId = -1;
        int32_t menuUpId = -1;
        int32_t menuDownId = -1;
        int32_t menuId = 0;
        bool onlineLeaderboardsEnabled = true;
        String campaignAchievement;
        std::shared_ptr<AlternateMove> blitz;
        std::shared_ptr<AlternateMove> neutralSpecial;
        std::shared_ptr<AlternateMove> forwardSpecial;
        std::shared_ptr<AlternateMove> airSpecial;
        std::shared_ptr<AlternateMove> starMove;

        const String& Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }
        // The move of that kind when it exists and names at least one variant.
        std::shared_ptr<AlternateMove> get_alternate_move(AlternateMoveEnum move) const;
        // The existing moves by ascending pointsToUnlock; equal points keep
        // the enumeration's order.
        List<AlternateMoveWithEnum_s> get_sorted_alternate_move_list() const;
        static int32_t compare(const AlternateMoveWithEnum_s& a, const AlternateMoveWithEnum_s& b);
        // Flagged isKex4Tovin while the save game has not shown its unlocking.
        bool IsStoryLocked() const;
    };

    class CampaignDifficultyMode {
    public:
        String name;  // text key
        std::shared_ptr<DifficultySettings> settings;
        std::shared_ptr<GameCondition> unlockCondition;  // missing: always offered

        const String& Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }
    };

    class Stage {
    public:
        int32_t timePar = 36000;  // frames
        int32_t sRankPar = 10000;
        Array<AssetRef_s<LevelData>> levelRefArray;
        Array<AssetRef_s<GuiNodeData>> introCutsceneArray;
        Array<AssetRef_s<GuiNodeData>> endCutsceneArray;
        bool activeInRetail = true;
        String lastLevelIntroVideo;

        // sRankPar times the sRankMultiplier of the campaign difficulty mode
        // at `difficulty` (clamped into the modes), single precision, floored.
        int32_t get_s_rank_par(int32_t difficulty) const;
        int32_t get_score_for_rank(int32_t rank, int32_t difficulty) const;
        // The highest rank (4 to 0) whose threshold the score reaches; 0 when none.
        int32_t get_rank_for_score(int32_t score, int32_t difficulty) const;
    };

    class ChallengeTier {
    public:
        Array<std::shared_ptr<Stage>> stageArray;
    };

    class UnlockablePack {
    public:
        String displayName;
        Array<AssetRef_s<CharacterData>> characterArray;
        Array<AssetRef_s<SpriteData>> artworkArray;
        String achievementId;
        int32_t requiredXp = 0;
    };

    class VersusArena {
    public:
        String name;
        AssetRef_s<LevelData> level;
        AssetRef_s<SpriteData> preview_selected;
        AssetRef_s<SpriteData> preview_unselected;

        const String& Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }
    };

    class IntroVideos {
    public:
        Array<String> videoNameArray;
        PlatformEnum platform = PlatformEnum::Computer;
    };

    class TrainingStage {
    public:
        int32_t playableCharacterIndex = 0;
        AssetRef_s<LevelData> level;

        // The last "/"-separated part of the level's path, upper-cased.
        String Name() const;
    };

    // What free training can spawn: abstract, three kinds. A kind's display
    // name is "SPAWNER_NONE" while its reference is blank.
    class FreeTrainingSpawnable {
    public:
        virtual ~FreeTrainingSpawnable() = 0;
        // The text key of the spawned thing's display name.
        virtual String Name() = 0;
        class Character;
        class Weapon;
        class Destroyable;
    };

    Array<std::shared_ptr<PlayableCharacter>> playableCharacterArray = Array<std::shared_ptr<PlayableCharacter>>(0);
    Array<std::shared_ptr<CampaignDifficultyMode>> campaignDifficultyModeArray;
    std::shared_ptr<DifficultySettings> defaultChallengeDifficulty;
    Array<std::shared_ptr<ChallengeTier>> challengeTierArray;
    Array<std::shared_ptr<UnlockablePack>> unlockablePackArray = Array<std::shared_ptr<UnlockablePack>>(0);
    bool demoMode = false;
    Array<AssetRef_s<GuiNodeData>> introCutsceneArray;
    bool enableOnline4P = false;
    bool onlineEnabled = true;
    std::shared_ptr<GameCondition> stageSelectUnlockCondition;
    std::shared_ptr<GameCondition> arcadeUnlockCondition;
    std::shared_ptr<GameCondition> challengesUnlockCondition;
    std::shared_ptr<GameCondition> galleryUnlockCondition;
    std::shared_ptr<GameCondition> bioUnlockCondition;
    Array<std::shared_ptr<VersusArena>> versusArenaArray;
    Array<std::shared_ptr<IntroVideos>> introVideosArray;
    std::shared_ptr<GameCondition> onboardingTutorialsDeactivatedCondition;
    AssetRef_s<LevelData> freeTrainingStage;
    Array<std::shared_ptr<TrainingStage>> trainingStageArray;
    Array<std::shared_ptr<FreeTrainingSpawnable>> freeTrainingSpawnableArray =
        Array<std::shared_ptr<FreeTrainingSpawnable>>(0);
    Array<String> orderedSpawnableLabelArray;
    Array<AssetRef_s<LevelData>> levelTestLevelArray;
    AssetRef_s<GameplayConfigData> gameplayConfig{String("GameplayConfig")};
    AssetRef_s<GlobalAssetsData> globalAssets{String("GlobalAssets")};
    AssetRef_s<SpriteDrawerData> spriteDrawer{String("Shader/SpriteDrawer")};
    AssetRef_s<GraphicsConfigData> graphicsConfig{String("GraphicsConfig")};
    Array<AssetRef_s<SpriteData>> standAnimPlayableCharacterSpriteArray;
    Array<AssetRef_s<SpriteData>> freeTrainingPortraits;
    AssetRef_s<ExtrasScreenData> extrasScreen{String("ExtrasScreen")};
    AssetRef_s<SurvivalConfigData> survivalConfig{String("SurvivalConfig")};

    // Run time only: playable characters by lower-cased character path, and
    // named conditions.
    Dictionary<String, std::shared_ptr<PlayableCharacter>> _playableCharacterByCharacterDataPath =
        Dictionary<String, std::shared_ptr<PlayableCharacter>>::make();
    Dictionary<String, std::shared_ptr<GameCondition>> _gameConditions =
        Dictionary<String, std::shared_ptr<GameCondition>>::make();

    // Rebuilds the playable characters by path (a later one with the same
    // path replaces an earlier one).
    void on_root_asset_modified(const String& path) override;
    // The character of that path (any capitals), else the first whose path
    // contains it, else null.
    std::shared_ptr<PlayableCharacter> get_playable(const String& path) const;
    // The videos of the first list for Computer, else of the first list.
    Array<String> get_intro_video_array() const;

    struct LevelIds {
        int32_t tier = 0;
        int32_t stage = 0;
        int32_t level = 0;
    };
    // The first level reference with that path, searched tier by tier;
    // without one, tier is the number of tiers.
    LevelIds get_level_ids(const String& levelPath) const;

    // The arcade run is the first challenge tier: its thresholds and time
    // par are sums over its stages.
    int32_t get_arcade_score_for_rank(int32_t rank, int32_t difficulty) const;
    int32_t get_arcade_rank_for_score(int32_t score, int32_t difficulty) const;
    int32_t get_arcade_time_par() const;
};

class MetaGameConfigData::FreeTrainingSpawnable::Character : public FreeTrainingSpawnable {
public:
    AssetRef_s<CharacterData> dataRef;

    String Name() override;
    void set_Name(const String&) {}
    AssetRef_s<SpriteData> Sprite();
};

class MetaGameConfigData::FreeTrainingSpawnable::Weapon : public FreeTrainingSpawnable {
public:
    AssetRef_s<PickupData> dataRef;

    String Name() override;
    void set_Name(const String&) {}
};

class MetaGameConfigData::FreeTrainingSpawnable::Destroyable : public FreeTrainingSpawnable {
public:
    AssetRef_s<DestroyableObjectData> dataRef;

    String Name() override;
    void set_Name(const String&) {}
};

inline MetaGameConfigData::FreeTrainingSpawnable::~FreeTrainingSpawnable() = default;

KEX_CLASS(MetaGameConfigData::AlternateSkin,
    KEX_FIELD(1, skin),
    KEX_FIELD(2, portrait))
KEX_MEMBER_MARKS(MetaGameConfigData::AlternateSkin,
    KEX_MARK(skin, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::AlternateMove,
    KEX_FIELD(1, nameArray),
    KEX_FIELD(2, pointsToUnlock))

KEX_CLASS(MetaGameConfigData::PlayableCharacter,
    KEX_FIELD(6, name),
    KEX_FIELD(1, characterRef),
    KEX_FIELD(14, alternateSkinArray),
    KEX_FIELD(2, portraitRef),
    KEX_FIELD(13, portraitLockedRef),
    KEX_FIELD(10, portraitBigRef),
    KEX_FIELD(3, isKex4Tovin),
    KEX_FIELD(26, isKex3Pib),
    KEX_FIELD(4, menuLeftId),
    KEX_FIELD(5, menuRightId),
    KEX_FIELD(7, menuUpId),
    KEX_FIELD(8, menuDownId),
    KEX_FIELD(9, menuId),
    KEX_FIELD(11, onlineLeaderboardsEnabled),
    KEX_FIELD(12, campaignAchievement),
    KEX_FIELD(20, blitz),
    KEX_FIELD(21, neutralSpecial),
    KEX_FIELD(22, forwardSpecial),
    KEX_FIELD(23, airSpecial),
    KEX_FIELD(24, starMove))
KEX_MEMBER_MARKS(MetaGameConfigData::PlayableCharacter,
    KEX_MARK(characterRef, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::CampaignDifficultyMode,
    KEX_FIELD(1, name),
    KEX_FIELD(4, settings),
    KEX_FIELD(3, unlockCondition))

KEX_CLASS(MetaGameConfigData::Stage,
    KEX_FIELD(5, timePar),
    KEX_FIELD(6, sRankPar),
    KEX_FIELD(1, levelRefArray),
    KEX_FIELD(2, introCutsceneArray),
    KEX_FIELD(3, endCutsceneArray),
    KEX_FIELD(7, activeInRetail),
    KEX_FIELD(8, lastLevelIntroVideo))
KEX_MEMBER_MARKS(MetaGameConfigData::Stage,
    KEX_MARK(levelRefArray, NoAssetLoadingDependency),
    KEX_MARK(introCutsceneArray, NoAssetLoadingDependency),
    KEX_MARK(endCutsceneArray, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::ChallengeTier,
    KEX_FIELD(1, stageArray))

KEX_CLASS(MetaGameConfigData::UnlockablePack,
    KEX_FIELD(1, displayName),
    KEX_FIELD(3, characterArray),
    KEX_FIELD(4, artworkArray),
    KEX_FIELD(5, achievementId),
    KEX_FIELD(2, requiredXp))
KEX_MEMBER_MARKS(MetaGameConfigData::UnlockablePack,
    KEX_MARK(characterArray, NoAssetLoadingDependency),
    KEX_MARK(artworkArray, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::VersusArena,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, level),
    KEX_FIELD(3, preview_selected),
    KEX_FIELD(4, preview_unselected))
KEX_MEMBER_MARKS(MetaGameConfigData::VersusArena,
    KEX_MARK(level, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::IntroVideos,
    KEX_FIELD(2, videoNameArray),
    KEX_FIELD(1, platform))

KEX_CLASS(MetaGameConfigData::TrainingStage,
    KEX_FIELD(3, playableCharacterIndex),
    KEX_FIELD(2, level))
KEX_MEMBER_MARKS(MetaGameConfigData::TrainingStage,
    KEX_MARK(level, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData::FreeTrainingSpawnable)
KEX_SUBCLASS(MetaGameConfigData::FreeTrainingSpawnable::Character, MetaGameConfigData::FreeTrainingSpawnable, 1,
    KEX_FIELD(1, dataRef))
KEX_MEMBER_MARKS(MetaGameConfigData::FreeTrainingSpawnable::Character,
    KEX_MARK(dataRef, NoAssetLoadingDependency))
KEX_SUBCLASS(MetaGameConfigData::FreeTrainingSpawnable::Weapon, MetaGameConfigData::FreeTrainingSpawnable, 2,
    KEX_FIELD(1, dataRef))
KEX_MEMBER_MARKS(MetaGameConfigData::FreeTrainingSpawnable::Weapon,
    KEX_MARK(dataRef, NoAssetLoadingDependency))
KEX_SUBCLASS(MetaGameConfigData::FreeTrainingSpawnable::Destroyable, MetaGameConfigData::FreeTrainingSpawnable, 3,
    KEX_FIELD(1, dataRef))
KEX_MEMBER_MARKS(MetaGameConfigData::FreeTrainingSpawnable::Destroyable,
    KEX_MARK(dataRef, NoAssetLoadingDependency))

KEX_CLASS(MetaGameConfigData,
    KEX_FIELD(1, playableCharacterArray),
    KEX_FIELD(29, campaignDifficultyModeArray),
    KEX_FIELD(97, defaultChallengeDifficulty),
    KEX_FIELD(14, challengeTierArray),
    KEX_FIELD(100, unlockablePackArray),
    KEX_FIELD(61, demoMode),
    KEX_FIELD(25, introCutsceneArray),
    KEX_FIELD(98, enableOnline4P),
    KEX_FIELD(107, onlineEnabled),
    KEX_FIELD(101, stageSelectUnlockCondition),
    KEX_FIELD(102, arcadeUnlockCondition),
    KEX_FIELD(103, challengesUnlockCondition),
    KEX_FIELD(109, galleryUnlockCondition),
    KEX_FIELD(111, bioUnlockCondition),
    KEX_FIELD(106, versusArenaArray),
    KEX_FIELD(108, introVideosArray),
    KEX_FIELD(112, onboardingTutorialsDeactivatedCondition),
    KEX_FIELD(115, freeTrainingStage),
    KEX_FIELD(114, trainingStageArray),
    KEX_FIELD(117, freeTrainingSpawnableArray),
    KEX_FIELD(119, orderedSpawnableLabelArray),
    KEX_FIELD(37, levelTestLevelArray),
    KEX_FIELD(79, gameplayConfig),
    KEX_FIELD(77, globalAssets),
    KEX_FIELD(78, spriteDrawer),
    KEX_FIELD(86, graphicsConfig),
    KEX_FIELD(99, standAnimPlayableCharacterSpriteArray),
    KEX_FIELD(118, freeTrainingPortraits),
    KEX_FIELD(110, extrasScreen),
    KEX_FIELD(116, survivalConfig),
    KEX_PROTO_ROOT)
KEX_MEMBER_MARKS(MetaGameConfigData,
    KEX_MARK(introCutsceneArray, NoAssetLoadingDependency),
    KEX_MARK(levelTestLevelArray, NoAssetLoadingDependency),
    KEX_MARK(extrasScreen, NoAssetLoadingDependency),
    KEX_MARK(freeTrainingStage, NoAssetLoadingDependency))
