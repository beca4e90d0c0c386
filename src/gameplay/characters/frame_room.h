#pragma once
// make_frame_room: makes what a character's frames would otherwise make at
// their first use and nothing stores: every state it may enter and the room
// of its token flags. Spawning makes them; a copy of a character (a copied
// or read game state) starts without them, so whoever steps such a copy for
// long and counts its allocations gives them to it first.

class Character;

void make_frame_room(Character& character);
