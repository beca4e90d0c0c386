#pragma once
// Restores the acting character when a spawn ends.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

#include <memory>

class ActingCharacterScope {
public:
    ActingCharacterScope() : _previous(game::character) {}
    ~ActingCharacterScope() { game::character = _previous; }
    ActingCharacterScope(const ActingCharacterScope&) = delete;
    ActingCharacterScope& operator=(const ActingCharacterScope&) = delete;

private:
    std::shared_ptr<Character> _previous;
};
