#pragma once
// The lobby metadata that advertises a game to the other machines, and how
// a listed lobby's metadata is read back. The keys and values are the
// contract between machines: "game_mode" (1 story, 2 single stage select, 3
// arcade, 4 challenges, 5 battle, 6 survival), "tier" (challenges only),
// "game_stage" (the 1-based stage, or arena for battle), "difficulty"
// (campaign and challenge games of tier 0), "survival_weekly" ("1" for a
// weekly run), and always "version" "release08"; values in decimal digits.
//
// Metadata comes from other machines: numbers are read without raising (text,
// overflow and empty give none) and only formatted, never used as indexes
// unclamped.
//
// Pure functions; main thread (they read the game mode they are given).

#include "platform/lobby_id.h"
#include "schema/game_mode.h"
#include "store/store_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace program {

inline constexpr const char* lobbyVersion = "release08";

// The metadata of the game the mode describes (game code first, "version"
// last); a mode that has no game code (training, level test, none)
// advertises only the version.
platform::MetadataPairs lobby_metadata_of(const GameMode* mode);

// A decimal Int32 of the metadata, none for a missing, malformed or
// out-of-range text.
std::optional<int32_t> read_lobby_number(std::string_view text);

// What a listed lobby shows of its game (the join screen's entry texts).
struct LobbyGameTexts_s {
    String mode;
    String stage;
    String difficulty;
};
LobbyGameTexts_s lobby_game_texts(int32_t gameCode, const LobbyId_s& lobby);

// The localised difficulty of a metadata text; empty when it is no number.
String lobby_difficulty_name(const std::string& text);

}  // namespace program
