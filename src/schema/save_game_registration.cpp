/*
 * Passes the save game's types, with the survival run records it holds, to the type definitions,
 * reflection and the protobuf model. The three lists are written out separately, so a new record
 * type has to be added to each.
 */
#include "schema/save_game_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/save_game.h"

KEX_DEFINE_TYPES(SaveGame, SaveGame::StorySaveSlot, SaveGame::CharacterOrMultiplayerBestResults,
                 SaveGame::StageBestResults, SaveGame::AltMoveConfig_s, SaveGame::PlayableCharacterInfo_s,
                 SurvivalResult, SurvivalResultKillCount_s, SurvivalResultPlayer_s)

void register_save_game_record_types()
{
    reflection::register_types<SaveGame, SaveGame::StorySaveSlot, SaveGame::CharacterOrMultiplayerBestResults,
                               SaveGame::StageBestResults, SaveGame::AltMoveConfig_s, SaveGame::PlayableCharacterInfo_s,
                               SurvivalResult, SurvivalResultKillCount_s, SurvivalResultPlayer_s>();
}

void register_save_game_proto_types()
{
    // AltMoveConfig_s has no numbered fields but is listed too, since field 3 of
    // PlayableCharacterInfo_s is an array of it.
    register_proto_types<SaveGame, SaveGame::StorySaveSlot, SaveGame::CharacterOrMultiplayerBestResults,
                         SaveGame::StageBestResults, SaveGame::AltMoveConfig_s, SaveGame::PlayableCharacterInfo_s,
                         SurvivalResult, SurvivalResultKillCount_s, SurvivalResultPlayer_s>();
}
