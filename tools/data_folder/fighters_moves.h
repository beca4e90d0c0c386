#pragma once
// The building blocks of the sample game's moves: a move started by a
// button in a stance, a move of a weapon in hand, a link to the next move of a chain, and a hit.
// The fighters and the enemies build their move lists from them.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "schema/character_data.h"

#include <memory>

namespace fighters {

std::shared_ptr<CharacterData::Move> move(const char* name, MoveConditionEnum condition, StanceEnum stance);
// The next move of a chain, pressed (X) from frame `first` to `last` after this one hit.
std::shared_ptr<CharacterData::Link> chain_link(const char* next, int32_t first, int32_t last);
// A move of the weapon `weapon` in hand, started by X standing, playing the
// fighter's `animation` and striking with the weapon's own first hit.
std::shared_ptr<CharacterData::Move> weapon_move(const char* name, WeaponTypeEnum weapon, const char* animation);
// One hit: `damages`, pushing by `push` and lifting by `lift`; a body in the
// air is juggled in place, so the fighter that launched it can keep hitting it.
std::shared_ptr<CharacterData::Hit> hit(int32_t damages, Fix push, Fix lift);
Array<std::shared_ptr<CharacterData::Hit>> hits(std::shared_ptr<CharacterData::Hit> one);

}  // namespace fighters
