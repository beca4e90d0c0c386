// Banked life and toxic damage: a player's hit gives banked life back to the
// player behind it, and toxic damage, which never kills a player, banks what
// it takes from one and turns what it takes from scoring enemies into points
// for everyone.
#include "gameplay/characters/character.h"

#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <algorithm>

namespace {

// The player's run state, or none for an id outside the game's players.
PlayerState_s* player_state(int32_t playerId)
{
    if (!game::state) return nullptr;
    Array<PlayerState_s>& players = game::state->playerStateArray;
    if (players.is_null() || playerId < 0 || playerId >= players.Length()) return nullptr;
    return &players[playerId];
}

}  // namespace

void Character::get_back_banked_life(const CharacterData::Hit& hit, Character& target)
{
    if (target.IsPlayer() && !game::IsVersus()) return;
    const int32_t credited = playerId != -1 ? playerId : spawnedByPlayerId;
    if (credited == -1 || !hit.recoverBankedLife) return;
    PlayerState_s* player = player_state(credited);
    if (!player) return;
    const Fix amount = std::min(hit.damages * game::Config().bankedLifeRecoverFactor, player->bankedLife);
    if (amount <= Fix()) return;
    player->bankedLife -= amount;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(credited);
    if (!character) return;
    character->life_add(amount, UiEventTypeEnum::bankedLifeRegain);
    GlobalAssetsData& globals = *main_::get_Globals();
    kept_feedbacks::play_once(player->bankedLife == Fix() ? globals.regainAllBankedLifeFeedback
                                                          : globals.regainBankedLifeFeedback,
                              *character);
}

void Character::receive_toxic_damage(Fix amount)
{
    if (IsPlayer() && amount >= life) return;
    life_substract(amount, UiEventTypeEnum::toxicDamage, nullptr);
    if (IsPlayer()) {
        if (PlayerState_s* player = player_state(playerId)) player->bankedLife += amount;
    }
    const std::shared_ptr<CharacterData>& data = Data();
    if (teamId == 0 || !data || !data->canEarnScore) return;
    accumulatedToxicDamageForPoints += amount;
    const int32_t players = game::RemainingPlayerCount();
    // Nobody to score for: nothing is taken off and nothing is shared. Each
    // whole point per remaining player taken off is shared among them: one
    // point each, however many players remain.
    if (players < 1 || accumulatedToxicDamageForPoints < Fix::from_int(players)) return;
    accumulatedToxicDamageForPoints -= Fix::from_int(players);
    game::add_score_for_all_players(players, ScoreIncreaseReasonEnum::hitEnemy);
}
