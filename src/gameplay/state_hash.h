#pragma once
// state_hash: a 64-bit digest of a game state, for the determinism checks
// that compare states every frame (replays, peers, tests). It walks the
// state's persisted members as the records declare them, the way the writer
// does, and feeds them to XXH3 (64 bits, streaming), whose output is the
// same on every platform.
//
// Deep-equal states hash equal: dictionaries count their entries whatever
// their order, -0.0 counts as 0.0 and every not-a-number as one value, an
// array and a list with the same elements are the same. A missing text,
// record or collection differs from an empty one. Members outside the
// declarations (caches, scratch) are not seen.
//
// Reads the state only; any thread, while nobody changes the state.

#include "persistence/type.h"

#include <cstdint>

class GameState;

uint64_t state_hash(const GameState& state);

// The same digest of any record value (a missing value included).
uint64_t record_hash(const Object& record);
