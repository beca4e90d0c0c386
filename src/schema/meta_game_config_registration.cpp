/*
 * Makes the configuration records and the game conditions known to the persistence layer, in two
 * separate steps: one for reflection together with the member marks, one for the proto format.
 * Both work from the field tables declared beside the records, and neither touches any
 * configuration data. The type definitions and the two registrations name the same 25 types, so a
 * new record type has to be entered in all three lists.
 */
#include "schema/meta_game_config_registration.h"

#include "persistence/member_marks.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/game_condition.h"
#include "schema/meta_game_config_data.h"

using Config = MetaGameConfigData;
using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;

// Base classes and their subclasses are listed individually; naming FreeTrainingSpawnable or
// GameCondition does not stand for the kinds derived from it. Helper structs such as LevelIds are
// absent because they have no field table and exist only at run time.
KEX_DEFINE_TYPES(AlternateMoveEnum, MetaGameConfigData, MetaGameConfigData::AlternateSkin,
                 MetaGameConfigData::AlternateMove, MetaGameConfigData::PlayableCharacter,
                 MetaGameConfigData::CampaignDifficultyMode, MetaGameConfigData::Stage, MetaGameConfigData::ChallengeTier,
                 MetaGameConfigData::UnlockablePack, MetaGameConfigData::VersusArena, MetaGameConfigData::IntroVideos,
                 MetaGameConfigData::TrainingStage, MetaGameConfigData::FreeTrainingSpawnable,
                 MetaGameConfigData::FreeTrainingSpawnable::Character, MetaGameConfigData::FreeTrainingSpawnable::Weapon,
                 MetaGameConfigData::FreeTrainingSpawnable::Destroyable, GameCondition, GameCondition::StoryStageFinished,
                 GameCondition::CampaignAllStagesFinished, GameCondition::AllStagesAverageMinimumRank,
                 GameCondition::Constant, GameCondition::PreviousStageCompleted, GameCondition::IsNewGame,
                 GameCondition::LegacyModeOff, GameCondition::SurvivalReward)

void register_meta_game_config_record_types()
{
    reflection::register_types<AlternateMoveEnum, Config, Config::AlternateSkin, Config::AlternateMove,
                               Config::PlayableCharacter, Config::CampaignDifficultyMode, Config::Stage,
                               Config::ChallengeTier, Config::UnlockablePack, Config::VersusArena, Config::IntroVideos,
                               Config::TrainingStage, Spawnable, Spawnable::Character, Spawnable::Weapon,
                               Spawnable::Destroyable, GameCondition, GameCondition::StoryStageFinished,
                               GameCondition::CampaignAllStagesFinished, GameCondition::AllStagesAverageMinimumRank,
                               GameCondition::Constant, GameCondition::PreviousStageCompleted, GameCondition::IsNewGame,
                               GameCondition::LegacyModeOff, GameCondition::SurvivalReward>();
    // Only the types that have a KEX_MEMBER_MARKS block in the configuration header appear here. A
    // record that gains its first mark must be added, or its NoAssetLoadingDependency would not be
    // registered by this call.
    register_member_marks<Config, Config::AlternateSkin, Config::PlayableCharacter, Config::Stage, Config::UnlockablePack,
                          Config::VersusArena, Config::TrainingStage, Spawnable::Character, Spawnable::Weapon,
                          Spawnable::Destroyable>();
}

void register_meta_game_config_proto_types()
{
    // Besides the types registered for reflection, this list holds the asset reference to the
    // configuration itself, which the reflection list does not have.
    register_proto_types<AlternateMoveEnum, Config, Config::AlternateSkin, Config::AlternateMove, Config::PlayableCharacter,
                         Config::CampaignDifficultyMode, Config::Stage, Config::ChallengeTier, Config::UnlockablePack,
                         Config::VersusArena, Config::IntroVideos, Config::TrainingStage, Spawnable,
                         Spawnable::Character, Spawnable::Weapon, Spawnable::Destroyable, GameCondition,
                         GameCondition::StoryStageFinished, GameCondition::CampaignAllStagesFinished,
                         GameCondition::AllStagesAverageMinimumRank, GameCondition::Constant,
                         GameCondition::PreviousStageCompleted, GameCondition::IsNewGame, GameCondition::LegacyModeOff,
                         GameCondition::SurvivalReward, AssetRef_s<MetaGameConfigData>>();
}
