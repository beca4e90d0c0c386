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

// The HUD's bars and constants, entrance events, boss bars, settings and frame rate.
std::optional<String> hud_text(GuiValueEnum value);
std::optional<float> hud_cursor(GuiValueEnum value);
std::optional<bool> hud_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> hud_sprite(GuiValueEnum value);

// The character's life, stamina, banked life and weapon; names and portraits.
std::optional<String> character_text(GuiValueEnum value);
std::optional<float> character_cursor(GuiValueEnum value);
std::optional<bool> character_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> character_sprite(GuiValueEnum value);

// The game-mode tests and session rules.
std::optional<String> mode_text(GuiValueEnum value);
std::optional<bool> mode_truth(GuiValueEnum value);
// A survival run is under way.
bool in_survival_run();

// Continues, the score and its HUD parts, and the combo counters.
std::optional<String> score_text(GuiValueEnum value);
std::optional<float> score_cursor(GuiValueEnum value);

// The screen's texts and button hints, the screen stacks' facts, the message,
// loading and build texts, the current menu entry and the move-list popup's entry.
std::optional<String> screen_text(GuiValueEnum value);
std::optional<float> screen_cursor(GuiValueEnum value);
std::optional<bool> screen_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> screen_sprite(GuiValueEnum value);

// The character selection's portraits and the input configuration screens.
std::optional<float> selection_cursor(GuiValueEnum value);
std::optional<bool> selection_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> selection_sprite(GuiValueEnum value);

// Player slots, the slot context, sessions and the leaderboard entry.
std::optional<String> slot_text(GuiValueEnum value);
std::optional<float> slot_cursor(GuiValueEnum value);
std::optional<bool> slot_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> slot_sprite(GuiValueEnum value);

// The leaderboard screen's and the lobby browser's rows, and the leaderboard
// screen's state.
std::optional<String> row_text(GuiValueEnum value);
std::optional<bool> row_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> row_sprite(GuiValueEnum value);

// Stage identity, the stage summary's and survival result's numbers, banners.
std::optional<String> result_text(GuiValueEnum value);
std::optional<float> result_cursor(GuiValueEnum value);
std::optional<bool> result_truth(GuiValueEnum value);
std::shared_ptr<SpriteData> result_sprite(GuiValueEnum value);

// The experience gauge, the lifetime bonuses and the announced pack.
std::optional<String> experience_text(GuiValueEnum value);
std::optional<float> experience_cursor(GuiValueEnum value);
std::optional<bool> experience_truth(GuiValueEnum value);

}  // namespace gui_values
