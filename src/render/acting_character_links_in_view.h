#pragma once
// What a sprite's drawing reads of the fighter acting on this thread, over
// the running game's characters: what the program installs at start-up
// (install_acting_character_links). A fighter's draw makes it the acting
// character (render/character_drawing.h).

#include "render/acting_character_links.h"

#include <memory>

class CharacterActingLinks final : public ActingCharacterLinks {
public:
    bool draw_held_pickup(RenderStyleEnum style) override;
    // A definition without a positive maximum gives 0.
    bool stamina_ratio(float& ratio) const override;
};

std::unique_ptr<ActingCharacterLinks> render_acting_character_links();
