/*
 * Checks the names it is given and passes the calls on to the native_wwise functions. Two maps
 * hold values between calls: stateNameByGroupName decides whether set_state reaches the engine at
 * all, while rtpcById is only written, so global parameter values are forwarded even when
 * repeated. Neither map has a lock, which is why set_state and wwise_set_rtpc_value belong to one
 * thread; load_bank and unload_bank touch neither.
 */
#include "sound_engine/wwise.h"

#include <map>
#include <string>

namespace Wwise {

namespace {

// Main thread only (see the header).
std::map<std::string, std::string, std::less<>> stateNameByGroupName;
// The std::less<> comparison lets a string_view be looked up without building a string.
std::map<std::string, float, std::less<>> rtpcById;

std::string bank_name(std::string_view name)
{
    // The engine's bank files are capitalised; content names them either way.
    std::string bank(name);
    if (bank[0] >= 'a' && bank[0] <= 'z') bank[0] = static_cast<char>(bank[0] - 'a' + 'A');
    return bank;
}

}  // namespace

void init(std::string_view dataFolder)
{
    native_wwise_init(dataFolder);
}

void destroy()
{
    native_wwise_destroy();
}

void update()
{
    native_wwise_update();
}

void unregister_inactive_game_objects()
{
    native_wwise_unregister_inactive_game_objects();
}

bool load_bank(std::string_view name)
{
    // The empty check comes first and short-circuits, so bank_name has a first character to look
    // at.
    return !name.empty() && native_wwise_loadbank(bank_name(name));
}

bool unload_bank(std::string_view name)
{
    return !name.empty() && native_wwise_unloadbank(bank_name(name));
}

void register_gameobject(uint64_t id, std::string_view name)
{
    if (!name.empty()) native_wwise_register_gameobject_with_id_and_name(id, name);
}

void set_switch(std::string_view group, std::string_view value, uint64_t gameObjectId)
{
    if (!group.empty() && !value.empty()) native_wwise_set_switch(group, value, gameObjectId);
}

void set_state(std::string_view group, std::string_view state)
{
    if (group.empty() || state.empty()) return;
    const auto known = stateNameByGroupName.find(group);
    if (known != stateNameByGroupName.end()) {
        // A repeat stops here: setting one group to the same state twice reaches the engine once.
        if (known->second == state) return;
        known->second.assign(state);
    } else {
        // The first state of a group counts as a change and is forwarded.
        stateNameByGroupName.emplace(std::string(group), std::string(state));
    }
    native_wwise_set_state(group, state);
}

void post_event(std::string_view name, uint64_t gameObjectId)
{
    if (!name.empty()) native_wwise_post_event_with_id(name, gameObjectId);
}

void post_trigger(std::string_view name)
{
    if (!name.empty()) native_wwise_post_trigger(name);
}

void post_trigger(std::string_view name, uint64_t gameObjectId)
{
    if (!name.empty()) native_wwise_post_trigger_with_id(name, gameObjectId);
}

void set_listener_position(AkVector position)
{
    native_wwise_set_listener_position(position);
}

void set_gameobject_position(uint64_t gameObjectId, AkVector position)
{
    native_wwise_set_gameobject_position(gameObjectId, position);
}

void wwise_set_rtpc_value(std::string_view name, float value)
{
    if (name.empty()) return;
    const auto known = rtpcById.find(name);
    // Only a name's first use allocates a key; later values overwrite in place.
    if (known != rtpcById.end()) known->second = value;
    else rtpcById.emplace(std::string(name), value);
    native_wwise_set_rtpc_value(name, value);
}

void set_rtpc_value(std::string_view name, float value, uint64_t gameObjectId)
{
    if (!name.empty()) native_wwise_set_rtpc_value_with_id(name, value, gameObjectId);
}

bool get_music_event(MusicEvent& event)
{
    return native_wwise_get_music_event(event);
}

bool is_game_object_active(uint32_t gameObjectId)
{
    return native_wwise_is_game_object_active(gameObjectId);
}

}  // namespace Wwise
