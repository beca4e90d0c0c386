#pragma once
// The simulation's game state as a record. Its members come with the
// running game's records; until then it writes an empty message and reading
// one skips its fields.

#include "persistence/record.h"

class GameState {};
KEX_CLASS(GameState)
