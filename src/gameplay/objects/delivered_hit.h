#pragma once
// A hit an object delivers changed from its asset's (its damage replaced, its
// push turned round): the asset's own hit is shared by every game state of
// the process, a copy stepped on another thread included, and is never
// written. The copy is kept per thread and overwritten by the next call;
// receive_hit reads it at once and keeps only the asset's sub-hits.

#include "schema/character_data.h"

#include <memory>

namespace delivered_hit {

// A per-thread copy of `hit`, to change and deliver before the next call.
std::shared_ptr<CharacterData::Hit>& copy_of(const CharacterData::Hit& hit);

}  // namespace delivered_hit
