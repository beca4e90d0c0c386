#pragma once
// SaveGame: the player's progression, one instance for the process in
// program::saveGame, read from and written to "Save.bin" as one protobuf
// message (platform/save_files.h). So far the packs, experience, best
// results, story slots, training lessons, the two unlock flags, the best
// combo damage and the per-character data; the survival runs (field 13) and
// the progression rules come with the game modes, under the same numbers.
//
// Reading merges into the live record: a member absent from the file keeps
// its value; a repeated field read replaces the whole collection.
//
// Main thread only.

#include "core/array.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"

#include <cstdint>
#include <memory>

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

    // One second more of play with the playable character `playableIndex`;
    // an index outside the table adds nothing.
    void increase_seconds_played(int32_t playableIndex)
    {
        if (playableInfoByPlayableId.is_null() || playableIndex < 0 || playableIndex >= playableInfoByPlayableId.Length())
            return;
        ++playableInfoByPlayableId[playableIndex].secondsPlayed;
    }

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
};

namespace program {
// The save game of the process: created at start-up, re-created by a full
// game reset, then read from "Save.bin".
extern std::shared_ptr<SaveGame> saveGame;
}  // namespace program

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
    KEX_FIELD(14, pibUnlocked),
    KEX_FIELD(15, biggestComboDamage),
    KEX_FIELD(16, playableInfoByPlayableId),
    KEX_PROTO_ROOT)
