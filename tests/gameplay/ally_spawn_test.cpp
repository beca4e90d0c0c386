// A survival player's ally: which tier and character its ally buff and id
// name (bad tiers and ids from data and peers included), where it stands,
// what it carries, and who gets none.
#include "core/utils_collections.h"
#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_sequencer.h"
#include "schema/survival/survival_campaign.h"
#include "support/log_capture.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test edits one survival config and one player state, calls the active level's spawn_ally,
// and looks at the returned character and at the level's character list. SetUp brings player 0 in,
// makes bonus 1 the one ally bonus and sets up two tiers: a goon, then a fighter and a goon.
// hold_ally_bonus then sets how strong the buff is, and must run before a spawn that should
// succeed. Config, player state and character list are shared by the calls within one test, so
// counts are compared with one taken just before.
class AllySpawn : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.start_game(1);
        level = data.state->get_ActiveLevelState();
        survival::update_survival(*level);  // the player comes in
        player = game::get_character_by_player_id(0);
        ASSERT_NE(player, nullptr);
        // The other bonuses lose their buffs first, so the ally level of a test comes from bonus 1
        // alone.
        for (const auto& bonus : data.config->bonusArray) bonus->buff = SurvivalBuffEnum::none;
        data.config->bonusArray[1]->buff = SurvivalBuffEnum::ally;
        data.config->allyTierArray = Array<std::shared_ptr<SurvivalAllyTier>>{tier({sample_stage::goonPath}),
                                                                             tier({sample_stage::fighterPath, sample_stage::goonPath})};
        data.rebuilt();
    }

    static std::shared_ptr<SurvivalAllyTier> tier(std::vector<const char*> paths)
    {
        // Paths keep their order, so an ally id of 0 names the first path and 1 the second.
        auto t = std::make_shared<SurvivalAllyTier>();
        t->characterArray = Array<AssetRef_s<CharacterData>>(static_cast<int32_t>(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i) t->characterArray[static_cast<int32_t>(i)].set_Path(paths[i]);
        return t;
    }

    // The player holds the ally bonus `copies` times at `amount` each.
    void hold_ally_bonus(Fix amount, int32_t copies)
    {
        data.config->bonusArray[1]->buffAmount = amount;
        data.rebuilt();
        // The list repeats the id 1, the index of the bonus that SetUp turned into the ally buff;
        // the copies add up, so three at 0.5 make 1.5.
        Array<int32_t> held(copies);
        for (int32_t k = 0; k < copies; ++k) held[k] = 1;
        playerState().bonusIdArray = held;
    }

    PlayerState_s& playerState() { return data.state->playerStateArray[0]; }

    SurvivalData data;
    std::shared_ptr<LevelState> level;
    std::shared_ptr<Character> player;
};

TEST_F(AllySpawn, TheBuffPicksTheTierAndTheIdPicksItsCharacter)
{
    // The level is amount times copies, cut to its whole part, and level n reads tier n - 1, held
    // at the last tier. Five copies of 1 give level 5, so tier 1 of the two; id 7 in its two
    // characters wraps to 1, the goon, and -2 wraps to 0, the fighter.
    struct Case {
        Fix amount;
        int32_t copies;
        int32_t allyId;
        const char* expected;  // none: no ally
        int32_t expectedAllyId;
    };
    const Fix half(0x8000);
    for (const Case c : {
             Case{half, 1, 0, nullptr, 0},                      // below level 1
             Case{Fix::One, 1, 0, sample_stage::goonPath, 0},   // tier 0
             Case{half, 3, 0, sample_stage::goonPath, 0},       // 1.5: its whole part
             Case{Fix::One, 2, 0, sample_stage::fighterPath, 0},  // tier 1
             Case{Fix::One, 5, 1, sample_stage::goonPath, 1},     // beyond the tiers: the last
             Case{Fix::One, 2, 7, sample_stage::goonPath, 7},     // an id outside the tier wraps
             Case{Fix::One, 2, -2, sample_stage::fighterPath, -2},
         }) {
        hold_ally_bonus(c.amount, c.copies);
        playerState().allyId = c.allyId;
        // Allies of earlier cases stay in the list, so the count is taken again for each case.
        const int32_t before = level->characterList.Count();
        const std::shared_ptr<Character> ally = level->spawn_ally(0, false);
        const std::string label = std::to_string(c.amount.raw) + " x" + std::to_string(c.copies) + " id " + std::to_string(c.allyId);
        // The wrapped index is used for the lookup alone: a stored id of 7 or -2 stays as it was.
        EXPECT_EQ(playerState().allyId, c.expectedAllyId) << label;
        if (!c.expected) {
            EXPECT_EQ(ally, nullptr) << label;
            EXPECT_EQ(level->characterList.Count(), before) << label;
            continue;
        }
        ASSERT_NE(ally, nullptr) << label;
        EXPECT_EQ(ally->dataRef.Path(), String(c.expected)) << label;
        EXPECT_EQ(ally->teamId, 0) << label;
        // An ally is on the player's team but has no player id of its own; spawnedByPlayerId is
        // what ties it to its player.
        EXPECT_EQ(ally->playerId, -1) << label;
        EXPECT_EQ(ally->spawnedByPlayerId, 0) << label;
    }
}

TEST_F(AllySpawn, TheAllyStandsBesideThePlayersStartWithItsStoredWeapon)
{
    hold_ally_bonus(Fix::One, 1);
    const std::shared_ptr<LevelData> levelData = level->levelDataRef.get();
    ASSERT_GT(levelData->_playerStartGridArray.Length(), 0);
    const auto& grid = levelData->_playerStartGridArray[0];
    // An empty weapon reference has to give an ally with empty hands, not a failed spawn.
    playerState().allyWeaponInHandRef = AssetRef_s<PickupData>();
    const auto bare = level->spawn_ally(0, false);
    ASSERT_NE(bare, nullptr);
    // The offset 0x30000 is 3 in 16.16 fixed point, along x only, from the first start grid's
    // place for player 0.
    EXPECT_EQ(bare->Position(), game::level_position_to_world_position(grid->get_player_start_position(0), grid->height) +
                                    FixVec3(Fix(0x30000), Fix(), Fix()));
    EXPECT_EQ(bare->heldPickup, nullptr);

    playerState().allyWeaponInHandRef.set_Path("Objects/SurvivalChicken");
    playerState().allyWeaponInHandLife = Fix::from_int(5);
    const auto armed = level->spawn_ally(0, false);
    ASSERT_NE(armed->heldPickup, nullptr);
    EXPECT_EQ(armed->heldPickup->pickupDataRef.Path(), String("Objects/SurvivalChicken"));
    EXPECT_EQ(armed->heldPickup->life, Fix::from_int(5));
}

TEST_F(AllySpawn, ChoosingTakesTheLevelsDrawModuloTheTier)
{
    hold_ally_bonus(Fix::One, 2);
    const std::shared_ptr<SurvivalLevel> survivalLevel = game::get_SurvivalLevel();
    ASSERT_NE(survivalLevel, nullptr);
    // With the second argument true the id is drawn anew and stored: tier 1 has two characters, so
    // draws 0, 5 and 12 store 0, 1 and 0.
    for (const int32_t draw : {0, 5, 12}) {
        survivalLevel->bonusRandom = draw;
        level->spawn_ally(0, true);
        EXPECT_EQ(playerState().allyId, draw % 2) << draw;
    }
}

TEST_F(AllySpawn, NoneForAnEmptyTierOrOutsideSurvival)
{
    hold_ally_bonus(Fix::One, 1);
    data.config->allyTierArray[0]->characterArray = Array<AssetRef_s<CharacterData>>(0);
    const int32_t before = level->characterList.Count();
    // The capture has to exist before the spawn, as it holds the lines logged since it was made.
    const LogLinesSince log;
    EXPECT_EQ(level->spawn_ally(0, true), nullptr);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[DataError] [LevelState.spawn_ally] No ally characters for ally level 1."}));

    data.config->allyTierArray = Array<std::shared_ptr<SurvivalAllyTier>>(0);
    EXPECT_EQ(level->spawn_ally(0, true), nullptr);
    EXPECT_EQ(level->spawn_ally(-1, true), nullptr);

    // A usable tier is put back so that the missing survival level is the one reason left for
    // getting no ally.
    data.config->allyTierArray = Array<std::shared_ptr<SurvivalAllyTier>>{tier({sample_stage::goonPath})};
    data.mode->run.levelId = -1;  // no survival level
    EXPECT_EQ(level->spawn_ally(0, true), nullptr);
    EXPECT_EQ(level->characterList.Count(), before);
}

TEST_F(AllySpawn, TheLevelStartBringsEachPlayersAlly)
{
    hold_ally_bonus(Fix::One, 1);
    // SetUp already brought the player in; emptying the list makes the count of 2 mean one player
    // followed by that player's ally.
    level->characterList.Clear();
    level->spawn_player_characters_and_allies_for_level_start(true);
    ASSERT_EQ(level->characterList.Count(), 2);
    EXPECT_EQ(level->characterList[0]->playerId, 0);
    EXPECT_EQ(level->characterList[1]->spawnedByPlayerId, 0);
}

}  // namespace
