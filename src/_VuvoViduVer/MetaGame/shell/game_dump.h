#pragma once
// GameDump: the diagnostic snapshot of the whole program written on a crash
// or on request (game_dump_file.h fills and writes it): versions and
// environment, the log, the online slots and screens, the save game, the
// settings, the meta-game state, the replay being recorded and the game
// states. Written as one record; the program never reads one back, but the
// record model can. Field numbers 23 to 26 are not used.
//
// The dump lives with the program that fills it: it holds the simulation's
// game states, which the schema layer below cannot name.
//
// A new dump holds empty lists for the error list, the slots and the two
// screen lists; everything else is none or 0. Strings, records and lists
// write nothing when missing; numbers, Booleans, enumerations and the machine
// id always. A missing text inside one of the lists cannot be written.

#include "core/array.h"
#include "core/list.h"
#include "core/string.h"
#include "gameplay/game_state.h"
#include "core/record.h"
#include "schema/configuration.h"
#include "schema/decor/decor_instance.h"
#include "schema/meta_game_global_state.h"
#include "schema/online_records.h"
#include "schema/platform_enums.h"
#include "schema/profiler_session.h"
#include "schema/global_lobby_state_enum.h"
#include "schema/replay_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_campaign.h"

#include <cstdint>
#include <memory>

class GameDump {
public:
    PlatformEnum platformEnum = PlatformEnum::Computer;
    String version;
    String date;
    String errorMessage;
    List<String> gameDumpErrorList = List<String>::make();
    std::shared_ptr<SaveGame> saveGame;
    std::shared_ptr<Configuration> configuration;
    std::shared_ptr<MetaGameGlobalState> metaGameGlobalState;
    std::shared_ptr<online::ReplayData> replayData;
    std::shared_ptr<GameState> gameState;
    GlobalLobbyStateEnum globalLobbyState = GlobalLobbyStateEnum::offline;
    MachineId_s localMachineId;
    online::GlobalModeEnum onlineGlobalMode = online::GlobalModeEnum::offline;
    List<std::shared_ptr<online::PlayerSlot>> playerSlotList = List<std::shared_ptr<online::PlayerSlot>>::make();
    List<String> mainMenuScreenNameList = List<String>::make();
    List<String> pauseMenuScreenNameList = List<String>::make();
    std::shared_ptr<profiler::ProfilerSession> profilerSession;
    List<String> logLineList;
    String systemInfo;
    String workingDirectory;
    Array<String> fileInWorkingDirectoryArray;
    String processFileName;
    String commandLine;
    String osVersion;
    int32_t processorCount = 0;
    String runtimeVersion;
    String currentDirectory;
    int64_t workingSet = 0;
    String systemDirectory;
    bool didCheatScore = false;
    std::shared_ptr<SurvivalCampaign> survivalCampaign;
    std::shared_ptr<GameState> controlGameState;
    std::shared_ptr<GameState> previousControlGameState;
    std::shared_ptr<DecorInstance> decorInstance;
};

KEX_CLASS(GameDump,
    KEX_FIELD(1, platformEnum),
    KEX_FIELD(2, version),
    KEX_FIELD(3, date),
    KEX_FIELD(4, errorMessage),
    KEX_FIELD(5, gameDumpErrorList),
    KEX_FIELD(6, saveGame),
    KEX_FIELD(7, configuration),
    KEX_FIELD(8, metaGameGlobalState),
    KEX_FIELD(9, replayData),
    KEX_FIELD(10, gameState),
    KEX_FIELD(11, globalLobbyState),
    KEX_FIELD(12, localMachineId),
    KEX_FIELD(13, onlineGlobalMode),
    KEX_FIELD(14, playerSlotList),
    KEX_FIELD(15, mainMenuScreenNameList),
    KEX_FIELD(16, pauseMenuScreenNameList),
    KEX_FIELD(17, profilerSession),
    KEX_FIELD(18, logLineList),
    KEX_FIELD(19, systemInfo),
    KEX_FIELD(20, workingDirectory),
    KEX_FIELD(21, fileInWorkingDirectoryArray),
    KEX_FIELD(22, processFileName),
    KEX_FIELD(27, commandLine),
    KEX_FIELD(28, osVersion),
    KEX_FIELD(29, processorCount),
    KEX_FIELD(30, runtimeVersion),
    KEX_FIELD(31, currentDirectory),
    KEX_FIELD(32, workingSet),
    KEX_FIELD(33, systemDirectory),
    KEX_FIELD(34, didCheatScore),
    KEX_FIELD(35, survivalCampaign),
    KEX_FIELD(36, controlGameState),
    KEX_FIELD(37, previousControlGameState),
    KEX_FIELD(38, decorInstance),
    KEX_PROTO_ROOT)
