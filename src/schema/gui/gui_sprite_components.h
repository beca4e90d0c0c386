#pragma once
// Component kinds that draw a sprite of their own or act on a sprite,
// animated-sprite, textured-quad, button-face, text or cut-scene node: fill
// ranges, value-chosen sprites, stretched sprites, flip-books, spawned
// animations, the selected character's animation, avatars, cut-scene frames,
// buttons and a turning alpha. Each is a kind part of the component message
// (schema/gui/gui_component_data.h) under its number. Defaults are the
// constructors' values.

#include "core/array.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/sprite_data.h"

#include <cstdint>

// Gives its sprite node a horizontal fill range read from two GUI values;
// nothing is drawn while the start is not below the end.
class GuiSetSpriteFillData : public GuiComponentData {
public:
    GuiValueEnum valueMin = GuiValueEnum::characterLife;
    GuiValueEnum valueMax = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetSpriteFillData, GuiComponentData, 3,
    KEX_FIELD(1, valueMin),
    KEX_FIELD(2, valueMax),
    KEX_TYPE_LABEL("set sprite fill"))

// Draws one sprite stretched over its node's box.
class GuiStretchedSpriteData : public GuiComponentData {
public:
    AssetRef_s<SpriteData> spriteRef;
};
KEX_SUBCLASS(GuiStretchedSpriteData, GuiComponentData, 5,
    KEX_FIELD(1, spriteRef),
    KEX_TYPE_LABEL("stretched sprite"))

// Replaces the sprite of its sprite node by the one a GUI value resolves to.
class GuiSetSpriteToValueData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetSpriteToValueData, GuiComponentData, 8,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set sprite"))

// A flip-book: its sprite node shows the sprites one after another, at
// `frameRate` per second, or by a GUI cut-scene's time plus `offset` frames.
class GuiMultiSpriteData : public GuiComponentData {
public:
    Array<AssetRef_s<SpriteData>> spriteDataArray;
    float frameRate = 60.0f;
    int32_t offset = 0;
};
KEX_SUBCLASS(GuiMultiSpriteData, GuiComponentData, 40,
    KEX_FIELD(1, spriteDataArray),
    KEX_FIELD(2, frameRate),
    KEX_FIELD(3, offset),
    KEX_TYPE_LABEL("Multi sprite (cycling)"))

// Plays an animated sprite with its node from the node's first draw on.
class GuiAnimatedSpriteSpawnerData : public GuiComponentData {
public:
    AssetRef_s<AnimatedSpriteData> dataRef;
};
KEX_SUBCLASS(GuiAnimatedSpriteSpawnerData, GuiComponentData, 47,
    KEX_FIELD(1, dataRef),
    KEX_TYPE_LABEL("Animated sprite spawner"))

// Its animated-sprite node plays the named animation of the character that
// the node's player has selected; field 1 is unused.
class GuiSetAnimatedSpriteForPlayerSelectionData : public GuiComponentData {
public:
    String animationName;
};
KEX_SUBCLASS(GuiSetAnimatedSpriteForPlayerSelectionData, GuiComponentData, 48,
    KEX_FIELD(2, animationName),
    KEX_TYPE_LABEL("set sprite for character selection"))

// Shows the profile picture of the leaderboard entry's player on its
// textured-quad node.
class GuiSetAvatarTextureData : public GuiComponentData {};
KEX_SUBCLASS(GuiSetAvatarTextureData, GuiComponentData, 58,
    KEX_TYPE_LABEL("Set avatar texture"))

// Holds its cut-scene node at the frame (1/60 s) that a GUI value gives.
class GuiSetCutsceneFrameData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetCutsceneFrameData, GuiComponentData, 61,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set cutscene frame"))

// Sets the button of its button-face node from a GUI value (0 leaves the
// node's own button).
class GuiSetButtonData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetButtonData, GuiComponentData, 80,
    KEX_FIELD(1, value),
    KEX_TYPE_LABEL("set button"))

// Gives its text node the inline sprites and buttons of the current menu entry.
class GuiSetButtonFromMenuentryData : public GuiComponentData {};
KEX_SUBCLASS(GuiSetButtonFromMenuentryData, GuiComponentData, 83,
    KEX_TYPE_LABEL("set button from MenuEntry"))

// Turns its sprite node's alpha: the rotation becomes a running angle (in
// radians, advancing `roationSpeed` per second) plus `baseValue`.
class GuiSetSpriteRorateAlphaData : public GuiComponentData {
public:
    float baseValue = 0.0f;
    float roationSpeed = 0.0f;
};
KEX_SUBCLASS(GuiSetSpriteRorateAlphaData, GuiComponentData, 84,
    KEX_FIELD(1, baseValue),
    KEX_FIELD(2, roationSpeed),
    KEX_TYPE_LABEL("set sprite rotate alpha"))
