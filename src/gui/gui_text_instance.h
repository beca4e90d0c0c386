#pragma once
// GuiTextInstance: the text node. Shows `_text` when set (never looked up),
// else the data's text, through the localisation tables when `translate`
// is on, in the data's box (`textArea`, scaled by the drawing context),
// with the font of `_fontOverride` when its path is set, else the data's.
//
// TrueType fonts: the text is rendered into a cached alpha texture
// (gui/text_texture_cache.h) at the font entry's point size times the larger
// scale component, and drawn through the text shader ("shader/text": the
// colour times the texture's coverage times the pattern, the global assets'
// blank texture when the node has none): first its effects (shadows, glows,
// outlines: samples spread over a disc or a circle, at most 64 samples for
// all effects of the node together, each effect at least 4), then the text
// in the node's premultiplied colour, then the inline images at the places
// the renderer found for the markers "[0]", "[1]" ... (sprites in the
// text's colour, or button faces for buttons in their own colours with the
// text's alpha); a marker for an image the node lacks draws nothing.
// The batch runs on afterwards without an effect, with this node's
// rasteriser state (scissor test on). Bitmap fonts draw the
// text directly (aligned, word-wrapped with `wrap`), without effects,
// patterns or images (their markers draw nothing); characters the font
// cannot draw are left out.
//
// Nothing is drawn for a missing or empty text, a missing font, a scale or
// box that is not positive, or a text that cannot be rendered (a font file
// that does not open).
//
// The font asset and the entry chosen for the shown language are
// remembered between draws while the asset cache's version (moved by every
// change of the cached assets and of the text tables), the font reference's
// path and the shown language stay the same; with no language set the
// choice is made on every draw (it follows the system's language).
//
// Every text drawn is told to `drawnTextListener` when one is set (tests
// watching what a screen shows): the text, its box in render-target pixels
// and the size the text itself takes in them (a bitmap font's lines as
// measured; a TrueType text is fitted into its box).
//
// Main thread only. Drawing an unchanged text allocates nothing and renders
// nothing.

#include "core/list.h"
#include "core/vec3.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_sprite_font.h"
#include "framework/framework_states.h"
#include "gui/gui_node_instance.h"
#include "gui/text_texture_cache.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GuiButtonFaceInstance;

class GuiTextInstance : public GuiNodeInstance {
public:
    struct DrawnText {
        const GuiTextInstance& node;
        std::string_view text;
        Vec2 topLeft;
        IntVec2 box;
        Vec2 extent;
    };
    // Told of every text drawn; none by default.
    static std::function<void(const DrawnText&)> drawnTextListener;

    String _text;
    // Replaces the data's text and is shown exactly like it (translated when
    // the data says so); the layout's shared record is never written.
    String _dataTextOverride;
    Array<std::shared_ptr<GuiTextData::Insertable>> _insertableArray;
    Color_s _fxColor = Color_s::white;
    AssetRef_s<::MetaFont> _fontOverride;
    std::shared_ptr<GuiButtonFaceData> buttonFaceData;
    std::shared_ptr<GuiButtonFaceInstance> buttonFaceInstance;
    // Per image: its centre as fractions of the text texture (-1, -1 when
    // not placed) and its width as a fraction of the box.
    List<Vec3> _imgLocationList;
    String _lastText;
    std::shared_ptr<fna::RasterizerState> rasterizerState = clipping_rasterizer_state();

    const GuiTextData& Data() const { return static_cast<const GuiTextData&>(*_data); }
    const Array<std::shared_ptr<GuiTextData::Insertable>>& InsertableArray() const
    {
        return _insertableArray.is_null() ? Data().imageArray : _insertableArray;
    }
    virtual String get_LocalizedText();
    // What get_LocalizedText gives here, and what this class's draw shows (a
    // subclass changing the text draws it itself): the node's own text in
    // place, or the looked-up one kept in `lookedUp`.
    const String& shown_text(String& lookedUp) const;
    String LocalizedText() { return get_LocalizedText(); }
    Vec2 LocalSize() const override { return Data().textArea; }
    // The font asset in use, or none.
    std::shared_ptr<::MetaFont> MetaFont();

    void fill_imgLocationList(bool reset);
    // The bitmap word wrap: cut at spaces into lines no wider than maxWidth
    // (font units) where the words allow; a word is never split.
    static std::vector<std::string> split_text(const fna::SpriteFont& font, std::string_view text, float maxWidth);

    // No culling, scissor test on: one state for every text node.
    static const std::shared_ptr<fna::RasterizerState>& clipping_rasterizer_state();

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiTextData>(data); }

private:
    struct FontChoice;
    void draw_true_type(const DrawingContext_s& context, const FontChoice& font, const String& text, Vec2 topLeft,
                        IntVec2 size, float fontScale);
    void draw_effects(const text_texture_cache::TextureProxy& rendered, Vec2 topLeft, IntVec2 size, float fontScale);
    // The effects' samples: each one's place from the text's corner (its
    // effect's distance, then its place on the disc or circle, added in
    // that order) and colour. Worked out again only when the effects, their
    // colour or the font scale change.
    struct EffectSample {
        Vec2 shift;
        Vec2 offset;
        Color_s color;
    };
    struct EffectInputs {
        bool present = false;
        Color_s color;
        Vec2 distance;
        float blur = 0.0f;
        bool outline = false;
        bool additive = false;
        bool operator==(const EffectInputs& other) const;
    };
    const std::vector<EffectSample>& effect_samples(float fontScale);
    void draw_images(const DrawingContext_s& context, Vec2 topLeft, IntVec2 size);
    void draw_bitmap(const DrawingContext_s& context, const fna::SpriteFont& font, std::string_view text, Vec2 topLeft,
                     IntVec2 size, float fontScale);
    // The font in use and, for a TrueType font, its entry and file for the
    // shown language (see above).
    struct FontChoice {
        uint32_t version = 0;
        String path;
        String language;
        std::shared_ptr<::MetaFont> font;
        std::shared_ptr<::MetaFont::LocalFont_s> entry;  // none for a bitmap font
        platform::FontDefinition_s fontDef;
    };
    const FontChoice& font_choice();

    std::string _drawable;  // the bitmap text without the characters its font lacks
    text_texture_cache::Request _lastRequest;
    FontChoice _fontChoice;
    float _effectScale = 0.0f;
    Color_s _effectColor;
    std::vector<EffectInputs> _effectInputs;
    std::vector<EffectSample> _effectSamples;
    std::vector<fna::SpriteBatch::Copy> _effectCopies;  // the samples placed for this draw, kept for their storage
};
KEX_SUBCLASS(GuiTextInstance, GuiNodeInstance, 3)

// An inline image's width in layout units: a sprite's width (128 without a
// sprite), or for a button 128 (times key_cap_width when it shows a key
// cap), times its scale.
float insertable_width(GuiTextData::Insertable& image);

// Whether the bitmap font draws the character (its own glyph or its default
// character); line breaks always count as drawable.
bool sprite_font_draws(const fna::SpriteFont& font, char32_t character);
