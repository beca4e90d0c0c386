#pragma once
// The program's update once start-up is over, and its 60 Hz logic tick.
//
// update: the framework's update callback; paces and runs the tick
// (platform::main_loop_update).
//
// do_update, one logic tick, in order: online state changes and resets; on a
// client, following the host; input; unless a lobby connection is being
// made: in a game the pause stack, or the pause triggers, free training's
// restart or the local inputs, then on the master the hand-over of an ended
// game to the game mode (posting "end_decor"; it ends the tick); outside a
// game the main-menu stack; the players' control options; the lockstep
// exchange and simulation step; sound; audio and rumble; "InGame_UnPause"
// when an online pause ended; hot keys (the game-dump key writes a dump and
// shows the box "Game Dump", game_dump_file.h); the window title.
//
// While it runs the tick records how far it got under tickMarkerKey in
// utils::lineNumberByFile, which crash reports list: 74 before the state
// changes, 102 and 109 after them, 156 before a client follows the host,
// 242 before a stack update, 255 before the pause triggers, 302 before the
// inputs are collected, 362 before the control options, 403 after the
// lockstep call, 416, 435 and 456 through the in-game sound (listener, combo
// intensity, lives), 482 before the sound outside a game, and 511 for each
// controller of the hot-key loop.
//
// An ended game of an unexpected kind raises Exception. Threads: the main
// thread only.

namespace program {

inline constexpr const char* tickMarkerKey = "program_tick.cpp";

void update();
void do_update();

}  // namespace program
