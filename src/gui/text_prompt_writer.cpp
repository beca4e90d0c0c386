/*
 * Each prompt call claims the next slot of the array through `next`, then overwrites the fields it
 * uses, since a reused record still carries its earlier values.
 */
#include "gui/text_prompt_writer.h"

#include "core/array_resizing.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

AssetRef_s<SpriteData> arrow_sprite(PromptArrow arrow)
{
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (!globals) return {};
    switch (arrow) {
    case PromptArrow::left: return globals->guiButton_left;
    case PromptArrow::right: return globals->guiButton_right;
    case PromptArrow::up: return globals->guiButton_up;
    case PromptArrow::down: return globals->guiButton_down;
    case PromptArrow::downLeft: return globals->guiButton_downLeft;
    }
    // Reached only by a value outside the enumerators.
    return {};
}

template <class T>
T& TextPromptWriter::next()
{
    // A null array counts as length 0, so the first prompt already grows it; with 2 slots and
    // _count 2, room for 3 is asked.
    if (_count >= length_or_zero(_prompts)) array::ensure_capacity(_prompts, _count + 1);
    // Null for an empty slot and for a record of another kind alike; both get a new record.
    auto record = std::dynamic_pointer_cast<T>(_prompts[_count]);
    if (!record) {
        record = std::make_shared<T>();
        _prompts[_count] = record;
    }
    ++_count;
    return *record;
}

void TextPromptWriter::sprite(PromptArrow arrow, float scale)
{
    auto& record = next<GuiTextData::Insertable::Sprite>();
    record.scale = scale;
    record.spriteRef = arrow_sprite(arrow);
}

void TextPromptWriter::button(ActionEnum action, float scale)
{
    auto& record = next<GuiTextData::Insertable::Button>();
    record.scale = scale;
    record.buttonAction = action;
    record.controllerId = -1;
    record.display = ButtonDisplayEnum::normal;
}
