// The level's player characters, kept between the frames that ask for them.
#include "gameplay/level_state.h"

// Returns the characters whose playerId is not -1, in list order, from a kept array. It is rebuilt
// when the list instance, its write stamp or a kept entry no longer matches. The returned span
// views that array, so a later rebuild invalidates it.
std::span<Character* const> LevelState::player_characters()
{
    KeptPlayers& kept = _keptPlayers;
    const std::shared_ptr<Character>* items = characterList.is_null() ? nullptr : characterList.data();
    bool holds = kept.list.same_instance(characterList) && !characterList.is_null() &&
                 kept.stamp == characterList.write_stamp();
    // Catches a kept character that stopped being a player.
    for (size_t i = 0; holds && i < kept.players.size(); ++i)
        holds = items[kept.places[i]].get() == kept.players[i] && kept.players[i]->playerId != -1;
    if (holds) return kept.players;
    kept.list = characterList;
    kept.players.clear();
    kept.places.clear();
    if (characterList.is_null()) return kept.players;
    kept.stamp = characterList.write_stamp();
    const int32_t count = characterList.Count();
    for (int32_t i = 0; i < count; ++i)
        if (items[i]->playerId != -1) {
            kept.players.push_back(items[i].get());
            kept.places.push_back(i);
        }
    return kept.players;
}
