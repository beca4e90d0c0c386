/*
 * Turns a fighter's present state into the switches and the game parameter that go with a sound
 * event. The free function post wraps the character in a CharacterSound that lives only for that
 * call, and the setup method then computes its values through the helpers below. The last attacker
 * is looked up again by uid each time, so no pointer to it is kept between events.
 */
#include "gameplay/characters/character_sound.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "platform/audio.h"

namespace {

// The fighter that hit this one last, or none (gone, or not a fighter).
Character* last_attacker(const Character& character)
{
    // This shared pointer ends with the function, so the returned raw pointer owns nothing and is
    // meant for immediate use.
    const std::shared_ptr<PhysicalObjectBase> source = game::get_physical_object_from_uid(character.lastHitReceivedSourceUid);
    return exact_cast<Character>(source.get());
}

}  // namespace

uint32_t CharacterSound::sound_object_id() const { return _character.uid; }

Vec3 CharacterSound::sound_display_position() const
{
    return game::world_position_to_display_position(static_cast<Vec3>(_character.Position()));
}

void CharacterSound::setup_wwise_before_post_event()
{
    const uint64_t id = _character.uid;
    Wwise::set_switch("Player", character_sound::player_switch(_character), id);
    // Without a definition the call is skipped, so no value is sent for this switch.
    if (const std::shared_ptr<CharacterData> data = _character.Data())
        Wwise::set_switch("character", data->audioSwitch.view_or_empty(), id);
    Wwise::set_switch("object_type", "character", id);
    audio::set_rtpc("Stamina", character_sound::stamina_percent(_character), _character.uid);
    Wwise::set_switch("Weapon", character_sound::weapon_switch(_character.heldPickup.get()), id);
    const Character* attacker = last_attacker(_character);
    Wwise::set_switch("SourceWeapon", character_sound::weapon_switch(attacker ? attacker->heldPickup.get() : nullptr), id);
}

namespace character_sound {

std::string_view player_switch(const Character& character)
{
    // In a versus game a player's fighter falls through to the attacker test, so it gives "False"
    // or "Other", never "True".
    if (character.IsPlayer() && !game::IsVersus()) return "True";
    const Character* attacker = last_attacker(character);
    return attacker && attacker->IsPlayer() ? "False" : "Other";
}

std::string_view weapon_switch(const PickupInstance* pickup)
{
    if (!pickup) return "none";
    const std::string_view path = pickup->pickupDataRef.Path().view_or_empty();
    const size_t slash = path.rfind('/');
    // A path "a/b/knife" gives "knife"; one without a slash is returned whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

float stamina_percent(const Character& character)
{
    const std::shared_ptr<CharacterData>& data = character.Data();
    // Also keeps the division below from meeting a zero maximum.
    if (!data || data->maxStamina <= Fix()) return 0;
    // Stamina 30 of 120 gives 3000 / 120 = 25; the result is not clamped.
    return static_cast<float>(character.stamina) * 100.0f / static_cast<float>(data->maxStamina);
}

void post(std::string_view event, Character& character)
{
    if (event.empty() || !game::has_view()) return;
    CharacterSound sound(character);
    audio::do_not_use_directly_post_event(event, sound);
}

}  // namespace character_sound
