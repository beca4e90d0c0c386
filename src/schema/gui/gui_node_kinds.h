#pragma once
// The GUI node kinds other than text and cut-scene: containers, sprites (with
// the two-slice sprite nested as field 10 of the sprite part), quads,
// animated sprites, textured quads, button faces, particle emitters, map
// markers and image spinners. Each is a kind part of the node message
// (schema/gui/gui_node_data.h) under its field number, labelled as the GUI
// editor shows it. Defaults are the constructors' values; a member that a
// message leaves out keeps them.

#include "core/array.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/texture_proxy.h"
#include "schema/action_enum.h"
#include "schema/button_display_enum.h"
#include "schema/feedback_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/gui/gui_text_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

// Holds child nodes in its own coordinate space.
class GuiContainerData : public GuiNodeData {
public:
    // The root container's width sets the scale at which a layout is drawn.
    Vec2 localSize{1920.0f, 1080.0f};
    // The first child is drawn last, on top.
    Array<std::shared_ptr<GuiNodeData>> childArray;
};
KEX_SUBCLASS(GuiContainerData, GuiNodeData, 6,
    KEX_FIELD(1, localSize),
    KEX_FIELD(2, childArray),
    KEX_TYPE_LABEL("Container"))

// Draws one sprite, pivoted at the node's anchor.
class GuiSpriteData : public GuiNodeData {
public:
    AssetRef_s<SpriteData> spriteRef;
    // Draw at scale 1 and at a whole-pixel position, whatever is inherited.
    bool noScale = false;
    bool forceSmooth = false;
};
KEX_SUBCLASS(GuiSpriteData, GuiNodeData, 7,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, noScale),
    KEX_FIELD(3, forceSmooth),
    KEX_TYPE_LABEL("Sprite"))

// A sprite that shrinks with its fill in two slices cut at `slicePos`:
// stretch = (noStretchExtra + (1 - noStretchExtra) x fill end) x baseStretch.
class GuiSprite2sData : public GuiSpriteData {
public:
    float noStretchExtra = 0.0f;
    float slicePos = 0.5f;
    float baseStretch = 1.0f;
};
KEX_SUBCLASS(GuiSprite2sData, GuiSpriteData, 10,
    KEX_FIELD(1, noStretchExtra),
    KEX_FIELD(2, slicePos),
    KEX_FIELD(3, baseStretch),
    KEX_TYPE_LABEL("Sprite (2-slice)"))

// A solid rectangle in the node's colour; field 1 of its part is unused.
class GuiQuadData : public GuiNodeData {
public:
    Vec2 size{256.0f, 256.0f};
};
KEX_SUBCLASS(GuiQuadData, GuiNodeData, 14,
    KEX_FIELD(2, size),
    KEX_TYPE_LABEL("Quad"))

// Plays one animation of an animated sprite.
class GuiAnimatedSpriteData : public GuiNodeData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;
    String animationName = "";
    bool flipX = false;
};
KEX_SUBCLASS(GuiAnimatedSpriteData, GuiNodeData, 17,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, animationName),
    KEX_FIELD(3, flipX),
    KEX_TYPE_LABEL("AnimatedSprite"))

// A texture stretched over a rectangle.
class GuiTexturedQuadData : public GuiNodeData {
public:
    AssetRef_s<TextureProxy> textureRef;
    Vec2 size{256.0f, 256.0f};
};
KEX_SUBCLASS(GuiTexturedQuadData, GuiNodeData, 18,
    KEX_FIELD(1, textureRef),
    KEX_FIELD(2, size),
    KEX_TYPE_LABEL("Textured Quad"))

// The button or key glyph of one input action.
class GuiButtonFaceData : public GuiNodeData {
public:
    ActionEnum value = ActionEnum::none;
    // Local size of the node; the glyph is placed by the anchor against it.
    Vec2 size{128.0f, 128.0f};
    ButtonDisplayEnum display = ButtonDisplayEnum::normal;
};
KEX_SUBCLASS(GuiButtonFaceData, GuiNodeData, 19,
    KEX_FIELD(1, value),
    KEX_FIELD(2, size),
    KEX_FIELD(3, display),
    KEX_TYPE_LABEL("Button Face"))

// A particle emitter drawn as part of the GUI; its local size is the emitter
// size x 100. A GUI emitter emits nothing until its data says so.
class GuiParticleEmitterData : public GuiNodeData {
public:
    GuiParticleEmitterData();

    std::shared_ptr<ParticleEmitterData> emitterData;
};
KEX_SUBCLASS(GuiParticleEmitterData, GuiNodeData, 20,
    KEX_FIELD(1, emitterData),
    KEX_TYPE_LABEL("Particle Emitter"))

// The marker of one stage on the stage-select map, with its number label.
class GuiMapMarkerData : public GuiNodeData {
public:
    GuiMapMarkerData();

    // Zero-based; the label shows stageIndex + 1.
    int32_t stageIndex = 0;
    AssetRef_s<SpriteData> current{String("GUI/main_screen/Map/Icons/Current")};
    AssetRef_s<SpriteData> visited{String("GUI/main_screen/Map/Icons/Visited")};
    // Drawn with its colour multiplied by 0.5.
    AssetRef_s<SpriteData> notVisited{String("GUI/main_screen/Map/Icons/NotVisited")};
    float bounceHeight = 32.0f;
    // Length in seconds of one bounce.
    float bounceFrequency = 1.0f;
    // Persisted only; the GUI engine does not read the rank display.
    Vec2 rankPos{105.0f, 40.0f};
    float rankSize = 0.4f;
    // The text node that draws the stage number, written as a whole node.
    std::shared_ptr<GuiTextData> textData;
};
KEX_SUBCLASS(GuiMapMarkerData, GuiNodeData, 21,
    KEX_FIELD(1, stageIndex),
    KEX_FIELD(2, current),
    KEX_FIELD(3, visited),
    KEX_FIELD(4, notVisited),
    KEX_FIELD(5, bounceHeight),
    KEX_FIELD(6, bounceFrequency),
    KEX_FIELD(7, rankPos),
    KEX_FIELD(8, rankSize),
    KEX_FIELD(9, textData),
    KEX_TYPE_LABEL("Map Marker"))

// A row of option images centred on the selected one; the option count is
// the shorter of the two arrays.
class GuiImageSpinnerData : public GuiNodeData {
public:
    Array<AssetRef_s<SpriteData>> imagesNormal = Array<AssetRef_s<SpriteData>>(0);
    Array<AssetRef_s<SpriteData>> imagesHighlighted = Array<AssetRef_s<SpriteData>>(0);
    int32_t displayCount = 1;
    float margin = 4.0f;
};
KEX_SUBCLASS(GuiImageSpinnerData, GuiNodeData, 22,
    KEX_FIELD(1, imagesNormal),
    KEX_FIELD(2, imagesHighlighted),
    KEX_FIELD(3, displayCount),
    KEX_FIELD(4, margin),
    KEX_TYPE_LABEL("Image Spinner"))
