#pragma once
// Text nodes: GuiTextData, kind part 8 of the node message, and the stage
// title GuiStageData, nested as field 12 of the text part (written first;
// a field 12 after text members turns a plain text node into a stage title
// that keeps them). A text node carries effects (TextFx), an optional texture
// pattern (Pattern) and inline images (Insertable: a sprite as kind 1 or a
// button face as kind 2 of its message, then `scale`) that the text places
// at the markers "[0]", "[1]", ... by array index. An insertable message must
// begin with its kind part ("No parameterless constructor found for
// GuiTextData+Insertable" otherwise). Defaults are the constructors' values.

#include "core/array.h"
#include "core/color.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/texture_proxy.h"
#include "schema/action_enum.h"
#include "schema/button_display_enum.h"
#include "schema/gui/gui_node_data.h"
#include "schema/meta_font.h"
#include "schema/sprite_data.h"
#include "schema/text_align_enums.h"

#include <cstdint>
#include <memory>

class GuiTextData : public GuiNodeData {
public:
    // One effect drawn with the text: a shadow, glow or outline.
    class TextFx {
    public:
        Color_s color = Color_s::black;
        // Offset of the effect from the text.
        Vec2 distance{2.0f, 2.0f};
        float blur = 2.0f;
        bool outline = false;
        bool additive = false;
    };

    // A texture laid over the text.
    class Pattern {
    public:
        AssetRef_s<TextureProxy> texture;
        Vec2 scale{1.0f, 1.0f};
        Vec2 offset;
    };

    // An image placed at a marker of the text; a sprite or a button face.
    class Insertable {
    public:
        virtual ~Insertable() = 0;
        class Sprite;
        class Button;

        float scale = 1.0f;
        // Set by the GUI engine when the text is drawn mirrored; not persisted.
        bool _flipX = false;
    };

    // The text, or with `translate` the localisation key of the text.
    String text;
    AssetRef_s<MetaFont> font;
    // Break lines that do not fit the text area.
    bool wrap = false;
    // Width and height of the text area; the node's local size.
    Vec2 textArea{512.0f, 64.0f};
    TextAlignEnum align = TextAlignEnum::left;
    TextVAlignEnum vAlign = TextVAlignEnum::top;
    Array<std::shared_ptr<TextFx>> fxArray;
    bool translate = true;
    std::shared_ptr<Pattern> pattern;
    // Not drawn with bitmap fonts.
    Array<std::shared_ptr<Insertable>> imageArray;
    // False snaps the text to the closest pixel; true draws it at its exact
    // position, for smooth slow scrolling.
    bool smooth = false;
};
inline GuiTextData::Insertable::~Insertable() = default;

class GuiTextData::Insertable::Sprite : public GuiTextData::Insertable {
public:
    AssetRef_s<SpriteData> spriteRef;
};

class GuiTextData::Insertable::Button : public GuiTextData::Insertable {
public:
    ActionEnum buttonAction = ActionEnum::none;
    int32_t controllerId = -1;
    ButtonDisplayEnum display = ButtonDisplayEnum::normal;
};

// The stage title: its text is a localisation key formatted with the stage
// number, its letters move in and out by the node's time.
class GuiStageData : public GuiTextData {
public:
    enum class AnimStyleEnum : int32_t { kex1, kex1bounce, kex2, kex3in, kex3out, count };

    // Letter motion while the node's time is below 0.5, and from 0.5 on.
    AnimStyleEnum styleIn = AnimStyleEnum::kex1;
    AnimStyleEnum styleOut = AnimStyleEnum::kex1;
    // Share of the animation, centred on its middle, in which the letters rest.
    float pause = 0.3f;
};

KEX_CLASS(GuiTextData::TextFx,
    KEX_FIELD(1, color),
    KEX_FIELD(2, distance),
    KEX_FIELD(3, blur),
    KEX_FIELD(4, outline),
    KEX_FIELD(5, additive),
    KEX_PROTO_ROOT)
KEX_CLASS(GuiTextData::Pattern,
    KEX_FIELD(1, texture),
    KEX_FIELD(2, scale),
    KEX_FIELD(3, offset),
    KEX_PROTO_ROOT)
KEX_CLASS(GuiTextData::Insertable,
    KEX_FIELD(3, scale),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)
KEX_SUBCLASS(GuiTextData::Insertable::Sprite, GuiTextData::Insertable, 1,
    KEX_FIELD(1, spriteRef))
KEX_SUBCLASS(GuiTextData::Insertable::Button, GuiTextData::Insertable, 2,
    KEX_FIELD(1, buttonAction),
    KEX_FIELD(2, controllerId),
    KEX_FIELD(3, display))
KEX_SUBCLASS(GuiTextData, GuiNodeData, 8,
    KEX_FIELD(1, text),
    KEX_FIELD(2, font),
    KEX_FIELD(3, wrap),
    KEX_FIELD(5, textArea),
    KEX_FIELD(6, align),
    KEX_FIELD(7, vAlign),
    KEX_FIELD(8, fxArray),
    KEX_FIELD(9, translate),
    KEX_FIELD(11, pattern),
    KEX_FIELD(13, imageArray).label("sprites/button"),
    KEX_FIELD(14, smooth),
    KEX_TYPE_LABEL("Text"))
KEX_ENUM(GuiStageData::AnimStyleEnum, kex1, kex1bounce, kex2, kex3in, kex3out, count)
KEX_SUBCLASS(GuiStageData, GuiTextData, 12,
    KEX_FIELD(4, styleIn),
    KEX_FIELD(5, styleOut),
    KEX_FIELD(6, pause),
    KEX_TYPE_LABEL("'New Stage' Text"))
