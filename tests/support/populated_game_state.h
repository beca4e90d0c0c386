#pragma once
// A large, fully populated game state for the tests, fuzz seeds and
// benchmarks of the running game's records: two levels, four players with
// their characters (held pickups, player controllers), 30 AI fighters with
// behaviour trees holding every instance kind and states of every kind,
// every physical-object kind, ground and thrown pickups, robots with joints
// and joint effects, and both maps. Built the same way on every call and
// every machine (no clock, no addresses), so its hash can be pinned.
// Needs the record model installed (program::install_serializer_delegates).

#include <memory>

class GameState;

std::shared_ptr<GameState> populated_game_state();
