// A whole session under the rules: two players and six enemies on a stage,
// a combo cashed in (scores, biggest combo, achievements), a player down
// and back 60 frames later on its continue, then everybody down: the game
// over and the session's end. A quiet copy stepped on another thread stays
// equal every frame and writes neither achievements nor the save game.
#include "gameplay/characters/character.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/level_data.h"
#include "schema/save_game.h"
#include "support/recording_game_links.h"
#include "support/running_level.h"

#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace {

using FrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

// Fixture for a session whose events are injected rather than fought: script() feeds combo damage
// and removes characters directly, so the timings and scores checked below depend on no move, hit
// box or AI.
class FightSession : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // The save game is a global shared with other tests, so a fresh one stands in here and
        // TearDown puts the old one back.
        _previousSaveGame = program::saveGame;
        program::saveGame = std::make_shared<SaveGame>();
        auto fighter = std::make_shared<CharacterData>();
        fighter->maxLife = Fix::from_int(100);
        put("characters/fighter", fighter);
        Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playables(2);
        for (auto& playable : playables) {
            playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
            playable->characterRef.set_Path("characters/fighter");
        }
        root->metaGameConfig->playableCharacterArray = playables;
        auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
        auto scene = std::make_shared<LevelObject::Group>();
        scene->childArray = Array<std::shared_ptr<LevelObject>>{grid};
        auto stage = std::make_shared<LevelData>();
        stage->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
        stage->on_root_asset_modified("levels/stage");
        put("levels/stage", stage);
        mode->levelRef.set_Path("levels/stage");

        ComboBonus_s small;
        small.damages = 100;
        small.achievementId = String("combo_a");
        ComboBonus_s big;
        big.damages = 500;
        big.achievementId = String("combo_b");
        // Row 0 is an empty tier. The scripted 150 damage reaches the tier of 100 but not the one
        // of 500, so exactly one achievement is due.
        root->gameplay->comboBonusArray = Array<ComboBonus_s>{ComboBonus_s{}, small, big};
        auto cutscene = std::make_shared<GuiCutsceneData>();
        // A game over starting at frame 220 runs out around frame 250, inside the 260 frames that
        // run() steps. A longer cut-scene needs a longer loop, or endSession is still unset when
        // the test reads it.
        cutscene->cutsceneGlobalDuration = 30;
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>{cutscene};
        put<GuiNodeData>("gui/game_over", layout);
        root->globals->gameOverInGameGui.set_Path("gui/game_over");

        for (int32_t slot = 0; slot < 2; ++slot) {
            global->playerArray[slot].innerPlayableIndex = slot + 1;
            global->playerArray[slot].life = Fix::from_int(100);
        }
        // Only player 0 gets a continue, so it returns after its first fall and nobody returns
        // after the second.
        global->playerArray[0].continues = 1;
        global->randomSeed = 99;
        live = std::make_shared<GameState>();
        live->initialize(true);
        for (int32_t i = 0; i < 6; ++i)
            live->get_ActiveLevelState()->spawn_npc(AssetRef_s<CharacterData>(String("characters/fighter")),
                                                     FixVec3(Fix::from_int(3 + i), Fix(), Fix()), -1, -1, String(), 0,
                                                     -1, Fix::from_int(-1));
    }
    void TearDown() override
    {
        program::saveGame = _previousSaveGame;
        game::state = nullptr;
        RunningLevel::TearDown();
    }

    // What the test does to a game before stepping frame `frame` (1-based):
    // the hits of a combo, a player falling, then everybody.
    static void script(GameState& game, int32_t frame)
    {
        LevelState& level = *game.get_ActiveLevelState();
        // Drops the character from the list without any damage or death. The i-- keeps the scan on
        // the same index: after removing index 2, the former index 3 sits there and is looked at
        // next.
        const auto take_out = [&level](int32_t playerId) {
            for (int32_t i = 0; i < level.characterList.Count(); ++i)
                if (level.characterList[i]->playerId == playerId) level.characterList.RemoveAt(i--);
        };
        // Both calls land in one frame and build one shared combo of 150, two thirds of it from
        // player 0.
        if (frame == 130) {
            game.combo_increase(0, Fix::from_int(100));
            game.combo_increase(1, Fix::from_int(50));
        }
        if (frame == 150) take_out(0);
        // Player 0 is back since frame 210 and has spent its continue, so it has to be removed a
        // second time along with player 1.
        if (frame == 220) {
            take_out(0);
            take_out(1);
        }
    }

    // Steps `game` through the session; `each` sees it after every frame.
    static void run(GameState& game, bool quiet, const std::function<void(int32_t frame)>& each)
    {
        const FrameInputs nothing{};
        for (int32_t frame = 1; frame <= 260; ++frame) {
            // Set before script(), because the game's free functions work on this global.
            // shared_from_this() requires that the game is already owned by a shared_ptr.
            game::state = game.shared_from_this();
            script(game, frame);
            game.advance_one_frame(nothing, quiet);
            each(frame);
        }
    }

    RecordingGameLinks links;
    std::shared_ptr<GameState> live;

private:
    std::shared_ptr<SaveGame> _previousSaveGame;
};

TEST_F(FightSession, CombosPayPlayersComeBackAndTheSessionEndsTheQuietCopyStaysEqual)
{
    // Cloned after the enemies are spawned and before any frame is stepped, so both games start
    // from the same state.
    const auto copy = reflection::deep_clone(live);
    std::vector<uint64_t> copyHashes;
    std::thread other([&] {
        run(*copy, true, [&](int32_t) { copyHashes.push_back(state_hash(*copy)); });
        game::state = nullptr;
    });
    // Joined before the live run starts: the recorded lines and the save game are shared, and the
    // next two checks must see the quiet copy's effects alone.
    other.join();
    EXPECT_TRUE(RecordingGameLinks::lines().empty()) << "the quiet copy tells nobody anything";
    EXPECT_EQ(program::saveGame->biggestComboDamage, 0);

    std::vector<uint64_t> liveHashes;
    int32_t backAt = 0;
    int32_t overAt = 0;
    run(*live, false, [&](int32_t frame) {
        liveHashes.push_back(state_hash(*live));
        // Player 0 is also present up to frame 149, so without the lower bound this would record
        // frame 1.
        if (backAt == 0 && frame > 150 && game::get_character_by_player_id(0)) backAt = frame;
        if (overAt == 0 && live->isGameOver) overAt = frame;
    });
    // One hash per frame, so a divergence that later heals still fails here; the deep comparison
    // then covers the final state in full.
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));

    // 150 damage: tier "combo_a", bonus 2 x 25^1.5 = 250, shares of 2/3 and
    // 1/3 rounded up to 1/1024 (683 and 342): 166 and 83.
    EXPECT_EQ(live->playerStateArray[0].score, 166);
    // The fractions are dropped: 250 x 683 / 1024 = 166.7 and 250 x 342 / 1024 = 83.5, so 249 of
    // the 250 points are paid out.
    EXPECT_EQ(live->playerStateArray[1].score, 83);
    // The record keeps the combo's raw damage, not the bonus of 250.
    EXPECT_EQ(program::saveGame->biggestComboDamage, 150);
    std::vector<std::string> achievements;
    for (const std::string& line : RecordingGameLinks::lines())
        if (line.rfind("achievement", 0) == 0) achievements.push_back(line);
    EXPECT_EQ(achievements, (std::vector<std::string>{"achievement combo_a"}));

    EXPECT_EQ(backAt, 210) << "the continue is used in the frame of the fall, then 60 frames";
    // The removal happens before frame 220 is stepped, so that same step already finds no player
    // left.
    EXPECT_EQ(overAt, 220);
    EXPECT_EQ(live->endSession, com_to_meta_game::EndSessionEnum::gameOver);
}

}  // namespace
