#pragma once
// TextPromptWriter: writes button and arrow prompts into a text node's
// inline images (its insertable array) from index 0 on, growing the array
// as needed and keeping an entry's record when it already is of the kind
// written, so rewriting the same prompts allocates nothing. Arrows are the
// global assets' button sprites; a button prompt shows the action's button
// of whatever controller is in use (controller id -1).
//
// Main thread only.

#include "core/array.h"
#include "persistence/asset_ref.h"
#include "schema/action_enum.h"
#include "schema/gui/gui_text_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

enum class PromptArrow { left, right, up, down, downLeft };

// The global assets' sprite of the arrow; the empty reference without global assets.
AssetRef_s<SpriteData> arrow_sprite(PromptArrow arrow);

class TextPromptWriter {
public:
    using Insertables = Array<std::shared_ptr<GuiTextData::Insertable>>;

    explicit TextPromptWriter(Insertables& prompts) : _prompts(prompts) {}

    void sprite(PromptArrow arrow, float scale);
    void button(ActionEnum action, float scale);
    // Prompts written so far, the index of the next one.
    int32_t count() const { return _count; }

private:
    template <class T>
    T& next();

    Insertables& _prompts;
    int32_t _count = 0;
};
