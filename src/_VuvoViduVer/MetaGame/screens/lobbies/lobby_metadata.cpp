/*
 * Translates between a game mode and the key/value pairs a lobby advertises. The writing side
 * picks a game code from the dynamic type of the mode; the reading side switches on the same codes
 * to build the texts of a listed lobby, so a code or key changed on one side must change on the
 * other. Numbers that are computed with are parsed through one helper that gives none for bad
 * text.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_metadata.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "core/number_text.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

String text_of(const char* key)
{
    return main_::get_string(String(key));
}

// The stage is inserted as the lobby wrote it, unparsed; it is already 1-based, so nothing is
// added here.
String stage_text(const char* key, const LobbyId_s& lobby)
{
    return main_::get_string(String(key), String(lobby.get_metadata("game_stage")));
}

}  // namespace

platform::MetadataPairs lobby_metadata_of(const GameMode* mode)
{
    platform::MetadataPairs metadata;
    // A null mode fails all three casts, so it ends with the version pair alone.
    if (const auto* campaign = dynamic_cast<const Campaign*>(mode)) {
        switch (campaign->mode) {
        case Campaign::ModeEnum::story: metadata.emplace_back("game_mode", "1"); break;
        case Campaign::ModeEnum::challenge:
            if (campaign->tierId == 0) {
                metadata.emplace_back("game_mode", "2");
            } else {
                metadata.emplace_back("game_mode", "4");
                metadata.emplace_back("tier", std::to_string(campaign->tierId));
            }
            break;
        case Campaign::ModeEnum::arcade: metadata.emplace_back("game_mode", "3"); break;
        }
        // Stage ids count from 0 and the metadata from 1: stageId 4 is sent as "5". Arcade sends
        // its stage too, although the reader shows none for code 3.
        metadata.emplace_back("game_stage", std::to_string(campaign->stageId + 1));
        if (campaign->tierId == 0) metadata.emplace_back("difficulty", std::to_string(campaign->difficultyId));
    } else if (const auto* survival = dynamic_cast<const GameMode::Survival*>(mode)) {
        metadata.emplace_back("game_mode", "6");
        // A negative week id marks a run that is not weekly; the key is then left out rather than
        // sent as "0".
        if (survival->challengeWeekId >= 0) metadata.emplace_back("survival_weekly", "1");
    } else if (const auto* versus = dynamic_cast<const GameMode::Versus*>(mode)) {
        metadata.emplace_back("game_mode", "5");
        metadata.emplace_back("game_stage", std::to_string(versus->arenaId + 1));
    }
    metadata.emplace_back("version", lobbyVersion);
    return metadata;
}

std::optional<int32_t> read_lobby_number(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    try {
        return number_text::parse_int32(text);
    } catch (const FormatException&) {
        return std::nullopt;
    } catch (const OverflowException&) {
        return std::nullopt;
    }
}

String lobby_difficulty_name(const std::string& text)
{
    const std::optional<int32_t> difficulty = read_lobby_number(text);
    const auto& modes = main_::get_MetaGameConfig()->campaignDifficultyModeArray;
    // With no difficulties in the configuration the look-up would have nothing to clamp into, so
    // the text stays empty.
    if (!difficulty || modes.is_null() || modes.Length() == 0) return String("");
    return main_::get_difficuly_name(*difficulty);  // clamped into the difficulties
}

LobbyGameTexts_s lobby_game_texts(int32_t gameCode, const LobbyId_s& lobby)
{
    // A lambda, so the metadata is read just for the codes that show a difficulty.
    const auto difficulty = [&] { return lobby_difficulty_name(lobby.get_metadata("difficulty")); };
    switch (gameCode) {
    case 1: return {text_of("STORY"), stage_text("STAGE_W_NUMBER", lobby), difficulty()};
    case 2: return {text_of("STAGE_SELECT"), stage_text("STAGE_W_NUMBER", lobby), difficulty()};
    case 3: return {text_of("ARCADE"), String(), difficulty()};
    case 4: {
        // A challenge without a usable stage is named with stage 0; the
        // lowest Int32 a sender may write goes one below it, not round.
        const int64_t stage = int64_t{read_lobby_number(lobby.get_metadata("game_stage")).value_or(1)} - 1;
        // Tier "2" with game_stage "5" gives the key CHALLENGE_NAME_2_4, as the keys count stages
        // from 0.
        const String key("CHALLENGE_NAME_" + lobby.get_metadata("tier") + "_" + std::to_string(stage));
        return {main_::get_string(key), String(), String()};
    }
    case 5: return {text_of("BATTLE"), stage_text("ARENA_W_NUMBER", lobby), String()};
    case 6:
        return {text_of("SURVIVAL"), text_of(lobby.get_metadata("survival_weekly") == "1" ? "RUN_WEEKLY_SIMPLE" : "RUN_RANDOM"),
                String()};
    default: return {};
    }
}

}  // namespace program
