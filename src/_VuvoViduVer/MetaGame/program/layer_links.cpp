/*
 * Fills the tables and handlers through which the simulation, the view and the GUI call up into
 * the program without depending on it. install_layer_links sets them all, partly through the
 * smaller install functions. The functions defined here look up the current mode, view, pad or
 * screen when they are called, so a change of any of these needs no new installation. Installation
 * must come before the first use of a table.
 */
#include "_VuvoViduVer/MetaGame/program/layer_links.h"

#include "_VuvoViduVer/MetaGame/modes/game_condition_evaluation.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/program/gui_program_links_install.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/modes/survival_links.h"
#include "_VuvoViduVer/MetaGame/modes/training_game_links.h"
#include "gui/menu_entry_links.h"

#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gameplay/game_program_links.h"
#include "gameplay/level_links.h"
#include "gameplay/scripting/command_table.h"
#include "framework/xna_host.h"
#include "gui/engine_view_gui.h"
#include "gui/text_texture_cache.h"
#include "persistence/background_loading.h"
#include "gameplay/game.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "render/acting_character_links_in_view.h"
#include "render/com.h"
#include "render/feedback_links_in_view.h"
#include "render/game_drawer.h"
#include "render/game_view_links_in_view.h"
#include "render/sprite_links_in_view.h"
#include "render/view_gui.h"
#include "render/view_links.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/player_user_data.h"

#include <memory>

namespace program {

void install_menu_entry_links()
{
    menuEntryLinks.condition_holds = game_condition_extensions::evaluate;
    menuEntryLinks.locked_reason = game_condition_extensions::get_locked_reason;
    // The screen manager is fetched when the reason is shown, so the box lands on the stack that
    // is current then, not on the one current at installation.
    menuEntryLinks.show_locked_reason = [](const String& reason) {
        get_ScreenManager().add_screen(std::make_shared<MessageBoxScreen>(reason, MessageBoxButtonsEnum::ok));
    };
}

namespace {

// What the view reads of the program: the online session's recorded frames
// and the first player's control options. The pause stack and the training
// lesson answer as the base does until the menus and game modes run them.
class ProgramViewLinks : public ViewLinks {
public:
    // The three frame answers all read the shell's recording directly and keep no copy, so they
    // follow it as it grows or is cleared.
    bool has_online_frames() const override { return shell().recorded_online_frame_count() > 0; }
    int32_t online_frame_count() const override { return shell().recorded_online_frame_count(); }
    int32_t online_frame_ping_ms(int32_t frame) const override { return shell().recorded_online_frame(frame).pingInMs; }

    bool player1_legacy_controls() const override
    {
        // A negative pad means that the first local player has none. The test comes first so that
        // Configuration is not asked about a negative index; the answer is then false.
        const int32_t pad = shell().pad_of_local_player(0);
        return pad >= 0 && Configuration::get_control_option_legacy_mode(pad);
    }
    bool player1_star_move_with_pickup_special() const override
    {
        // Guarded in the same way as the legacy option: without a pad the answer is false and the
        // configuration is not read.
        const int32_t pad = shell().pad_of_local_player(0);
        return pad >= 0 && Configuration::get_control_option_star_move_with_pickup_special(pad);
    }
};

}  // namespace

DecorInstance* view_decor_instance()
{
    // The simulation can ask for the decor while there is no view, so the pointer is tested before
    // use and null is returned in its place.
    GameDrawer* view = com::View();
    return view != nullptr ? view->get_decor_instance() : nullptr;
}

bool onboarding_tutorials_enabled()
{
    // The cast gives null for modes of another kind and when there is no mode, and the test of
    // mode below then answers false before any id is read.
    const auto mode = std::dynamic_pointer_cast<GameMode::ChallengeOrCampaign>(game::CurrentGameMode());
    // All three ids count from zero, so tier 0, stage 0, level 0 is the very first level. With
    // levelId 1 the expression stops there and the configured condition is not evaluated. When it
    // is evaluated, a condition that holds turns the hints off, hence the negation.
    return mode && mode->tierId == 0 && mode->stageId == 0 && mode->levelId == 0 &&
           !game_condition_extensions::evaluate(main_::get_MetaGameConfig()->onboardingTutorialsDeactivatedCondition);
}

void install_layer_links()
{
    sprite_links::install(render_sprite_links());
    game_view_links::install(render_game_view_links());
    feedback_links::install(render_feedback_links());
    // Matched by position: the two achievement functions come first, then the lesson and the
    // spawner slots. A new field in GameProgramLinks needs its function at the same place here.
    game_program_links::install(GameProgramLinks{program::set_achievement_everyone, program::set_achievement_for_player,
                                                 program::set_training_lesson_cleared, program::free_training_spawnable});
    scripting::install();
    // The function itself is stored, not its result, so the rule is applied while dependencies are
    // being loaded.
    asset_cache::makeDependencySkip = main_::playable_character_sprites_skip;
    // Ownership of the object passes to the view's links; nothing here keeps a pointer to it.
    install_view_links(std::make_unique<ProgramViewLinks>());
    install_view_gui(make_engine_view_gui());
    install_acting_character_links(render_acting_character_links());
    // Stored as a handler because the view and its decor can change after installation; each call
    // asks for the present ones.
    game::decorInstanceHandler = view_decor_instance;
    install_menu_entry_links();
    install_gui_program_links();
    install_mode_screen_links();
    // Rendered texts are sized for the window they were drawn in.
    xna::onWindowSizeChanged = text_texture_cache::flush;
    // Also a handler, since the answer depends on the mode being played and on a condition that
    // can change during the session.
    game::onboardingTutorialsEnabledHandler = onboarding_tutorials_enabled;
    install_survival_links();
    // A player's menu choice reaches the screen on top, where the master acts on it.
    PlayerUserData::menuEventHandler = [](int32_t slot, PlayerUserData::MenuEventEnum event) {
        // The local shared pointer keeps the screen alive through the call, even if its handler
        // removes it from the stack. With no screen on top, the event is dropped.
        if (const std::shared_ptr<GameScreen> top = get_ScreenManager().TopScreen()) top->on_menu_event(slot, event);
    };
}

}  // namespace program
