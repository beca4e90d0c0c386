// The real program's start-up installs the tables through which the lower
// layers reach the higher ones: run headless in a fresh process over a data
// folder from the data-folder tool, with every table back at its default.

#include "_VuvoViduVer/MetaGame/modes/game_condition_evaluation.h"
#include "_VuvoViduVer/MetaGame/program/gui_program_links_install.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/program/program_entry.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/modes/survival_links.h"
#include "_VuvoViduVer/MetaGame/modes/training_game_links.h"
#include "framework/xna_host.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/level_links.h"
#include "gameplay/scripting/command_table.h"
#include "gui/gui_program_links.h"
#include "render/acting_character_links_in_view.h"
#include "render/com_to_drawing.h"
#include "gui/menu_entry_links.h"
#include "gui/text_texture_cache.h"
#include "persistence/background_loading.h"
#include "render/feedback_links_in_view.h"
#include "render/game_view_links_in_view.h"
#include "render/sprite_links_in_view.h"
#include "render/view_gui.h"
#include "render/view_links.h"
#include "schema/function_kind_table.h"
#include "schema/main_root_content.h"
#include "schema/player_user_data.h"
#include "core/exceptions.h"

#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeinfo>

// Empties the tables, runs the program's entry point for a few frames, then compares what is
// installed with what is expected. Most checks compare function addresses and do not call the
// functions, so they show where a call would go, not what it does.
TEST(ProgramStartUp, InstallsTheTablesOfTheLowerLayers)
{
    // Holds both the data folder and the home folder, so the run reads and writes under one
    // temporary place.
    TempFolder root;
    const std::string data = root / "data";
    const std::string home = root / "home";
    std::filesystem::create_directories(home);
    const auto tool =
        test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(), std::chrono::seconds(60));
    // Stops here with the tool's own output if the folder was not written, since the run below
    // reads its data from it.
    ASSERT_EQ(tool.exitCode, 0) << tool.output;

    run_in_fresh_process([&] {
        // With XDG_DATA_HOME unset, the usual place for user data falls back to a folder under
        // HOME, which is the temporary one. Both are changed before the program starts, and inside
        // the fresh process.
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        // From here each table is put back to its default. Otherwise an entry filled earlier in
        // the process could satisfy a check below without the start-up having installed it.
        sprite_links::install(SpriteLinks{});
        game_view_links::install(GameViewLinks{});
        feedback_links::install(FeedbackLinks{});
        game_program_links::install(GameProgramLinks{});
        // These three take a pointer to an object rather than a table of functions; null puts
        // their default back.
        install_view_links(nullptr);
        install_view_gui(nullptr);
        install_acting_character_links(nullptr);
        xna::onWindowSizeChanged = nullptr;
        function_kinds::install(function_kinds::Table{});
        level_links::install(LevelLinks{});
        // This table is a plain global, so it is reset by assignment.
        guiProgramLinks = GuiProgramLinks{};
        com_to_drawing::survivalResultBonusIdsHandler = nullptr;
        game::survivalRunReader = nullptr;
        PlayerUserData::menuEventHandler = nullptr;
        // A mode asking for its screens before the start-up fails loudly.
        try {
            // This table is not reset above: the exception itself shows that nothing has filled it
            // yet. ADD_FAILURE is reached only if the call returns.
            program::mode_screen_links::get();
            ADD_FAILURE() << "the screens of the game modes answered before the start-up";
        } catch (const InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "The screens of the game modes are not installed.");
        }
        // The first argument stands for the program's name, as in a usual argument list. The
        // checks below read the tables after Main has returned, so they rely on its shutdown
        // leaving them installed.
        ASSERT_EQ(program::Main({"kex4", "-headless", "-frames", "5", "-data", data}), 0);

        // The same call that threw before the start-up must now answer.
        EXPECT_NO_THROW(program::mode_screen_links::get());

        EXPECT_EQ(menuEntryLinks.condition_holds, &game_condition_extensions::evaluate);
        EXPECT_EQ(menuEntryLinks.locked_reason, &game_condition_extensions::get_locked_reason);
        // Only the presence of a handler is checked, not which function it is. The cast is there
        // because the test for a callable is an explicit conversion.
        EXPECT_TRUE(static_cast<bool>(PlayerUserData::menuEventHandler));  // menu events reach the top screen
        // The whole table was emptied above, so each entry that matches here was set by the
        // start-up.
        EXPECT_EQ(guiProgramLinks.topScreen, &program::gui_top_screen);
        EXPECT_EQ(guiProgramLinks.characterSelectionScreen, &program::gui_character_selection_screen);
        EXPECT_EQ(guiProgramLinks.paused, &program::gui_paused);
        EXPECT_EQ(guiProgramLinks.demoForcesTwoPlayers, &program::gui_demo_forces_two_players);
        EXPECT_EQ(guiProgramLinks.topMenuStackScreen, &program::gui_top_menu_stack_screen);
        EXPECT_EQ(guiProgramLinks.topPauseStackScreen, &program::gui_top_pause_stack_screen);
        EXPECT_EQ(guiProgramLinks.menuMainAnimationCursor, &program::get_CurrentMenuMainAnimationCursor);
        EXPECT_EQ(guiProgramLinks.refreshingLobbyList, &program::gui_refreshing_lobby_list);
        EXPECT_EQ(guiProgramLinks.stageSummaryPayload, &program::get_StageSummaryScreenPayload);
        EXPECT_EQ(guiProgramLinks.survivalScreenResult, &program::gui_survival_screen_result);
        using BonusIds = std::optional<Array<uint8_t>> (*)(int32_t);
        // A std::function cannot be compared with a function pointer, so the stored pointer is
        // taken out. target gives null unless the stored callable has exactly this type; a lambda
        // with the same signature would give null as well.
        const BonusIds* bonusIds = com_to_drawing::survivalResultBonusIdsHandler.target<BonusIds>();
        // Must stop here on null, as the next line reads through the pointer.
        ASSERT_NE(bonusIds, nullptr);
        EXPECT_EQ(*bonusIds, &program::survival_result_bonus_ids);

        const SpriteLinks& installed = sprite_links::get();
        // The expected table is built afresh by the same function that describes the view's links.
        // Entries are compared one by one, so a failure names the link that differs.
        const SpriteLinks real = render_sprite_links();
        EXPECT_EQ(installed.gameSpeed, real.gameSpeed);
        EXPECT_EQ(installed.framesElapsed, real.framesElapsed);
        EXPECT_EQ(installed.gameRuns, real.gameRuns);
        EXPECT_EQ(installed.gameRandomNext, real.gameRandomNext);
        EXPECT_EQ(installed.runFrameFunction, real.runFrameFunction);
        EXPECT_EQ(installed.feedbackPool, real.feedbackPool);
        EXPECT_EQ(installed.leaveTrailParticle, real.leaveTrailParticle);
        EXPECT_EQ(installed.emitEffectParticle, real.emitEffectParticle);
        EXPECT_EQ(installed.emitContinuous, real.emitContinuous);
        EXPECT_EQ(installed.draw, real.draw);

        const GameViewLinks& gameView = game_view_links::get();
        // Same method as for the sprites: the installed table against a newly built one. Both are
        // used again further down for the remaining entries.
        const GameViewLinks realGameView = render_game_view_links();
        EXPECT_EQ(gameView.viewInstalled, realGameView.viewInstalled);
        EXPECT_EQ(gameView.onObjectLifeChange, realGameView.onObjectLifeChange);
        EXPECT_EQ(gameView.onBonusLevelStart, realGameView.onBonusLevelStart);
        EXPECT_EQ(gameView.onBackFromBonusLevel, realGameView.onBackFromBonusLevel);
        EXPECT_EQ(gameView.playSwoosh, realGameView.playSwoosh);
        EXPECT_EQ(gameView.onScoreIncreased, realGameView.onScoreIncreased);
        EXPECT_EQ(gameView.onComboBreak, realGameView.onComboBreak);
        EXPECT_EQ(gameView.onComboTotalBonus, realGameView.onComboTotalBonus);
        // These links lead to the program's own functions, not to the view's, so they are named
        // one by one instead of being compared with a built table.
        EXPECT_EQ(game_program_links::get().setAchievementEveryone, &program::set_achievement_everyone);
        EXPECT_EQ(game_program_links::get().setAchievementForPlayer, &program::set_achievement_for_player);
        EXPECT_EQ(game_program_links::get().setLessonCleared, &program::set_training_lesson_cleared);
        EXPECT_EQ(game_program_links::get().freeTrainingSpawnable, &program::free_training_spawnable);
        // The table is built anew for each comparison, which works because it must hold the same
        // function addresses each time.
        EXPECT_EQ(feedback_links::get().playOnPhysicalObject, render_feedback_links().playOnPhysicalObject);
        EXPECT_EQ(feedback_links::get().playOnPhysicalObjectWithSound, render_feedback_links().playOnPhysicalObjectWithSound);
        EXPECT_EQ(feedback_links::get().playGlobally, render_feedback_links().playGlobally);
        EXPECT_EQ(feedback_links::get().playOnAnimatedSprite, render_feedback_links().playOnAnimatedSprite);
        EXPECT_EQ(feedback_links::get().playAtPosition, render_feedback_links().playAtPosition);
        EXPECT_EQ(feedback_links::get().playForHit, render_feedback_links().playForHit);
        EXPECT_EQ(gameView.addAffector, realGameView.addAffector);
        EXPECT_EQ(gameView.onNewBoss, realGameView.onNewBoss);
        EXPECT_EQ(gameView.stopLoopingEffects, realGameView.stopLoopingEffects);
        EXPECT_EQ(gameView.spawnParticle, realGameView.spawnParticle);
        EXPECT_EQ(gameView.playDecorAnimation, realGameView.playDecorAnimation);

        using MakeSkip = asset_cache::DependencySkip (*)();
        const MakeSkip* makeSkip = asset_cache::makeDependencySkip.target<MakeSkip>();
        // As with the bonus ids, null would mean that nothing is installed or that the callable
        // has another type.
        ASSERT_NE(makeSkip, nullptr);
        EXPECT_EQ(*makeSkip, &main_::playable_character_sprites_skip);

        // typeid of a reference to a polymorphic object gives the type of the object itself. This
        // excludes the default ViewLinks but does not say which derived type took its place.
        EXPECT_NE(typeid(view_links()), typeid(ViewLinks));
        // The GUI engine, not the view's empty default.
        EXPECT_NE(typeid(view_gui()), typeid(ViewGui));
        // The sprites' layers find the drawn fighter's weapon and stamina.
        EXPECT_EQ(typeid(acting_character_links()), typeid(CharacterActingLinks));
        EXPECT_EQ(game::decorInstanceHandler, &program::view_decor_instance);
        using Flush = void (*)();
        // The handler was cleared before the start-up, so a pointer found here was installed by
        // it. A change of window size then runs the flush of the text texture cache.
        const Flush* onResize = xna::onWindowSizeChanged.target<Flush>();
        ASSERT_NE(onResize, nullptr);
        EXPECT_EQ(*onResize, &text_texture_cache::flush);
        EXPECT_EQ(game::onboardingTutorialsEnabledHandler, &program::onboarding_tutorials_enabled);
        // The simulation reads a survival run from the replicated game mode.
        EXPECT_EQ(game::survivalRunReader, &program::read_survival_run);

        // The command kinds run through the scripting's table, and the level
        // update reaches the scripting pass.
        EXPECT_TRUE(function_kinds::table() == scripting::command_table());
        const LevelLinks& levelLinks = level_links::get();
        // The scripting side builds the table it wants installed; the level's copy must match it
        // in each of the four entries, which were at their defaults before the start-up.
        const LevelLinks scriptingLinks = scripting::scripting_level_links();
        EXPECT_EQ(levelLinks.update_level_scripting, scriptingLinks.update_level_scripting);
        EXPECT_EQ(levelLinks.update_timeline, scriptingLinks.update_timeline);
        EXPECT_EQ(levelLinks.should_spawn, scriptingLinks.should_spawn);
        EXPECT_EQ(levelLinks.execute, scriptingLinks.execute);
    });
}
