// The stage identity, the stage summary's time, scores and ranks, the
// survival result's placings and the end-of-game banners.
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "gui/remembered_text.h"
#include "gui/saturating_int.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "render/com_to_drawing.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"

#include <array>
#include <string>

namespace gui_values {

namespace {

using PlayerResult = StageSummaryPayload::PlayerResult;

// The mode when it is a story, arcade or challenge run.
const GameMode* campaign()
{
    const GameMode* mode = gui_sources::game_mode();
    return mode && mode->Kind() == GameModeEnum::ChallengeOrCampaign ? mode : nullptr;
}

const GameMode* training()
{
    const GameMode* mode = gui_sources::game_mode();
    return mode && mode->Kind() == GameModeEnum::Training ? mode : nullptr;
}

// The player is whichever one gui_context binds at the time of the call, so each player's panel
// gets its own result. It can be null, and the callers below test it before reading a field.
const PlayerResult* result()
{
    return gui_sources::player_result(gui_context::playerId);
}

String localised(const std::string& key)
{
    return main_::get_string(String(key));
}

// The summary asks these every tick: their keys and texts are made again
// only when what they show changes.
String stage_with_number(const GameMode& mode)
{
    const int32_t tier = mode.get_TierId();
    const int32_t stage = mode.get_StageId();
    // A nonzero tier names a challenge by tier and stage, with the stage id used as stored: tier
    // 2, stage 3 looks up CHALLENGE_NAME_2_3. Just the key is remembered; the lookup itself runs
    // on each call, so the text follows the language.
    if (tier != 0) {
        static RememberedText<int32_t, int32_t> challengeKey;
        return main_::get_string(challengeKey.get({tier, stage}, [&] {
            return String("CHALLENGE_NAME_" + std::to_string(tier) + "_" + std::to_string(stage));
        }));
    }
    static const String key("STAGE_W_NUMBER_DIFFICULTY");
    static RememberedText<String, int32_t, String> text;
    const String difficulty = main_::get_difficuly_name(mode.get_DifficultyId());
    // The looked-up template and difficulty name are part of what is compared, so a change of
    // language rebuilds the text just as a new stage does.
    return text.get({main_::get_string(key), stage, difficulty}, [&] {
        // Stage ids count from 0 and are shown from 1, so id 4 reads 5. Widening to 64 bits first
        // keeps the addition from overflowing.
        return main_::get_string(key, std::to_string(static_cast<int64_t>(stage) + 1), difficulty);
    });
}

String stage_time_text(int32_t frames)
{
    // The time's templates, in the current language: the text follows them.
    static const String minutesSeconds("TIME_M_S");
    static const String hoursMinutesSeconds("TIME_H_M_S");
    static RememberedText<int32_t, String> text;
    // 216000 frames are 3600 seconds of 60 frames, so 215999 still takes the short template and
    // 216000 the one with hours.
    const String& shape = frames < 216000 ? minutesSeconds : hoursMinutesSeconds;  // below an hour: minutes and seconds
    return text.get({frames, main_::get_string(shape)}, [frames] { return main_::get_time_display(frames); });
}

// Each player's panel asks its own rank, which changes as the summary
// counts: the keys of the kept ranks are all made at the first call (a rank
// past them, which no game of four reaches, each time).
String player_rank_text(int32_t rank)
{
    const auto make = [](int32_t shown) { return String("RESULT_RANK_" + std::to_string(shown)); };
    static const std::array<String, 16> keys = [&make] {
        std::array<String, 16> made;
        for (size_t i = 0; i < made.size(); ++i) made[i] = make(static_cast<int32_t>(i));
        return made;
    }();
    // Negative ranks must leave here too, since the cast to size_t below would turn them into huge
    // indices. The kept keys cover ranks 0 to 15.
    if (rank < 0 || rank >= static_cast<int32_t>(keys.size())) return main_::get_string(make(rank));
    return main_::get_string(keys[static_cast<size_t>(rank)]);
}

// Survival is asked first, then a campaign run, then training. With none of them the answer is an
// empty text and not nullopt, because nullopt in result_text means that the value is not answered
// here at all.
std::optional<String> stage_name()
{
    if (const std::shared_ptr<SurvivalResult> survival = gui_sources::survival_result())
        return main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), static_cast<int32_t>(survival->levelIdAttained));
    // Stage id 0 looks up STAGE_1.
    if (const GameMode* mode = campaign()) return localised("STAGE_" + std::to_string(static_cast<int64_t>(mode->get_StageId()) + 1));
    const GameMode* lesson = training();
    if (!lesson) return String();
    // Free training is named before the stage array is consulted, so its stage id plays no part in
    // the name.
    if (lesson->get_IsFreeTraining()) return localised("FREE_TRAINING");
    const MetaGameConfigData* config = gui_sources::root_config();
    const auto stage = config ? utils::try_get_or_clamp_index_at(config->trainingStageArray, lesson->get_StageId()) : nullptr;
    // Missing configuration and a missing stage both end in an empty name.
    return stage ? main_::get_string(stage->Name()) : String();
}

// Asks the same sources in the same order as stage_name, but only the campaign's stage is shifted
// by one: id 4 gives 5, while survival levels and lessons are passed on as stored. With no source
// the answer is 1.
float stage_number()
{
    if (const std::shared_ptr<SurvivalResult> survival = gui_sources::survival_result())
        return static_cast<float>(survival->levelIdAttained);
    if (const GameMode* mode = campaign()) return static_cast<float>(mode->get_StageId()) + 1.0f;
    if (const GameMode* lesson = training()) return static_cast<float>(lesson->get_StageId());
    return 1.0f;
}

// Two different questions share this value. On a stage select screen the save game decides what is
// unlocked; anywhere else the progress of the current run decides. Outside a campaign the answer
// is no.
bool y_island_unlocked()
{
    const GameMode* mode = campaign();
    if (!mode) return false;
    const GuiScreen* top = guiProgramLinks.topScreen();
    // This branch returns in either case, so the run's own stage is not a fallback here: without a
    // save game the island counts as locked.
    if (top && top->is_stage_select_screen())
        return program::saveGame && program::saveGame->is_stage_unlocked_in_stage_select(mode->get_DifficultyId(), 12);
    // Stage ids count from 0, so id 11 is the one shown as stage 12.
    return mode->get_StageId() >= 11;
}

std::optional<String> save_description()
{
    const GameMode* mode = campaign();
    if (!mode) return String();
    const auto slot = program::saveGame ? utils::try_get_at(program::saveGame->storySaveSlotArray, mode->get_StorySaveSlotId()) : nullptr;
    // A slot that cannot be found and one holding a negative difficulty or stage read alike, as a
    // new game. The null test must come first, as the other two read the slot.
    if (!slot || slot->difficultyId < 0 || slot->stageId < 0) return localised("NEW_GAME");
    const MetaGameConfigData* config = gui_sources::root_config();
    const auto difficulty = config ? utils::try_get_at(config->campaignDifficultyModeArray, slot->difficultyId) : nullptr;
    if (!difficulty) return String();  // a saved difficulty this data does not have
    // The description is nested: the stage text is completed first, with stage id 4 shown as 5,
    // and then goes into the outer template together with the difficulty's name.
    const String stage = main_::get_string(String("STAGE_W_NUMBER"), slot->stageId + 1);
    return main_::get_string(String("SAVE_DESCIRPTION"), stage, main_::get_string(difficulty->name));
}

// The summary's total comes first, then the survival result, and the clock of the campaign run
// last. The unit is frames, since result_text hands the number to stage_time_text; with no source
// it is 0.
float stage_time()
{
    if (const StageSummaryPayload* summary = gui_sources::stage_summary()) return summary->totalTime;
    if (const std::shared_ptr<SurvivalResult> survival = gui_sources::survival_result()) return static_cast<float>(survival->time);
    if (const GameMode* mode = campaign()) return static_cast<float>(mode->get_StageTime());
    return 0;
}

// The neutral 1 stands for no loss, which makes the malus text show 0 percent.
float score_multiplier()
{
    const StageSummaryPayload* summary = gui_sources::stage_summary();
    return summary ? summary->scoreMultiplier : 1.0f;
}

// The player's place: from the summary, else among the survival result's
// players (0 alone; ties share the better place), else 0.
float player_rank()
{
    // A summary settles the place even when it holds no result for this player; the answer is then
    // 0 and the survival result is not asked.
    if (gui_sources::stage_summary()) return result() ? result()->rankAmongPlayers : 0.0f;
    const std::shared_ptr<SurvivalResult> survival = gui_sources::survival_result();
    if (!survival) return 0;
    const int32_t count = utils::get_count(survival->playerArray);
    if (count == 1) return 0;
    // A player without an entry in the result is ranked as if he had scored 0.
    const SurvivalResultPlayer_s* own = gui_sources::survival_player(*survival, gui_context::playerId);
    const int32_t score = own ? own->score : 0;
    int32_t above = 0;
    for (int32_t i = 0; i < count; ++i)
        if (survival->playerArray[i].score > score) ++above;
    return static_cast<float>(1 + above);
}

std::shared_ptr<SpriteData> stage_rank_sprite()
{
    // The rank is fetched as a cursor value, the one result_cursor answers with -1 when there is
    // no summary; the test below turns that into no sprite.
    const int32_t rank = saturating_int(GuiComponentInstance::get_cursor(GuiValueEnum::stageRank));
    if (rank < 0 || !gui_sources::root_config()) return nullptr;
    const std::shared_ptr<GlobalAssetsData> globals = gui_sources::root_config()->globalAssets.get();
    if (!globals) return nullptr;
    AssetRef_s<SpriteData> sprite = utils::try_get_at(globals->guiRankArray, rank);
    return sprite.get();
}

float stage_result_step()
{
    const GuiScreen* top = guiProgramLinks.topMenuStackScreen();
    // The condition tests whether a step is present, not its value, so step 0 is returned like any
    // other. The main-menu stack is asked here, not the current stack.
    if (const std::optional<int32_t> step = top ? top->StageSummaryStep() : std::nullopt) return static_cast<float>(*step);
    // Both fallbacks lie outside the summary's steps of 0 to 11: 200 for a survival result and -1
    // when there is nothing to show.
    return gui_sources::survival_result() ? 200.0f : -1.0f;
}

// Training and survival runs return their own banner, or an empty text while they are not over,
// before the versus winner is looked at.
std::optional<String> versus_result()
{
    if (const GameMode* lesson = training()) return lesson->get_IsLessonOver() ? localised("TRN_LESSON_CLEARED") : String();
    if (in_survival_run()) return game::state && game::state->isGameOver ? localised("SURVIVAL_OVER") : String();
    // -2 shows the no-winner banner and -1 shows nothing. Other values are an id counting from 0.
    const int32_t winner = com_to_drawing::VersusWonPlayerOrTeamId();
    if (winner == -2) return localised("VS_NO_WINNER");
    if (winner == -1) return String();
    const int64_t shown = static_cast<int64_t>(winner) + 1;
    // Two players are announced by number, so winner 0 reads as 1. With any other count the winner
    // is a team, and the text of TEAM_1 is put into the team template.
    if (online::get_player_count(false) == 2) return main_::get_string(String("VS_1_WINNER"), shown);
    return main_::get_string(String("VS_TEAM_WINS"), localised("TEAM_" + std::to_string(shown)));
}

}  // namespace

// An empty text means that the value belongs here but has nothing to show; nullopt means that it
// is not one of the values handled here. Callers must keep the two apart.
std::optional<String> result_text(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::stageWithNumber:
        return campaign() ? stage_with_number(*campaign()) : String();
    case GuiValueEnum::stageName:
        return stage_name();
    case GuiValueEnum::saveDescription:
        return save_description();
    case GuiValueEnum::stageTime:
        return stage_time_text(saturating_int(stage_time()));
    case GuiValueEnum::stageScoreMalus: {
        // In single precision, as the percentage shown is computed.
        const float lost = 100.0f - score_multiplier() * 100.0f;
        // A multiplier of 0.75 gives 100 - 75 = 25.
        return main_::get_string(String("RESULT_SCORE_MALUS"), saturating_int(lost));
    }
    case GuiValueEnum::playerRank: {
        const int32_t rank = saturating_int(player_rank());
        // Place 0, as for a lone survival player, gives an empty text.
        return rank > 0 ? player_rank_text(rank) : String();
    }
    case GuiValueEnum::versusResultText:
        return versus_result();
    default:
        return std::nullopt;
    }
}

// Follows the nullopt rule of result_text. The neutral number differs from value to value (0, 1 or
// -1), so a new case has to choose its own.
std::optional<float> result_cursor(GuiValueEnum value)
{
    gui_sources::StageSummaryByNeed summary;
    switch (value) {
    case GuiValueEnum::stageName:
        return stage_number();
    case GuiValueEnum::retryBonusId:
        // Shifted by one so that help id 0 gives 1 and stays distinct from the 0 of having no
        // campaign.
        return campaign() ? static_cast<float>(campaign()->get_HelpId()) + 1.0f : 0.0f;
    case GuiValueEnum::stageTime:
        return stage_time();
    case GuiValueEnum::stageTimeBonus:
        // No summary gives 1, while a summary without a result for this player gives 0. The
        // bonuses below give 0 in both cases.
        return summary ? (result() ? result()->timeBonus : 0.0f) : 1.0f;
    case GuiValueEnum::playerLifeBonus:
        return summary && result() ? result()->lifeBonus : 0.0f;
    case GuiValueEnum::playerStarBonus:
        return summary && result() ? result()->starBonus : 0.0f;
    case GuiValueEnum::playerBaseScore:
        return summary && result() ? result()->baseScore : 0.0f;
    case GuiValueEnum::stageTotalScore:
        return summary ? summary->totalScore : 0.0f;
    case GuiValueEnum::stageScoreMalus:
        return score_multiplier();
    case GuiValueEnum::stageScoreMalusScore:
        // The total already contains the multiplier, so dividing by it recovers the score before
        // the malus. A total of 800 at 0.8 gives 800 - 1000 = -200, a negative number for a loss.
        return summary ? summary->totalScore - summary->totalScore / summary->scoreMultiplier : 1.0f;
    case GuiValueEnum::playerRank:
        return player_rank();
    case GuiValueEnum::stageRank:
        return summary ? static_cast<float>(summary->totalRank) : -1.0f;
    case GuiValueEnum::stageResultStep:
        return stage_result_step();
    default:
        return std::nullopt;
    }
}

// False is a real answer, also given when the summary or the player's result is missing; nullopt
// again marks a value not handled here.
std::optional<bool> result_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::isYIslandUnlocked:
        return y_island_unlocked();
    case GuiValueEnum::hasPlayerLifeBonusNoDamage:
        return gui_sources::stage_summary() && result() && result()->noDamage;
    case GuiValueEnum::hasPlayerNewLife:
        return gui_sources::stage_summary() && result() && result()->displayExtraContinue;
    default:
        return std::nullopt;
    }
}

// Null has two meanings here, a value without a sprite and a stage rank whose sprite is not
// available.
std::shared_ptr<SpriteData> result_sprite(GuiValueEnum value)
{
    return value == GuiValueEnum::stageRank ? stage_rank_sprite() : nullptr;
}

}  // namespace gui_values
