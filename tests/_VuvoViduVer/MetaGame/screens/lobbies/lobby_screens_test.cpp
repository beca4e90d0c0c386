// The lobby screens: the metadata each game advertises, the browser's
// filters, the places the create popup offers, and the join screen over a
// scripted lobby browser (what it lists, locks, and where the cursor goes,
// what a refresh or a join holds back, and slot 0 without a controller).
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_filters_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_metadata.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/scripted_store_client.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Campaign = GameMode::ChallengeOrCampaign;
using Join = program::LobbyJoinScreen;
using Pairs = platform::MetadataPairs;

// Stages count from zero here and from one in the metadata, so a stage of 3 is advertised as "4".
std::shared_ptr<Campaign> campaign(Campaign::ModeEnum mode, int32_t tier, int32_t stage, int32_t difficulty)
{
    auto result = std::make_shared<Campaign>();
    result->mode = mode;
    result->tierId = tier;
    result->stageId = stage;
    result->difficultyId = difficulty;
    return result;
}

// The table sets each kind of game against the exact pairs it advertises. A challenge with a tier
// sends the tier and no difficulty, while one with tier 0 is advertised as another game mode and
// does send its difficulty. Training sends the version alone.
TEST(LobbyMetadata, EachGameAdvertisesItsCodeStageAndDifficulty)
{
    auto weekly = std::make_shared<GameMode::Survival>();
    // Only the fact that a week is set is advertised: week 12 becomes a survival_weekly of "1",
    // and a survival game without a week leaves the key out.
    weekly->challengeWeekId = 12;
    auto versus = std::make_shared<GameMode::Versus>();
    const struct {
        const char* name;
        std::shared_ptr<GameMode> mode;
        Pairs expected;
    } cases[] = {
        {"story", campaign(Campaign::ModeEnum::story, 0, 3, 2),
         {{"game_mode", "1"}, {"game_stage", "4"}, {"difficulty", "2"}, {"version", "release08"}}},
        {"challenge tier 2", campaign(Campaign::ModeEnum::challenge, 2, 0, 1),
         {{"game_mode", "4"}, {"tier", "2"}, {"game_stage", "1"}, {"version", "release08"}}},
        {"stage select", campaign(Campaign::ModeEnum::challenge, 0, 0, 1),
         {{"game_mode", "2"}, {"game_stage", "1"}, {"difficulty", "1"}, {"version", "release08"}}},
        {"arcade", campaign(Campaign::ModeEnum::arcade, 0, 2, 3),
         {{"game_mode", "3"}, {"game_stage", "3"}, {"difficulty", "3"}, {"version", "release08"}}},
        {"weekly survival", weekly, {{"game_mode", "6"}, {"survival_weekly", "1"}, {"version", "release08"}}},
        {"random survival", std::make_shared<GameMode::Survival>(), {{"game_mode", "6"}, {"version", "release08"}}},
        {"versus", versus, {{"game_mode", "5"}, {"game_stage", "1"}, {"version", "release08"}}},
        {"training", std::make_shared<GameMode::Training>(), {{"version", "release08"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(program::lobby_metadata_of(c.mode.get()), c.expected) << c.name;

    // The whole text must be a number that fits. An empty text, a lone sign, a fraction and a
    // value too large for 32 bits each give no number, while a negative one is accepted and left
    // to the caller to judge.
    for (const char* bad : {"", "x", "99999999999", "1.5", "-"}) EXPECT_FALSE(program::read_lobby_number(bad)) << bad;
    EXPECT_EQ(program::read_lobby_number("-3"), -3);
}

TEST(LobbyJoinFilters, OnlyChosenFiltersAreSentAndDifficultyOnlyForGamesThatHaveOne)
{
    using Mode = Join::GameModeFilterEnum;
    using Difficulty = Join::DifficultyFilterEnum;
    // A difficulty chosen together with challenges or survival is dropped, because those games
    // advertise none and the filter would match nothing. With all games it is kept. Easy is sent
    // as "0", so zero is a real choice here and not the absence of one.
    const struct {
        Mode mode;
        Difficulty difficulty;
        Pairs expected;
    } cases[] = {
        {Mode::all, Difficulty::all, {{"version", "release08"}}},
        {Mode::challenges, Difficulty::hard, {{"game_mode", "4"}, {"version", "release08"}}},
        {Mode::arcade, Difficulty::easy, {{"game_mode", "3"}, {"difficulty", "0"}, {"version", "release08"}}},
        {Mode::all, Difficulty::maniaPlus, {{"difficulty", "5"}, {"version", "release08"}}},
        {Mode::survival, Difficulty::normal, {{"game_mode", "6"}, {"version", "release08"}}},
    };
    for (const auto& c : cases) {
        Join::Filters filters;
        filters.gameMode = c.mode;
        filters.difficulty = c.difficulty;
        EXPECT_EQ(Join::filter_metadata(filters), c.expected) << static_cast<int>(c.mode);
    }
}

TEST(LobbyCreate, TheTypeAndThePlacesOfferedAreSettled)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // A number outside the known types falls back to a public lobby.
        EXPECT_EQ(program::LobbyCreateScreen::get_lobby_type(7), platform::LobbyTypeEnum::publicLobby);
        EXPECT_EQ(program::LobbyCreateScreen::get_lobby_type(1), platform::LobbyTypeEnum::privateLobby);

        // The constructor settles the shared configuration, so each case sets its values first and
        // reads them back after making a popup. Here 3 places fall to the single one that
        // two-player online play leaves, and the popup keeps one entry.
        program::config->maxOnlinePlayers = 3;
        program::LobbyCreateScreen twoPlayerOnline;
        EXPECT_EQ(twoPlayerOnline.entry_count(), 1);  // no places to choose
        EXPECT_EQ(program::config->maxOnlinePlayers, 1);

        online::set_online4P_enabled(true);
        // The lower end: even with four-player play enabled, zero places are raised to one.
        program::config->maxOnlinePlayers = 0;
        program::LobbyCreateScreen lone;
        EXPECT_EQ(program::config->maxOnlinePlayers, 1);
        // A second local player takes one of the four places, which leaves 4 - 2 = 2 for others.
        // The configured 3 therefore falls to 2, and the selector offers 1 and 2. The unknown
        // lobby mode 7 is reset to 0 in the same constructor.
        online::assign_controller_to_new_local_player(1);
        program::config->maxOnlinePlayers = 3;
        program::config->lobbyMode = 7;
        program::LobbyCreateScreen pair;
        EXPECT_EQ(program::config->maxOnlinePlayers, 2);
        EXPECT_EQ(program::config->lobbyMode, 0);
        auto* places = dynamic_cast<SelectorMenuEntry<int32_t>*>(pair.entry_at(1));
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->optionList, (std::vector<int32_t>{1, 2}));
    });
}

// A join screen over a scripted browser listing these lobbies.
struct JoinWorld {
    MenuWorld world;
    // Points into the client that the platform owns once it is installed, so it may be used only
    // while that client stays installed.
    ScriptedStoreClient* store = nullptr;
    // The same listings the store holds, so a change a test makes here, such as a new member
    // count, is seen by the screen at its next look.
    std::vector<std::shared_ptr<platform::StoreLobbyListing>> lobbies;

    JoinWorld()
    {
        auto client = std::make_unique<ScriptedStoreClient>();
        store = client.get();
        platform::install_store_client(std::move(client));
        platform::isLoggedOn = true;
        // Two difficulties, and only the second has a name at first, so an advertised difficulty
        // of "1" reads as "Hard".
        world.root->metaGameConfig->campaignDifficultyModeArray = {std::make_shared<MetaGameConfigData::CampaignDifficultyMode>(),
                                                                   std::make_shared<MetaGameConfigData::CampaignDifficultyMode>()};
        world.root->metaGameConfig->campaignDifficultyModeArray[1]->name = String("DIFFICULTY_HARD");
        world.root->add_texts("en", {{"STAGE_W_NUMBER", "Stage {0}"}, {"DIFFICULTY_HARD", "Hard"}, {"LOBBY_EMPTY", "No lobby"}});
    }
    // Adds a lobby in two places: the listing goes to the store, and its metadata to the
    // platform's table under the lobby's id. Each call needs an id of its own, or two lobbies
    // would share one set of metadata.
    void list(uint64_t id, const char* name, int32_t members, int32_t limit, Pairs metadata)
    {
        auto listing = std::make_shared<platform::StoreLobbyListing>();
        listing->id = id;
        listing->name = name;
        listing->memberCount = members;
        listing->memberLimit = limit;
        lobbies.push_back(listing);
        store->listed.push_back(listing);
        for (const auto& [key, value] : metadata) platform::lobbyDataByLobbyId[id][key] = value;
    }
    // Adds the screen and runs one tick, after which the finished request has been turned into
    // entries. A lobby listed after this call appears only after another refresh.
    std::shared_ptr<Join> open()
    {
        auto join = std::make_shared<Join>();
        program::mainMenu.add_screen(join);
        world.tick();
        return join;
    }
    // The texts in the order of the entries, with the two filter entries after the lobbies or
    // after the line that stands for none.
    static std::vector<std::string> texts(const program::MenuScreen& screen)
    {
        std::vector<std::string> result;
        for (const auto& entry : screen.entryList) result.emplace_back(entry->text.view_or_empty());
        return result;
    }
};

TEST(LobbyJoin, LobbiesWithRoomAreListedFullOnesLockAndTheCursorStaysOnThem)
{
    run_in_fresh_process([] {
        JoinWorld w;
        // Alice has 1 of 4 places taken and Dave 0 of 3, so both are listed. Bob's lobby is full
        // at 2 of 2, and Carol's mode is a word where a number is needed, so neither gets an
        // entry.
        w.list(11, "Alice", 1, 4, {{"game_mode", "1"}, {"game_stage", "4"}, {"difficulty", "1"}});
        w.list(12, "Bob", 2, 2, {{"game_mode", "3"}});           // no place for our player
        w.list(13, "Carol", 0, 2, {{"game_mode", "story"}});      // no usable game
        w.list(14, "Dave", 0, 3, {{"game_mode", "5"}, {"game_stage", "2"}});
        auto join = w.open();
        EXPECT_EQ(w.store->listMaxResults, 20);
        // The appid's expected value is taken from the request itself, so this checks its key, its
        // position and the version that follows, whatever the id is.
        EXPECT_EQ(w.store->listFilters, (Pairs{{"appid", w.store->listFilters[0].second}, {"version", "release08"}}));
        EXPECT_EQ(JoinWorld::texts(*join), (std::vector<std::string>{"Alice", "Dave", "*LOBBY_FILTER_GAMEMODE",
                                                                    "*LOBBY_FILTER_DIFFIFULTY"}));
        // The index of the first entry that is not a lobby: two lobbies take 0 and 1. The cursor's
        // wrap below stays under it.
        EXPECT_EQ(join->filterStart, 2);
        const auto* alice = join->entry_at(0)->user_data_as<Join::EntryData>().get();
        EXPECT_EQ(alice->mode.str(), "*STORY");
        EXPECT_EQ(alice->stage.str(), "Stage 4");
        EXPECT_EQ(alice->difficulty.str(), "Hard");
        EXPECT_EQ(alice->usedSlots, 1);
        // This is the lobby's limit of 4, and not the three places still free.
        EXPECT_EQ(alice->openSlots, 4);

        tap(w.world, &Pad::dpadUp);  // from the first lobby to the last, never a filter
        EXPECT_EQ(join->selectedMenuEntryId, 1);
        tap(w.world, &Pad::dpadDown);
        EXPECT_EQ(join->selectedMenuEntryId, 0);

        // The entry was built while there was room. Pressing select looks at the count again,
        // finds 4 of 4, locks the entry and sends no join to the store.
        w.lobbies[0]->memberCount = 4;  // Alice's lobby filled up
        tap(w.world, &Pad::a);
        EXPECT_TRUE(join->entry_at(0)->IsLocked());
        EXPECT_TRUE(w.store->joins.empty());
        EXPECT_FALSE(join->didStartToJoin);

        join->selectedMenuEntryId = 1;
        tap(w.world, &Pad::a);
        EXPECT_EQ(w.store->joins, std::vector<uint64_t>{14});
        EXPECT_TRUE(join->didStartToJoin);
        tap(w.world, &Pad::dpadDown);  // no input while the join is pending
        EXPECT_EQ(join->selectedMenuEntryId, 1);
        // The screens are removed while the world and its store client still exist.
        program::mainMenu.remove_all_screens();
    });
}

TEST(LobbyJoin, AnEmptyListShowsOneEntryWithoutSelectAndARefreshHoldsInputBack)
{
    run_in_fresh_process([] {
        JoinWorld w;
        auto join = w.open();
        EXPECT_EQ(JoinWorld::texts(*join), (std::vector<std::string>{"No lobby", "*LOBBY_FILTER_GAMEMODE",
                                                                    "*LOBBY_FILTER_DIFFIFULTY"}));
        // With nothing to join, the select action is taken away instead of being left to act on
        // the placeholder entry.
        EXPECT_TRUE(join->aMenuAction.is_null());
        EXPECT_EQ(join->entry_at(0)->subMenuId, 2);

        // Keeps the second request pending, so the test can look at the screen in the middle of a
        // refresh.
        w.store->listFinished = false;
        w.world.pads->pads[0].y = true;  // refresh
        w.world.tick();
        w.world.pads->pads[0].y = false;
        // One request came from opening the screen and one from the refresh button.
        EXPECT_EQ(w.store->listRequests, 2);
        EXPECT_TRUE(program::isRefreshingLobbyList);
        EXPECT_TRUE(program::shell().is_refreshing_lobby_list()) << "the waiting overlay's question";
        // The store already has this lobby, but the screen goes on showing its old entries until
        // the request is reported finished.
        w.list(21, "Eve", 0, 4, {{"game_mode", "6"}, {"survival_weekly", "1"}});
        // This button would close the screen at any other time, so finding the screen still on top
        // shows that input waits for the refresh.
        tap(w.world, &Pad::b);  // held back: the screen stays
        EXPECT_EQ(MenuWorld::top<Join>(), join.get());
        EXPECT_EQ(JoinWorld::texts(*join)[0], "No lobby");
        w.store->listFinished = true;
        w.world.tick();
        EXPECT_FALSE(program::isRefreshingLobbyList);
        EXPECT_FALSE(program::shell().is_refreshing_lobby_list());
        EXPECT_EQ(JoinWorld::texts(*join)[0], "Eve");
        EXPECT_EQ(join->entry_at(0)->user_data_as<Join::EntryData>().get()->stage.str(), "*RUN_WEEKLY_SIMPLE");

        // The filters popup edits the screen's filters; closing it asks again with them.
        w.world.pads->pads[0].x = true;
        w.world.tick();
        w.world.pads->pads[0].x = false;
        auto* filters = MenuWorld::top<program::LobbyFiltersScreen>();
        ASSERT_NE(filters, nullptr);
        tap(w.world, &Pad::dpadRight);  // game mode: story
        tap(w.world, &Pad::a);
        EXPECT_EQ(MenuWorld::top<Join>(), join.get());
        EXPECT_EQ(w.store->listFilters.back(), (std::pair<std::string, std::string>{"version", "release08"}));
        // The new filter sits between the appid at index 0 and the version at the end, which is
        // where filter_metadata puts it.
        EXPECT_EQ(w.store->listFilters[1], (std::pair<std::string, std::string>{"game_mode", "1"}));
        program::mainMenu.remove_all_screens();
    });
}

TEST(LobbyJoin, MetadataAndCountsFromOtherMachinesAreReadWithoutFaultAndOnlyShown)
{
    run_in_fresh_process([] {
        JoinWorld w;
        // Naming the first difficulty too lets the test tell a value clamped to the low end from
        // one clamped to the high end.
        w.world.root->metaGameConfig->campaignDifficultyModeArray[0]->name = String("DIFFICULTY_EASY");
        w.world.root->add_texts("en", {{"DIFFICULTY_EASY", "Easy"}});
        w.list(31, "Lowest", 0, 2, {{"game_mode", "4"}, {"tier", "x"}, {"game_stage", "-2147483648"}});
        w.list(32, "Huge", 0, 2, {{"game_mode", "1"}, {"game_stage", "2"}, {"difficulty", "99999999999"}});
        w.list(33, "Below", 0, 2, {{"game_mode", "2"}, {"game_stage", ""}, {"difficulty", "-7"}});
        w.list(34, "Beyond", 0, 2, {{"game_mode", "3"}, {"difficulty", "2147483647"}});
        w.list(35, "Negative", -5, -1, {{"game_mode", "1"}});  // no room: not listed
        auto join = w.open();
        ASSERT_EQ(JoinWorld::texts(*join), (std::vector<std::string>{"Lowest", "Huge", "Below", "Beyond",
                                                                    "*LOBBY_FILTER_GAMEMODE", "*LOBBY_FILTER_DIFFIFULTY"}));
        const auto shown = [&](int32_t i) { return *join->entry_at(i)->user_data_as<Join::EntryData>(); };
        // The tier is used as the text it came as. The stage is lowered by one to count from zero,
        // and the lowest 32-bit value minus one is -2147483649, so the subtraction has to be made
        // in a wider type.
        EXPECT_EQ(shown(0).mode.str(), "*CHALLENGE_NAME_x_-2147483649");
        EXPECT_EQ(shown(1).difficulty.str(), "");  // overflow: none
        EXPECT_EQ(shown(1).stage.str(), "Stage 2");
        // The advertised stage was an empty text, which is put into the format as it is and not
        // read as a number.
        EXPECT_EQ(shown(2).stage.str(), "Stage ");  // only formatted
        // Here -7 goes to index 0. Below, 2147483647 goes to index 1, the last of the two
        // difficulties, so a number that can be read still picks an existing one.
        EXPECT_EQ(shown(2).difficulty.str(), "Easy");  // clamped to the first
        EXPECT_EQ(shown(3).difficulty.str(), "Hard");  // clamped to the last
        program::mainMenu.remove_all_screens();
    });
}

TEST(LobbyJoin, ATickOfBrowsingAllocatesNothingAndTheEntriesAreRebuiltOnlyByAFinishedRefresh)
{
    run_in_fresh_process([] {
        JoinWorld w;
        // Gives the button prompts real texts, so that their labels are part of what is measured.
        w.world.root->add_texts("en", {{"BTN_BACK", "Back"}, {"BTN_FILTERS", "Filters"}, {"BTN_REFRESH", "Refresh"}});
        w.list(41, "Alice", 1, 4, {{"game_mode", "1"}, {"game_stage", "2"}, {"difficulty", "1"}});
        w.list(42, "Dave", 0, 3, {{"game_mode", "5"}, {"game_stage", "2"}});
        w.list(43, "Eve", 3, 3, {{"game_mode", "6"}});
        auto join = w.open();
        const MenuEntry* first = join->entry_at(0);
        // The button is held down throughout, so the cursor keeps moving and the measured ticks
        // include changes of selection.
        w.world.pads->pads[0].dpadDown = true;
        w.world.ticks(60);  // every lobby visited, locks and labels set
        // Counting starts only after the warm-up, which leaves the first-time work of each entry
        // out of the 120 measured ticks.
        AllocationCounter counter;
        w.world.ticks(120);
        EXPECT_EQ(counter.count(), 0u);
        w.world.pads->pads[0].dpadDown = false;
        // The pointer is only compared. An equal address and a request count still at one show
        // that browsing neither rebuilt the list nor asked for it again.
        EXPECT_EQ(join->entry_at(0), first) << "the same entries";
        EXPECT_EQ(w.store->listRequests, 1);
        program::mainMenu.remove_all_screens();
    });
}

TEST(LobbyJoin, WithoutAControllerInSlotZeroItLogsAndTakesTheOpeningOne)
{
    run_in_fresh_process([] {
        JoinWorld w;
        online::unassign_local_controller(0);
        // Capturing starts before the screen is made, because the constructor both logs the
        // message and assigns the controller. The screen is never added to the menu here.
        LogLinesSince since;
        auto join = std::make_shared<Join>(2);
        EXPECT_EQ(join->firstPlayerControllerId, 2);
        EXPECT_EQ(online::get_player_slot(0)->ControllerId(), 2);
        bool logged = false;
        for (const std::string& line : since.lines())
            logged |= line.find("P1 ControllerId should be assigned when entering a lobby.") != std::string::npos;
        EXPECT_TRUE(logged);
    });
}

}  // namespace
