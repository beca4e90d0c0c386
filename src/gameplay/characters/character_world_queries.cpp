// What the world's collision and camera ask of a character: its hurt box.
#include "gameplay/characters/character.h"

FixBoundingBox3d_s Character::get_HurtBox() { return hurtBox; }
