/*
 * Lets each player pick a team and starts the versus match once at least two teams differ.
 * handle_input changes the team array held by the stored versus mode, and update_gui reads the
 * same array to place the players, colour them and hide arrows. Both go through team_array, which
 * makes the array long enough to index by player. Both also cap the player count at the maximum,
 * so their loops stay within it.
 */
#include "_VuvoViduVer/MetaGame/screens/versus_assign_team_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/set_up_screen_support.h"
#include "core/array_resizing.h"
#include "core/utils_collections.h"
#include "gui/gui_node_instance.h"
#include "platform/input.h"
#include "platform/online/player_slots.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace program {

namespace {

// Returns a reference into the stored mode, not a copy, so writes through it change the mode
// directly. A null array is replaced before its length is read.
Array<int32_t>& team_array()
{
    auto mode = set_up::stored_mode<GameMode::Versus>();
    Array<int32_t>& teams = mode->teamArray;
    if (teams.is_null()) teams = Array<int32_t>(0);
    if (teams.Length() < online::maxPlayerCount) array::resize(teams, online::maxPlayerCount);
    return teams;
}

// Joins pattern, number and P: "LAYOUT_" with 3 gives "LAYOUT_3P".
std::string numbered(const char* pattern, int32_t number)
{
    return std::string(pattern) + std::to_string(number) + "P";
}

}  // namespace

VersusAssignTeamScreen::VersusAssignTeamScreen()
    : okLabel(set_up::answer_label("BTN_OK")), cancelLabel(set_up::answer_label("BTN_CANCEL"))
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiBattleTeam;
    isPopup = true;
}

// The columns lie evenly around 0. Three players give -280, 0 and 280; four give -300, -100, 100
// and 300. Any count other than 3 uses the second spacing.
float VersusAssignTeamScreen::team_offset(int32_t team, int32_t playerCount)
{
    return playerCount == 3 ? static_cast<float>(team * 280 - 280) : static_cast<float>(team * 200 - 300);
}

void VersusAssignTeamScreen::handle_input()
{
    MenuScreen::handle_input();
    // The base handler may have closed this popup, in which case no team may change and no match
    // may start.
    if (get_ScreenManager().TopScreen().get() != this) return;  // cancelled
    const int32_t n = std::min(online::get_player_count(false), online::maxPlayerCount);
    Array<int32_t>& teams = team_array();
    for (int32_t i = 0; i < n; ++i) {
        const auto slot = online::get_player_slot(i);
        const int32_t controller = slot ? slot->ControllerId() : online::noController;
        if (input::is_just_pressed(controller, ActionEnum::menuLeft)) teams[i] -= 1;
        if (input::is_just_pressed(controller, ActionEnum::menuRight)) teams[i] += 1;
        // With three players, a press to the right on team 2 gives 3 and is pulled back to 2. The
        // clamp runs even without a press, so a team 3 left from a four-player count also becomes
        // 2.
        teams[i] = std::clamp(teams[i], 0, std::max(n - 1, 0));
    }
    // Starts true, so fewer than two players count as one team and cannot start. Teams 1, 1, 2
    // make it false.
    bool same = true;
    for (int32_t i = 1; i < n; ++i) same = same && teams[i] == teams[0];
    aMenuAction = same ? String() : okLabel;
    bMenuAction = cancelLabel;
    if (same || !input::is_just_pressed(online::get_main_local_player_controller_id(), ActionEnum::select)) return;
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    // The popup goes first so that the pop removes the screen beneath it; the match is requested
    // after both are gone.
    remove_self();
    get_ScreenManager().pop_screen();
    set_up::stored_mode<GameMode::Versus>()->request_start();
}

void VersusAssignTeamScreen::update_gui()
{
    GameScreen::update_gui();
    const int32_t n = std::min(online::get_player_count(false), online::maxPlayerCount);
    // Any count other than 3 or 4 hides both layouts.
    if (GuiNodeInstance* layout3 = find_gui_node("LAYOUT_3P")) layout3->_isHidden = n != 3;
    if (GuiNodeInstance* layout4 = find_gui_node("LAYOUT_4P")) layout4->_isHidden = n != 4;
    GuiNodeInstance* layout = find_gui_node(numbered("LAYOUT_", n));
    if (!layout) return;
    const Array<int32_t>& teams = team_array();
    const auto colours = root_content_loaded() && main_::get_GraphicsConfig()
                             ? main_::get_GraphicsConfig()->gamepadColorByPlayerId
                             : Array<Color_s>();
    const double seconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (int32_t i = 0; i < n; ++i) {
        GuiNodeInstance* player = layout->find_node_in_children("PLAYER_" + std::to_string(i + 1));
        if (!player) continue;
        const int32_t team = teams[i];
        player->_posOffset.x = team_offset(team, n);
        if (GuiNodeInstance* face = player->find_node_in_children("P")) {
            // The colour is looked up by team, not by player, so team mates share it.
            const Color_s colour = utils::try_get_or_clamp_index_at(colours, team);
            // The blend towards white swings between about 0.49 and 0.83, one and a half times a
            // second, and each player lags the one before by 0.6 radians. At 0.66 a channel of 100
            // becomes 202; alpha is unchanged.
            const float t = 0.66f + 0.166f * static_cast<float>(std::sin(seconds * std::numbers::pi * 3.0 - 0.6 * i));
            face->_overrideColor = true;
            const auto toward_white = [t](uint8_t channel) { return static_cast<uint8_t>(channel + (255 - channel) * t); };
            face->_color = Color_s(toward_white(colour.r), toward_white(colour.g), toward_white(colour.b), colour.a);
        }
        // The arrows vanish at the ends of the range that handle_input clamps to, where a press
        // would have no effect.
        if (GuiNodeInstance* left = player->find_node_in_children("LEFT")) left->_isHidden = team == 0;
        if (GuiNodeInstance* right = player->find_node_in_children("RIGHT")) right->_isHidden = team == n - 1;
    }
}

}  // namespace program
