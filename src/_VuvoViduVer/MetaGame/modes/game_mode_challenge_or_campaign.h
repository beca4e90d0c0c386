#pragma once
// GameMode+ChallengeOrCampaign: the three stage-based runs: the story
// campaign (a story save slot, continues, story help, cut-scenes), the
// challenges (one stage of one challenge tier) and the arcade run (every
// story stage in a row, score carried over). Tier 0 holds the story stages.
// A negative difficultyId means the challenge's own difficulty: the current
// level's challenge director override, else the configuration's default.
//
// Main thread, master machine only.

#include "core/record.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/game_mode.h"

#include <cstdint>
#include <memory>

class GameMode::ChallengeOrCampaign : public GameMode {
public:
    enum class ModeEnum : int32_t { story = 0, challenge = 1, arcade = 2 };
    enum class StateEnum : int32_t {
        loading = 0,
        introCutscene = 1,
        introVideo = 2,
        tovinUnlockedCutscene = 3,
        stageStartCutscene = 4,
        gameplay = 5,
        interLevelVideo = 6,
        endCutscene = 7,
        summary = 8,
        retry = 9,
        campaignEndVideo = 10,
        credits = 11,
        howToPlay = 12,
    };

    int32_t tierId = 0;
    int32_t stageId = 0;
    int32_t levelId = 0;
    int32_t difficultyId = 1;
    ModeEnum mode = ModeEnum::story;
    StateEnum state = StateEnum::loading;
    int32_t helpId = -1;  // index into the gameplay configuration's story help; -1: none
    int32_t storySaveSlotId = 0;
    bool storyAskedChangePlayers = false;
    int32_t arcadePreviousTotalScore = 0;  // the players' summed score when the stage started
    int32_t stageTime = 0;                 // frames of the stage; in arcade, of the whole run

    GameModeEnum Kind() const override { return GameModeEnum::ChallengeOrCampaign; }
    int32_t get_DifficultyId() const override { return difficultyId; }

    void on_start() override;
    void on_next() override;
    void on_retry() override;
    void on_quit() override;
    void on_game_over() override;
    void reset_music_state_in_game() override { set_music_states(false); }

    AssetRef_s<LevelData> get_LevelRef() const override;
    AssetRef_s<LevelData> get_NextLevelRef() const override;
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override;
    bool ShouldAnimateLifeBarAtStart() const override { return levelId == 0; }
    int32_t get_TierId() const override { return tierId; }
    int32_t get_StageId() const override { return stageId; }
    bool get_IsStory() const override { return mode == ModeEnum::story; }
    bool get_IsChallenge() const override { return mode == ModeEnum::challenge; }
    int32_t get_HelpId() const override { return helpId; }
    int32_t get_StageTime() const override { return stageTime; }
    int32_t get_StorySaveSlotId() const override { return storySaveSlotId; }
    bool IsArcade() const override { return mode == ModeEnum::arcade; }
    bool IsArcadeLastStage() const override;
    int32_t ScoreForExtraContinue() const override;

    // The id of best results and leaderboards: "arcade" or
    // "challenge_t<tier>_s<stage + 1>", "_d<difficulty>" appended on tier 0.
    static String get_leaderboard_id(ModeEnum mode, int32_t tierId, int32_t stageId, int32_t difficultyId);
    String get_leaderboard_id() const { return get_leaderboard_id(mode, tierId, stageId, difficultyId); }

    // The stage-start music (the map's when isMap); the demo plays fixed stages.
    void set_music_states(bool isMap) const;
    // The stage begins again from its start (the story retry screen's retry).
    void stage_start_transition();

protected:
    bool internal_equal_to(const GameMode& other) const override;

private:
    void transition_to_gameplay();
    bool transition_to_intro_video();
    void transition_to_stage_start_cutscene();
    void stage_end_transition();
    void level_end();
    void demo_end_campaign();
    // A configured index, or a data error naming the field; the run then
    // ends through on_quit.
    bool is_configured(const char* field, int32_t value, int32_t count);
};

KEX_ENUM(GameMode::ChallengeOrCampaign::ModeEnum, story, challenge, arcade)
KEX_ENUM(GameMode::ChallengeOrCampaign::StateEnum, loading, introCutscene, introVideo, tovinUnlockedCutscene,
         stageStartCutscene, gameplay, interLevelVideo, endCutscene, summary, retry, campaignEndVideo, credits, howToPlay)
KEX_SUBCLASS(GameMode::ChallengeOrCampaign, GameMode, 5,
    KEX_FIELD(1, tierId),
    KEX_FIELD(2, stageId),
    KEX_FIELD(3, levelId),
    KEX_FIELD(4, difficultyId),
    KEX_FIELD(5, mode),
    KEX_FIELD(6, state),
    KEX_FIELD(7, helpId),
    KEX_FIELD(8, storySaveSlotId),
    KEX_FIELD(9, storyAskedChangePlayers),
    KEX_FIELD(10, arcadePreviousTotalScore),
    KEX_FIELD(11, stageTime))
