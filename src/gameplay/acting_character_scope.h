#pragma once
// Restores the acting character when the scope ends (also by an exception);
// the second form makes a character the acting one meanwhile, without owning
// it, so nothing is allocated.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

#include <memory>

class ActingCharacterScope {
public:
    ActingCharacterScope() : _previous(game::character) {}
    explicit ActingCharacterScope(Character& acting) : _previous(game::character)
    {
        game::character = std::shared_ptr<Character>(std::shared_ptr<void>(), &acting);
    }
    ~ActingCharacterScope() { game::character = _previous; }
    ActingCharacterScope(const ActingCharacterScope&) = delete;
    ActingCharacterScope& operator=(const ActingCharacterScope&) = delete;

private:
    std::shared_ptr<Character> _previous;
};
