#pragma once
// The replay record of a game (the meta-game state at its start and every
// player's inputs). Its members come with replay recording; until then it
// writes an empty message and reading one skips its fields.

#include "persistence/record.h"

namespace online {

class ReplayData {};

}  // namespace online

KEX_CLASS(online::ReplayData, KEX_PROTO_ROOT)
