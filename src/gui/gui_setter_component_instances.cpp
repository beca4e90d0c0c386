/*
 * Brings menu, player and online state into the GUI nodes that own these components. An update
 * reads its source, such as the value tables, the shared gui_context, the player slots or the
 * store services, and writes the result into fields of its parent node; the stretched sprite draws
 * directly instead. Text values take one of two paths: those with a change key are fetched again
 * when the key differs, the others go through show_unkeyed. The slot, entry and player in
 * gui_context are only read here, so they must be set before the components that depend on them
 * are updated.
 */
#include "gui/gui_setter_component_instances.h"

#include "gameplay/game.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_button_face_instance.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_textured_quad_instance.h"
#include "gui/menu_entry.h"
#include "gui/saturating_int.h"
#include "platform/main_culture.h"
#include "platform/online/player_slots.h"
#include "platform/store_profiles.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/game_pad_enums.h"
#include "schema/meta_game_config_data.h"

#include <string>
#include <typeinfo>

namespace {

// The path of the sprite the slot's player shows for the playable
// character: its alternative skin when the running game gives one, else the
// character's own; "" when either is missing or an index is out of range.
String selection_sprite_path(const MetaGameConfigData::PlayableCharacter& playable, int32_t player)
{
    String path("");
    if (const auto character = const_cast<AssetRef_s<CharacterData>&>(playable.characterRef).get())
        if (character->spriteDataRef.IsNotNull()) path = character->spriteDataRef.Path();
    // The alternative skin depends on the player's state in a running game; without one the
    // character's own path stands.
    if (!game::state) return path;
    const auto& players = game::state->playerStateArray;
    if (players.is_null() || player < 0 || player >= players.Length()) return path;
    const PlayerState_s& state = players[player];
    // Zero or less in either field means no alternative was chosen, so the character's own sprite
    // is kept.
    if (state.innerPlayableIndex <= 0 || state.playablePalette <= 0) return path;
    const auto& skins = playable.alternateSkinArray;
    const int32_t skin = state.playablePalette - 1;
    // Palettes count from 1 and skins from 0. With three skins, palette 3 picks skin 2, while
    // palette 4 would need skin 3 and gives "". From here on a missing skin no longer falls back
    // to the character's own sprite.
    if (skins.is_null() || skin >= skins.Length() || !skins[skin] || skins[skin]->skin.IsNull()) return String("");
    return skins[skin]->skin.Path();
}

// Gives a reference to avoid building a String on each update. Positions 0 to 3 use fixed labels;
// any other, such as 4 for "5P", shares one buffer per thread, so the caller must take the text
// before the next call.
const String& player_number_label(int32_t position)
{
    static const String labels[] = {String("1P"), String("2P"), String("3P"), String("4P")};
    static thread_local String other;
    if (position >= 0 && position < 4) return labels[position];
    other = String(std::to_string(position + 1) + "P");
    return other;
}

}  // namespace

void GuiSetTextToValueInstance::internal_update(const GuiSetTextToValueData& data)
{
    GuiTextInstance* text = gui_sources::as_text(_parent);
    // Leaving before the key is read keeps the stored key unchanged, so a change made while hidden
    // is picked up on the first visible update.
    if (!text || IsHidden()) return;
    const int32_t key = get_value_for_change_check(data.value);
    // The smallest integer means that the value has no change key. It is also the initial stored
    // key, so a real key always differs on the first update and the text gets written.
    if (key == std::numeric_limits<int32_t>::min()) {
        show_unkeyed(*text, data.value);
        return;
    }
    // Only the key is compared, not the node's text, so a text written by another component stays
    // until the key changes.
    if (key == previousValueForChangeCheck) return;
    text->_text = get_text(data.value);
    previousValueForChangeCheck = key;
}

// get_text's answer, with the number compared as a number before it is
// turned into text: the HUD asks for such values every frame.
void GuiSetTextToValueInstance::show_unkeyed(GuiTextInstance& text, GuiValueEnum value)
{
    // A value with a text of its own is written on every update; only values without one continue
    // to the number path.
    if (std::optional<String> found = get_table_text(value)) {
        text._text = *std::move(found);
        return;
    }
    // Rounding down comes before the comparison, so a cursor moving from 3.2 to 3.9 stays 3 and
    // builds no new text.
    const int32_t number = saturating_floor(get_cursor(value));
    // Gives the reference below something lasting to bind to when there is no configuration.
    static const String noLanguage;
    const String& language = program::config ? program::config->currentLanguage : noLanguage;
    // The null test forces the first write, since _shownNumber starts at 0 and could match a real
    // 0. Comparing instances rather than characters is cheap and also notices when another
    // component has replaced the node's text.
    if (!_shownNumberText.is_null() && text._text.same_instance(_shownNumberText) && number == _shownNumber &&
        language.same_instance(_shownNumberLanguage))
        return;
    _shownNumber = number;
    _shownNumberLanguage = language;
    _shownNumberText = main_::get_number(number);
    // The node receives the remembered String itself, which is what lets the same_instance test
    // succeed on the next update.
    text._text = _shownNumberText;
}

void GuiSetSpriteToValueInstance::internal_update(const GuiSetSpriteToValueData& data)
{
    // Also accepts kinds derived from the sprite node. It writes on every update, so a value
    // without a sprite clears the node's sprite.
    if (auto* sprite = dynamic_cast<GuiSpriteInstance*>(_parent)) sprite->_sprite = get_sprite(data.value);
}

void GuiStretchedSpriteInstance::internal_draw(const GuiStretchedSpriteData* data, const DrawingContext_s& context)
{
    if (!data) return;
    const auto sprite = const_cast<AssetRef_s<SpriteData>&>(data->spriteRef).get();
    // A sprite with a zero side would make the scale below divide by zero.
    if (!sprite || sprite->size.x == 0 || sprite->size.y == 0) return;
    const BoundingBox2d_s box = context.get_transformed(BoundingBox2d_s(Vec2(), _parent->LocalSize()));
    const Vec2 size = box.max - box.min;
    // Each axis is scaled separately, so proportions are not kept: a 100 by 100 sprite in a 200 by
    // 50 box gets scale 2 by 0.5.
    const Vec2 scale(size.x / static_cast<float>(sprite->size.x), size.y / static_cast<float>(sprite->size.y));
    sprite->gui_draw(*gui_context::spriteBatch, context.DrawPosition(), scale, context.color);
}

void GuiSetAnimatedSpriteForPlayerSelectionInstance::internal_update(const GuiSetAnimatedSpriteForPlayerSelectionData& data)
{
    if (typeid(*_parent) != typeid(GuiAnimatedSpriteInstance)) return;
    auto& node = static_cast<GuiAnimatedSpriteInstance&>(*_parent);
    const int32_t player = gui_context::playerSlotContext.currentPlayerId;
    const GuiScreen* screen = gui_sources::menu_screen();
    const int32_t selected = screen ? screen->get_selected_menu_entry_id(player) : 0;
    const auto slot = online::get_player_slot(player);
    // A place without a slot or controller hides the node; the last line of this method shows it
    // again once one is there.
    if (!slot || slot->ControllerId() == online::noController) {
        node._isHidden = true;
        return;
    }
    // With no valid choice the node keeps its sprite and its visibility as they were.
    const MetaGameConfigData* config = gui_sources::root_config();
    if (!config || config->playableCharacterArray.is_null() || selected < 0 ||
        selected >= config->playableCharacterArray.Length() || !config->playableCharacterArray[selected])
        return;
    const String path = selection_sprite_path(*config->playableCharacterArray[selected], player);
    // Comparing paths first avoids making a new reference on every update.
    if (path != node._animatedSpriteDataOverride.Path())
        node._animatedSpriteDataOverride = AssetRef_s<AnimatedSpriteData>(path);
    if (node._animatedSprite) {
        node._animatedSprite->Mode = AnimatedSprite::AnimationMode::Loop;
        const auto sprite = node._animatedSprite->dataRef.get();
        // The animation is looked up by name in the data now in use, because ids belong to one
        // sprite's data. Data that is not available gives -1.
        node._animatedSprite->animationId = sprite ? sprite->get_animation_id(data.animationName) : -1;
    }
    node._isHidden = false;
}

void GuiSetAvatarTextureInstance::internal_update(const GuiSetAvatarTextureData& /*data*/)
{
    if (typeid(*_parent) != typeid(GuiTexturedQuadInstance)) return;
    auto& quad = static_cast<GuiTexturedQuadInstance&>(*_parent);
    // Set before the profile is known, so until the request succeeds the quad goes by whatever
    // textureOverride already holds.
    quad.overrideTexture = true;
    const MachineId_s id = gui_context::leaderboardEntryMachineId;
    platform::start_get_user_profile(id);
    std::shared_ptr<UserProfile> profile;
    // The profile is read only after its request has succeeded, and it is tested for null before
    // its texture is taken.
    if (platform::get_user_profile_request_status(id) == RequestStatusEnum::success &&
        platform::get_user_profile(id, profile) && profile)
        quad.textureOverride = profile->avatarTexture;
}

void GuiSetButtonInstance::internal_update(const GuiSetButtonData& data)
{
    if (typeid(*_parent) != typeid(GuiButtonFaceInstance)) return;
    const int32_t button = saturating_int(get_cursor(data.value));
    // Valid buttons run from 0 to count - 1; anything else, including a negative cursor, becomes
    // none instead of an invalid enum value.
    const bool known = button >= 0 && button < static_cast<int32_t>(GamePadButtonEnum::count);
    static_cast<GuiButtonFaceInstance&>(*_parent)._buttonOverride =
        known ? static_cast<GamePadButtonEnum>(button) : GamePadButtonEnum::none;
}

void GuiSetButtonFromMenuentryInstance::internal_update(const GuiSetButtonFromMenuentryData& /*data*/)
{
    GuiTextInstance* text = gui_sources::as_text(_parent);
    const MenuEntry* entry = gui_context::get_MenuEntry();
    // Without a current entry the images from the last one stay in place.
    if (text && entry) text->_insertableArray = entry->buttonArray;
}

void GuiSetLockedTextInstance::internal_update(const GuiSetLockedTextData& data)
{
    const MenuEntry* entry = gui_context::get_MenuEntry();
    if (!entry || !entry->IsLocked()) return;
    GuiNodeInstance& node = *_parent;
    if (GuiTextInstance* text = gui_sources::as_text(&node)) text->_text = data.lockedText;
    node._color = (node._overrideColor ? node._color : gui_sources::data_color(node)) * data.colorize;
    node._overrideColor = true;
}

void GuiSetPlayerNumberTextInstance::internal_update(const GuiSetPlayerNumberTextData& data)
{
    GuiTextInstance* text = gui_sources::as_text(_parent);
    if (!text || !gui_sources::menu_screen()) return;
    const int32_t count = online::get_player_count(false);
    // With two players, screen order 3 becomes position 1 and shows "2P", while order 1 becomes
    // position 3 and is hidden below. The labels thus stand at orders 0 and 3.
    int32_t position = data.screenOrder;
    // Two players sit at the outer positions.
    if (count == 2 && position == 3)
        position = 1;
    else if (count == 2 && position == 1)
        position = 3;
    // Positions count from 0, so three players show positions 0 to 2 and hide 3.
    if (position >= count) {
        text->_isHidden = true;
        return;
    }
    text->_isHidden = false;
    text->_dataTextOverride = player_number_label(position);
}

void GuiShowDisplayableNameInstance::internal_update(const GuiShowDisplayableNameData& data)
{
    GuiTextInstance* text = gui_sources::as_text(_parent);
    if (!text) return;
    const bool connected = platform::online_service_is_connected();
    text->_isHidden = !connected;
    const int32_t player =
        data.playerIdFromSlotContext ? gui_context::playerSlotContext.currentPlayerId : gui_context::playerId;
    static const String empty("");
    // Cleared before the lookup, so a lost connection or an empty slot leaves no earlier player's
    // name behind.
    text->_text = empty;
    if (!connected) return;
    if (const auto slot = online::get_player_slot(player)) text->_text = slot->DisplayName();
}
