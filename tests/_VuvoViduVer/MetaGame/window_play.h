#pragma once
// A scripted player of the real program started in-process
// (program_window.h): the program stepped one logic tick at a time, each
// tick after a script set the virtual pads, bounded by a tick cap whose
// failure says where the run got stuck; a menu player that taps A; and a
// fighter that walks to the nearest foe and jabs, reading the game state
// the way a player reads the screen. Main thread, inside the program's
// fresh process.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

class Character;

namespace window_play {

// The top menu screen's type, and whether a game runs.
std::string where();

// Ticks the program until `done`, each tick after `press(tick)` set the
// pads and the asset cache took its step of the frame, as the program's
// update does; fails, saying where the run stands, after `ticks` ticks (ticks
// spent while assets load in the background not counted).
testing::AssertionResult play_until(const std::function<bool()>& done, const std::function<void(int32_t)>& press,
                                    int32_t ticks, const char* goal);

// Whether a story video plays on top of the menus.
bool is_video_on_top();

// Whether a story or arcade game plays its stage `stageId`, player 0's
// fighter in it.
bool in_stage(int32_t stageId);

// Taps A every 20 ticks (each screen waits a few ticks before it takes
// input), or Y while a story video plays, which skips it, and holds nothing
// else; never in a game, whose first frames then start alike however long
// the loading took.
std::function<void(int32_t)> tap_a(VirtualPad& pad);

// Taps A every 20 ticks until the main menu shows (A skips the intro and
// the title), lets it go, then lets the menu's entries come in (60 ticks).
testing::AssertionResult reach_the_settled_main_menu(VirtualPad& pad);

// Taps `button` (two ticks down in every twelve) until `done`, then lets it go.
testing::AssertionResult tap_until(VirtualPad& pad, SDL_GameControllerButton button, const std::function<bool()>& done,
                                   const char* goal);

// Puts a key event of `type` (SDL_KEYDOWN, SDL_KEYUP) in SDL's queue, as
// the keyboard would.
void push_key(Uint32 type, SDL_Keycode key);
// Taps `key` (down at every twelfth tick, up two ticks later) until `done`, then lets it go.
testing::AssertionResult key_until(SDL_Keycode key, const std::function<bool()>& done, const char* goal);

// What a fighter's player watched.
struct Fight {
    std::set<uint32_t> foesSeen;
    std::set<uint32_t> foesDown;
    Fix closestApproach = Fix::MaxValue;  // of a foe still standing
    Fix lowestLife = Fix::MaxValue;
};

// Where a fighter walks while no foe stands: a world (x, z), or none to
// walk right.
using Errand = std::function<std::optional<FixVec2>()>;

// Player `playerId`'s fighter on `pad`: runs `errand` while no foe stands
// (with `pickUpThere`, tapping B, the pickup button, once on its point);
// else walks to the nearest one, onto its depth line first, and jabs with
// X once beside it.
std::function<void(int32_t)> fight_through(VirtualPad& pad, Fight& fight, int32_t playerId,
                                           std::function<bool(const Character&)> isFoe, Errand errand = nullptr,
                                           bool pickUpThere = false);

}  // namespace window_play
