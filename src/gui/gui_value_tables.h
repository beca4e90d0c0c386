#pragma once
// The value tables behind the resolvers, one family a file: each answers the
// values it gives in a form, and nothing (std::nullopt, or no sprite) for the
// others, so the resolvers' fallback chain takes over. A table reads its
// sources afresh at every call and never changes state. Main thread only.

#include "core/string.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/sprite_data.h"

#include <memory>
#include <optional>

namespace gui_values {

// Characters, players, the HUD and the game modes.
std::optional<String> hud_text(GuiValueEnum value);
std::optional<float> hud_cursor(GuiValueEnum value);
std::optional<bool> hud_truth(GuiValueEnum value);

// The screen's texts and button hints, the message and loading texts, the
// current menu entry and the move-list popup's entry.
std::optional<String> screen_text(GuiValueEnum value);
std::optional<float> screen_cursor(GuiValueEnum value);
std::optional<bool> screen_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> screen_sprite(GuiValueEnum value);

// Player slots, the slot context, sessions and the leaderboard entry.
std::optional<String> slot_text(GuiValueEnum value);
std::optional<float> slot_cursor(GuiValueEnum value);
std::optional<bool> slot_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> slot_sprite(GuiValueEnum value);

// Continues, the score and its HUD parts, and the combo counters.
std::optional<String> score_text(GuiValueEnum value);
std::optional<float> score_cursor(GuiValueEnum value);

}  // namespace gui_values
