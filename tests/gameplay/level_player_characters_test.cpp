// The level's kept list of its player characters answers as a walk over the
// character list would after every kind of change to that list.
#include "support/running_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Compares two answers about the same level: walked() goes through the character list afresh, and
// kept() asks the level for the list it maintains.
class PlayerCharacters : public RunningLevel {
protected:
    // The character is not added to the level. A playerId of -1 marks a fighter that is no player.
    std::shared_ptr<Character> make(int32_t playerId) const
    {
        auto character = std::make_shared<Character>();
        character->playerId = playerId;
        return character;
    }
    // Keeps list order and compares by address, so a kept list with the right players in the wrong
    // order fails too.
    std::vector<Character*> walked() const
    {
        std::vector<Character*> players;
        for (const std::shared_ptr<Character>& character : level->characterList)
            if (character->playerId != -1) players.push_back(character.get());
        return players;
    }
    std::vector<Character*> kept() const
    {
        const std::span<Character* const> players = level->player_characters();
        return {players.begin(), players.end()};
    }
};

TEST_F(PlayerCharacters, KeptListFollowsEveryChangeOfTheCharacterList)
{
    // Six characters, three of them players, at indexes 0, 2 and 5.
    for (const int32_t playerId : {0, -1, 1, -1, -1, 2}) level->characterList.Add(make(playerId));
    EXPECT_EQ(kept().size(), 3u);
    // The changes build on each other. Removing index 2 hits a fighter because the insertion
    // before it moved the first player to index 1.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a player added", [&] { level->characterList.Add(make(3)); }},
        {"a fighter added", [&] { level->characterList.Add(make(-1)); }},
        {"a player inserted first", [&] { level->characterList.Insert(0, make(1)); }},
        {"a fighter removed before the players", [&] { level->characterList.RemoveAt(2); }},
        {"a player replaced in its place by a fighter", [&] { level->characterList[0] = make(-1); }},
        {"a player no longer a player", [&] { kept().front()->playerId = -1; }},
        {"another list", [&] {
             const auto list = List<std::shared_ptr<Character>>::make();
             list.Add(make(-1));
             list.Add(make(0));
             // Swaps the whole list object, so noticing edits of the old list is not enough.
             level->characterList = list;
         }},
        {"emptied", [&] { level->characterList.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(kept(), walked()) << name;
        // The second question comes with no change in between and must not disturb the answer.
        EXPECT_EQ(kept(), walked()) << name << ", asked again";
    }
}

}  // namespace
