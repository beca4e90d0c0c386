#pragma once
// The sprites' links to the running game and the view (SpriteLinks): the
// game state current on the calling thread gives speed, frame count,
// generator and frame commands; the installed view gives the feedback
// particle pool and draws. The program installs this table at start-up.

#include "sprites/sprite_links.h"

SpriteLinks render_sprite_links();
