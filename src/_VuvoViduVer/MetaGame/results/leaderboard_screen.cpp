/*
 * Builds the leaderboard menu for a survival, arcade, stage or challenge board. The constructors
 * choose titles and leaderboardId, then create_menu_entries lists the local results and requests
 * the online board. handle_input polls that request and, on success, rebuilds the list with the
 * online rows behind the local ones. menuEntriesToSkip holds the number of local rows, which
 * handle_input uses to keep the selection on the online ones.
 */
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"

#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_cache.h"
#include "platform/main_text.h"
#include "platform/store_services.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "schema/survival_global_stats.h"

#include <algorithm>
#include <map>
#include <string>

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;

String text_of(const char* key)
{
    return main_::get_string(String(key));
}

// The portrait of a playable character, empty when it or its definition is not at hand.
AssetRef_s<SpriteData> portrait_of(const std::shared_ptr<MetaGameConfigData::PlayableCharacter>& playable)
{
    if (!playable) return {};
    const auto character = asset_cache::try_get_asset_in_cache<CharacterData>(playable->characterRef.Path());
    return character ? character->portraitSpriteRef : AssetRef_s<SpriteData>();
}

AssetRef_s<SpriteData> rank_picture(int32_t rank)
{
    return utils::try_get_or_clamp_index_at(main_::get_Globals()->guiRankArray, rank);
}

// Looks only at the second character, in lower case: "2p" matches, "2P" and "p" do not.
bool is_multiplayer_id(std::string_view id)
{
    return id.size() >= 2 && id[1] == 'p';
}

}  // namespace

// A weekId of 0 or more opens that week's board, a negative one the random board. The entries come
// last because the request needs leaderboardId.
LeaderboardScreen::LeaderboardScreen(int32_t weekId) : survivalChallengeWeekId(weekId)
{
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiLeaderboards;
    screenTitle = text_of("SURVIVAL");
    if (weekId >= 0) {
        leaderboardId = String(platform::get_weekly_leaderboard_id(weekId));
        screenSubTitle = text_of("RUN_WEEKLY_SIMPLE");
    } else {
        leaderboardId = String("survival_random");
        screenSubTitle = text_of("RUN_RANDOM");
    }
    create_menu_entries(true);
}

// survivalChallengeWeekId is not set here; create_menu_entries takes the campaign rows only while
// it is -2.
LeaderboardScreen::LeaderboardScreen(Campaign::ModeEnum gameMode_, int32_t tierId_, int32_t stageId_, int32_t difficultyId_)
    : gameMode(gameMode_), tierId(tierId_), stageId(stageId_), difficultyId(difficultyId_)
{
    mainMenuBackground = MainMenuBackgroundEnum::option;
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiLeaderboards;
    leaderboardId = Campaign::get_leaderboard_id(gameMode, tierId, stageId, difficultyId);
    if (gameMode == Campaign::ModeEnum::arcade) {
        screenTitle = text_of("ARCADE");
        screenSubTitle = main_::get_difficuly_name(difficultyId);
    } else if (tierId != 0) {
        // Tier 2, stage 3 reads the text CHALLENGE_NAME_2_3. Tier 0 holds the plain stages, whose
        // title shows stageId + 1 because ids start at 0.
        screenTitle = main_::get_string(String("CHALLENGE_NAME_" + std::to_string(tierId) + "_" + std::to_string(stageId)));
        screenSubTitle = String();
    } else {
        screenTitle = main_::get_string(String("STAGE_W_NUMBER"), stageId + 1);
        screenSubTitle = main_::get_difficuly_name(difficultyId);
    }
    create_menu_entries(true);
}

// One row for each non-null result saved under leaderboardId, in saved order; create_menu_entries
// sorts them.
std::vector<LeaderboardScreen::EntryData> LeaderboardScreen::local_campaign_rows()
{
    std::vector<EntryData> rows;
    const std::shared_ptr<MetaGameConfigData> configuration = main_::get_MetaGameConfig();
    const auto tier = utils::try_get_or_clamp_index_at(configuration->challengeTierArray, tierId);
    const auto stage = tier ? utils::try_get_or_clamp_index_at(tier->stageArray, stageId) : nullptr;
    const auto results = saveGame->get_or_create_stage_results(leaderboardId);
    for (const auto& result : results->characterOrMultiplayerResultList) {
        if (!result) continue;
        // In arcade the rank belongs to the difficulty, so all rows show the same one; elsewhere
        // it follows from the row's score, or is 0 when the stage is not found.
        const int32_t rank = gameMode == Campaign::ModeEnum::arcade ? saveGame->get_arcade_rank(difficultyId)
                             : stage                                ? stage->get_rank_for_score(result->score, difficultyId)
                                                                    : 0;
        EntryData row;
        const std::string_view id = result->id.view_or_empty();
        if (!is_multiplayer_id(id)) row.character = portrait_of(configuration->get_playable(result->id));
        row.multiplayerId = String(utils::to_upper(id));
        row.rank = rank_picture(rank);
        row.score = result->score;
        row.time = result->time;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Both maps share one key scheme: 0 and up is an index into playableCharacterArray, while -2 to -4
// stand for that many players, so key -3 becomes the row "3P". The score shown is the highest
// level reached; rank and time stay unset.
std::vector<LeaderboardScreen::EntryData> LeaderboardScreen::local_survival_rows() const
{
    std::vector<EntryData> rows;
    const SurvivalGlobalStats& stats = SurvivalGlobalStats::get_stats();
    const std::map<int32_t, int32_t>& best = survivalChallengeWeekId < 0 ? stats.maxLevelIdAttainedRandomByPlayableId
                                                                         : stats.maxLevelIdAttainedWeeklyChallengeByPlayableId;
    const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
    for (int32_t i = 0; i < (playables.is_null() ? 0 : playables.Length()); ++i) {
        const auto found = best.find(i);
        if (found == best.end()) continue;
        EntryData row;
        row.character = portrait_of(playables[i]);
        row.score = found->second;
        rows.push_back(std::move(row));
    }
    for (int32_t players = 2; players <= 4; ++players) {
        const auto found = best.find(-players);
        if (found == best.end()) continue;
        EntryData row;
        row.multiplayerId = String(std::to_string(players) + "P");  // as the campaign rows name them
        row.score = found->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Keeps a std::string copy of the id and rebuilds it only when the id differs, so polling from
// handle_input does not make a new string each time.
const std::string& LeaderboardScreen::board_name()
{
    if (boardName != leaderboardId.view_or_empty()) boardName = std::string(leaderboardId.view_or_empty());
    return boardName;
}

// Called with true to list the local rows and send the request, and with false once the results
// are in. Both calls start from an empty list, so local rows are not doubled.
void LeaderboardScreen::create_menu_entries(bool requestOnline)
{
    entryList.Clear();
    if (root_content_loaded()) {
        std::vector<EntryData> rows = survivalChallengeWeekId == -2 ? local_campaign_rows() : local_survival_rows();
        // Highest score first; the stable sort keeps rows of equal score in the order they were
        // built.
        std::stable_sort(rows.begin(), rows.end(), [](const EntryData& a, const EntryData& b) { return a.score > b.score; });
        for (EntryData& row : rows)
            add_menu_entry(String(), [](int32_t) {}, 0).userData = std::make_shared<EntryData>(std::move(row));
    }
    // Must be taken between the local and the online rows, as it marks where the online ones
    // begin.
    menuEntriesToSkip = entry_count();
    if (requestOnline)
        platform::start_get_leaderboard_content(board_name(), rowsPerGroup, 1, rowsPerGroup);
    else
        add_online_rows();
}

// Adds up to rowsPerGroup rows from each of three views: world best under sub-menu 2, around the
// local player under 1, friends under 3. Without a result the list keeps just its local rows.
void LeaderboardScreen::add_online_rows()
{
    platform::LeaderboardContent_s content;
    if (!platform::get_leaderboard_content_result(board_name(), content)) return;
    const auto first = [](const std::vector<platform::LeaderboardEntry_s>& view) {
        return std::min(view.size(), static_cast<size_t>(rowsPerGroup));
    };
    for (size_t i = 0; i < first(content.worldBest); ++i) add_leaderboard_entry(content.worldBest[i], 2);
    const MachineId_s local = platform::LocalMachine();
    for (size_t i = 0; i < first(content.worldAroundLocal); ++i) {
        add_leaderboard_entry(content.worldAroundLocal[i], 1);
        // The row just added is the last one, so its index is entry_count() - 1; the player's own
        // row starts out selected.
        if (content.worldAroundLocal[i].machineId == local) selectedMenuEntryId = entry_count() - 1;
    }
    for (size_t i = 0; i < first(content.friendBest); ++i) add_leaderboard_entry(content.friendBest[i], 3);
}

void LeaderboardScreen::add_leaderboard_entry(const platform::LeaderboardEntry_s& entry, int32_t subMenuId)
{
    const MachineId_s machine = entry.machineId;
    // The callback holds its own copy of the machine id, because entry belongs to a content object
    // that ends with add_online_rows.
    MenuEntry& row = add_menu_entry(String(), subMenuId, nullptr, [machine](int32_t) { platform::show_gamer_profile(machine); });
    auto data = std::make_shared<EntryData>();
    data->position = entry.rank;
    data->userName = String(platform::get_machine_display_name(machine));
    data->score = entry.score;
    row.userData = std::move(data);
}

void LeaderboardScreen::handle_input()
{
    // Polls until the request succeeds or fails. A failure also sets the flag, which ends the
    // polling and leaves the local rows on screen.
    if (!gotLeaderboardResults) {
        const RequestStatusEnum status = platform::get_requested_leaderBoard_status(board_name());
        if (status == RequestStatusEnum::success) {
            gotLeaderboardResults = true;
            create_menu_entries(false);
        } else if (status == RequestStatusEnum::fail) {
            gotLeaderboardResults = true;
        }
        isRefreshingLeaderboards = status == RequestStatusEnum::pending;
    }
    MenuScreen::handle_input();
    // Runs after the base class has moved the selection, to take it off the local rows. With 3
    // local and 10 online rows, index 0 goes to 3, the first online row, and index 2 goes to 12,
    // the last.
    if (selectedMenuEntryId == 0) selectedMenuEntryId = menuEntriesToSkip;
    else if (selectedMenuEntryId > 0 && selectedMenuEntryId < menuEntriesToSkip) selectedMenuEntryId = entry_count() - 1;
    // With no online rows nothing can be selected, so the selection and its action text are
    // cleared.
    if (menuEntriesToSkip == entry_count()) {
        selectedMenuEntryId = -1;
        aMenuAction = String();
    }
}

void LeaderboardScreen::update_gui()
{
    GameScreen::update_gui();
    if (main_::get_NoOnline())
        if (GuiNodeInstance* unavailable = find_gui_node("LB_UNAVAILABLE")) unavailable->_isHidden = true;
}

}  // namespace program
