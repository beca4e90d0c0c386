#pragma once
// The decisions of a running move that start something else: the six
// interrupt passes, the jump cancel after a hit and the link loop. Each
// answers true when it started a move or changed state, which ends the
// move's frame; none allocates. A link whose stick command links do not
// support is a data error, logged once per link and never taken.

#include "gameplay/characters/character.h"

namespace move_links {

bool interrupt(CharacterState& state, Character& c, const CharacterData::Move& move);
bool jump_cancel(CharacterState& state, Character& c, const CharacterData::Move& move);
bool take_open_link(CharacterState& state, Character& c, const CharacterData::Move& move);

}  // namespace move_links
