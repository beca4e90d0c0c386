/*
 * Builds the front end's main list and reacts to it. The list, a parallel array of replicated
 * submenu values and the left and right links are built together, at construction, on regained
 * focus and when the machine enters or leaves a session. Each input turn the master first
 * publishes its cursor, then a stale list is rebuilt, and then input goes either to normal
 * navigation or to the hidden combinations. Entries that start a mode store a new mode object in
 * the global state before opening the next screen, so that screen finds it in place.
 */
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"

#include "_VuvoViduVer/MetaGame/screens/challenge_tier_screen.h"
#include "_VuvoViduVer/MetaGame/screens/difficulty_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/screens/player_count_screen.h"
#include "_VuvoViduVer/MetaGame/screens/stage_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/versus_config_screen.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_context.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

#include <algorithm>
#include <vector>

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Submenu = MenuScreen::SubmenuEnum;

// The configuration the entries read; an empty one before the root content loads.
std::shared_ptr<MetaGameConfigData> configuration()
{
    // Callers can dereference the result without a check, even before the content is loaded.
    return GameScreen::root_content_loaded() ? main_::get_MetaGameConfig() : std::make_shared<MetaGameConfigData>();
}

// The returned pointer and the one in the global state share one object, so what a caller sets
// afterwards, such as the tier, is seen through the state as well.
std::shared_ptr<Campaign> store_campaign(Campaign::ModeEnum mode)
{
    auto campaign = std::make_shared<Campaign>();
    campaign->mode = mode;
    campaign->tierId = 0;
    online::GlobalState()->gameMode = campaign;
    return campaign;
}

void push(std::shared_ptr<GameScreen> screen)
{
    program::get_ScreenManager().add_screen(std::move(screen));
}

const String& hi_scores_key()
{
    // Built once and kept, because the label is set on every turn the cursor rests on the
    // challenges entry.
    static const String key("BTN_HI_SCORES");
    return key;
}

}  // namespace

MainMenuScreen::MainMenuScreen() : MenuScreen(String("MAIN_MENU"), String())
{
    overrideCancelButton = true;
    bMenuAction = String();  // cancel does nothing here: no hint offers it
    // The globals belong to the root content, so they are read after it has loaded.
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->mainMenuScreenGui;
    publish_submenu(Submenu::main_menu);
    transitionOutDuration = 10;
    add_menu_entries();
    mainMenuBackground = MainMenuBackgroundEnum::main;
    audio::set_music_manager_state("menu_main", true, true);
}

void MainMenuScreen::add_entry(const char* key, int32_t subMenuId, std::shared_ptr<GameCondition> condition,
                               std::function<void(int32_t)> action, std::optional<SubmenuEnum> submenu)
{
    // The count before the append is the id the new entry will get, so this must run before
    // add_menu_entry or each value would sit one slot too far. The array has 12 slots and the
    // longest list, the offline one, has 7 + 1 + 3 + 1 = 12 entries: another entry needs a larger
    // array.
    entrySubmenus[static_cast<size_t>(entry_count())] = submenu;
    add_menu_entry(shell().get_string(String(key)), subMenuId, std::move(condition), std::move(action));
}

void MainMenuScreen::add_menu_entries()
{
    // The list and its submenu values are emptied together, because a rebuild appends from id 0
    // again.
    entryList.Clear();
    entrySubmenus.fill(std::nullopt);
    // Regaining focus rebuilds the list, so coming back from the join screens also clears this
    // flag.
    gui_context::isJoinScreenPath = false;
    const std::shared_ptr<MetaGameConfigData> settings = configuration();

    add_entry("STORY", 0, nullptr, [](int32_t) {
        store_campaign(Campaign::ModeEnum::story);
        push(std::make_shared<StorySaveSlotScreen>());
    }, Submenu::story);
    add_entry("STAGE_SELECT", 0, settings->stageSelectUnlockCondition, [](int32_t) {
        store_campaign(Campaign::ModeEnum::challenge);
        push(std::make_shared<StageSelectScreen>());
    }, Submenu::stage_select);
    // The mode is stored in the box's callback, so opening the prompt alone leaves the global
    // state as it was.
    add_entry("ARCADE", 0, settings->arcadeUnlockCondition, [this](int32_t) {
        add_message_box_screen(shell().get_string(String("ARCADE_PROMPT")), [] {
            store_campaign(Campaign::ModeEnum::arcade);
            push(std::make_shared<DifficultySelectionScreen>());
        }, MessageBoxButtonsEnum::okCancel);
    }, Submenu::arcade);
    add_entry("CHALLENGES", 0, settings->challengesUnlockCondition, [](int32_t source) {
        auto campaign = store_campaign(Campaign::ModeEnum::challenge);
        campaign->difficultyId = -1;
        const auto& tiers = configuration()->challengeTierArray;
        // Tier 0 is the one the campaign modes use, so a choice between challenge tiers exists
        // from three tiers up. With two, tier 1 is set directly and the tier screen is skipped.
        if (!tiers.is_null() && tiers.Length() > 2) {
            push(std::make_shared<ChallengeTierScreen>());
        } else {
            campaign->tierId = 1;
            push(std::make_shared<CharacterSelectionScreen>(source));
        }
    }, Submenu::challenges);
    add_entry("SURVIVAL", 0, nullptr, [](int32_t) {
        online::GlobalState()->gameMode = std::make_shared<GameMode::Survival>();
        push(std::make_shared<SurvivalIntroScreen>());
    }, Submenu::survival);
    // Read once per build; the entries depending on it stay right because handle_input rebuilds
    // the list when the session state changes.
    const bool online = online::GlobalMode() != online::GlobalModeEnum::offline;
    add_entry("TRAINING", 0, online ? std::make_shared<GameCondition::Constant>(false, String()) : nullptr, [](int32_t) {
        online::GlobalState()->gameMode = std::make_shared<GameMode::Training>();
        push(std::make_shared<TrainingSelectScreen>());
    }, Submenu::training);
    add_entry("BATTLE", 0, nullptr, [](int32_t) {
        online::GlobalState()->gameMode = std::make_shared<GameMode::Versus>();
        push(std::make_shared<VersusConfigScreen>());
    }, Submenu::battle);

    if (main_::get_NoOnline()) {
        offlineMenuEntries = true;
    } else if (!online) {
        add_entry("JOIN", 1, nullptr, [this](int32_t source) {
            // Checked at the press rather than when the list is built, as the connection can
            // change in between.
            if (!platform::online_service_is_connected()) {
                add_message_box_screen(shell().get_string(String("JOIN_NO_ONLINE")));
                return;
            }
            gui_context::isJoinScreenPath = true;
            // With a limit other than 4 there is no player count to ask for, but the count
            // screen's init must still run before the join screen opens.
            if (online::MaxPlayerCountOnline() == 4) {
                push(std::make_shared<PlayerCountScreen>(source));
            } else {
                PlayerCountScreen::init(source);
                push(std::make_shared<LobbyJoinScreen>(source));
            }
        }, Submenu::quit_online_session);
        // Records which kind of list was built; handle_input compares it with the session state to
        // detect a stale one.
        offlineMenuEntries = true;
    } else {
        add_entry("QUIT_ONLINE_SESSION", 1, nullptr, [](int32_t) {
            online::quit_lobby_and_reset(nullptr);
            // Asked after quitting, so the answer is the one that holds once the lobby has been
            // left. The lambda captures nothing, so it does not touch the screen it pops.
            if (!online::IsMaster()) return;
            mainMenu.pop_screen();
            mainMenu.add_screen(std::make_shared<MainMenuScreen>());
        }, Submenu::quit_online_session);
        offlineMenuEntries = false;
    }
    if (offlineMenuEntries) {
        add_entry("HOW_TO_PLAY", 2, nullptr, [](int32_t) { push(std::make_shared<HowToPlayScreen>()); }, std::nullopt);
        add_entry("EXTRA", 2, nullptr, [](int32_t) { push(std::make_shared<ExtrasLoadingScreen>()); }, Submenu::extra);
        add_entry("OPTIONS", 2, nullptr, [](int32_t) { push(std::make_shared<OptionsScreen>()); }, Submenu::options);
    }
    add_entry("EXIT", 2, nullptr, [this](int32_t) {
        add_message_box_screen(shell().get_string(String("EXIT_PROMPT")), [] {
            // The host may have no game object, in which case nothing happens.
            if (fna::Game* game = xna::game()) game->Exit();
        }, MessageBoxButtonsEnum::yesNo);
    }, Submenu::exit);
    // Must come last: the links are entry ids, which are final once the whole list exists.
    link_groups_side_by_side();
}

void MainMenuScreen::link_groups_side_by_side()
{
    std::array<std::vector<int32_t>, groupCount> groups;
    for (int32_t id = 0; id < entry_count(); ++id) {
        const int32_t group = entry_at(id)->subMenuId;
        // An entry with a group number outside the range gets no side links.
        if (group >= 0 && group < groupCount) groups[static_cast<size_t>(group)].push_back(id);
    }
    // The groups present, in order: a missing one (no session entry with
    // "-noonline") is stepped over.
    std::vector<const std::vector<int32_t>*> columns;
    // The columns point into the array above, which is not changed any more.
    for (const auto& group : groups)
        if (!group.empty()) columns.push_back(&group);
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t row = 0; row < columns[c]->size(); ++row) {
            MenuEntry& entry = *entry_at((*columns[c])[row]);
            const auto beside = [row](const std::vector<int32_t>& column) {
                // Offline, the groups hold ids 0-6, 7 and 8-11. Entry 5 is on row 5 and goes right
                // to 7, the last row of a one-entry group; entry 7 goes left to 0 and right to 8.
                // With "-noonline" the groups are 0-6 and 7-10, so entry 6 goes right to 10.
                return column[std::min(row, column.size() - 1)];
            };
            // The outer columns get no link on their outer side, so the groups do not wrap round.
            if (c > 0) entry.menuLeftId = beside(*columns[c - 1]);
            if (c + 1 < columns.size()) entry.menuRightId = beside(*columns[c + 1]);
        }
}

std::optional<MenuScreen::SubmenuEnum> MainMenuScreen::submenu_of_entry(int32_t index) const
{
    if (index < 0 || index >= entry_count()) return std::nullopt;
    return entrySubmenus[static_cast<size_t>(index)];
}

void MainMenuScreen::publish_cursor()
{
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    // A new record is made just when the current menu is of another kind, as each one advances the
    // menu id. The static_cast below relies on this check.
    if (!std::dynamic_pointer_cast<MetaGameGlobalState::Menu::MainMenu>(state->currentMenu))
        state->set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::MainMenu>());
    // Back on the main menu, the mode a set-up screen had stored is dropped.
    state->gameMode = nullptr;
    auto& menu = static_cast<MetaGameGlobalState::Menu::MainMenu&>(*state->currentMenu);
    menu.current = Submenu::main_menu;
    if (const auto submenu = submenu_of_entry(get_selected_menu_entry_id(0))) menu.selected = *submenu;
}

void MainMenuScreen::handle_input()
{
    audio::set_music_manager_state("menu_main", true, true);
    audio::stop_survival_music();
    const bool master = online::IsMaster();
    // Done before navigation, so a cursor move made in this turn is published in the next one.
    if (master) publish_cursor();
    // After a session ends the mode is offline while the flag is still false, so the two differ
    // and the list is rebuilt; the build sets the flag, which stops it repeating.
    if ((online::GlobalMode() == online::GlobalModeEnum::offline) != offlineMenuEntries) add_menu_entries();
    // The constant is a list position: STORY 0, STAGE_SELECT 1, ARCADE 2, CHALLENGES 3. Inserting
    // an entry before CHALLENGES means changing it.
    if (get_selected_menu_entry_id(0) == challengesEntry) {
        set_label(xMenuAction, shell().get_string(hi_scores_key()));
        if (master && is_just_pressed(ActionEnum::option1)) {
            push(std::make_shared<LeaderboardScreen>(Campaign::ModeEnum::challenge, 1, 0, 0));
            // Returns so that the rest of the turn's input does not act on this menu with the
            // boards just opened.
            return;
        }
    } else {
        set_label(xMenuAction, String());
    }
    // A client navigates as usual even while holding option 1; the combinations belong to the
    // master.
    if (!master || !is_pressed(ActionEnum::option1)) {
        MenuScreen::handle_input();
        return;
    }
    test_hidden_combinations();
}

void MainMenuScreen::test_hidden_combinations()
{
    // Pause must be newly pressed, so holding the buttons triggers once. The checks below are
    // independent, and several can fire on one press.
    if (!is_just_pressed(ActionEnum::pause)) return;
    if (is_pressed(ActionEnum::menuUp)) {
        audio::post_event("unlock_pib");
        saveGame->pibUnlocked = true;
    }
    if (is_pressed(ActionEnum::option2)) audio::post_event("easter_egg_gibberish_01");
    if (is_pressed(ActionEnum::select)) audio::post_event("easter_egg_gibberish_02");
}

void MainMenuScreen::update_gui()
{
    GameScreen::update_gui();
    // The layout has two versions of the first group; exactly one is shown. Any node may be absent
    // from the layout, hence the null checks.
    const bool japanese = config && config->currentLanguage.view_or_empty() == "ja";
    GuiNodeInstance* group0 = find_gui_node("Menu Group 0");
    GuiNodeInstance* group0Japanese = find_gui_node("Menu Group 0 JP");
    if (group0) group0->_isHidden = japanese;
    if (group0Japanese) group0Japanese->_isHidden = !japanese;
    if (!main_::get_NoOnline()) return;
    // Without the session group, the two remaining groups are shifted by 50 in opposite
    // directions. The offsets are assigned, not added, so repeating this each update does not make
    // them drift.
    if (group0) group0->_posOffset.y = 50.0f;
    if (group0Japanese) group0Japanese->_posOffset.y = 50.0f;
    if (GuiNodeInstance* group2 = find_gui_node("Menu Group 2")) group2->_posOffset.y = -50.0f;
}

const char* MainMenuScreen::join_failure_key(online::LobbyJoinFailureEnum failure)
{
    switch (failure) {
    case online::LobbyJoinFailureEnum::versionMismatch: return "LOBBY_END_VERSION_MISMATCH";
    case online::LobbyJoinFailureEnum::disconnected: return "LOBBY_END_LOBBY_TIMEOUT";
    case online::LobbyJoinFailureEnum::lobbyFull: return "XB1_LOBBY_FULL";
    // Failures without a text of their own share the general message.
    default: return "LOBBY_JOIN_FAIL";
    }
}

void MainMenuScreen::on_connection_failed()
{
    // The reason is read from the online layer now, as the callback itself carries none.
    add_message_box_screen(shell().get_string(String(join_failure_key(online::LastJoinFailure()))));
}

}  // namespace program
