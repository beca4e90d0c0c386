#pragma once
// com_to_drawing: what the renderer, the HUD and the GUI's value bindings ask
// of the simulation while they draw (transitions, bosses, lives, names, held
// weapons, stars, bonus lists, the versus winner). Every query reads the game
// state current in the game facade and answers a neutral value when no state,
// object or index matches. Nothing here changes the game.
//
// Cost: BossUidList and get_bonus_list hand out one list and one dictionary,
// emptied and refilled by each call (use the result before the next call);
// nothing else allocates. Threads: main thread only.

#include "core/dictionary.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class GameState;

namespace com_to_drawing {

// What the program above answers: the team of each versus player (a null
// array outside versus), and the bonus ids of a player on the survival result
// shown in the menus (none when no such result is shown).
extern std::function<Array<int32_t>()> versusTeamArrayHandler;
extern std::function<std::optional<Array<uint8_t>>(int32_t playerIndex)> survivalResultBonusIdsHandler;

// Makes `state` the facade's current game state for drawing.
void begin(std::shared_ptr<GameState> state);

bool IsInUltraFreeze();
// -1 when no transition runs, else from 0 to 1 as it goes.
float NextLevelTransitionCursor();
float GotoBonusTransitionCursor();
int32_t ChallengeScore();
int32_t DecorStateStep();

// The held weapon's life, with its name and maximum; 0, null and 0 when the
// player's character holds none.
Fix get_weapon_display(int32_t playerId, String& name, Fix& maxLife);
int32_t get_star_count(int32_t playerId);
bool character_is_boss(uint32_t uid);
// The living bosses of the active level in boss mode, in the level's order.
const List<uint32_t>& BossUidList();
AssetRef_s<SpriteData> DoubleBossPortrait();
bool IsDoubleBoss();
float get_character_life(uint32_t uid);
float get_character_max_life(uint32_t uid);
float get_player_banked_life(int32_t playerId);
String get_character_name(uint32_t uid);
int32_t get_player_id_from_character_uid(uint32_t uid);
// The winning player (two players) or team of a versus game; -1 otherwise.
int32_t VersusWonPlayerOrTeamId();
// Each bonus id of the player with its count.
const Dictionary<int32_t, int32_t>& get_bonus_list(int32_t playerIndex, bool fromSurvivalResult);

[[noreturn]] void get_background_drawables();
[[noreturn]] void get_objects_drawables();

}  // namespace com_to_drawing
