/*
 * Connects this machine's controllers to the player slots: it gathers gameplay input per slot,
 * notices lost controllers and spreads the control options. All three functions walk the slots and
 * act on those that are assigned and local. A lone local player is a special case, being read from
 * many controllers and not just the assigned one. Control options travel in two steps, from the
 * configuration to a slot's user data and from there to the shared player state.
 */
#include "platform/online/local_players.h"

#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"

#include <array>

namespace online {

namespace {

// A template because the keyboard and pad configurations are separate types that share these field
// names. A new control option has to be added here and in the overload below, or it stops halfway.
template <class Options>
void copy_options(const Options& from, PlayerUserData& to)
{
    to.ctrlOptionLegacyMode = from.ctrlOptionLegacyMode;
    to.ctrlOptionBackAttackWithBackX = from.ctrlOptionBackAttackWithBackX;
    to.ctrlOptionBackAttackWithJumpX = from.ctrlOptionBackAttackWithJumpX;
    to.ctrlOptionStarMoveWithPickupSpecial = from.ctrlOptionStarMoveWithPickupSpecial;
    to.ctrlOptionStarMoveButtonActive = from.ctrlOptionStarMoveButtonActive;
}

void copy_options(const PlayerUserData& from, PlayerState_s& to)
{
    to.ctrlOptionLegacyMode = from.ctrlOptionLegacyMode;
    to.ctrlOptionBackAttackWithBackX = from.ctrlOptionBackAttackWithBackX;
    to.ctrlOptionBackAttackWithJumpX = from.ctrlOptionBackAttackWithJumpX;
    to.ctrlOptionStarMoveWithPickupSpecial = from.ctrlOptionStarMoveWithPickupSpecial;
    to.ctrlOptionStarMoveButtonActive = from.ctrlOptionStarMoveButtonActive;
}

}  // namespace

void collect_local_inputs(LocalFrameInputs& inputs)
{
    for (auto& input : inputs) input.clear();
    // Each view refreshed once: the count of local players and the main
    // local player (get_local_player_count, get_main_local_player_player_id)
    // come from the same four views.
    std::array<const PlayerSlot*, maxPlayerCount> views{};
    int32_t localPlayers = 0;
    int32_t mainLocal = -1;
    for (int32_t index = 0; index < maxPlayerCount; ++index) {
        const PlayerSlot& view = player_slot_view(index);
        views[static_cast<size_t>(index)] = &view;
        if (!is_local(view)) continue;
        // This takes the first local slot even when it is unassigned, while the count below takes
        // assigned ones only. A count of 1 still guarantees that mainLocal is a valid index, since
        // the counted slot is itself local.
        if (mainLocal < 0) mainLocal = index;
        if (view.IsAssigned()) ++localPlayers;
    }
    if (localPlayers == 1) {
        auto& record = inputs[static_cast<size_t>(mainLocal)];
        // Each controller number below MaxControllers is read into the same record, so the lone
        // player can use any of these devices whatever the slot's ControllerId() says.
        for (int32_t controller = 0; controller < platform::MaxControllers; ++controller)
            input::get_current_gameplay_inputs(controller, record);
        return;
    }
    for (int32_t index = 0; index < maxPlayerCount; ++index) {
        const PlayerSlot& view = *views[static_cast<size_t>(index)];
        if (view.IsAssigned() && is_local(view))
            input::get_current_gameplay_inputs(view.ControllerId(), inputs[static_cast<size_t>(index)]);
    }
}

bool local_controller_lost()
{
    bool anyConnected = false;
    for (int32_t index = 0; index < maxPlayerCount; ++index) {
        const PlayerSlot& view = player_slot_view(index);
        if (!view.IsAssigned() || !is_local(view)) continue;
        // A disconnection noticed just now is reported at once, even for a lone player or while
        // other players' controllers still work.
        if (input::is_controller_just_disconnected(view.ControllerId())) return true;
        if (input::is_controller_connected(view.ControllerId())) anyConnected = true;
    }
    // Otherwise a loss needs all the local players' controllers to be gone. A lone player is
    // exempt, in keeping with collect_local_inputs, which reads that player from other controllers
    // too.
    return !anyConnected && get_local_player_count() != 1;
}

void copy_control_options()
{
    // The configuration is dereferenced without a test, so it must be loaded before this is
    // called.
    const Configuration& config = *program::config;
    std::array<const PlayerSlot*, maxPlayerCount> views{};  // refreshed once for both copies
    for (int32_t index = 0; index < maxPlayerCount; ++index) {
        const PlayerSlot& view = player_slot_view(index);
        views[static_cast<size_t>(index)] = &view;
        if (!view.IsAssigned() || !is_local(view)) continue;
        const int32_t controller = view.ControllerId();
        // A controller number that is neither the keyboard nor within the pad array, such as that
        // of a slot without a controller, leaves the user data as it was.
        if (controller == keyboardController) copy_options(*config.keyboardConfig, *view.UserData());
        else if (controller >= 0 && controller < length_or_zero(config.gamePadConfigArray))
            copy_options(*config.gamePadConfigArray[controller], *view.UserData());
    }
    const auto& state = GlobalState();
    // Past this point the shared player state is written, which happens offline, or online for the
    // master while the session is in the menu. Otherwise only the local user data has changed.
    if (!IsOffline() && !(IsMaster() && state->SessionMode() == SessionModeEnum::menu)) return;
    for (int32_t index = 0; index < maxPlayerCount; ++index) {
        const PlayerSlot& view = *views[static_cast<size_t>(index)];
        // This pass has no is_local test: remote players' options are copied from their user data
        // as well.
        if (view.IsAssigned() && index < length_or_zero(state->playerArray))
            copy_options(*view.UserData(), state->playerArray[index]);
    }
}

}  // namespace online
