/*
 * Shows the input bound to an action as a pad picture when one can be had, and as a key cap with
 * the key's name otherwise. key_cap_width makes the same choice without drawing, so that room can
 * be reserved before a face is drawn with that _capWidth; the two tests have to stay alike. Both
 * paths draw into gui_context::spriteBatch, and the legend has to come after the cap it lies on.
 */
#include "gui/gui_button_face_instance.h"

#include "gui/blank_texture.h"
#include "gui/gui_context.h"
#include "gui/saturating_int.h"
#include "gui/text_batch.h"
#include "gui/text_texture_cache.h"
#include "persistence/asset_ref_report.h"
#include "platform/input.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <string_view>

namespace {

// Key names are shaped as English whatever the shown language.
const String english("en");

// The key's name is dark on the light cap, as a keyboard's legend is: a
// light name on a light cap cannot be read.
const Color_s legendColour(24, 24, 32, 255);

// The pad's picture of `button`, or none (no button, or no picture for it:
// the face shows a key cap).
std::shared_ptr<SpriteData> pad_picture(GamePadButtonEnum button)
{
    if (button == GamePadButtonEnum::none) return nullptr;
    AssetRef_s<SpriteData> iconRef = input::get_button_sprite(button);
    return iconRef.IsNotNull() ? asset_ref_report::get_or_report(iconRef) : nullptr;
}

// The characters of a UTF-8 text (continuation bytes not counted).
int32_t characters(std::string_view text)
{
    // Continuation bytes have the form 10xxxxxx, so a two-byte letter such as é counts once.
    return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

float key_cap_width(ActionEnum action, ButtonDisplayEnum display)
{
    const input::DisplayedButtonIcon_s icon = input::get_displayed_icon(-1, action, display);
    if (pad_picture(icon.button) || !main_::get_Globals()) return 1.0f;
    // A name of six characters gives 3 faces; an empty or one-character name is raised to 1.
    return std::max(1.0f, static_cast<float>(characters(main_::get_key_name(icon.key).view_or_empty())) / 2.0f);
}

void GuiButtonFaceInstance::internal_draw(const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const GuiButtonFaceData& data = Data();
    const input::DisplayedButtonIcon_s icon = input::get_displayed_icon(-1, data.value, data.display);
    // The override replaces only the button; if it has no picture, the cap still shows the
    // action's own key.
    const GamePadButtonEnum button = _buttonOverride != GamePadButtonEnum::none ? _buttonOverride : icon.button;
    if (const std::shared_ptr<SpriteData> sprite = pad_picture(button)) {
        context.color = context.color * Color();
        // The corner comes from data.size, not from the picture's size: a size of 16 at scale 2
        // with an anchor of 0.5 starts 16 to the left.
        const Vec2 topLeft = context.DrawPosition() - data.anchor * (context.scale * data.size);
        sprite->gui_draw(*gui_context::spriteBatch, topLeft, context.scale * _scale, context.ColorPremultiplied());
        return;
    }
    draw_key_cap(context, icon.key);
}

void GuiButtonFaceInstance::draw_key_cap(DrawingContext_s context, KeyboardKeyEnum key)
{
    const GuiButtonFaceData& data = Data();
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    const Vec2 wide{_capWidth, 1.0f};
    const Vec2 box = Vec2(data.size.x * 0.85f * _capWidth, data.size.y * 2.0f) * context.scale;
    // Cap and text box are each anchored by their own size, so their centres agree at an anchor of
    // 0.5.
    const Vec2 capTopLeft = context.DrawPosition() - data.anchor * (context.scale * data.size * wide);
    const Vec2 textTopLeft = context.DrawPosition() - data.anchor * box;
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    if (const std::shared_ptr<SpriteData> cap = globals->guiButton_key.get())
        cap->gui_draw(batch, capTopLeft, context.scale * _scale * wide, context.ColorPremultiplied(), {0.0f, 0.0f}, 0.0f,
                      true, nullptr);

    const std::shared_ptr<MetaFont> font = globals->guiKeyFont.get();
    // The cap is already drawn here, so without a usable font it stays blank.
    if (!font || font->IsBitmap()) return;
    // The smaller axis decides, so an uneven scale does not make the name too large for the
    // tighter side.
    const float smallestScale = std::min(context.scale.x * _scale.x, context.scale.y * _scale.y);
    // A plain cast of a float outside the integer range is undefined, so large boxes saturate.
    const IntVec2 boxPixels{saturating_int(box.x), saturating_int(box.y)};
    const std::shared_ptr<MetaFont::LocalFont_s> entry = font->LocalFont();
    const std::shared_ptr<text_texture_cache::TextureProxy> rendered = text_texture_cache::get_rendered_text(
        main_::get_key_name(key), font->FontDef(*entry), english, 3.0f * smallestScale * entry->ttfPointSize,
        boxPixels, TextFlagEnum::center | TextFlagEnum::middle, List<Vec3>());
    if (!rendered) return;
    // Applied after the cap has been drawn, so only the name is darkened.
    context.color = context.color * legendColour;
    text_batch::begin(batch, fna::RasterizerState::CullNone(), {rendered->texture, blank_texture()});
    batch.Draw(rendered->texture,
               fna::Rectangle{saturating_int(textTopLeft.x), saturating_int(textTopLeft.y), boxPixels.x, boxPixels.y},
               rendered->source, context.ColorPremultiplied());
    text_batch::end(batch);
}
