#pragma once
// The run-time kinds that put content into their node: a value's sprite or
// text, a sprite stretched over the node, the selected character of a slot,
// a leaderboard avatar, a pad button, a menu entry's button images, a
// locked entry's text and tint, the player-number label and an online
// display name. Each acts only on the node kind it names and leaves other
// kinds alone (except the visibility and colour effects it gives for any
// node); what it writes stays until written again.
//
// GuiSetTextToValue fetches its text only when the value's change key
// changes (every update for a value without one) and never while it or an
// ancestor is hidden. A value without a key whose text is its number writes
// the number's text again only when the number, the settings' language
// (which the text of a large number follows) or the node's text changed. GuiSetPlayerNumberText puts its label into the text
// node's own data-text override, so every copy of a layout shows its own
// label and the asset stays as read. Player-state indices from replays and
// peers are bounded: outside them the sprite path is "".
//
// Main thread only; a steady update allocates nothing (texts change only
// with their values).

#include "core/record.h"
#include "core/string.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"

#include <cstdint>
#include <limits>

class GuiTextInstance;

class GuiSetTextToValueInstance : public GuiComponentInstanceBase<GuiSetTextToValueData> {
public:
    // The change key last turned into text; the smallest value makes the first update set the text.
    int32_t previousValueForChangeCheck = std::numeric_limits<int32_t>::min();

protected:
    void internal_update(const GuiSetTextToValueData& data) override;

private:
    void show_unkeyed(GuiTextInstance& text, GuiValueEnum value);

    // The number last written as text, the language it was written in and the text.
    int32_t _shownNumber = 0;
    String _shownNumberLanguage;
    String _shownNumberText;
};
KEX_SUBCLASS(GuiSetTextToValueInstance, GuiComponentInstanceBase<GuiSetTextToValueData>, 1,
    KEX_FIELD(1, previousValueForChangeCheck))

class GuiStretchedSpriteInstance : public GuiComponentInstanceBase<GuiStretchedSpriteData> {
protected:
    void internal_draw(const GuiStretchedSpriteData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiStretchedSpriteInstance, GuiComponentInstanceBase<GuiStretchedSpriteData>, 5)

class GuiSetSpriteToValueInstance : public GuiComponentInstanceBase<GuiSetSpriteToValueData> {
protected:
    void internal_update(const GuiSetSpriteToValueData& data) override;
};
KEX_SUBCLASS(GuiSetSpriteToValueInstance, GuiComponentInstanceBase<GuiSetSpriteToValueData>, 8)

class GuiShowDisplayableNameInstance : public GuiComponentInstanceBase<GuiShowDisplayableNameData> {
protected:
    void internal_update(const GuiShowDisplayableNameData& data) override;
};
KEX_SUBCLASS(GuiShowDisplayableNameInstance, GuiComponentInstanceBase<GuiShowDisplayableNameData>, 30)

class GuiSetAnimatedSpriteForPlayerSelectionInstance
    : public GuiComponentInstanceBase<GuiSetAnimatedSpriteForPlayerSelectionData> {
protected:
    void internal_update(const GuiSetAnimatedSpriteForPlayerSelectionData& data) override;
};
KEX_SUBCLASS(GuiSetAnimatedSpriteForPlayerSelectionInstance, GuiComponentInstanceBase<GuiSetAnimatedSpriteForPlayerSelectionData>, 48)

class GuiSetPlayerNumberTextInstance : public GuiComponentInstanceBase<GuiSetPlayerNumberTextData> {
protected:
    void internal_update(const GuiSetPlayerNumberTextData& data) override;
};
KEX_SUBCLASS(GuiSetPlayerNumberTextInstance, GuiComponentInstanceBase<GuiSetPlayerNumberTextData>, 50)

class GuiSetAvatarTextureInstance : public GuiComponentInstanceBase<GuiSetAvatarTextureData> {
protected:
    void internal_update(const GuiSetAvatarTextureData& data) override;
};
KEX_SUBCLASS(GuiSetAvatarTextureInstance, GuiComponentInstanceBase<GuiSetAvatarTextureData>, 58)

class GuiSetLockedTextInstance : public GuiComponentInstanceBase<GuiSetLockedTextData> {
protected:
    void internal_update(const GuiSetLockedTextData& data) override;
};
KEX_SUBCLASS(GuiSetLockedTextInstance, GuiComponentInstanceBase<GuiSetLockedTextData>, 77)

class GuiSetButtonInstance : public GuiComponentInstanceBase<GuiSetButtonData> {
protected:
    void internal_update(const GuiSetButtonData& data) override;
};
KEX_SUBCLASS(GuiSetButtonInstance, GuiComponentInstanceBase<GuiSetButtonData>, 80)

class GuiSetButtonFromMenuentryInstance : public GuiComponentInstanceBase<GuiSetButtonFromMenuentryData> {
protected:
    void internal_update(const GuiSetButtonFromMenuentryData& data) override;
};
KEX_SUBCLASS(GuiSetButtonFromMenuentryInstance, GuiComponentInstanceBase<GuiSetButtonFromMenuentryData>, 83)
