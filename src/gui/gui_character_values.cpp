// The character's life, stamina, banked life and held weapon, and the
// names and portraits of characters and players.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "render/com_to_drawing.h"
#include "schema/meta_game_global_state.h"

namespace gui_values {

namespace {

Character* character()
{
    return gui_context::character;
}

// The character definition behind a playable. A null playable gives null, so callers can pass a
// failed lookup straight in.
std::shared_ptr<CharacterData> definition_of(MetaGameConfigData::PlayableCharacter* playable)
{
    return playable ? playable->characterRef.get() : nullptr;
}

// The result holds a value on both paths: an empty string when there is no definition, otherwise
// the text that get_string gives for the name key. player_character_name relies on this when it
// dereferences the result without a check.
std::optional<String> display_name(const CharacterData* definition)
{
    if (!definition) return String();
    return main_::get_string(definition->displayName);
}

// Scales both weapon cursors. When the root config or its graphics config is absent, the scale
// comes from a default-constructed GraphicsConfigData, so the bar keeps a usable size.
float weapon_bar_scale()
{
    MetaGameConfigData* config = gui_sources::root_config();
    const GraphicsConfigData* graphics = config ? config->graphicsConfig.get().get() : nullptr;
    return graphics ? graphics->weaponBarScale : GraphicsConfigData().weaponBarScale;
}

// The life of the weapon the player's character holds (0 for none), with
// its name key and maximum life.
struct HeldWeapon {
    Fix life;
    String name;
    Fix maxLife;
};

// One call fills all three fields: the life is the return value, while the name and maximum life
// come back through the arguments.
HeldWeapon held_weapon()
{
    HeldWeapon weapon;
    weapon.life = com_to_drawing::get_weapon_display(gui_context::playerId, weapon.name, weapon.maxLife);
    return weapon;
}

// The banked life and the current life together, as a share of the maximum. It is not capped: 30
// banked and 90 current of 100 give 1.2.
float banked_life()
{
    const Character* shown = character();
    if (!shown || !game::state || gui_context::playerId < 0) return 0;
    const Array<PlayerState_s>& players = game::state->playerStateArray;
    // The context's player can lie past the end of the state's array, so the index is checked here
    // before it is used.
    if (players.is_null() || gui_context::playerId >= players.Length()) return 0;
    const Fix total = players[gui_context::playerId].bankedLife + shown->life;
    return static_cast<float>(total) / static_cast<float>(shown->get_MaxLife());
}

// Without a character, a definition or a positive maximum the bar reads full (1), which also keeps
// the division away from zero.
float stamina()
{
    const Character* shown = character();
    if (!shown) return 1;
    const std::shared_ptr<CharacterData> data = shown->Data();
    if (!data || data->maxStamina <= Fix::Zero) return 1;
    return static_cast<float>(shown->Stamina()) / static_cast<float>(data->maxStamina);
}

// The definition must both ask for the bar and have a positive maximum; the flag alone is not
// enough.
bool has_stamina_bar()
{
    const Character* shown = character();
    const std::shared_ptr<CharacterData> data = shown ? shown->Data() : nullptr;
    return data && data->bossDisplayStaminaBar && data->maxStamina > Fix::Zero;
}

// Tries its sources in a fixed order: the context's character, the running game's player, the
// survival result, then the player slot. The first source that exists decides, even when the name
// it yields is empty.
String player_character_name()
{
    const int32_t player = gui_context::playerId;
    if (Character* shown = character()) return *display_name(shown->Data().get());
    if (player != -1 && game::state) {
        const PlayerState_s state = utils::try_get_at(game::PlayerStateArray(), player);
        return *display_name(definition_of(gui_sources::playable_at(state.PlayableIndex()).get()).get());
    }
    if (const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result()) {
        const SurvivalResultPlayer_s* entry = gui_sources::survival_player(*result, player);
        // A player without an entry in the result is named after playable 0;
        // player_character_portrait returns no portrait in the same case.
        const int32_t playable = entry ? entry->playableCharacterId : 0;
        return *display_name(definition_of(gui_sources::playable_clamped(playable).get()).get());
    }
    return main_::get_string(gui_context::playerSlotContext.characterName);
}

std::shared_ptr<SpriteData> character_portrait()
{
    Character* shown = character();
    if (!shown) return nullptr;
    // An override on the character itself wins over its definition's portrait.
    if (auto portrait = shown->portraitOverride.get()) return portrait;
    const std::shared_ptr<CharacterData> data = shown->Data();
    return data ? data->portraitSpriteRef.get() : nullptr;
}

// A playable's portrait in a palette: its character's for palette 0, the
// alternative skin's for palette p above 0 (none past the skins: palettes
// come with replicated and saved records).
std::shared_ptr<SpriteData> portrait_in_palette(MetaGameConfigData::PlayableCharacter* playable, int32_t palette)
{
    if (!playable) return nullptr;
    if (palette == 0) {
        const std::shared_ptr<CharacterData> data = definition_of(playable);
        return data ? data->portraitSpriteRef.get() : nullptr;
    }
    // Skins are stored without the default look, so palettes are shifted by one: palette 1 reads
    // index 0 and palette 2 reads index 1.
    const std::shared_ptr<MetaGameConfigData::AlternateSkin> skin = utils::try_get_at(playable->alternateSkinArray, palette - 1);
    return skin ? skin->portrait.get() : nullptr;
}

// Follows the player, not the context's character: the survival result is asked first, then the
// online global state. Unlike the name, it does not look at the character or the slot context.
std::shared_ptr<SpriteData> player_character_portrait()
{
    const int32_t player = gui_context::playerId;
    if (const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result()) {
        const SurvivalResultPlayer_s* entry = gui_sources::survival_player(*result, player);
        if (!entry) return nullptr;
        return portrait_in_palette(gui_sources::playable_clamped(entry->playableCharacterId).get(), entry->playablePalette);
    }
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    if (!state || state->playerArray.is_null() || player < 0 || player >= state->playerArray.Length()) return nullptr;
    const PlayerState_s& entry = state->playerArray[player];
    // An index of zero or below means no portrait; PlayableIndex() is asked only for a positive
    // one.
    if (entry.innerPlayableIndex <= 0) return nullptr;
    return portrait_in_palette(gui_sources::playable_at(entry.PlayableIndex()).get(), entry.playablePalette);
}

}  // namespace

// nullopt says the value is not one of these texts, while an empty string says it is one but there
// is nothing to show. Keep the two apart when adding cases.
std::optional<String> character_text(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::characterLife:
    case GuiValueEnum::characterLifeAbsolute:
        return character() ? String(character()->life.ToString()) : String();
    case GuiValueEnum::characterMaxLife:
        return character() ? String(character()->get_MaxLife().ToString()) : String();
    case GuiValueEnum::weaponName: {
        const HeldWeapon weapon = held_weapon();
        // A weapon without life counts as no weapon, so its name is not looked up.
        return weapon.life > Fix::Zero ? main_::get_string(weapon.name) : String();
    }
    case GuiValueEnum::characterName:
        return player_character_name();
    case GuiValueEnum::characterNameStrict:
        // No fallback here: without a character the name is empty, where characterName would go on
        // to the other sources.
        return character() ? display_name(character()->Data().get()) : String();
    default:
        return std::nullopt;
    }
}

std::optional<float> character_cursor(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::characterLife:
        if (gui_sources::stage_summary()) {
            const StageSummaryPayload::PlayerResult* result = gui_sources::player_result(gui_context::playerId);
            // While a stage summary exists, the life comes from the player's recorded result on a
            // fixed scale of 350, so 175 gives 0.5. The live character is not consulted.
            return result ? result->life / 350.0f : 0.0f;
        }
        if (!character()) return 0.0f;
        return static_cast<float>(character()->life) / static_cast<float>(character()->get_MaxLife());
    case GuiValueEnum::characterLifeAbsolute:
        // The absolute cursors measure in hundreds of life and not as a share of the maximum: 250
        // life gives 2.5, whatever the character's maximum is.
        return character() ? static_cast<float>(character()->life) / 100.0f : 0.0f;
    case GuiValueEnum::characterMaxLife:
        return character() ? static_cast<float>(character()->get_MaxLife()) / 100.0f : 1.0f;
    case GuiValueEnum::characterStamina:
        return stamina();
    case GuiValueEnum::playerBankedLife:
        return banked_life();
    case GuiValueEnum::weaponLifeAbsolute:
        return static_cast<float>(held_weapon().life) * weapon_bar_scale() / 100.0f;
    case GuiValueEnum::weaponMaxLife: {
        const HeldWeapon weapon = held_weapon();
        // Without a weapon the maximum reads 1 while weaponLifeAbsolute reads 0. With one, both
        // cursors carry the same scale and divisor, so their ratio stays life to maximum life.
        if (weapon.life <= Fix::Zero) return 1.0f;
        return static_cast<float>(weapon.maxLife) * weapon_bar_scale() / 100.0f;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> character_truth(GuiValueEnum value)
{
    if (value == GuiValueEnum::characterHasStamina) return has_stamina_bar();
    return std::nullopt;
}

// Null covers both a value that is not a portrait and a portrait that could not be found; the two
// cannot be told apart here.
std::shared_ptr<SpriteData> character_sprite(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::characterPortrait:
        return character_portrait();
    case GuiValueEnum::playerCharacterPortrait:
        return player_character_portrait();
    default:
        return nullptr;
    }
}

}  // namespace gui_values
