#pragma once
// The replicated meta-game state (players, game mode, menus). Its members
// come with the meta-game state's family; until then it writes an empty
// message and reading one skips its fields.

#include "persistence/record.h"

class MetaGameGlobalState {};
KEX_CLASS(MetaGameGlobalState)
