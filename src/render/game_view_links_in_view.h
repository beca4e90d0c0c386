#pragma once
// The simulation's view calls answered by the installed gameplay view (com):
// what the program installs at start-up (game_view_links::install). The
// whoosh of a level transition stays with the view's own transition code.
//
// Main thread, with the view.

#include "gameplay/game_view_links.h"

GameViewLinks render_game_view_links();
