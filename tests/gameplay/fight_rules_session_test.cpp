// A session on the sample stage under the rules, fought with the fighters'
// own moves: two players and six fighters of the floor, the players' punches
// making one combo that is cashed in when it runs out (scores, the biggest
// combo, achievements), then goons whose punch kills in one blow: the first
// player comes back on its continue 60 frames later, then everybody is down,
// the game is over and the session ends. A deep copy stepped quietly on a
// second thread stays equal every frame and writes neither achievements
// nor the save game.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "support/cached_assets.h"
#include "support/recording_game_links.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

constexpr int32_t frames = 1200;
constexpr int32_t goonsArrive = 300;
constexpr int32_t gameOverFrames = 30;

// Player 0 runs the punch chain on the fighter in front of it, player 1
// punches the one in front of it once.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 20; frame < 80; frame += 6) record[static_cast<size_t>(frame)][0].set(Inputs::attackXBit);
    record[30][1].set(Inputs::attackXBit);
    return record;
}

std::shared_ptr<Character> of_player(const LevelState& level, int32_t playerId)
{
    for (const std::shared_ptr<Character>& character : level.characterList)
        if (character->playerId == playerId) return character;
    return nullptr;
}

class FightRulesSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previousSaveGame = program::saveGame;
        program::saveGame = std::make_shared<SaveGame>();
        GameplayConfigData& config = *asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
        ComboBonus_s first;
        first.damages = 20;
        first.achievementId = String("combo_20");
        ComboBonus_s second;
        second.damages = 50;
        second.achievementId = String("combo_50");
        ComboBonus_s third;
        third.damages = 100;
        third.achievementId = String("combo_100");
        config.comboBonusArray = Array<ComboBonus_s>{ComboBonus_s{}, first, second, third};
        // The goons' punch kills a player at once.
        const std::shared_ptr<CharacterData> goon = asset_cache::get<CharacterData>(String(sample_stage::goonPath));
        for (const auto& hit : goon->get_move(String("Punch"))->hitArray) hit->damages = Fix::from_int(1000);
        // The game-over layout's cut-scene sets how long the game over lasts.
        auto cutscene = std::make_shared<GuiCutsceneData>();
        cutscene->cutsceneGlobalDuration = gameOverFrames;
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>{cutscene};
        test_support::put_asset<GuiNodeData>(gameOverPath(), layout);

        live = stage.state;
        live->playerStateArray[0].continues = 1;
        LevelState& level = *live->get_ActiveLevelState();
        for (int32_t id = 0; id < 2; ++id) {
            const std::shared_ptr<Character> player = of_player(level, id);
            ASSERT_TRUE(player);
            const std::shared_ptr<Character>& target = level.characterList[2 + id];
            ASSERT_FALSE(target->IsPlayer());
            target->init_position(player->Position() + FixVec3(Fix::from_int(2), Fix(), Fix()));
            target->change_direction(Fix::from_int(-1));
        }
    }
    void TearDown() override
    {
        test_support::drop_asset<GuiNodeData>(gameOverPath());
        program::saveGame = _previousSaveGame;
    }

    static std::string gameOverPath() { return main_::get_Globals()->gameOverInGameGui.Path().str(); }

    // What happens to a game before frame `frame` (from 0) is stepped: the goons come.
    static void script(GameState& game, int32_t frame)
    {
        if (frame != goonsArrive) return;
        LevelState& level = *game.get_ActiveLevelState();
        for (int32_t id = 0; id < 2; ++id) {
            const std::shared_ptr<Character> player = of_player(level, id);
            const FixVec3 at = player->Position() + FixVec3(Fix::from_int(-3), Fix(), Fix());
            level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)), at, -1, -1, String(), 0, -1,
                            Fix::from_int(-1));
        }
    }

    static void run(GameState& game, bool quiet, const std::vector<FrameInputs>& record,
                    const std::function<void(int32_t frame)>& each)
    {
        for (int32_t frame = 0; frame < frames; ++frame) {
            game::state = game.shared_from_this();
            script(game, frame);
            game.advance_one_frame(record[static_cast<size_t>(frame)], quiet);
            each(frame);
        }
    }

    SampleStageGame stage{6, 2};
    RecordingGameLinks links;
    std::shared_ptr<GameState> live;

private:
    std::shared_ptr<SaveGame> _previousSaveGame;
};

// The lines a run told the view and the program, feedbacks left out (they
// play with or without a view).
std::vector<std::string> told()
{
    std::vector<std::string> lines;
    for (const std::string& line : RecordingGameLinks::lines())
        if (line.find("feedback ") == std::string::npos) lines.push_back(line);
    return lines;
}

TEST_F(FightRulesSession, AComboPaysPlayersComeBackAndTheSessionEndsWhileAQuietCopyFollows)
{
    const std::vector<FrameInputs> record = scripted_record();
    const auto copy = reflection::deep_clone(live);
    const auto saveGameBefore = reflection::deep_clone(program::saveGame);
    std::vector<uint64_t> copyHashes;
    std::thread other([&] {
        run(*copy, true, record, [&](int32_t) { copyHashes.push_back(state_hash(*copy)); });
        game::state = nullptr;
        game::character = nullptr;
    });
    other.join();
    EXPECT_EQ(told(), std::vector<std::string>{}) << "no score, combo or achievement from the quiet copy";
    EXPECT_TRUE(reflection::deep_equals(saveGameBefore, program::saveGame)) << "the quiet copy writes no save game";
    RecordingGameLinks::lines().clear();

    std::vector<uint64_t> liveHashes;
    int32_t continueUsedAt = -1;
    int32_t backAt = -1;
    int32_t lastGoneAt = -1;
    int32_t overAt = -1;
    int32_t endedAt = -1;
    FixVec3 backPosition;
    FixVec2 lastSafe;
    std::array<bool, 2> present{true, true};
    run(*live, false, record, [&](int32_t frame) {
        liveHashes.push_back(state_hash(*live));
        const LevelState& level = *live->get_ActiveLevelState();
        if (continueUsedAt < 0 && live->playerStateArray[0].continues == 0) continueUsedAt = frame;
        for (int32_t id = 0; id < 2; ++id) {
            const std::shared_ptr<Character> player = of_player(level, id);
            if (player && !present[id] && backAt < 0) {
                backAt = frame;
                backPosition = player->Position();
                lastSafe = live->internalPlayerStateArray[id].lastPosition;
                EXPECT_EQ(id, 0) << "only the player with a continue comes back";
            }
            if (!player && present[id]) lastGoneAt = frame;
            present[id] = player != nullptr;
        }
        if (overAt < 0 && live->isGameOver) overAt = frame;
        if (endedAt < 0 && live->endSession != com_to_meta_game::EndSessionEnum::none) endedAt = frame;
    });
    EXPECT_EQ(copyHashes, liveHashes);
    game::state = live;
    EXPECT_TRUE(reflection::deep_equals(copy, live));

    // Player 0 chains 12, 10 and 20, player 1 lands one 12: a combo of 54
    // reaching the tiers of 20 and 50; its bonus 2 x (54 / 6)^1.5 = 54 is
    // shared by damage: ceil(42/54 x 1024) = 797 and ceil(12/54 x 1024) =
    // 228 in 1024ths, 42 and 12 points.
    const std::vector<std::string> expected{
        "score 0 +12 hitEnemy hint -1",   "score 1 +12 hitEnemy hint -1",   "score 0 +10 hitEnemy hint -1",
        "score 0 +20 hitEnemy hint -1",   "achievement combo_20",           "achievement combo_50",
        "combo bonus 54 - ",              "score 0 +42 comboBonus hint -1", "score 1 +12 comboBonus hint -1"};
    EXPECT_EQ(told(), expected);
    EXPECT_EQ(live->playerStateArray[0].score, 12 + 10 + 20 + 42);
    EXPECT_EQ(live->playerStateArray[1].score, 12 + 12);
    EXPECT_EQ(program::saveGame->biggestComboDamage, 54);

    ASSERT_GT(continueUsedAt, goonsArrive) << "player 0 never fell";
    EXPECT_EQ(backAt, continueUsedAt + 60);
    EXPECT_EQ(backPosition.x, lastSafe.x);
    EXPECT_EQ(backPosition.z, -lastSafe.y);
    EXPECT_LE(backPosition.y, Fix::from_int(4)) << "dropped from 4.0, one frame of its fall done";
    EXPECT_GT(backPosition.y, Fix(0x3e666));
    // The rules see the last player gone on the next frame; the game-over
    // cut-scene then runs to the session's end.
    ASSERT_GT(lastGoneAt, backAt);
    EXPECT_EQ(overAt, lastGoneAt + 1);
    EXPECT_EQ(endedAt, overAt + gameOverFrames);
    EXPECT_EQ(live->endSession, com_to_meta_game::EndSessionEnum::gameOver);
}

}  // namespace
