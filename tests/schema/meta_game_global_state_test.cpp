/*
 * Pins the stored bytes, equality rules and stage-start reset of the global game state, along with
 * the menu events and default options of player user data. The byte tests write a state, check the
 * raw message, then read it back to see which parts return. The equality tests edit two objects
 * that started out equal, so later checks depend on the edits before them. The reset tests fill
 * player entries first and then call the reset in its keeping or clearing mode. The event test
 * swaps a shared handler and puts it back afterwards.
 */
#include "schema/meta_game_global_state.h"

#include "schema/character_data.h"
#include "schema/player_user_data.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/root_content.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

using Menu = MetaGameGlobalState::Menu;

class MetaGameState : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Keeps two cases apart that the equality test needs: nullopt leaves the level reference
// untouched, while "" sets a path that happens to be empty.
std::shared_ptr<Menu::Loading> loading(std::optional<std::string> level)
{
    auto menu = std::make_shared<Menu::Loading>();
    if (level) menu->levelRef.set_Path(String(*level));
    return menu;
}

}  // namespace

TEST_F(MetaGameState, ANewStateWritesFourCompletePlayerEntriesAndNoMenuOrMode)
{
    const std::string bytes = proto_write(std::make_shared<MetaGameGlobalState>());
    const std::string entry = proto_write(PlayerState_s{});
    // Tag 0x22 is field 4 with a length prefix (4 * 8 + 2 = 34). The length is given as one byte,
    // so this expectation holds only while an entry is shorter than 128 bytes; a longer one needs
    // a two-byte varint here.
    const std::string field4 = proto_bytes({0x22, static_cast<int>(entry.size())}) + entry;
    std::string expected = proto_bytes({0x08, 0x00});
    for (int i = 0; i < 4; ++i) expected += field4;
    // These tags are fields 5, 6, 8, 9 and 10, whose zeros are written out rather than omitted.
    // Fields 2, 3 and 7 do not occur; field 2 is where a menu would go.
    expected += proto_bytes({0x28, 0x00, 0x30, 0x00, 0x40, 0x00, 0x48, 0x00, 0x50, 0x00});
    EXPECT_EQ(to_hex(bytes), to_hex(expected));

    const auto back = proto_read<std::shared_ptr<MetaGameGlobalState>>(bytes);
    EXPECT_EQ(back->currentMenu, nullptr);
    EXPECT_EQ(back->gameMode, nullptr);
    EXPECT_EQ(back->playerArray.Length(), 4);
    EXPECT_EQ(back->PlayerCount(), 0);
}

TEST_F(MetaGameState, AStageSummaryMenuWritesItsKindTagWithAnEmptyPart)
{
    auto state = std::make_shared<MetaGameGlobalState>();
    state->set_MenuAndIncMenuId(std::make_shared<Menu::StageSummary>());
    const std::string bytes = proto_write(state);
    // Field 2 holds a two-byte message: tag 0x2A is field 5 (5 * 8 + 2 = 42) with length 0. The
    // menu has no data, so the inner field number alone tells the reader which kind to build.
    EXPECT_NE(bytes.find(proto_bytes({0x12, 0x02, 0x2A, 0x00})), std::string::npos) << to_hex(bytes);
    EXPECT_EQ(state->menuId, 1);

    const auto back = proto_read<std::shared_ptr<MetaGameGlobalState>>(bytes);
    ASSERT_NE(back->currentMenu, nullptr);
    // typeid looks at the object behind the base pointer, so a different menu kind would fail
    // here. The null check above must stop the test first, as the pointer is dereferenced.
    EXPECT_EQ(typeid(*back->currentMenu), typeid(Menu::StageSummary));
}

TEST_F(MetaGameState, EqualityIgnoresTheTrainingSetUpAndComparesMenusByKindAndData)
{
    MetaGameGlobalState a;
    MetaGameGlobalState b;
    b.trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    b.trainingConfig->aiDifficulty = 3;
    EXPECT_TRUE(a.is_equal_to(b));

    b.currentMenu = std::make_shared<Menu::MainMenu>();
    // Checked from both sides, because the missing menu is on the left in one call and on the
    // right in the other.
    EXPECT_FALSE(a.is_equal_to(b));
    EXPECT_FALSE(b.is_equal_to(a));

    a.currentMenu = loading(std::nullopt);
    b.currentMenu = loading("");
    EXPECT_TRUE(a.is_equal_to(b));
    b.currentMenu = loading("Levels/level_1");
    EXPECT_FALSE(a.is_equal_to(b));

    // Neither menu has been given data, so the difference in kind is what makes them unequal.
    const auto video = std::make_shared<Menu::Video>();
    EXPECT_FALSE(loading(std::nullopt)->is_equal_to(*video));
    EXPECT_FALSE(video->is_equal_to(*loading(std::nullopt)));

    // Sharing one menu object removes the menu difference left from above, so the checks that
    // follow depend on the player entries.
    b.currentMenu = a.currentMenu;
    b.playerArray[1].weaponInHandRef.set_Path(String(""));  // an empty path equals a missing one
    EXPECT_TRUE(a.is_equal_to(b));
    b.playerArray[1].weaponInHandRef.set_Path(String("Pickups/bat"));
    EXPECT_FALSE(a.is_equal_to(b));
    // Clears the weapon difference first; otherwise the bonus list would not be what makes the
    // next check fail.
    b.playerArray[1].weaponInHandRef.nullify();
    b.playerArray[2].bonusIdArray = Array<int32_t>{1};
    EXPECT_FALSE(a.is_equal_to(b));
    a.playerArray[2].bonusIdArray = Array<int32_t>{1};
    EXPECT_TRUE(a.is_equal_to(b));
}

TEST_F(MetaGameState, MenuKindsCompareTheirOwnData)
{
    Menu::CharacterSelection a, b;
    a.alternateMoveConfirmed = Array<bool>(0);
    EXPECT_TRUE(a.is_equal_to(b));  // empty equals missing
    // One false element is not the same as an empty list, even though false is the default value:
    // the length counts too.
    b.alternateMoveConfirmed = Array<bool>{false};
    EXPECT_FALSE(a.is_equal_to(b));

    Menu::Cutscene c, d;
    c.nodeDataArray = Array<AssetRef_s<GuiNodeData>>(1);
    d.nodeDataArray = Array<AssetRef_s<GuiNodeData>>(1);
    d.nodeDataArray[0].set_Path(String(""));
    EXPECT_TRUE(c.is_equal_to(d));
    d.nodeDataArray[0].set_Path(String("GUI/cut"));
    EXPECT_FALSE(c.is_equal_to(d));

    Menu::Video e, f;
    EXPECT_TRUE(e.is_equal_to(f));
    f.videoName = String("intro");
    EXPECT_FALSE(e.is_equal_to(f));
}

TEST_F(MetaGameState, StageStartKeepsOrResetsTheRunCounters)
{
    MetaGameGlobalState state;
    state.comboHitCount = 7;
    for (PlayerState_s& player : state.playerArray) {
        player.score = 500;
        player.continues = 2;
        player.starCount = 1;
        player.fury = Fix::from_int(1);
        player.allyId = 3;
        player.weaponInHandRef.set_Path(String("Pickups/bat"));
        player.bonusIdArray = Array<int32_t>{4};
        player.playablePalette = 2;
    }
    // With false, the score, continues and stars survive, while fury, ally, held weapon, bonuses
    // and the combo count are cleared. The palette is a choice of the player and stays as well.
    state.reset_for_stage_start(false);
    const PlayerState_s& kept = state.playerArray[0];
    EXPECT_EQ(kept.score, 500);
    EXPECT_EQ(kept.continues, 2);
    EXPECT_EQ(kept.starCount, 1);
    EXPECT_EQ(kept.playablePalette, 2);
    EXPECT_EQ(kept.fury, Fix());
    EXPECT_EQ(kept.allyId, 0);
    EXPECT_TRUE(kept.weaponInHandRef.IsNull());
    EXPECT_TRUE(kept.bonusIdArray.is_null());
    EXPECT_EQ(state.comboHitCount, 0);

    state.reset_for_stage_start(true);
    EXPECT_EQ(state.playerArray[0].score, 0);
    EXPECT_EQ(state.playerArray[0].continues, 0);
    EXPECT_EQ(state.playerArray[0].starCount, 0);
}

TEST_F(MetaGameState, APlayingEntryGetsItsCharactersMaximumLifeAndABadIndexIsRefused)
{
    InstalledRootContent root;
    auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    playable->characterRef.set_Path(String("Characters/hero"));
    root.metaGameConfig->playableCharacterArray = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>{playable};
    auto hero = std::make_shared<CharacterData>();
    hero->maxLife = Fix::from_int(140);
    // The config array holds a pointer to the same playable object, so a character attached after
    // the array was built is still found through it. The reference also gets the current cache
    // version along with the object.
    playable->characterRef.strongRef = hero;
    playable->characterRef.version = asset_cache::get_assetByIdVersion();

    MetaGameGlobalState state;
    // The index counts from 1: 1 picks the first playable character, and the untouched entry 0
    // shows that an entry without a character gets no life.
    state.playerArray[1].innerPlayableIndex = 1;
    state.reset_for_stage_start(true);
    EXPECT_EQ(state.playerArray[1].life, Fix::from_int(140));
    EXPECT_EQ(state.playerArray[0].life, Fix());

    // Index 2 becomes position 1 in a list of length 1, hence "1 of 1" in the message. The check
    // also applies when the run counters are kept.
    state.playerArray[3].innerPlayableIndex = 2;
    EXPECT_EQ(test_support::message_of([&] { state.reset_for_stage_start(false); }),
              "Player state refers to playable character 1 of 1.");
}

TEST(PlayerUserDataEvents, APendingEventGoesToTheInstalledTopScreenAndIsClearedAfter)
{
    std::vector<std::pair<int32_t, PlayerUserData::MenuEventEnum>> handed;
    const auto saved = PlayerUserData::menuEventHandler;
    // The handler is shared by the whole class and this one captures a local by reference, so the
    // saved one must be restored before the test returns.
    PlayerUserData::menuEventHandler = [&](int32_t slot, PlayerUserData::MenuEventEnum event) {
        handed.emplace_back(slot, event);
    };
    PlayerUserData data;
    // Slot 1 runs with no event pending and slot 3 runs after the clear, so just slot 2 may reach
    // the handler.
    data.execute_events(1);
    data.menuEvent = PlayerUserData::MenuEventEnum::paletteUp;
    data.execute_events(2);
    data.clear_events();
    data.execute_events(3);
    PlayerUserData::menuEventHandler = saved;
    EXPECT_EQ(handed, (std::vector<std::pair<int32_t, PlayerUserData::MenuEventEnum>>{
                          {2, PlayerUserData::MenuEventEnum::paletteUp}}));
}

TEST(PlayerUserDataDefaults, ThreeControlOptionsAreOn)
{
    const PlayerUserData data;
    EXPECT_FALSE(data.ctrlOptionLegacyMode);
    EXPECT_TRUE(data.ctrlOptionBackAttackWithBackX);
    EXPECT_TRUE(data.ctrlOptionBackAttackWithJumpX);
    EXPECT_TRUE(data.ctrlOptionStarMoveWithPickupSpecial);
    EXPECT_FALSE(data.ctrlOptionStarMoveButtonActive);
    EXPECT_EQ(data.menuEvent, PlayerUserData::MenuEventEnum::none);
}
