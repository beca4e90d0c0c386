// The kinds that act only while a view sees the step: looping effects
// stopped, particles at the running sprite, decor animations, achievements
// and the boss announcement; a quiet step or a game without a view does
// nothing there.

#include "gameplay/characters/character.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_view_links.h"
#include "gameplay/game_state.h"
#include "schema/decor_data.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the view and the program were asked, one line each.
std::vector<std::string>* asked = nullptr;
// Read by the installed viewInstalled callback at the moment it is asked, so a test can take the
// view away and bring it back without installing the links again.
bool viewInstalled = false;

// Raw integer rather than a decimal, so that expected positions compare exactly.
std::string fix_text(Fix v) { return std::to_string(v.raw); }

// Records what commands ask of the view and the program. The installed callbacks capture nothing,
// so they reach the running test's calls through the global asked pointer, which is valid only
// between SetUp and TearDown.
class ViewKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        asked = &calls;
        viewInstalled = true;
        GameViewLinks view;
        view.viewInstalled = [] { return viewInstalled; };
        view.stopLoopingEffects = [] { asked->push_back("stop looping effects"); };
        view.onNewBoss = [] { asked->push_back("new boss"); };
        view.spawnParticle = [](AssetRef_s<AnimatedSpriteData>& sprite, FixVec3 p, bool flipX, Vec3 velocity, int32_t life) {
            asked->push_back("particle " + sprite.Path().str() + " at " + fix_text(p.x) + " " + fix_text(p.y) + " " +
                             fix_text(p.z) + (flipX ? " flipped" : "") + " moving " + std::to_string(velocity.x) +
                             " life " + std::to_string(life));
        };
        view.playDecorAnimation = [](DecorObject& object, const String& animation, bool reset) {
            asked->push_back("decor " + object.Name().str() + " plays " + animation.str() + (reset ? " from the start" : ""));
        };
        game_view_links::install(view);
        GameProgramLinks program;
        program.setAchievementEveryone = [](const std::string& name) { asked->push_back("achievement " + name); };
        program.setAchievementForPlayer = [](const std::string& name, int32_t player) {
            asked->push_back("achievement " + name + " for " + std::to_string(player));
        };
        game_program_links::install(program);
    }
    // Quiet mode and both sets of links outlive the fixture, so they are put back here. The
    // recording callbacks go before asked is cleared, because a later call to one of them would
    // dereference null.
    void TearDown() override
    {
        GameState::setup_quiet_mode(false);
        game_view_links::install(GameViewLinks{});
        game_program_links::install(GameProgramLinks{});
        asked = nullptr;
        ScriptedLevel::TearDown();
    }

    // Runs each command on the context, with a view, in a quiet step and without a view.
    std::vector<std::string> run_everywhere(std::initializer_list<FunctionData*> commands, FunctionContext_s context)
    {
        // 0 is an ordinary step with a view, 1 a quiet step with a view, 2 an ordinary step
        // without one. A command that ignored either condition would add its line more than once,
        // so comparing the whole list checks both.
        for (const int way : {0, 1, 2}) {
            GameState::setup_quiet_mode(way == 1);
            viewInstalled = way != 2;
            for (FunctionData* command : commands) {
                // A fresh copy for each command, so nothing written to the context, its result
                // included, carries over to the next.
                FunctionContext_s copy = context;
                command->execute(copy);
                EXPECT_EQ(copy.result, FunctionResultEnum::none);
            }
        }
        GameState::setup_quiet_mode(false);
        viewInstalled = true;
        // Holds everything recorded since the test began or last cleared calls, not just this run;
        // the achievement test relies on lines adding up over several runs.
        return calls;
    }

    std::vector<std::string> calls;
};

TEST_F(ViewKinds, AParticleStartsFromTheRunningSpriteMirroredWithIt)
{
    AnimatedSprite sprite;
    sprite.position = FixVec3(Fix::from_int(10), Fix::from_int(1), Fix::from_int(-2));
    sprite.flipX = true;
    FunctionData::spawn_particle forever;
    forever.animatedSprite.set_Path("fx/spark");
    forever.offset = Vec3(1.5f, 0.25f, 0);
    forever.velocity = Vec3(2, 0, 0);
    // A duration of -1 is expected to reach the view as 2147483647, the largest int32_t, while 30
    // is passed on as it is.
    forever.duration = -1;
    FunctionData::spawn_particle brief = forever;
    brief.duration = 30;
    // Mirroring turns the x offset and x velocity round: 10 - 1.5 = 8.5, raw 0x88000, and 2
    // becomes -2. Height is not mirrored: 1 + 0.25 = 1.25, raw 0x14000.
    const std::vector<std::string> expected{
        "particle fx/spark at " + fix_text(Fix(0x88000)) + " " + fix_text(Fix(0x14000)) + " " + fix_text(Fix::from_int(-2)) +
            " flipped moving -2.000000 life 2147483647",
        "particle fx/spark at " + fix_text(Fix(0x88000)) + " " + fix_text(Fix(0x14000)) + " " + fix_text(Fix::from_int(-2)) +
            " flipped moving -2.000000 life 30"};
    EXPECT_EQ(run_everywhere({&forever, &brief}, FunctionContext_s(nullptr, &sprite, nullptr)), expected);

    calls.clear();
    // run_everywhere has left the view installed and quiet mode off, so the missing sprite is the
    // one thing that can keep this call silent.
    FunctionContext_s noSprite(std::make_shared<LevelObject::Timeline>());
    forever.execute(noSprite);
    EXPECT_TRUE(calls.empty()) << "a particle needs a sprite to start from";
}

TEST_F(ViewKinds, LoopingEffectsStopAndDecorObjectsPlayByName)
{
    auto decor = std::make_shared<DecorData>();
    auto door = std::make_shared<DecorObject::Sprite>();
    door->set_Name(String("door"));
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{door};
    decor->on_root_asset_modified("decors/hall");
    put("decors/hall", decor);
    auto data = use_level({group("A", {})});
    // Ties the level to the decor by path; the object names in the commands below are looked up
    // among that decor's objects.
    data->decorDataRef.set_Path("decors/hall");

    FunctionData::stop_feedback stop;
    FunctionData::play_anim_on_decor_object open;
    open.objectName = String("door");
    open.animationName = String("Open");
    FunctionData::play_anim_on_decor_object unknown = open;
    // No decor object bears this name, so the command must pass without a request to the view and
    // still report none.
    unknown.objectName = String("window");
    const std::vector<std::string> expected{"stop looping effects", "decor door plays Open from the start"};
    EXPECT_EQ(run_everywhere({&stop, &open, &unknown}, FunctionContext_s()), expected);
}

TEST_F(ViewKinds, BossModeIsTheGamesAndItsAnnouncementTheViews)
{
    FunctionData::set_boss_mode boss;
    EXPECT_EQ(run_everywhere({&boss}, FunctionContext_s()), std::vector<std::string>{"new boss"});
    // Checked after the last run, the one without a view: the mode belongs to the game state and
    // stays set, though the announcement was made just once.
    EXPECT_TRUE(state->bossMode);
}

TEST_F(ViewKinds, APlayersCharacterEarnsAnAchievementForItsPlayerAnythingElseForEveryone)
{
    auto player = add_object<Character>();
    player->playerId = 1;
    auto enemy = add_object<Character>();
    FunctionData::set_achievement achievement;
    achievement.id = String("wall_run");
    // Its id is left unset, and no line is expected for it in any of the three runs.
    FunctionData::set_achievement unnamed;
    run_everywhere({&achievement, &unnamed}, FunctionContext_s(player.get(), nullptr, nullptr));
    run_everywhere({&achievement}, FunctionContext_s(enemy.get(), nullptr, nullptr));
    run_everywhere({&achievement}, FunctionContext_s(std::make_shared<LevelObject::Timeline>()));
    // One line per context, in the order run: the character with playerId 1 names its player,
    // while the enemy and the timeline, which brings no character, both go to everyone.
    const std::vector<std::string> expected{"achievement wall_run for 1", "achievement wall_run", "achievement wall_run"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
