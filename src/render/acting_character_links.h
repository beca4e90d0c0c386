#pragma once
// ActingCharacterLinks: what a sprite's drawing reads of the character
// acting on this thread (game.character): the pickup it holds, drawn just
// before a layer marked for sorted weapon rendering, and its stamina over
// its definition's maximum, which colours the elite shield. The gameplay
// layer installs its links at start-up; until then there is no acting
// character.
//
// Main thread only, inside the frame draw.

#include "sprites/render_style_enum.h"

#include <memory>

class ActingCharacterLinks {
public:
    virtual ~ActingCharacterLinks() = default;
    // Draws the acting character's held pickup in the style (the pickup's
    // draw with the flag false); false when there is none to draw.
    virtual bool draw_held_pickup(RenderStyleEnum /*style*/) { return false; }
    // stamina / maxStamina of the acting character and its definition; none
    // without an acting character.
    virtual bool stamina_ratio(float& /*ratio*/) const { return false; }
};

ActingCharacterLinks& acting_character_links();
void install_acting_character_links(std::unique_ptr<ActingCharacterLinks> links);
