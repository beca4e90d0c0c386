#pragma once
// The rules character selection judges players by, apart from the screen:
// which characters are unlocked, which alternate moves a player may use, how
// palettes are kept apart, where the GUI's grid halves go and how the star
// move is written for the player's control options.
//
// Data: character indices are clamped into the playable characters (an
// empty array gives none); a missing path counts as the empty string.
// Unlock state comes from the replicated character-selection menu while one
// is current, so that clients judge locks as the host does, else from the
// save game.
//
// Main thread only; nothing here allocates except the text of a notation.

#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>
#include <span>

namespace program::character_selection {

using PlayableCharacter = MetaGameConfigData::PlayableCharacter;
using AlternateMove = MetaGameConfigData::AlternateMove;

// The alternate-move kinds in panel order (blitz first, star move last).
inline constexpr AlternateMoveEnum moveKinds[] = {AlternateMoveEnum::blitz, AlternateMoveEnum::neutralSpecial,
                                                  AlternateMoveEnum::forwardSpecial, AlternateMoveEnum::airSpecial,
                                                  AlternateMoveEnum::starMove};
inline constexpr int32_t moveKindCount = 5;
// Passes of the palette search before it settles on what it reached.
inline constexpr int32_t paletteSearchPasses = 4;

// The root configuration's playable characters (none before it is loaded).
int32_t playable_count();
// The character at `index` clamped into the array; none when there is none.
std::shared_ptr<PlayableCharacter> playable_at(int32_t index);

bool is_character_unlocked(int32_t characterIndex);

// The points comparison alone.
bool is_alt_move_unlocked(int32_t points, const AlternateMove& move);
// The move exists (present, more than one name) and the points reach it.
bool is_alt_move_available(int32_t points, const std::shared_ptr<AlternateMove>& move);
bool is_any_alt_move_available(int32_t characterIndex, int32_t points);
// The move of a kind when it exists (present, more than one name).
std::shared_ptr<AlternateMove> existing_move(const PlayableCharacter& character, AlternateMoveEnum kind);

// 1 + the character's alternate skins.
int32_t palette_count(const PlayableCharacter& character);
// From `palette`, up to paletteSearchPasses passes stepping by `dir` past
// palettes others hold on the same character; the result is in range.
int32_t free_palette(int32_t palette, int32_t dir, int32_t count, std::span<const int32_t> othersOnCharacter);

// The half-width shift of the grid's side parts for n characters in the
// main grid: (n x 535 / 5 - 535) / 2 in single precision.
float grid_side_offset(int32_t n);

// The input notation of a move kind for the GUI.
const char* move_notation(AlternateMoveEnum kind, bool legacyMode, bool starMoveButtonActive);

}  // namespace program::character_selection
