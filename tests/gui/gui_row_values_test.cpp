// GUI values of the leaderboard screen's and lobby browser's rows (the
// records the screens attach to their menu entries) and of the leaderboard
// screen's lists.
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "gui/leaderboard_entry_data.h"
#include "gui/lobby_entry_data.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/meta_game_global_state.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"

#include "gui_value_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V = GuiValueEnum;
using G = GuiComponentInstance;

// Checks the GUI values of a leaderboard or lobby row and the flags of the leaderboard screen's
// lists. Row values go from the context's screen and entry index to a menu entry and then to the
// record attached to it as user data, so the row tests attach one record and edit it between
// questions. List flags come instead from the screen on top of the main-menu stack, which
// list_boards fills with tagged entries. SetUp points the global context at the fixture's own
// screen, and TearDown clears it again.
class GuiRowValues : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        root->add_texts("en", {{"LB_POSITION", "#{0}"},
                               {"LB_SCORE", "{0} pts"},
                               {"LB_SCORE_SURVIVAL", "{0} waves"},
                               {"ONLINE_LOBBY_4P", "{0}/{1}"}});
        saved = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        screen.entries = List<std::shared_ptr<MenuEntry>>::make();
        // The screen lists this single entry, so index 0 below selects it, and a record attached
        // to it later is found without touching the screen.
        screen.entries.Add(entry);
        gui_context::gameScreen = &screen;
        gui_context::menuEntryId = 0;
    }
    void TearDown() override
    {
        online::set_GlobalState(saved);
        // The context holds a plain pointer to a member of this fixture, which must not stay
        // behind once the fixture is gone.
        gui_context::gameScreen = nullptr;
    }

    // The leaderboard screen on top of the main-menu stack, listing entries of these boards.
    void list_boards(KindOfScreen& board, const std::vector<int32_t>& tags)
    {
        board.leaderboard = true;
        board.entries = List<std::shared_ptr<MenuEntry>>::make();
        for (const int32_t tag : tags) {
            auto tagged = std::make_shared<MenuEntry>();
            tagged->subMenuId = tag;
            board.entries.Add(tagged);
        }
        ShownProgram::topMenuStack = &board;
    }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> saved;
    ShownProgram shown;
    KindOfScreen screen;
    std::shared_ptr<MenuEntry> entry = std::make_shared<MenuEntry>();
};

TEST_F(GuiRowValues, ALeaderboardRow)
{
    // The entry exists but has no record yet, which gives a null text and a false flag.
    EXPECT_TRUE(G::get_text(V::leaderboards_user).is_null());  // no row
    EXPECT_FALSE(G::is_true(V::leaderboards_face));
    auto row = std::make_shared<LeaderboardEntryData>();
    row->userName = "Ana";
    row->position = 4;
    row->score = 1200;
    row->time = 3600;
    row->character = AssetRef_s<SpriteData>(String("face"));
    // The entry shares the record, so later changes to the row are seen without attaching it
    // again.
    entry->userData = row;
    EXPECT_EQ(G::get_text(V::leaderboards_user), String("Ana"));
    EXPECT_EQ(G::get_text(V::leaderboards_position), String("#4"));
    row->position = 0;  // one of this machine's own bests: no place on the online board
    EXPECT_EQ(G::get_text(V::leaderboards_position), String(""));
    row->position = 4;
    EXPECT_EQ(G::get_text(V::leaderboards_score), String("1200 pts"));
    // Compared with the shared time formatter, so the test does not depend on how a time is
    // written.
    EXPECT_EQ(G::get_text(V::leaderboards_time), main_::get_time_display(3600));
    EXPECT_TRUE(G::is_true(V::leaderboards_face));
    // The rank picture was never set, unlike the face: the flag is false and the sprite null.
    EXPECT_FALSE(G::is_true(V::leaderboards_rank));  // unset
    EXPECT_EQ(G::get_sprite(V::leaderboards_rank), nullptr);
    // A survival board counts waves and shows no time.
    online::GlobalState()->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Survival);
    EXPECT_EQ(G::get_text(V::leaderboards_score), String("1200 waves"));
    EXPECT_EQ(G::get_text(V::leaderboards_time), String(""));
    // Another kind of user data is no row.
    entry->userData = std::make_shared<String>("notation");
    EXPECT_TRUE(G::get_text(V::leaderboards_user).is_null());
}

TEST_F(GuiRowValues, ALobbyRowShowsItsSlotsOnlyForMoreThanTwo)
{
    auto row = std::make_shared<LobbyEntryData>();
    row->mode = "Story";
    row->usedSlots = 1;
    entry->userData = row;
    EXPECT_EQ(G::get_text(V::lobby_mode), String("Story"));
    const struct {
        int32_t openSlots;
        const char* text;  // none for nullptr
    } cases[] = {{2, nullptr}, {0, nullptr}, {3, "1/3"}, {4, "1/4"}};
    // The text is used slots over open slots, so 1 of 3 reads 1/3. Two or fewer give no text, and
    // 2 and 3 pin the limit from both sides.
    for (const auto& c : cases) {
        row->openSlots = c.openSlots;
        if (c.text) EXPECT_EQ(G::get_text(V::lobby_openSlots), String(c.text));
        else EXPECT_TRUE(G::get_text(V::lobby_openSlots).is_null()) << c.openSlots;
    }
}

TEST_F(GuiRowValues, TheLeaderboardScreensListsByBoard)
{
    // Tag 0 marks a local result, and noScore is true when there is none. The empty flag is true
    // when there is no other tag, so local results alone still count as empty. Tag 2 alone fills
    // neither the friends nor the around list, as the third case shows.
    const struct {
        std::vector<int32_t> tags;
        bool noScore, empty, noFriends, noAround;
    } cases[] = {
        {{0, 0}, false, true, true, true},       // only local results
        {{1, 2, 3}, true, false, false, false},  // only online entries
        {{0, 2}, false, false, true, true},
        {{}, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags.size());
        // A new screen for each case, so no entry of the previous case is left in the list.
        KindOfScreen board;
        list_boards(board, c.tags);
        EXPECT_EQ(G::is_true(V::leaderboards_noScore), c.noScore);
        EXPECT_EQ(G::is_true(V::leaderboards_empty), c.empty);
        EXPECT_EQ(G::is_true(V::leaderboards_noFriends), c.noFriends);
        EXPECT_EQ(G::is_true(V::leaderboards_noAround), c.noAround);
    }
    // Off the leaderboard screen all four are false.
    KindOfScreen other;
    // An empty list would make all four flags true on the leaderboard screen, as the last case
    // shows, so false here can only come from the kind of screen.
    other.entries = List<std::shared_ptr<MenuEntry>>::make();
    ShownProgram::topMenuStack = &other;
    for (V value : {V::leaderboards_noScore, V::leaderboards_empty, V::leaderboards_noFriends, V::leaderboards_noAround})
        EXPECT_FALSE(G::is_true(value));
}

}  // namespace
