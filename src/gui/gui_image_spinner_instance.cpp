/*
 * Shows a row of images with the one at index highlighted, sliding a window over the list when not
 * all fit. The update picks the window and measures it; drawing then relies on the stored _first,
 * count and lastSize, so it needs an update before it. Both steps fetch images through image_at,
 * which chooses the normal or highlighted set.
 */
#include "gui/gui_image_spinner_instance.h"

#include "gui/gui_context.h"
#include "gui/menu_entry.h"

#include <algorithm>

void GuiImageSpinnerInstance::update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::update(data, parent);
    if (_parent && _parent->_isHidden) return;
    const auto& spinner = static_cast<const GuiImageSpinnerData&>(*_data);
    // Without a menu entry the index keeps its last value.
    if (const MenuEntry* entry = gui_context::get_MenuEntry()) index = entry->ValueIndex();
    count = spinner.displayCount;
    // The shorter array sets the limit, so each position in the window exists in both sets.
    const int32_t available =
        std::min(length_or_zero(spinner.imagesNormal), length_or_zero(spinner.imagesHighlighted));
    if (count >= available) {
        _first = 0;
        count = available;
    } else {
        const int32_t half = (count - 1) / 2;
        _first = std::max(0, index - half);
        // Pulls the window back at the end of the list: with 10 images, 5 shown and index 8,
        // _first goes from 6 to 5, which shows 5 to 9.
        _first = std::max(0, std::min(_first, std::min(available - 1, index + half) + 1 - count));
    }
    if (count <= 0) {
        // A negative displayCount becomes 0, so nothing is drawn.
        count = std::max(count, 0);
        lastSize = {};
        return;
    }
    lastSize = {static_cast<float>(count - 1) * spinner.margin, 0.0f};
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<SpriteData> image = image_at(i);
        if (!image) continue;
        lastSize.x += static_cast<float>(image->size.x);
        lastSize.y = std::max(lastSize.y, static_cast<float>(image->size.y));
    }
}

std::shared_ptr<SpriteData> GuiImageSpinnerInstance::image_at(int32_t i) const
{
    auto& spinner = static_cast<GuiImageSpinnerData&>(*_data);
    const int32_t at = _first + i;
    Array<AssetRef_s<SpriteData>>& images = at == index ? spinner.imagesHighlighted : spinner.imagesNormal;
    if (images.is_null() || at < 0 || at >= images.Length() || images[at].IsNull()) return nullptr;
    return images[at].get();
}

void GuiImageSpinnerInstance::internal_draw(const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (_parent && _parent->_isHidden) return;
    const auto& spinner = static_cast<const GuiImageSpinnerData&>(*_data);
    context.position -= _data->anchor * (context.scale * lastSize);
    context.rotation += _rotation;
    context.origin += _origin;
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<SpriteData> image = image_at(i);
        if (!image) continue;
        image->gui_draw(*gui_context::spriteBatch, context.DrawPosition(), context.scale, context.ColorPremultiplied(),
                        context.origin, context.rotation, false, nullptr);
        // The step uses this image's own width, so images of different widths keep the same gap.
        context.position += context.scale * Vec2(static_cast<float>(image->size.x) + spinner.margin, 0.0f);
    }
}
