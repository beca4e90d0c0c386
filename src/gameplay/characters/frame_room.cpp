/*
 * Fills the spare states and, unless token flags or their room exist, allocates three.
 */
#include "gameplay/characters/frame_room.h"

#include "gameplay/characters/character.h"

void make_frame_room(Character& character)
{
    character._spareStates.fill();
    if (character.aiTokenArray.is_null() && character._tokenRoom.is_null()) character._tokenRoom = Array<bool>(3);
}
