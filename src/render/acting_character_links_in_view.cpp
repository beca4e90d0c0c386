/*
 * Answers the sprite drawing's questions from game::character, read afresh on each call, so a
 * change of acting character needs no new installation.
 */
#include "render/acting_character_links_in_view.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/pickup_instance.h"
#include "schema/character_data.h"

bool CharacterActingLinks::draw_held_pickup(RenderStyleEnum style)
{
    Character* character = game::character.get();
    if (!character || !character->heldPickup) return false;
    character->heldPickup->draw(style, false);
    return true;
}

bool CharacterActingLinks::stamina_ratio(float& ratio) const
{
    const Character* character = game::character.get();
    if (!character) return false;
    const std::shared_ptr<CharacterData> data = character->Data();
    const Fix maximum = data ? data->maxStamina : Fix();
    // Stamina 30 of 120 gives 0.25; the test for a positive maximum also covers a missing
    // definition and keeps the division from dividing by zero.
    ratio = maximum > Fix() ? static_cast<float>(character->stamina) / static_cast<float>(maximum) : 0.0f;
    return true;
}

std::unique_ptr<ActingCharacterLinks> render_acting_character_links()
{
    return std::make_unique<CharacterActingLinks>();
}
