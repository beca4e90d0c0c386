#pragma once
// SaveGame: the player's progression, one instance for the process in
// program::saveGame, read from and written to "Save.bin" as one protobuf
// message (platform/save_files.h): the packs, experience, best results,
// story slots, training lessons, recorded survival runs, the two unlock
// flags, the best combo damage and the per-character data, with the queries
// the menus, modes and result screens ask of them. The progression
// achievements (check_achievements) grant through the program and live
// there.
//
// Best results are filed under a result id, also the online leaderboard's
// name: "arcade" or "challenge_t<tier>_s<stage + 1>", with "_d<difficulty>"
// appended on tier 0. Inside a record an entry is keyed by the character key
// (the last "/" segment of the character's path, ASCII lower-cased) or by the
// player count ("2p").
//
// Queries never fail on missing data (absent records give -1 scores, absent
// arrays false); indexes outside the configured sizes (playable character,
// controller 0-4, move 0-5) are caller errors (IndexOutOfRangeException).
//
// Reading merges into the live record: a member absent from the file keeps
// its value; a repeated field read replaces the whole collection.
//
// Main thread only.

#include "core/array.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/survival/survival_events.h"

#include <cstdint>
#include <memory>

enum class AlternateMoveEnum : int32_t;

// One enemy kind killed in a recorded survival run.
struct SurvivalResultKillCount_s {
    SurvivalEnemyId_s enemyId;
    uint16_t killCount = 0;
};

// One player of a recorded survival run.
struct SurvivalResultPlayer_s {
    uint8_t playableCharacterId = 0;
    uint8_t playablePalette = 0;
    Array<uint8_t> bonusIdArray;          // the survival bonuses held at the end
    Array<uint8_t> alternateMoveIdArray;  // AlternateMoveEnum values; absent when none
    int32_t score = 0;
};

// One recorded survival run.
class SurvivalResult {
public:
    int32_t seed = 0;
    uint16_t levelIdAttained = 0;
    int32_t time = 0;  // frames
    Array<SurvivalResultKillCount_s> killCountArray;
    Array<SurvivalResultPlayer_s> playerArray;
    int16_t challengeWeekId = -1;  // -1: not a weekly run
    int32_t startTime = 0;         // minutes from 2020-01-01 00:00 local time
};

class SaveGame {
public:
    static constexpr int32_t storySaveSlotCount = 3;

    // A story slot; -1, -1 marks it empty.
    class StorySaveSlot {
    public:
        int32_t difficultyId = -1;
        int32_t stageId = -1;
    };

    // The best result of one character key ("hero") or player count ("2p").
    class CharacterOrMultiplayerBestResults {
    public:
        String id;
        int32_t score = 0;
        int32_t time = 2147483647;  // frames; any real time is a new minimum
    };

    // The best results filed under one result id (also a leaderboard name).
    class StageBestResults {
    public:
        String leaderboardId;
        List<std::shared_ptr<CharacterOrMultiplayerBestResults>> characterOrMultiplayerResultList =
            List<std::shared_ptr<CharacterOrMultiplayerBestResults>>::make();

        // The largest score of the entries; -1 without entries.
        int32_t get_best_score() const;
        // The first entry whose id, lower-cased in place as the search
        // passes it, equals key exactly; none otherwise.
        std::shared_ptr<CharacterOrMultiplayerBestResults> get_results(const String& key);
        // The entry of key, or a new one (score 0, no time) appended.
        std::shared_ptr<CharacterOrMultiplayerBestResults> get_or_create_results(const String& key, bool& created);
    };

    // The alternate-move choices of one controller, by AlternateMoveEnum.
    // They live as long as the process: the stored form keeps none.
    struct AltMoveConfig_s {
        Array<bool> altMoveByMoveId;
    };

    struct PlayableCharacterInfo_s {
        int32_t alternativeMovesProgression = 0;
        uint32_t secondsPlayed = 0;  // wraps at the type's limit
        Array<AltMoveConfig_s> altMoveConfigByController;
    };

    SaveGame();

    Array<std::shared_ptr<StorySaveSlot>> storySaveSlotArray;
    int32_t nextUnlockablePackId = 0;
    int32_t accumulatedXp = 0;
    List<std::shared_ptr<StageBestResults>> stageResultList = List<std::shared_ptr<StageBestResults>>::make();
    // The character flagged isKex4Tovin is unlocked.
    bool didShowTovinUnlocked = false;
    Array<bool> trainingLessonCompletedArray;
    // The character flagged isKex3Pib is unlocked.
    bool pibUnlocked = false;
    int32_t biggestComboDamage = 0;
    Array<PlayableCharacterInfo_s> playableInfoByPlayableId;
    Array<std::shared_ptr<SurvivalResult>> survivalResultArray;

    // Result ids.
    static String challenge_result_id(int32_t tierId, int32_t stageId, int32_t difficultyId);
    static String arcade_result_id(int32_t difficultyId);

    // Per-character data; each first sizes playableInfoByPlayableId to the
    // configured playable characters, keeping what it held.
    int32_t get_alternative_moves_progression(int32_t playableId);
    void set_alternative_moves_progression(int32_t playableId, int32_t value);
    // One second more of play with the character (called by the simulation);
    // an index outside the configured characters adds nothing.
    void increase_seconds_played(int32_t playableId);
    bool get_alternative_move_selection(int32_t controllerId, int32_t playableId, AlternateMoveEnum move);
    void set_alternative_move_selection(int32_t controllerId, int32_t playableId, AlternateMoveEnum move, bool value);
    // The playable character with the most seconds played (the first on a
    // tie, 0 when nobody played).
    int32_t get_most_played_character_index();
    // The localised display name of that character's record (resolved
    // through the asset cache); empty when the configuration names no such
    // character or its record is missing.
    String get_most_played_character_localized_name();

    // Best results.
    int32_t get_challenge_best_score(int32_t tierId, int32_t difficultyId, int32_t stageId) const;
    bool is_stage_unlocked_in_stage_select(int32_t difficultyId, int32_t stageId) const;
    bool cleared_all_stages(int32_t tierId, int32_t difficultyId) const;
    bool cleared_campaign(int32_t difficultyId) const;
    int32_t get_arcade_rank(int32_t difficultyId);
    int32_t get_average_rank(int32_t tierId, int32_t difficultyId) const;
    bool contains_result(const String& id) const;
    std::shared_ptr<StageBestResults> get_or_create_stage_results(const String& id);

    bool is_lesson_completed(int32_t lesson) const;

private:
    std::shared_ptr<StageBestResults> find_stage_results(const String& id) const;
    PlayableCharacterInfo_s& playable_info(int32_t playableId);
    Array<bool>& move_choices(int32_t controllerId, int32_t playableId);
};

namespace program {
// The save game of the process: created at start-up, re-created by a full
// game reset, then read from "Save.bin".
extern std::shared_ptr<SaveGame> saveGame;
}  // namespace program

KEX_STRUCT(SurvivalResultKillCount_s,
    KEX_FIELD(1, enemyId),
    KEX_FIELD(2, killCount))
KEX_STRUCT(SurvivalResultPlayer_s,
    KEX_FIELD(1, playableCharacterId),
    KEX_FIELD(2, bonusIdArray),
    KEX_FIELD(3, alternateMoveIdArray),
    KEX_FIELD(4, score),
    KEX_FIELD(5, playablePalette))
KEX_CLASS(SurvivalResult,
    KEX_FIELD(1, seed),
    KEX_FIELD(2, levelIdAttained),
    KEX_FIELD(3, time),
    KEX_FIELD(4, killCountArray),
    KEX_FIELD(5, playerArray),
    KEX_FIELD(6, challengeWeekId),
    KEX_FIELD(7, startTime))
KEX_CLASS(SaveGame::StorySaveSlot,
    KEX_FIELD(1, difficultyId),
    KEX_FIELD(2, stageId))
KEX_CLASS(SaveGame::CharacterOrMultiplayerBestResults,
    KEX_FIELD(1, id),
    KEX_FIELD(2, score),
    KEX_FIELD(3, time))
KEX_CLASS(SaveGame::StageBestResults,
    KEX_FIELD(1, leaderboardId),
    KEX_FIELD(2, characterOrMultiplayerResultList).label("results"))
KEX_STRUCT(SaveGame::AltMoveConfig_s)
KEX_STRUCT(SaveGame::PlayableCharacterInfo_s,
    KEX_FIELD(1, alternativeMovesProgression),
    KEX_FIELD(2, secondsPlayed),
    KEX_FIELD(3, altMoveConfigByController))
KEX_CLASS(SaveGame,
    KEX_FIELD(9, storySaveSlotArray),
    KEX_FIELD(6, nextUnlockablePackId),
    KEX_FIELD(7, accumulatedXp),
    KEX_FIELD(8, stageResultList),
    KEX_FIELD(10, didShowTovinUnlocked),
    KEX_FIELD(11, trainingLessonCompletedArray),
    KEX_FIELD(13, survivalResultArray),
    KEX_FIELD(14, pibUnlocked),
    KEX_FIELD(15, biggestComboDamage),
    KEX_FIELD(16, playableInfoByPlayableId),
    KEX_PROTO_ROOT)
