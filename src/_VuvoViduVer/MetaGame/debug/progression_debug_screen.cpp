/*
 * Edits best results through one shared Choice object, whose fields the selectors change by name.
 * After each input turn handle_input derives the board and the score from those fields and
 * rewrites the entry that shows them. Option 1 and unlock_all both write through set_best_score
 * into the global saveGame. These edits stay in memory until save_save_game runs, which the
 * DBG_SAVE entry calls.
 */
#include "_VuvoViduVer/MetaGame/debug/progression_debug_screen.h"

#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "platform/store_services.h"
#include "schema/main_ranks.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <string>
#include <vector>

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

String text_of(const char* key)
{
    return main_::get_string(String(key));
}

// Adds a selector over 0 to last inclusive, so a last of 3 gives four options. The field is named
// as in the KEX_CLASS list of Choice, and the options are filled in before end_init.
void add_int_list(MenuScreen& screen, const char* key, const std::shared_ptr<ProgressionDebugScreen::Choice>& choice,
                  const char* field, int32_t last)
{
    auto& entry = screen.add_menu_entry_selector<int32_t>(text_of(key), choice, field, 0);
    for (int32_t value = 0; value <= last; ++value) entry.optionList.push_back(value);
    entry.end_init();
}

// Overwrites the score without comparing, so a lower rank also lowers an existing best. The
// created flag is needed only for the call.
void set_best_score(const String& board, const String& id, int32_t score)
{
    bool created = false;
    saveGame->get_or_create_stage_results(board)->get_or_create_results(id, created)->score = score;
}

}  // namespace

ProgressionDebugScreen::ProgressionDebugScreen() : MenuScreen(String("DEBUG PROGRESSION"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiMainSub;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    add_menu_entry_enum<Campaign::ModeEnum>(text_of("DBG_MODE"), choice, "mode", 0, nullptr);
    // These ranges are fixed and do not follow the configuration; handle_input clamps the tier and
    // stage when it looks up the score, but builds the board id from the values as chosen.
    add_int_list(*this, "DBG_TIER", choice, "tierId", 3);
    add_int_list(*this, "DBG_STAGE", choice, "stageId", 11);
    add_int_list(*this, "DBG_DIFFICULTY", choice, "difficultyId", 4);
    add_menu_entry_enum<RankEnum>(text_of("DBG_RANK"), choice, "rank", 0, nullptr);
    std::vector<String> ids;
    if (root_content_loaded()) {
        const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
        // Empty slots are skipped; the id is taken from the character's asset path, split at '/'.
        for (int32_t i = 0; i < (playables.is_null() ? 0 : playables.Length()); ++i)
            if (playables[i]) ids.emplace_back(utils::split_and_get(playables[i]->characterRef.Path().view_or_empty(), '/', -1));
    }
    // The player counts share the selector with the characters and are offered even when no root
    // content is loaded.
    for (const char* players : {"2p", "3p", "4p"}) ids.emplace_back(players);
    add_menu_entry_string(text_of("DBG_CHR_OR_MP_ID"), choice, "chrOrMultiplayerId", Array<String>::from(ids), 0);
    add_menu_entry(text_of("DBG_SAVE"), [](int32_t) { save_save_game(); }, 0);
    // handle_input writes through this pointer every turn, so the entry must keep its address
    // while the entries below are added.
    leaderboardIdMenuEntry = &add_menu_entry(String(), nullptr, 0);
    add_menu_entry(text_of("DBG_UNLOCK_ALL"), [this](int32_t) { unlock_all(); }, 0);
    // Replaces the save game in memory only; save_save_game is not called here.
    add_menu_entry(text_of("DBG_CLEAR_SAVEGAME"), [](int32_t) { saveGame = std::make_shared<SaveGame>(); }, 0);
    add_menu_entry(text_of("DBG_RESET_STATS"), [](int32_t) {
        platform::reset_stats();
        achievementIdSet.clear();
    }, 0);
}

void ProgressionDebugScreen::handle_input()
{
    // The base runs first so that a selector changed in this turn already counts in the board and
    // score below.
    MenuScreen::handle_input();
    Choice& c = *choice;
    if (c.mode == Campaign::ModeEnum::story || c.mode == Campaign::ModeEnum::arcade) c.tierId = 0;
    const auto& tiers = main_::get_MetaGameConfig()->challengeTierArray;
    const auto tier = utils::try_get_or_clamp_index_at(tiers, c.tierId);
    const auto stage = tier ? utils::try_get_or_clamp_index_at(tier->stageArray, c.stageId) : nullptr;
    // A missing tier or stage gives a score of 0, which option 1 would then write like any other.
    score = stage ? main_::get_score_for_rank(static_cast<int32_t>(c.rank), stage->get_s_rank_par(c.difficultyId)) : 0;
    leaderboardId = Campaign::get_leaderboard_id(c.mode, c.tierId, c.stageId, c.difficultyId);
    leaderboardIdMenuEntry->text = main_::get_string(String("DBG_LEADERBOARDS"), leaderboardId, String(std::to_string(score)));
    if (is_just_pressed(ActionEnum::option1)) set_best_score(leaderboardId, c.chrOrMultiplayerId, score);
}

// Writes rank C scores for the chosen character or player count on the challenge boards alone. As
// set_best_score does not compare, a better result there is replaced too.
void ProgressionDebugScreen::unlock_all() const
{
    const std::shared_ptr<MetaGameConfigData> configuration = main_::get_MetaGameConfig();
    const auto count = [](const auto& array) { return array.is_null() ? 0 : array.Length(); };
    // The pack count is one past the last index, so no pack is left to unlock.
    saveGame->nextUnlockablePackId = count(configuration->unlockablePackArray);
    for (int32_t difficulty = 0; difficulty < count(configuration->campaignDifficultyModeArray); ++difficulty) {
        for (int32_t tier = 0; tier < count(configuration->challengeTierArray); ++tier) {
            // Missing tiers and stages are skipped without renumbering: if tier 1 is empty, the
            // next board still carries tier 2.
            if (!configuration->challengeTierArray[tier]) continue;
            const auto& stages = configuration->challengeTierArray[tier]->stageArray;
            for (int32_t stage = 0; stage < count(stages); ++stage) {
                if (!stages[stage]) continue;
                const String board = Campaign::get_leaderboard_id(Campaign::ModeEnum::challenge, tier, stage, difficulty);
                set_best_score(board, choice->chrOrMultiplayerId,
                               main_::get_score_for_rank(static_cast<int32_t>(RankEnum::C), stages[stage]->get_s_rank_par(difficulty)));
            }
        }
    }
    // Progression is stored by index in the playable array, so empty slots are counted here,
    // unlike in the id list of the constructor.
    for (int32_t playable = 0; playable < count(configuration->playableCharacterArray); ++playable)
        saveGame->set_alternative_moves_progression(playable, 9999);
}

}  // namespace program
