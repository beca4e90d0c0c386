/*
 * Plays the program from a script, one logic tick at a time. play_until is the loop the other
 * players run on: it asks whether the goal is met, lets a press function set the pad or queue
 * keys, then steps the asset cache and the program. tap_until, key_until and
 * reach_the_settled_main_menu wrap it with their own presses and budgets, while tap_a and
 * fight_through build press functions to hand to it.
 */
#include "window_play.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "persistence/background_loading.h"
#include "platform/online/global_state.h"
#include "program_window.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

namespace window_play {

std::string where()
{
    const auto& screens = program::get_ScreenManager().screenList;
    // typeid on the dereferenced pointer names the screen's actual class, in whatever spelling the
    // compiler's name() gives.
    std::string text = screens.empty() ? "no menu screen" : typeid(*screens.back()).name();
    if (program::shell().in_gameplay()) text += ", in a game";
    return text;
}

bool is_video_on_top()
{
    const auto& screens = program::get_ScreenManager().screenList;
    return !screens.empty() && dynamic_cast<const program::InterStageVideoScreen*>(screens.back().get()) != nullptr;
}

bool in_stage(int32_t stageId)
{
    // The cast gives null for any other game mode, so mode is tested before its stageId is read,
    // and the fighter is looked up only once a game state exists.
    const auto mode = std::dynamic_pointer_cast<GameMode::ChallengeOrCampaign>(online::GlobalState()->gameMode);
    return program::shell().in_gameplay() && game::state && mode && mode->stageId == stageId &&
           game::get_character_by_player_id(0);
}

testing::AssertionResult play_until(const std::function<bool()>& done, const std::function<void(int32_t)>& press,
                                    int32_t ticks, const char* goal)
{
    // A load runs on threads the machine paces, so how many ticks a screen
    // spends waiting for it depends on the machine: those ticks do not count
    // against the budget. A load that never ends is cut off by the clock.
    const auto loadDeadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // tick goes up on every pass and paces the presses; counted goes up only on passes charged to
    // the budget. With ticks at 600 and 200 passes spent loading, the loop runs 800 times.
    for (int32_t tick = 0, counted = 0; counted < ticks; ++tick) {
        // Asked before the press, so a goal already met costs no input and no tick.
        if (done()) return testing::AssertionSuccess();
        press(tick);
        // Read before the update, so the tick in which a load ends is still free of charge.
        const bool loading = !asset_cache::background_loading_finished();
        // What the program's update does each frame, without its pacing: the
        // asset cache's main-thread step (which retires an ended load: the
        // loading notice shows until it has) before the tick.
        asset_cache::update_on_main_thread(true);
        program::do_update();
        if (!loading || std::chrono::steady_clock::now() > loadDeadline) ++counted;
    }
    // The last tick may have met the goal after the loop's final check.
    if (done()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "never " << goal << " within " << ticks << " ticks; stuck at: " << where();
}

testing::AssertionResult tap_until(VirtualPad& pad, SDL_GameControllerButton button, const std::function<bool()>& done,
                                   const char* goal)
{
    // Two ticks down and ten up make separate presses; 1200 counted ticks leave room for about 100
    // of them.
    const testing::AssertionResult result =
        play_until(done, [&](int32_t tick) { pad.set_button(button, tick % 12 < 2); }, 1200, goal);
    // The goal can be met in the middle of a press, which would leave the button down for the next
    // script.
    pad.set_button(button, false);
    return result;
}

void push_key(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

testing::AssertionResult key_until(SDL_Keycode key, const std::function<bool()>& done, const char* goal)
{
    // Keys are sent as events, so only the ticks where the key changes push one, unlike the pad,
    // whose state is set on each tick.
    const testing::AssertionResult result = play_until(done, [&](int32_t tick) {
        if (tick % 12 == 0) push_key(SDL_KEYDOWN, key);
        if (tick % 12 == 2) push_key(SDL_KEYUP, key);
    }, 600, goal);
    // Sent whether or not the key is still down: a goal met between the down and the up would
    // otherwise leave it held.
    push_key(SDL_KEYUP, key);
    return result;
}

// The returned function keeps a reference to pad, which must outlive it.
std::function<void(int32_t)> tap_a(VirtualPad& pad)
{
    return [&pad](int32_t tick) {
        // A fight_through run can end with a direction or X still down, so these are let go first.
        for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                           SDL_CONTROLLER_BUTTON_X})
            pad.set_button(b, false);
        // Read once per tick, so A and Y are never pressed together.
        const bool video = is_video_on_top();
        pad.set_button(SDL_CONTROLLER_BUTTON_A, !video && !program::shell().in_gameplay() && tick % 20 < 2);
        pad.set_button(SDL_CONTROLLER_BUTTON_Y, video && tick % 20 < 2);
    };
}

testing::AssertionResult reach_the_settled_main_menu(VirtualPad& pad)
{
    const testing::AssertionResult reached =
        play_until([] { return program_window::top_screen<program::MainMenuScreen>() != nullptr; },
                   [&pad](int32_t tick) { pad.set_button(SDL_CONTROLLER_BUTTON_A, tick % 20 < 2); }, 600, "reached the main menu");
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    if (!reached) return reached;
    int32_t settled = 0;
    // This goal counts its own calls, relying on play_until to ask once before each tick: the 61st
    // call, after 60 ticks, is the first above 60, and a budget of 61 just reaches it.
    return play_until([&] { return ++settled > 60; }, [](int32_t) {}, 61, "let the main menu's entries come in");
}

// pad and fight are held by reference and must outlive the returned function; isFoe and errand are
// copied. Each tick it picks a target afresh, derives the wanted buttons and writes them out, so
// nothing carries over but what fight records.
std::function<void(int32_t)> fight_through(VirtualPad& pad, Fight& fight, int32_t playerId,
                                           std::function<bool(const Character&)> isFoe, Errand errand, bool pickUpThere)
{
    return [&pad, &fight, playerId, isFoe, errand, pickUpThere](int32_t tick) {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        // Between games (loading the next level) the stick rests, so a game's
        // first frames start alike however long the loading took.
        const bool playing = game::state && program::shell().in_gameplay();
        const std::shared_ptr<Character> me = playing ? game::get_character_by_player_id(playerId) : nullptr;
        std::shared_ptr<Character> target;
        if (me)
            for (const std::shared_ptr<Character>& c : game::Characters()) {
                if (c == me || !isFoe(*c)) continue;
                // Keyed by uid, so a foe met on many ticks counts once. One already down is
                // recorded but never becomes the target.
                fight.foesSeen.insert(c->uid);
                if (c->life <= Fix()) {
                    fight.foesDown.insert(c->uid);
                    continue;
                }
                // Nearness is measured along x alone; depth plays no part in choosing the target
                // or in closestApproach.
                const Fix distance = math::abs(c->X() - me->X());
                fight.closestApproach = std::min(fight.closestApproach, distance);
                if (!target || distance < math::abs(target->X() - me->X())) target = c;
            }
        if (me) fight.lowestLife = std::min(fight.lowestLife, me->life);
        // The errand is asked only while no foe stands. If it gives no point, the fighter walks
        // right.
        const std::optional<FixVec2> errandPoint = me && !target && errand ? errand() : std::nullopt;
        bool right = me && !target && !errandPoint, left = false, up = false, down = false, attack = false, take = false;
        if (me && (target || errandPoint)) {
            // An errand's point carries the world's z in its y.
            const Fix dx = (target ? target->X() : errandPoint->x) - me->X();
            const Fix dz = (target ? target->Z() : errandPoint->y) - me->Z();
            const bool onItsLine = math::abs(dz) <= Fix::from_float(0.3f);
            if (!onItsLine) (dz > Fix() ? down : up) = true;  // the stick's up walks toward smaller z
            // A foe is hit from beside it (as near as bodies let fighters come); an errand's point is walked onto.
            // Turned away from a foe at hand (one pinned at the road's end), it turns first.
            const bool facesAway = target && (dx > Fix()) != (me->get_Direction() > Fix());
            // Depth and sideways steps are chosen separately, so the stick can go diagonally. A
            // foe 1.2 to the right on the same line is jabbed if the fighter faces right; if he
            // faces left, right is pressed first to turn him.
            if (math::abs(dx) > Fix::from_float(target ? 1.7f : 0.3f) || facesAway) (dx > Fix() ? right : left) = true;
            else if (onItsLine && target) attack = tick % 8 < 2;
            else if (onItsLine && pickUpThere) take = tick % 8 < 2;
        }
        // Written on every tick, false included, which is what lets the buttons go when the
        // fighter is gone or no game runs.
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, right);
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, left);
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_UP, up);
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, down);
        pad.set_button(SDL_CONTROLLER_BUTTON_X, attack);
        pad.set_button(SDL_CONTROLLER_BUTTON_B, take);
    };
}

}  // namespace window_play
