/*
 * Shows a text either with a bitmap font, drawn directly, or as a texture rendered by the text
 * cache. internal_draw picks the string and the font, then takes one of the two paths. The texture
 * path fills the image places before it asks for the texture, since the request takes that list,
 * then draws effects, text and images in that order. The last text, the font choice, the image
 * places and the effect samples are kept between draws, and each is renewed when what it depends
 * on changes.
 */
#include "gui/gui_text_instance.h"

#include "core/utils_checks.h"
#include "framework/framework_graphics_device.h"
#include "gui/blank_texture.h"
#include "gui/gui_button_face_instance.h"
#include "gui/gui_context.h"
#include "gui/saturating_int.h"
#include "gui/text_batch.h"
#include "gui/text_texture_cache.h"
#include "persistence/asset_cache.h"
#include "platform/main_text.h"
#include "schema/display_language.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float twoPi = 6.28318530717958647692f;

float sign(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

TextFlagEnum flags_of(const GuiTextData& data)
{
    return static_cast<TextFlagEnum>(static_cast<int32_t>(data.align) | static_cast<int32_t>(data.vAlign) |
                                     (data.wrap ? static_cast<int32_t>(TextFlagEnum::wrap) : 0));
}

// Channel-wise product with a whole number, wrapping per byte.
Color_s times(Color_s c, int32_t n)
{
    return {c.r * n, c.g * n, c.b * n, c.a * n};
}

}  // namespace

// With a default character the font can draw anything, so the list is not searched. Line breaks
// count as drawable although they need no glyph.
bool sprite_font_draws(const fna::SpriteFont& font, char32_t character)
{
    if (font.DefaultCharacter() || character == U'\n' || character == U'\r') return true;
    const std::vector<char32_t>& characters = font.Characters();
    return std::find(characters.begin(), characters.end(), character) != characters.end();
}

float insertable_width(GuiTextData::Insertable& image)
{
    if (auto* sprite = dynamic_cast<GuiTextData::Insertable::Sprite*>(&image)) {
        const std::shared_ptr<SpriteData> data = sprite->spriteRef.get();
        // A sprite that does not resolve takes 128 units before scaling. The result is negative
        // for a negative scale; callers that need a length must take the absolute value.
        return (data ? static_cast<float>(data->size.x) : 128.0f) * image.scale;
    }
    // A button is as wide as its face, or as its key cap widened for a long name.
    if (auto* button = dynamic_cast<GuiTextData::Insertable::Button*>(&image))
        return 128.0f * image.scale * key_cap_width(button->buttonAction, button->display);
    return 128.0f * image.scale;
}

std::function<void(const GuiTextInstance::DrawnText&)> GuiTextInstance::drawnTextListener;

// One state is built on the first call and shared by later callers, so changing the returned
// object would affect them all.
const std::shared_ptr<fna::RasterizerState>& GuiTextInstance::clipping_rasterizer_state()
{
    static const std::shared_ptr<fna::RasterizerState> state = [] {
        auto made = std::make_shared<fna::RasterizerState>();
        made->set_CullMode(fna::CullMode::None);
        made->set_ScissorTestEnable(true);
        return made;
    }();
    return state;
}

String GuiTextInstance::get_LocalizedText()
{
    String lookedUp;
    return shown_text(lookedUp);
}

// Returns a reference to avoid a copy. It may point at `lookedUp`, so the caller must keep that
// string alive as long as the result. `_text` wins whenever it is not null, even if empty, and is
// shown untranslated; `_dataTextOverride` replaces the data's text but still goes through the
// lookup.
const String& GuiTextInstance::shown_text(String& lookedUp) const
{
    if (!_text.is_null()) return _text;
    const GuiTextData& data = Data();
    const String& text = _dataTextOverride.is_null() ? data.text : _dataTextOverride;
    if (!data.translate) return text;
    lookedUp = main_::get_string(text);
    return lookedUp;
}

std::shared_ptr<MetaFont> GuiTextInstance::MetaFont()
{
    if (_fontOverride.IsNotNull()) return _fontOverride.get();
    return static_cast<GuiTextData&>(*_data).font.get();
}

// Returns a reference to the one stored choice, which a later call may overwrite. A null `entry`
// beside a valid font means a bitmap font, and internal_draw branches on that.
const GuiTextInstance::FontChoice& GuiTextInstance::font_choice()
{
    AssetRef_s<::MetaFont>& reference =
        _fontOverride.IsNotNull() ? _fontOverride : static_cast<GuiTextData&>(*_data).font;
    const uint32_t version = asset_cache::get_assetByIdVersion();
    FontChoice& choice = _fontChoice;
    // The stored choice holds while the asset version, the path instance and the display language
    // stay the same. A font that did not resolve never counts as a match, so it is tried again on
    // the next call.
    if (choice.font && choice.version == version && choice.path.same_instance(reference.path) &&
        !choice.language.is_null() && display_language::is_current(choice.language))
        return choice;
    choice.version = version;
    choice.path = reference.path;
    choice.language = display_language::current();
    choice.font = reference.get();
    // Cleared first, so that an entry of the former font does not outlive the switch to a bitmap
    // font or to none.
    choice.entry = nullptr;
    if (choice.font && !choice.font->IsBitmap()) {
        choice.entry = choice.font->LocalFont();
        choice.fontDef = choice.font->FontDef(*choice.entry);
    }
    return choice;
}

// Keeps one entry per insertable image: x and y are its centre as fractions of the box, z its
// width as a fraction of the box's width. `reset` forgets the places, which draw_true_type asks
// for when the words have changed.
void GuiTextInstance::fill_imgLocationList(bool reset)
{
    const auto& images = InsertableArray();
    if (images.is_null() || images.Length() == 0) {
        if (!_imgLocationList.is_null()) _imgLocationList = nullptr;
        return;
    }
    const int32_t count = images.Length();
    if (_imgLocationList.is_null()) _imgLocationList = List<Vec3>::make();
    while (_imgLocationList.Count() > count) _imgLocationList.RemoveAt(_imgLocationList.Count() - 1);
    while (_imgLocationList.Count() < count) _imgLocationList.Add(Vec3());
    const float boxWidth = Data().textArea.x;
    for (int32_t i = 0; i < count; ++i) {
        Vec3 location = reset ? Vec3() : static_cast<Vec3>(_imgLocationList[i]);
        // An empty slot still gets an entry of width 128, so that list indexes keep matching image
        // indexes.
        const float width = images[i] ? insertable_width(*images[i]) : 128.0f;
        // A width of 128 in a 640 wide box gives z = 0.2. The sign is dropped here and put back by
        // draw_images from the image's scale.
        const float z = std::fabs(width) / boxWidth;
        // An image grown or narrowed (a key cap for a pad's button) is placed anew.
        if (location.z != z) location = Vec3(0.0f, 0.0f, z);
        _imgLocationList[i] = location;
    }
}

// Fills lines greedily, word by word, with widths in the font's own units, before any scale. A
// maxWidth of 0 means no limit, and a text without a space stays whole. A word wider than the
// limit gets a line of its own and is not cut.
std::vector<std::string> GuiTextInstance::split_text(const fna::SpriteFont& font, std::string_view text, float maxWidth)
{
    if (maxWidth == 0.0f || font.MeasureString(text).X <= maxWidth || text.find(' ') == std::string_view::npos)
        return {std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    float lineWidth = 0.0f;
    size_t start = 0;
    // Tells the first word from later ones even when it is empty, as with a leading space; testing
    // `line` for emptiness could not.
    bool first = true;
    // start may equal the size: a text that ends in a space then yields one last empty word. After
    // the final word start is size + 1, which ends the loop.
    while (start <= text.size()) {
        const size_t space = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, space - start);
        const float width = font.MeasureString(word).X;
        if (first) {
            line = word;
            lineWidth = width;
            // With a limit of 100 and words of 40, 50 and 20, the first two share a line (90) and
            // the third would make 110, so it starts the next. The joining spaces are not part of
            // the sum.
            first = false;
        } else if (lineWidth + width <= maxWidth) {
            line += ' ';
            line += word;
            lineWidth += width;
        } else {
            lines.push_back(std::move(line));
            line = word;
            lineWidth = width;
        }
        start = space + 1;
    }
    lines.push_back(std::move(line));
    return lines;
}

void GuiTextInstance::internal_draw(const DrawingContext_s& context)
{
    const Vec2 localSize = LocalSize();
    // A 400 x 100 text at scale 2 with anchor 0.5 starts 400 left of and 100 above the draw
    // position.
    const Vec2 topLeft = context.DrawPosition() - localSize * context.scale * Data().anchor;
    const IntVec2 size{saturating_int(localSize.x * context.scale.x), saturating_int(localSize.y * context.scale.y)};
    // Under an uneven scale the larger axis sets the glyph size.
    const float fontScale = std::max(context.scale.x, context.scale.y);
    String lookedUp;
    const String& text = shown_text(lookedUp);
    if (text.is_null() || text.view_or_empty().empty()) return;
    const FontChoice& choice = font_choice();
    if (!choice.font) return;
    if (!choice.entry) {
        if (const std::shared_ptr<fna::SpriteFont> spriteFont = choice.font->SpriteFont())
            draw_bitmap(context, *spriteFont, text.view_or_empty(), topLeft, size, fontScale);
        return;
    }
    // The negated test also stops a NaN scale. An empty box must not get further, because the
    // pattern and effect code divides by the box or texture size.
    if (!(fontScale > 0.0f) || size.x <= 0 || size.y <= 0) return;
    draw_true_type(context, choice, text, topLeft, size, fontScale);
    // Runs even when draw_true_type found no texture to draw. On the bitmap path draw_bitmap
    // reports its own measured size instead.
    if (drawnTextListener)
        drawnTextListener({*this, text.view_or_empty(), topLeft, size, {static_cast<float>(size.x), static_cast<float>(size.y)}});
}

void GuiTextInstance::draw_true_type(const DrawingContext_s& context, const FontChoice& font, const String& text,
                                     Vec2 topLeft, IntVec2 size, float fontScale)
{
    const GuiTextData& data = Data();
    // Compares the words, not the string object, so it must run before `_lastText` is replaced. An
    // equal text in a new object keeps the image places; the next line then only swaps the handle.
    fill_imgLocationList(text != _lastText);
    if (!text.same_instance(_lastText)) _lastText = text;
    const std::shared_ptr<text_texture_cache::TextureProxy>& rendered =
        text_texture_cache::get_rendered_text(text, font.fontDef, font.language, fontScale * font.entry->ttfPointSize,
                                              size, flags_of(data), _imgLocationList, _lastRequest);
    // Without a texture nothing is drawn in this call, neither effects nor images.
    if (!rendered) return;
    const std::shared_ptr<fna::Texture2D>& texture = rendered->texture;
    const fna::Rectangle& source = rendered->source;

    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    const std::shared_ptr<TextureProxy> patternTexture =
        data.pattern && data.pattern->texture.IsNotNull() ? data.pattern->texture.get() : nullptr;
    if (patternTexture && patternTexture->texture) {
        const Vec2 patternSize{static_cast<float>(patternTexture->texture->Width()),
                               static_cast<float>(patternTexture->texture->Height())};
        const Vec2 pixels{static_cast<float>(size.x), static_cast<float>(size.y)};
        // This is how many times the pattern repeats over the box: a 400 pixel box with a 100
        // pixel pattern, pattern scale 1 and context scale 2 gives 400 / 200 = 2.
        const Vec2 scale = pixels / (data.pattern->scale * context.scale * patternSize);
        const Vec2 offset = data.pattern->offset * context.scale / pixels;
        // The shader maps the texture's coordinates onto the pattern: over
        // the text's rectangle of a page, as over a texture of its own.
        const Vec2 textureSize{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        // Applying scale and then offset to a coordinate u gives (u - sourceAt) / sourceSpan x
        // scale + offset, so the left edge of the text's rectangle lands on `offset` and the right
        // edge on `offset + scale`, wherever the page holds it.
        const Vec2 sourceAt = Vec2(static_cast<float>(source.X), static_cast<float>(source.Y)) / textureSize;
        const Vec2 sourceSpan = Vec2(static_cast<float>(source.Width), static_cast<float>(source.Height)) / textureSize;
        text_batch::begin(batch, rasterizerState,
                          {texture, patternTexture->texture, scale / sourceSpan, offset - sourceAt * scale / sourceSpan});
    } else {
        text_batch::begin(batch, rasterizerState, {texture, blank_texture()});
    }

    // Drawn before the text in the same batch, so shadows and outlines lie beneath it.
    if (!data.fxArray.is_null() && data.fxArray.Length() > 0) draw_effects(*rendered, topLeft, size, fontScale);

    const fna::Color color = context.ColorPremultiplied();
    const Vec2 sourceSize{static_cast<float>(source.Width), static_cast<float>(source.Height)};
    // Smooth: stretched from the exact corner; else on whole pixels, the box's size.
    const fna::SpriteBatch::Copy shown =
        data.smooth ? fna::SpriteBatch::Copy{{topLeft.x, topLeft.y}, color}
                    : fna::SpriteBatch::Copy{{static_cast<float>(saturating_int(topLeft.x)),
                                              static_cast<float>(saturating_int(topLeft.y))},
                                             color};
    const Vec2 drawnSize = data.smooth ? sourceSize * (LocalSize() * context.scale / sourceSize)
                                       : Vec2(static_cast<float>(size.x), static_cast<float>(size.y));
    batch.DrawCopies(texture, source, {drawnSize.x, drawnSize.y}, {&shown, 1});
    // The text batch has to end before the images, which are ordinary sprites and not subject to
    // the pattern.
    text_batch::end(batch);

    draw_images(context, topLeft, size);
}

bool GuiTextInstance::EffectInputs::operator==(const EffectInputs& other) const
{
    return present == other.present && color == other.color && distance == other.distance && blur == other.blur &&
           outline == other.outline && additive == other.additive;
}

// Builds the copies that make up the blurs and outlines, as offsets from the text's corner, so a
// text that merely moves reuses them. The array must not be null; draw_true_type checks that.
// Scale, tint and a snapshot of the effects' fields decide whether the stored samples still hold,
// which also catches an effect edited in place.
const std::vector<GuiTextInstance::EffectSample>& GuiTextInstance::effect_samples(float fontScale)
{
    const GuiTextData& data = Data();
    const int32_t count = data.fxArray.Length();
    bool same = _effectScale == fontScale && _effectColor == _fxColor && _effectInputs.size() == static_cast<size_t>(count);
    for (int32_t i = 0; same && i < count; ++i) {
        const GuiTextData::TextFx* fx = data.fxArray[i].get();
        same = fx ? _effectInputs[static_cast<size_t>(i)] == EffectInputs{true, fx->color, fx->distance, fx->blur,
                                                                          fx->outline, fx->additive}
                  : !_effectInputs[static_cast<size_t>(i)].present;
    }
    if (same) return _effectSamples;
    _effectScale = fontScale;
    _effectColor = _fxColor;
    _effectInputs.clear();
    _effectSamples.clear();
    for (const auto& fx : data.fxArray)
        _effectInputs.push_back(fx ? EffectInputs{true, fx->color, fx->distance, fx->blur, fx->outline, fx->additive}
                                   : EffectInputs{});

    // Summed in 64 bits because several saturated values could overflow 32.
    int64_t total = 0;
    for (const auto& fx : data.fxArray)
        if (fx) total += saturating_int(fontScale * fx->blur * 4.0f);
    // Shares a budget of about 64 copies among the effects. Two blurs of 10 at scale 2 want 80
    // each, 160 together, so k is 0.4 and each gets 32. The minimum of 4 below can push the sum
    // past 64.
    const float k = std::min(1.0f, 64.0f / static_cast<float>(std::max<int64_t>(total, 1)));
    for (const auto& fx : data.fxArray) {
        if (!fx) continue;
        const Color_s c = (fx->color * _fxColor).get_premultiplied();
        const float radius = fontScale * fx->blur;
        int32_t samples = saturating_int(radius * 4.0f * k);
        if (samples <= 4) samples = 4;
        Color_s perSample = c;
        Color_s rest = Color_s::transparent;
        if (!fx->outline) {
            // Blur copies overlap, so each carries a part of the colour. For 32 samples q is about
            // 21.1: a channel of 255 gives 12 per copy, and 255 - 12 x 21 leaves 3 in `rest` to be
            // spread. Outline copies keep the full colour.
            const float q = std::pow(static_cast<float>(samples), 0.88f);
            perSample = c * (1.0f / q);
            rest = c - times(perSample, static_cast<int32_t>(q));
        }
        // In premultiplied blending a colour with zero alpha adds to what is behind it without
        // covering it.
        if (fx->additive) perSample.a = 0;
        if (perSample == Color_s::transparent) continue;

        const Vec2 shift = fx->distance * fontScale;
        float accumulated[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i < samples; ++i) {
            const uint8_t restChannels[4] = {rest.r, rest.g, rest.b, rest.a};
            int32_t added[4];
            // Hands out the rounding remainder in whole units. The share grows by 1 / samples per
            // copy: with 3 left over 32 samples it first reaches a full unit at i = 11, since 3 x
            // 11 / 32 is just above 1. That channel's share then starts again from 0.
            for (int32_t ch = 0; ch < 4; ++ch)
                added[ch] = static_cast<int32_t>(static_cast<float>(restChannels[ch]) / 255.0f * accumulated[ch] * 255.0f);
            const Color_s add{added[0], added[1], added[2], added[3]};
            Color_s sample = perSample;
            if (add != Color_s::transparent) {
                sample = perSample + add;
                rest = rest - add;
                for (int32_t ch = 0; ch < 4; ++ch)
                    if ((added[ch] & 0xFF) != 0) accumulated[ch] = 0.0f;
            }
            for (float& channel : accumulated) channel += 1.0f / static_cast<float>(samples);

            const float t = static_cast<float>(i) / static_cast<float>(samples);
            // An outline is a ring of evenly spaced copies at the full radius. A blur is a spiral
            // from the centre, where the square root of t keeps the density even over the disc:
            // with 16 samples, copy 4 has t = 0.25, an angle of 8 radians and half the radius.
            const float angle = fx->outline ? twoPi * t : 4.0f * std::sqrt(static_cast<float>(samples)) * std::sqrt(t);
            const float distance = fx->outline ? radius : radius * std::sqrt(t);
            _effectSamples.push_back({shift, Vec2(std::sin(angle), std::cos(angle)) * distance, sample});
        }
    }
    return _effectSamples;
}

// Turns the stored offsets into screen positions and sends them in one call. It must run between
// the begin and end of the text batch. `_effectCopies` is a scratch list, refilled on each call.
void GuiTextInstance::draw_effects(const text_texture_cache::TextureProxy& rendered, Vec2 topLeft, IntVec2 size,
                                   float fontScale)
{
    const Vec2 sourceSize{static_cast<float>(rendered.Width()), static_cast<float>(rendered.Height())};
    const Vec2 scale = Vec2(static_cast<float>(size.x), static_cast<float>(size.y)) / sourceSize;
    _effectCopies.clear();
    for (const EffectSample& sample : effect_samples(fontScale)) {
        const Vec2 at = topLeft + sample.shift + sample.offset;
        _effectCopies.push_back({{at.x, at.y}, sample.color});
    }
    const Vec2 drawnSize = sourceSize * scale;
    gui_context::spriteBatch->DrawCopies(rendered.texture, rendered.source, {drawnSize.x, drawnSize.y}, _effectCopies);
}

void GuiTextInstance::draw_images(const DrawingContext_s& context, Vec2 topLeft, IntVec2 size)
{
    const auto& images = InsertableArray();
    if (_imgLocationList.is_null() || _imgLocationList.Count() == 0 || images.is_null()) return;
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    const int32_t count = std::min(_imgLocationList.Count(), images.Length());
    for (int32_t i = 0; i < count; ++i) {
        const Vec3 location = _imgLocationList[i];
        // Both coordinates at -1 mark an image that has no place in the text.
        if (location.x == -1.0f && location.y == -1.0f) continue;
        GuiTextData::Insertable* image = images[i].get();
        if (!image) continue;
        const Vec2 centre = topLeft + Vec2(location.x * static_cast<float>(size.x), location.y * static_cast<float>(size.y));
        if (auto* spriteImage = dynamic_cast<GuiTextData::Insertable::Sprite*>(image)) {
            const std::shared_ptr<SpriteData> sprite = spriteImage->spriteRef.get();
            if (!sprite || sprite->size.x == 0) continue;
            // z x size.x is the width on screen: 0.2 of an 800 pixel box is 160, so a 64 pixel
            // sprite is scaled by 2.5. A negative image scale mirrors both axes, `_flipX` the
            // horizontal one alone; the corner is still right, because `drawn` carries the same
            // signs.
            const float m = location.z * static_cast<float>(size.x) / static_cast<float>(sprite->size.x) * sign(image->scale);
            const Vec2 scale{image->_flipX ? -m : m, m};
            const Vec2 drawn = Vec2(static_cast<float>(sprite->size.x), static_cast<float>(sprite->size.y)) * scale;
            sprite->gui_draw(batch, centre - drawn / 2.0f, scale, context.ColorPremultiplied());
        } else if (auto* button = dynamic_cast<GuiTextData::Insertable::Button*>(image)) {
            // One face is made on first need and shared by all the buttons of this text, so value,
            // display and cap width have to be set again before each draw.
            if (!buttonFaceData) {
                buttonFaceData = std::make_shared<GuiButtonFaceData>();
                buttonFaceData->anchor = {0.5f, 0.5f};
                buttonFaceData->scale = 1.0f;
                buttonFaceInstance = std::make_shared<GuiButtonFaceInstance>();
                buttonFaceInstance->transient_init(buttonFaceData, this);
            }
            buttonFaceData->value = button->buttonAction;
            buttonFaceData->display = button->display;
            const float capWidth = key_cap_width(button->buttonAction, button->display);
            buttonFaceInstance->_capWidth = capWidth;
            // The stored width already includes the cap's widening, so it is divided out here;
            // otherwise a long key name would be widened twice.
            const float m =
                static_cast<float>(size.x) * location.z / (buttonFaceData->size.x * capWidth) * sign(image->scale);
            DrawingContext_s faceContext = context;
            faceContext.position = centre;
            faceContext.scale = {m, m};
            // A button shows its own colours, fading with the text: tinted by
            // a dark text, a coloured button turns black and a key cap dark
            // on dark.
            faceContext.color = Color_s(255, 255, 255, context.color.a);
            buttonFaceInstance->draw(faceContext);
        }
    }
}

void GuiTextInstance::draw_bitmap(const DrawingContext_s& context, const fna::SpriteFont& font, std::string_view text,
                                  Vec2 topLeft, IntVec2 size, float fontScale)
{
    // A font without a glyph and without a default character cannot draw
    // such a character at all: leave it out rather than fail the frame. A
    // bitmap text has no images: their markers draw nothing.
    _drawable.clear();
    for (size_t at = 0; at < text.size();) {
        // Skips markers of one digit: "a[1]b" is drawn as "ab", while "[12]" stays as text.
        // Comparing bytes is enough, since these characters never occur inside a longer UTF-8
        // sequence.
        if (at + 2 < text.size() && text[at] == '[' && text[at + 1] >= '0' && text[at + 1] <= '9' && text[at + 2] == ']') {
            at += 3;
            continue;
        }
        const size_t start = at;
        const char32_t character = fna::next_code_point(text, at);
        if (sprite_font_draws(font, character)) _drawable.append(text.substr(start, at - start));
    }
    const GuiTextData& data = Data();
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    // A running batch cannot change its sampler, so it is ended and begun again with the same
    // blend state. It stays in that mode afterwards, and a following bitmap text in the same batch
    // needs no restart.
    if (batch.BegunSamplerState() != fna::SamplerState::LinearWrap()) {
        const std::shared_ptr<fna::BlendState> blend = batch.BegunBlendState();
        batch.End();
        batch.Begin(fna::SpriteSortMode::Deferred, blend, fna::SamplerState::LinearWrap(), fna::DepthStencilState::None(),
                    rasterizerState);
    }
    const int32_t align = static_cast<int32_t>(data.align);
    const int32_t vAlign = static_cast<int32_t>(data.vAlign);
    const auto line_x = [&](std::string_view line) {
        // A 200 wide line in a 300 box leaves 100: right alignment starts at 100, centred at 50.
        // For a line wider than the box the value is negative, and these two alignments let it
        // stick out on the left.
        const float spare = static_cast<float>(size.x) - fontScale * font.MeasureString(line).X;
        if (utils::has_flag(align, static_cast<int32_t>(TextAlignEnum::right))) return spare;
        if (utils::has_flag(align, static_cast<int32_t>(TextAlignEnum::center))) return spare / 2.0f;
        return 0.0f;
    };
    const float lineHeight = fontScale * static_cast<float>(font.LineSpacing());
    const fna::Color color = context.ColorPremultiplied();
    const auto draw_line = [&](std::string_view line, float y) {
        batch.DrawString(font, line, topLeft + Vec2(line_x(line), y), color, 0.0f, {0.0f, 0.0f}, context.scale,
                         fna::SpriteEffects::None, 0.0f);
    };
    const auto first_y = [&](float height) {
        const float spare = static_cast<float>(size.y) - height;
        if (utils::has_flag(vAlign, static_cast<int32_t>(TextVAlignEnum::bottom))) return spare;
        if (utils::has_flag(vAlign, static_cast<int32_t>(TextVAlignEnum::middle))) return spare / 2.0f;
        return 0.0f;
    };
    // The listener gets the text with its markers and undrawable characters, but a size measured
    // from what was drawn.
    const auto tell = [&](float width, size_t lines) {
        if (drawnTextListener)
            drawnTextListener({*this, text, topLeft, size, {width, static_cast<float>(lines) * lineHeight}});
    };
    if (!data.wrap) {
        draw_line(_drawable, first_y(lineHeight));
        tell(fontScale * font.MeasureString(_drawable).X, 1);
        return;
    }
    // Splits against the unscaled box width, matching split_text's units, so the line breaks do
    // not move when the scale changes.
    const std::vector<std::string> lines = split_text(font, _drawable, data.textArea.x);
    // The lines are aligned as one block: three lines of 20 in a box of 100, set to the middle,
    // start at (100 - 60) / 2 = 20, then 40 and 60.
    float y = first_y(static_cast<float>(lines.size()) * lineHeight);
    float widest = 0.0f;
    for (const std::string& line : lines) {
        draw_line(line, y);
        y += lineHeight;
        widest = std::max(widest, fontScale * font.MeasureString(line).X);
    }
    tell(widest, lines.size());
}
