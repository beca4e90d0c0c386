/*
 * Keeps the player slot table, its public views, the per-machine contexts and the session mode in
 * one static SlotState, and gives the queries and edits on them. Edits go to the table's slots;
 * most queries go through refreshed_view, which copies one table slot into the view of the same
 * index just before it is read. The master's edits end, where slots may have become empty, in a
 * compaction that moves players to the front. Lobby operations change the table and then broadcast
 * it, and leaving a lobby can store a reset that should_reset hands out once.
 */
#include "platform/online/player_slots.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "core/utils_threads.h"
#include "platform/online/global_state.h"
#include "platform/online/session_seams.h"
#include "platform/received_drop_lines.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"

#include <algorithm>
#include <array>
#include <utility>

namespace online {

namespace {

using SlotArray = Array<std::shared_ptr<InternalPlayerSlot>>;

// Contexts are kept in a plain list searched by machine, so the order in which they were added is
// also the order get_context_machines returns.
struct ContextEntry {
    MachineId_s machine;
    MachineContext context;
};

// All state of the session's slots. The table holds what the master decided; the views are
// separate objects that also carry a display name, a packet age and user data, so they are moved
// and renewed apart from the table.
struct SlotState {
    GlobalModeEnum currentGlobalMode = GlobalModeEnum::offline;
    bool online4PEnabled = false;
    std::shared_ptr<InternalAllPlayerSlots> allInternalPlayersSlots = std::make_shared<InternalAllPlayerSlots>();
    std::array<std::shared_ptr<PlayerSlot>, maxPlayerCount> publicPlayerSlotArray{};
    std::vector<ContextEntry> machineContexts;
    std::vector<MachineId_s> lobbyMembersSeen;  // since this machine entered its lobby
    std::shared_ptr<ResetGameInfo> resetGameInfo;
    MachineId_s hostMachineId;
    bool triedCreatingLobby = false;

    // Both arrays are filled at once because the readers dereference slots and views without a
    // null check.
    SlotState()
    {
        renew_slots();
        renew_views();
    }
    // Puts new slots into the existing table object, so holders of the shared table see them empty
    // too. The closed flag of the table is not touched.
    void renew_slots()
    {
        for (auto& slot : allInternalPlayersSlots->slotArray) slot = std::make_shared<InternalPlayerSlot>();
    }
    void renew_views()
    {
        for (auto& view : publicPlayerSlotArray) view = std::make_shared<PlayerSlot>();
    }
};

// Built on first use, with slots and views already filled, so queries work even before initialize.
SlotState& state()
{
    static SlotState instance;
    return instance;
}

// The handle is const but its elements can be assigned, which is how the edits below replace whole
// slots. Take it anew after the table itself was replaced: it belongs to the table that was live
// at the call.
const SlotArray& slots()
{
    return state().allInternalPlayersSlots->slotArray;
}

// The index is not checked here; callers keep it within 0 to 3.
InternalPlayerSlot& slot(int32_t index)
{
    return *slots()[index];
}

bool is_distant(const InternalPlayerSlot& s)
{
    return s.type == PlayerSlotTypeEnum::distantToMaster;
}

// The pointer goes into a vector, so adding or removing a context can make it dangle. Use it at
// once and do not store it.
MachineContext* find_context(SlotState& s, MachineId_s machine)
{
    for (ContextEntry& entry : s.machineContexts)
        if (entry.machine == machine) return &entry.context;
    return nullptr;
}

// Out of the refresh's way: a view whose machine changed, or that has no
// name yet, asks the store for the machine's name (and allocates).
[[gnu::noinline, gnu::cold]] void fetch_display_name(PlayerSlot& view)
{
    view._displayName = String(platform::get_machine_display_name(view._machineId));
}

// The view of a slot index 0..3 brought up to date with the table, in place.
PlayerSlot& refreshed_view(int32_t index)
{
    SlotState& s = state();
    PlayerSlot& view = *s.publicPlayerSlotArray[static_cast<size_t>(index)];
    const InternalPlayerSlot& internal = *s.allInternalPlayersSlots->slotArray[index];
    // The old machine is read before it is overwritten, since the comparison below decides whether
    // the name must be fetched again.
    const MachineId_s oldMachine = view._machineId;
    view._machineId = internal.machine();
    const MachineContext* context = find_context(s, view._machineId);
    // A machine without a context counts as having just been heard from: its duration is 0.
    view._noPacketReceivedDuration = context ? context->noPacketReceivedDuration : 0;
    view._controllerId = internal.controller();
    view._slotType = internal.type;
    if (view._machineId.is_not_null() && (view._machineId != oldMachine || view._displayName.view_or_empty().empty()))
        fetch_display_name(view);
    view._gameplayStatus = internal.gameplayStatus;
    return view;
}

// Whether a view counts for get_player_slot(n, flag) and get_player_count.
bool counts(const PlayerSlot& view, bool includeEmptyDistant)
{
    // An undetermined slot does not count, and an open distant place counts only with the flag.
    // With one local player and two empty distant slots the count is 1 without the flag and 3 with
    // it.
    return view.is_assigned_local_to_master() || view.is_assigned_distant_to_master() ||
           (includeEmptyDistant && view.SlotType() == PlayerSlotTypeEnum::distantToMaster);
}

// Refreshes views only up to the first match and stops there, so views after it keep their earlier
// contents. Gives -1 when none matches.
template <class Predicate>
int32_t first_view_index(Predicate predicate)
{
    for (int32_t i = 0; i < maxPlayerCount; ++i)
        if (predicate(refreshed_view(i))) return i;
    return -1;
}

// Unlike first_view_index this refreshes all four views, since none can be skipped in a count.
template <class Predicate>
int32_t count_views(Predicate predicate)
{
    int32_t count = 0;
    for (int32_t i = 0; i < maxPlayerCount; ++i)
        if (predicate(refreshed_view(i))) ++count;
    return count;
}

// Reads the table directly and counts occupied and empty distant slots alike.
int32_t count_distant_slots()
{
    int32_t count = 0;
    for (const auto& s : slots())
        if (is_distant(*s)) ++count;
    return count;
}

}  // namespace

// Makes a new table object rather than emptying the old one, so a table pointer taken before this
// call is no longer the live one. The mode, the host machine, the contexts and a pending reset are
// left as they were.
void initialize()
{
    SlotState& s = state();
    s.allInternalPlayersSlots = std::make_shared<InternalAllPlayerSlots>();
    s.renew_slots();
    s.renew_views();
    set_GlobalState(std::make_shared<MetaGameGlobalState>());
}

void shutdown()
{
    // The null reset means that none is added; one already pending stays. The store service runs
    // after this, so that its last run comes with the lobby already left.
    quit_lobby_and_reset(nullptr);
    run_store_service();
    utils::set_ResidentThreadsShouldTerminate(true);
}

GlobalModeEnum GlobalMode()
{
    return state().currentGlobalMode;
}

void set_GlobalMode(GlobalModeEnum mode)
{
    state().currentGlobalMode = mode;
}

// An offline machine is a master too, so this is not the same question as IsHost.
bool IsMaster()
{
    return GlobalMode() != GlobalModeEnum::client;
}

bool IsHost()
{
    return GlobalMode() == GlobalModeEnum::host;
}

bool IsClient()
{
    return GlobalMode() == GlobalModeEnum::client;
}

bool IsInLobby()
{
    return GlobalMode() != GlobalModeEnum::offline;
}

bool IsOffline()
{
    return GlobalMode() == GlobalModeEnum::offline;
}

void set_online4P_enabled(bool enabled)
{
    state().online4PEnabled = enabled;
}

int32_t MaxPlayerCountOnline()
{
    return state().online4PEnabled ? 4 : 2;
}

// Being in a lobby is enough, even alone in it; offline it takes two assigned players.
bool is_multiplayer()
{
    return !IsOffline() || get_assigned_player_count() > 1;
}

MachineId_s get_host_machine_id()
{
    return state().hostMachineId;
}

void set_host_machine_id(MachineId_s machine)
{
    state().hostMachineId = machine;
}

bool is_lobby_closed()
{
    return state().allInternalPlayersSlots->lobbyIsClosed;
}

bool TriedCreatingLobby()
{
    return state().triedCreatingLobby;
}

const std::shared_ptr<InternalAllPlayerSlots>& all_internal_player_slots()
{
    return state().allInternalPlayersSlots;
}

// The checks go from the outside in, as each one makes the next read possible: the count before
// indexing, the slot and its pair before the controller. The first problem found is the one
// reported.
std::optional<std::string> check_received_slots(const InternalAllPlayerSlots& table)
{
    const int32_t count = length_or_zero(table.slotArray);
    if (count != maxPlayerCount) return "the table holds " + std::to_string(count) + " slots";
    for (int32_t i = 0; i < count; ++i) {
        const auto& s = table.slotArray[i];
        if (!s || !s->machineAndController) return "slot " + std::to_string(i) + " is missing";
        const int32_t controller = s->machineAndController->controllerId;
        if (controller < noController || controller > keyboardController)
            return "slot " + std::to_string(i) + " names controller " + std::to_string(controller);
    }
    return std::nullopt;
}

// The received object itself becomes the live table, without a copy, so whoever still holds it
// holds the live one. The views are not touched here; they catch up at their next refresh.
bool replace_slot_table(const std::shared_ptr<InternalAllPlayerSlots>& received)
{
    const auto refusal = received ? check_received_slots(*received) : std::optional<std::string>("no table");
    if (refusal) {
        // The pacing decides only whether the line is written; a refused table is dropped either
        // way.
        if (platform::take_drop_line(get_host_machine_id().machineId, "slot table refused"))
            utils::log_write_line("online", "Received player slots refused: " + *refusal, utils::LogImportanceEnum::error);
        return false;
    }
    state().allInternalPlayersSlots = received;
    return true;
}

bool is_local(const PlayerSlot& view)
{
    return IsOffline() || view.MachineId() == platform::LocalMachine();
}

// The returned view is refreshed in place by later queries, so a caller that keeps it sees its
// contents change.
std::shared_ptr<PlayerSlot> get_player_slot(int32_t index)
{
    if (index < 0 || index >= maxPlayerCount) return nullptr;
    refreshed_view(index);
    return state().publicPlayerSlotArray[static_cast<size_t>(index)];
}

const PlayerSlot& player_slot_view(int32_t index)
{
    if (index < 0 || index >= maxPlayerCount)
        throw ArgumentOutOfRangeException("index", "A player slot index is 0 to 3.");
    return refreshed_view(index);
}

// Here n counts only the slots that qualify, not table positions. With a local player in slot 0,
// an undetermined slot 1 and a remote player in slot 2, n = 1 gives slot 2. An n that is negative
// or too large gives none.
std::shared_ptr<PlayerSlot> get_player_slot(int32_t n, bool includeEmptyDistant)
{
    int32_t seen = 0;
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        if (!counts(refreshed_view(i), includeEmptyDistant)) continue;
        if (seen == n) return state().publicPlayerSlotArray[static_cast<size_t>(i)];
        ++seen;
    }
    return nullptr;
}

int32_t get_player_count(bool includeEmptyDistant)
{
    return count_views([&](const PlayerSlot& view) { return counts(view, includeEmptyDistant); });
}

int32_t get_assigned_player_count()
{
    return count_views([](const PlayerSlot& view) { return view.IsAssigned(); });
}

int32_t get_local_player_count()
{
    return count_views([](const PlayerSlot& view) { return view.IsAssigned() && is_local(view); });
}

int32_t get_remote_player_count()
{
    return count_views([](const PlayerSlot& view) { return view.IsAssigned() && !is_local(view); });
}

// The 0 for no match is also a valid slot index, so a caller that must tell the two apart needs
// get_local_player_id or is_assigned.
int32_t get_local_player_id_from_controller_id(int32_t controller)
{
    const int32_t index =
        first_view_index([&](const PlayerSlot& view) { return is_local(view) && view.ControllerId() == controller; });
    return index < 0 ? 0 : index;
}

std::shared_ptr<PlayerSlot> get_local_player_slot_from_controller_id(int32_t controller)
{
    return get_player_slot(get_local_player_id_from_controller_id(controller));
}

// This goes by the slot type, which is relative to the master, whereas is_local is relative to
// this machine. The two can differ on a client.
int32_t get_local_player_id(int32_t controller)
{
    return first_view_index([&](const PlayerSlot& view) {
        return view.SlotType() == PlayerSlotTypeEnum::localToMaster && view.ControllerId() == controller;
    });
}

bool is_local_controller_to_master_assigned(int32_t controller)
{
    return get_local_player_id(controller) >= 0;
}

// The result is noController both when there is no local-to-master slot and when the first such
// slot has no controller.
int32_t get_local_player_first_assigned_controller_id()
{
    const int32_t index =
        first_view_index([](const PlayerSlot& view) { return view.SlotType() == PlayerSlotTypeEnum::localToMaster; });
    return index < 0 ? noController : get_player_slot(index)->ControllerId();
}

// Offline every view is local, so this is the view of slot 0 even when nobody is assigned to it.
std::shared_ptr<PlayerSlot> get_main_local_player_slot()
{
    const int32_t index = first_view_index([](const PlayerSlot& view) { return is_local(view); });
    return index < 0 ? nullptr : get_player_slot(index);
}

int32_t get_main_local_player_player_id()
{
    const int32_t index = first_view_index([](const PlayerSlot& view) { return is_local(view); });
    return index < 0 ? 0 : index;
}

int32_t get_main_local_player_controller_id()
{
    const auto view = get_main_local_player_slot();
    return view ? view->ControllerId() : 0;
}

std::shared_ptr<PlayerSlot> get_player_slot_from_machine(MachineId_s machine)
{
    const int32_t index = first_view_index([&](const PlayerSlot& view) { return view.MachineId() == machine; });
    return index < 0 ? nullptr : get_player_slot(index);
}

bool is_assigned(MachineId_s machine, int32_t controller)
{
    return first_view_index([&](const PlayerSlot& view) {
               return view.MachineId() == machine && view.ControllerId() == controller;
           }) >= 0;
}

std::shared_ptr<PlayerUserData> get_user_data(int32_t index)
{
    const auto view = get_player_slot(index);
    return view ? view->UserData() : nullptr;
}

// This machine is in the list as well when a slot names it. Two players on one machine give one
// entry.
std::vector<MachineId_s> get_peer_machines()
{
    std::vector<MachineId_s> machines;
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const MachineId_s machine = refreshed_view(i).MachineId();
        if (machine.is_not_null() && !is_present(machines, machine)) machines.push_back(machine);
    }
    return machines;
}

bool has_machine_joined(MachineId_s machine)
{
    return is_present(get_peer_machines(), machine);
}

bool is_present(const std::vector<MachineId_s>& machines, MachineId_s machine)
{
    return std::find(machines.begin(), machines.end(), machine) != machines.end();
}

MachineContext* get_machine_context(MachineId_s machine)
{
    return find_context(state(), machine);
}

// Calling it again for a known machine keeps the existing context with its counters. The reference
// is good until the next context is added or removed.
MachineContext& add_machine_context(MachineId_s machine)
{
    if (MachineContext* existing = get_machine_context(machine)) return *existing;
    return state().machineContexts.emplace_back(ContextEntry{machine, MachineContext{}}).context;
}

// The machine stays in the list of lobby members seen, so was_lobby_member still answers true for
// it.
void remove_machine_context(MachineId_s machine)
{
    auto& contexts = state().machineContexts;
    std::erase_if(contexts, [&](const ContextEntry& entry) { return entry.machine == machine; });
}

void remove_all_machine_contexts()
{
    state().machineContexts.clear();
    state().lobbyMembersSeen.clear();
}

// The list only grows here: a member that has left the lobby stays in it, which lets a machine
// that was there and is gone be told from one not yet seen.
void note_lobby_members(const std::vector<MachineId_s>& members)
{
    std::vector<MachineId_s>& seen = state().lobbyMembersSeen;
    for (const MachineId_s member : members)
        if (!is_present(seen, member)) seen.push_back(member);
}

bool was_lobby_member(MachineId_s machine)
{
    return is_present(state().lobbyMembersSeen, machine);
}

std::vector<MachineId_s> get_context_machines()
{
    std::vector<MachineId_s> machines;
    for (const ContextEntry& entry : state().machineContexts) machines.push_back(entry.machine);
    return machines;
}

// Free means here without a machine, while can_assign_new_client_player looks for a missing
// controller.
int32_t get_free_online_player_slot()
{
    int32_t count = 0;
    for (const auto& s : slots())
        if (is_distant(*s) && !s->machine().is_not_null()) ++count;
    return count;
}

bool can_assign_new_client_player()
{
    return std::any_of(slots().begin(), slots().end(),
                       [](const auto& s) { return is_distant(*s) && s->controller() == noController; });
}

// At least one place must be left for a remote player. With a maximum of 2, one local player may
// create a lobby and two may not; with a maximum of 4, three still may.
bool can_create_lobby()
{
    return IsOffline() && get_player_count(false) < MaxPlayerCountOnline();
}

bool can_assign_controller_to_new_local_player()
{
    return IsOffline() && get_player_count(false) <= 3 && !IsConnecting();
}

// The session mode and the store's own lobby state must both say host, and a distant place must be
// open.
bool can_invite()
{
    return IsHost() && platform::GlobalLobbyState() == GlobalLobbyStateEnum::host && can_assign_new_client_player();
}

// Takes the first slot that is not distant and has no controller; places opened for remote players
// are passed over. When there is none, nothing changes and the caller is not told.
void assign_controller_to_new_local_player(int32_t controller)
{
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        InternalPlayerSlot& s = slot(i);
        if (is_distant(s) || s.controller() != noController) continue;
        // This must come before the pair is set, because changing the type puts an empty pair in
        // the slot and would wipe the controller.
        set_player_as_local(i);
        s.machineAndController = std::make_shared<MachineControllerPair>(platform::LocalMachine(), controller);
        return;
    }
}

void set_player_as_local(int32_t index)
{
    if (index < 0 || index >= maxPlayerCount) return;
    InternalPlayerSlot& s = slot(index);
    // A slot that is already local keeps its machine and controller; without this return its
    // player would be unassigned.
    if (s.type == PlayerSlotTypeEnum::localToMaster) return;
    s.type = PlayerSlotTypeEnum::localToMaster;
    s.machineAndController = std::make_shared<MachineControllerPair>();
}

void unassign_local_controller(int32_t controller)
{
    const SlotArray& table = slots();
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        if (table[i]->controller() != controller) continue;
        table[i] = std::make_shared<InternalPlayerSlot>();
        // Compacting moves later slots down, so the loop's index is stale afterwards and the
        // search ends here. One call frees one slot at most.
        compact_player_info_array();
        return;
    }
}

void unasign_all_local_controllers()
{
    for (int32_t controller = 0; controller <= keyboardController; ++controller) unassign_local_controller(controller);
}

// Overwrites the machine and controller of slot 0 whoever held them; the other slots stay as they
// are, even if one has the same controller.
void master_assign_local_controller_to_first_player(int32_t controller)
{
    InternalPlayerSlot& s = slot(0);
    s.type = PlayerSlotTypeEnum::localToMaster;
    s.machineAndController = std::make_shared<MachineControllerPair>(platform::LocalMachine(), controller);
}

// The slot keeps the caller's pair itself, not a copy. False means that no distant slot was
// without a controller; the table is then unchanged.
bool assign_online_player(const std::shared_ptr<MachineControllerPair>& pair)
{
    for (const auto& s : slots()) {
        if (!is_distant(*s) || s->controller() != noController) continue;
        s->machineAndController = pair;
        return true;
    }
    return false;
}

// Only one of the two loops does work in a call. With one local player and three undetermined
// slots, n = 2 opens slots 1 and 2, and n = 4 opens all three and returns.
void host_set_online_player_count(int32_t n)
{
    const SlotArray& table = slots();
    while (count_distant_slots() < n) {
        const auto free = std::find_if(table.begin(), table.end(),
                                       [](const auto& s) { return s->type == PlayerSlotTypeEnum::undetermined; });
        if (free == table.end()) return;  // every slot is taken: no more places can open
        (*free)->type = PlayerSlotTypeEnum::distantToMaster;
        (*free)->machineAndController = std::make_shared<MachineControllerPair>();
    }
    // A negative n is raised to 0 because the count cannot go below that, and the loop would
    // otherwise never end. Places are taken from the highest index down, occupied or not: with
    // distant slots 1 to 3, n = 1 leaves slot 1.
    while (count_distant_slots() > std::max(n, 0)) {
        for (int32_t i = maxPlayerCount - 1; i >= 0; --i) {
            if (!is_distant(*table[i])) continue;
            table[i] = std::make_shared<InternalPlayerSlot>();
            break;
        }
    }
}

void assign_slots_for_host_play_together()
{
    auto& table = *state().allInternalPlayersSlots;
    table.lobbyIsClosed = false;
    InternalPlayerSlot& first = slot(0);
    first.type = PlayerSlotTypeEnum::localToMaster;
    first.machineAndController = std::make_shared<MachineControllerPair>(
        platform::LocalMachine(), platform::controller_id_that_started_play_together());
    first.gameplayStatus = GameplayStatusEnum::running;
    InternalPlayerSlot& second = slot(1);
    second.type = PlayerSlotTypeEnum::distantToMaster;
    second.gameplayStatus = GameplayStatusEnum::running;
    // The broadcast comes last, so that the table sent already has both slots running and the
    // lobby open.
    broadcast_all_player_slots();
}

// Moves the slots in use to the front in their order, then puts back as many empty distant places
// as there were, then new slots. Online, a local player, an empty distant slot, a remote player
// and an undetermined slot become local player, remote player, empty distant slot, undetermined
// slot. The number of distant slots is unchanged, so compacting never closes a place.
void compact_player_info_array()
{
    const SlotArray& table = slots();
    std::array<std::shared_ptr<InternalPlayerSlot>, maxPlayerCount> kept{};
    size_t keptCount = 0;
    int32_t reserved = 0;
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const auto& s = table[i];
        const bool complete = s->machine().is_not_null() && s->controller() != noController;
        // A slot of this machine is kept even without a controller, and offline every slot with a
        // determined type is; a slot of another machine needs both machine and controller.
        if (s->type != PlayerSlotTypeEnum::undetermined && (is_local(refreshed_view(i)) || complete))
            kept[keptCount++] = s;
        else if (is_distant(*s))
            ++reserved;
    }
    // Writing starts only after all four slots have been examined, since moving them during the
    // first pass would change what the refresh reads.
    for (size_t i = 0; i < static_cast<size_t>(maxPlayerCount); ++i) {
        if (i < keptCount) {
            table[static_cast<int32_t>(i)] = kept[i];
            continue;
        }
        auto fresh = std::make_shared<InternalPlayerSlot>();
        if (reserved > 0) {
            fresh->type = PlayerSlotTypeEnum::distantToMaster;
            --reserved;
        }
        table[static_cast<int32_t>(i)] = std::move(fresh);
    }
}

// Moves the view objects themselves, because their user data does not come from the table and a
// refresh would not bring it back. It goes by the machines the views already hold and does not
// refresh them.
void compact_player_slots()
{
    auto& views = state().publicPlayerSlotArray;
    std::array<std::shared_ptr<PlayerSlot>, maxPlayerCount> kept{};
    size_t keptCount = 0;
    for (const auto& view : views)
        if (view->MachineId().is_not_null()) kept[keptCount++] = view;
    for (size_t i = 0; i < views.size(); ++i) views[i] = i < keptCount ? kept[i] : std::make_shared<PlayerSlot>();
}

void remove_client(MachineId_s machine)
{
    // Empty slots have a null machine, so a null argument would match all of them.
    if (!machine.is_not_null()) return;
    utils::log_write_line("online", machine.ToString() + " removed", utils::LogImportanceEnum::info);
    // The slot gets a new empty pair but keeps its type, so the compaction below counts it as an
    // open distant place. If the client in slot 1 goes, one in slot 2 moves to slot 1 and slot 2
    // is left open.
    for (const auto& s : slots())
        if (s->machine() == machine) s->machineAndController = std::make_shared<MachineControllerPair>();
    for (auto& view : state().publicPlayerSlotArray)
        if (view->MachineId() == machine) view = std::make_shared<PlayerSlot>();
    // The table goes first, because its compaction refreshes views by their old index; views moved
    // beforehand would be matched with other players' slots.
    compact_player_info_array();
    compact_player_slots();
    if (!IsHost()) return;
    if (is_lobby_closed()) {
        quit_lobby_and_reset(
            std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::playerLeftAClosedLobby, machine));
        utils::log_write_line("online", "EndOfLobbyReason.playerLeftAClosedLobby", utils::LogImportanceEnum::info);
    }
    // During gameplay the changed table is not broadcast from here.
    if (GlobalState()->SessionMode() != SessionModeEnum::gameplay) broadcast_all_player_slots();
}

// This only starts the creation and does not wait for its outcome or change the mode. The places
// are opened before the broadcast, so the table sent already shows them.
void host_start_create_lobby(int32_t remotePlayerCount, platform::LobbyTypeEnum type,
                             const platform::MetadataPairs& metadata)
{
    platform::start_create_host_lobby(remotePlayerCount, type, metadata);
    host_set_online_player_count(remotePlayerCount);
    state().allInternalPlayersSlots->lobbyIsClosed = false;
    broadcast_all_player_slots();
    state().triedCreatingLobby = true;
}

void close_host_lobby()
{
    platform::close_host_lobby();
    for (const auto& s : slots()) {
        const bool complete = s->machine().is_not_null() && s->controller() != noController;
        // Players who have both machine and controller keep their slots; only distant places not
        // fully taken are reset.
        if (is_distant(*s) && !complete) s->reset();
    }
    // Set before the broadcast, as the flag is part of the table.
    state().allInternalPlayersSlots->lobbyIsClosed = true;
    broadcast_all_player_slots();
}

// Leaves the local players in the table; a host's distant slots are emptied. A client's table and
// the contexts stay until quit_lobby_and_reset clears them.
void quit_lobby()
{
    SlotState& s = state();
    s.triedCreatingLobby = false;
    // Has to be asked before the mode becomes offline below, or the distant slots would stay in
    // the table.
    if (IsHost()) {
        platform::leave_lobby();
        const SlotArray& table = slots();
        for (int32_t i = 0; i < maxPlayerCount; ++i)
            if (is_distant(*table[i])) table[i] = std::make_shared<InternalPlayerSlot>();
    }
    platform::leave_lobby();
    on_lobby_left();
    s.currentGlobalMode = GlobalModeEnum::offline;
    s.hostMachineId = MachineId_s{};
}

// Beyond leaving, this empties all slots, the local ones too, so controllers must be assigned
// again afterwards.
void quit_lobby_and_reset(std::shared_ptr<ResetGameInfo> reset)
{
    quit_lobby();
    SlotState& s = state();
    s.renew_views();
    s.renew_slots();
    remove_all_machine_contexts();
    // A null argument keeps a reset that is already pending, whereas set_pending_reset with null
    // clears it.
    if (reset) s.resetGameInfo = std::move(reset);
}

void set_pending_reset(std::shared_ptr<ResetGameInfo> reset)
{
    state().resetGameInfo = std::move(reset);
}

std::shared_ptr<ResetGameInfo> should_reset()
{
    // Reading and clearing are one step, so a second call gives none until another reset is
    // stored.
    return std::exchange(state().resetGameInfo, nullptr);
}

}  // namespace online
