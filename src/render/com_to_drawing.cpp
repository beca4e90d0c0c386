/*
 * Answers the HUD's questions about the running game: transitions, lives, bosses, weapons, bonuses
 * and the versus result. begin() installs the game state that most queries read, and each query
 * falls back to a neutral value when the state, player or character is absent. Characters are
 * looked up by uid or player id on every call, so nothing about them is cached. The boss list and
 * the bonus counts are returned as references to shared containers that the next such call
 * refills.
 */
#include "render/com_to_drawing.h"

#include "core/exact_cast.h"
#include "core/exceptions.h"
#include "core/utils_math.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "schema/main_root_content.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/graphics_config_data.h"

#include <typeinfo>

namespace com_to_drawing {

// Optional hooks: while one is unset, the queries below go on with the data they can reach
// themselves.
std::function<Array<int32_t>()> versusTeamArrayHandler;
std::function<std::optional<Array<uint8_t>>(int32_t playerIndex)> survivalResultBonusIdsHandler;

namespace {

List<uint32_t>& boss_uid_list()
{
    // Reused between calls, so callers of BossUidList() receive this very list and not a copy.
    static List<uint32_t> list = List<uint32_t>::make(8);
    return list;
}

Dictionary<int32_t, int32_t>& bonus_count_per_id()
{
    static Dictionary<int32_t, int32_t> dictionary = Dictionary<int32_t, int32_t>::make(16);
    return dictionary;
}

// The object with that uid when it is exactly a character.
Character* character_of(uint32_t uid)
{
    return exact_cast<Character>(game::get_physical_object_from_uid(uid).get());
}

std::shared_ptr<CharacterData> data_of(Character& character) { return character.dataRef.get(); }

Fix max_life(Character& character)
{
    // An override above 0 wins over the definition; 0 means there is no override. With neither an
    // override nor a definition the result is 0.
    if (character.overrideMaxLife > Fix()) return character.overrideMaxLife;
    const std::shared_ptr<CharacterData> data = data_of(character);
    return data ? data->maxLife : Fix();
}

// A double holds a 16.16 value exactly, so rounding happens just once, on the way to float.
float to_single(Fix value) { return static_cast<float>(static_cast<double>(value)); }

// The player's entry of the current game state's player array, if any.
const PlayerState_s* player_state(int32_t playerId)
{
    // The result points into the state's own array, so it must not be kept beyond the current
    // query. An id of -1 fails the range test and gives null.
    if (!game::state) return nullptr;
    const Array<PlayerState_s>& players = game::state->playerStateArray;
    if (playerId < 0 || playerId >= players.Length()) return nullptr;
    return &players[playerId];
}

// Whether the character is a living boss of a boss fight.
bool is_living_boss(Character& character)
{
    const std::shared_ptr<CharacterData> data = data_of(character);
    return data && data->isBoss && character.life > Fix();
}

// A template because the ids come from arrays of different types. It adds to the shared counts, so
// the caller clears them first. Ids 3, 5, 3 give a count of 2 for 3 and 1 for 5.
template <class Ids>
void count_ids(const Ids& ids)
{
    if (ids.is_null()) return;
    Dictionary<int32_t, int32_t>& counts = bonus_count_per_id();
    for (const auto id : ids) {
        int32_t count = 0;
        counts.set_Item(id, counts.TryGetValue(id, count) ? count + 1 : 1);
    }
}

}  // namespace

// Replaces the state that the queries read; a null pointer brings back their fallback values.
void begin(std::shared_ptr<GameState> state) { game::state = std::move(state); }

bool IsInUltraFreeze()
{
    return game::state && game::state->onlyCharacterToUpdateUid != 0 && game::state->freezeEffectEnabled;
}

float NextLevelTransitionCursor()
{
    // An idle transition's -1 fails the "> 0" test in character_drawing::opacity(), so it does not
    // make the fighters glitch.
    if (!game::state || game::state->nextLevelTimer <= 0) return -1.0f;
    return 1.0f - math::clamp_and_get_cursor(static_cast<float>(game::state->nextLevelTimer), 1.0f,
                                             static_cast<float>(game::NextLevelTransitionDuration()));
}

// Works like the next-level cursor, but on the bonus timer and with a duration taken from the
// graphics configuration.
float GotoBonusTransitionCursor()
{
    if (!game::state || game::state->gotoBonusTimer <= 0) return -1.0f;
    return 1.0f - math::clamp_and_get_cursor(static_cast<float>(game::state->gotoBonusTimer), 1.0f,
                                             static_cast<float>(main_::get_GraphicsConfig()->gotoBonusTransitionDuration2));
}

int32_t ChallengeScore() { return game::state ? game::state->challengeScore : 0; }

int32_t DecorStateStep() { return game::state ? game::state->decorStateStep : 0; }

Fix get_weapon_display(int32_t playerId, String& name, Fix& maxLife)
{
    // Both outputs are reset first, so an early return does not leave values from a previous call.
    // A held pickup that is no weapon still returns its life, with a null name and a maximum of 0.
    name = String();
    maxLife = Fix();
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    if (!character || !character->heldPickup) return Fix();
    const std::shared_ptr<PickupData> pickup = character->heldPickup->pickupDataRef.get();
    if (pickup && pickup->weapon) {
        name = pickup->weapon->displayName;
        maxLife = pickup->weapon->maxLife;
    }
    return character->heldPickup->life;
}

int32_t get_star_count(int32_t playerId)
{
    const PlayerState_s* player = player_state(playerId);
    return player ? player->starCount : 0;
}

// Life is not tested, so a defeated boss still counts here, unlike in BossUidList().
bool character_is_boss(uint32_t uid)
{
    Character* character = character_of(uid);
    if (!character) return false;
    const std::shared_ptr<CharacterData> data = data_of(*character);
    return data && data->isBoss;
}

// Rebuilt from the level on every call, in the order of its character list. The reference shows
// the new contents after the next call, so copy it to keep a result.
const List<uint32_t>& BossUidList()
{
    List<uint32_t>& list = boss_uid_list();
    list.Clear();
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!game::state || !game::state->bossMode || !level) return list;
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character && is_living_boss(*character)) list.Add(character->uid);
    return list;
}

AssetRef_s<SpriteData> DoubleBossPortrait()
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!game::state || !game::state->bossMode || !level) return {};
    for (const std::shared_ptr<Character>& character : level->characterList) {
        // A boss without a double portrait does not end the search; the first living one that has
        // it decides. Once that boss dies the portrait is gone, unless another living boss has
        // one, and IsDoubleBoss() changes with it.
        if (!character || !is_living_boss(*character)) continue;
        const AssetRef_s<SpriteData>& portrait = data_of(*character)->doublePortraitSpriteRef;
        if (portrait.IsNotNull()) return portrait;
    }
    return {};
}

bool IsDoubleBoss() { return DoubleBossPortrait().IsNotNull(); }

float get_character_life(uint32_t uid)
{
    Character* character = character_of(uid);
    return character ? to_single(character->life) : 0.0f;
}

float get_character_max_life(uint32_t uid)
{
    Character* character = character_of(uid);
    // A missing character has life 0 and a maximum of 100, which gives an empty bar and a divisor
    // other than 0. A character that exists without an override or definition does report 0.
    return character ? to_single(max_life(*character)) : 100.0f;
}

float get_player_banked_life(int32_t playerId)
{
    const PlayerState_s* player = player_state(playerId);
    return player ? to_single(player->bankedLife) : 0.0f;
}

String get_character_name(uint32_t uid)
{
    Character* character = character_of(uid);
    if (!character) return String("");
    const std::shared_ptr<CharacterData> data = data_of(*character);
    return data ? data->displayName : String("");
}

int32_t get_player_id_from_character_uid(uint32_t uid)
{
    Character* character = character_of(uid);
    return character ? character->playerId : -1;
}

int32_t VersusWonPlayerOrTeamId()
{
    if (!game::state || !game::IsVersus()) return -1;
    const int32_t result = game::state->versusResult;
    // In a two-player match a winning team is turned into the index of the first entry on that
    // team: teams 2 and 5 with result 5 return 1. Without a handler or a match, the stored result
    // is returned unchanged, as is a negative one.
    if (result >= 0 && online::get_player_count(false) == 2) {
        const Array<int32_t> teams = versusTeamArrayHandler ? versusTeamArrayHandler() : Array<int32_t>();
        // Only the entries that exist: a mode may hold fewer than four.
        const int32_t count = teams.is_null() ? 0 : std::min(teams.Length(), 4);
        for (int32_t i = 0; i < count; ++i)
            if (teams[i] == result) return i;
    }
    return result;
}

const Dictionary<int32_t, int32_t>& get_bonus_list(int32_t playerIndex, bool fromSurvivalResult)
{
    Dictionary<int32_t, int32_t>& counts = bonus_count_per_id();
    // Cleared on every call, since count_ids() adds to what is there; the earlier result is lost
    // even when this one stays empty.
    counts.Clear();
    if (fromSurvivalResult && survivalResultBonusIdsHandler) {
        // An answer from the handler is final, even with no ids in it. Only an answer of none
        // falls through to the player arrays.
        if (const std::optional<Array<uint8_t>> ids = survivalResultBonusIdsHandler(playerIndex)) {
            count_ids(*ids);
            return counts;
        }
    }
    const Array<PlayerState_s>* players = nullptr;
    // A running game takes precedence over the online state. If it has no entry for the index, the
    // counts stay empty and the online array is not tried.
    if (game::state) players = &game::state->playerStateArray;
    else if (online::GlobalState()) players = &online::GlobalState()->playerArray;
    if (players && !players->is_null() && playerIndex >= 0 && playerIndex < players->Length())
        count_ids((*players)[playerIndex].bonusIdArray);
    return counts;
}

void get_background_drawables() { throw NotImplementedException(); }

void get_objects_drawables() { throw NotImplementedException(); }

}  // namespace com_to_drawing
