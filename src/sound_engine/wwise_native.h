#pragma once
// The export table of the sound-engine wrapper library, as our own headless
// engine: no sound engine runs in this build and no bank can be decoded, so
// the engine keeps what it is told instead of playing it. What it keeps is
// the observable effect of these calls (read through wwise_recording.h): the
// state per state group, the switches, game parameters and positions of each
// game object, the listener, a bounded log of posted events, triggers, states
// and switches, and the bank loads and unloads.
//
// Its rules, which the program relies on:
// - After native_wwise_init the global object (globalGameObjectId) exists and
//   there is one listener. Destroy forgets everything but the bank record.
// - An event or trigger posted on an object that is not registered is refused
//   (false, nothing logged), as the engine refuses it.
// - A posted event keeps its object "still playing" for the event's play span
//   (recording.h; one engine update unless set), counted in engine updates.
//   is_game_object_active is true while something plays on the object, and
//   unregister_inactive_game_objects forgets every object but the global one
//   that plays nothing.
// - get_music_event hands out queued music synchronisation events one per
//   call, oldest first, and false when none is left.
// - Every state group may choose music: a state set to a new value other than
//   "none" starts its music at the next update, which queues a MusicSyncEntry
//   on the global object, as a playing engine reports the music's start.
// - Texts are kept as the bytes given: a name that is not valid UTF-8 is
//   stored and compared like any other. An empty name is accepted.
//
// Cost: no call allocates once the names it uses are known (posting logs the
// names' numbers into a fixed ring), nor does registering an
// object while fewer than 256 are registered with names of up to 32 bytes
// (engine_objects.h), so a fighter's first sound in a running game costs
// nothing.
//
// Threads: any. Banks are loaded on the asset cache's loading thread while the
// main thread posts and updates; one lock serialises every call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Wwise {

// A position as the engine takes it; its third axis points the other way from
// the game's (see audio.h).
struct AkVector {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const AkVector&, const AkVector&) = default;
};

enum class MusicEventType : int32_t {
    MusicSyncBeat = 0,
    MusicSyncBar = 1,
    MusicSyncEntry = 2,
    MusicSyncExit = 3,
    MusicSyncGrid = 4,
    MusicSyncUserCue = 5,
    MusicSyncPoint = 6,
    MusicSyncCount = 7,
};

struct MusicEvent {
    uint64_t gameObjectId = 0;
    MusicEventType eventType = MusicEventType::MusicSyncCount;
    int32_t userCueId = 0;
    friend bool operator==(const MusicEvent&, const MusicEvent&) = default;
};

// The engine's own object for everything posted without a place.
inline constexpr uint64_t globalGameObjectId = 100001;

bool native_wwise_init(std::string_view dataFolder);
void native_wwise_destroy();
void native_wwise_update();

// true: the bank is loaded.
bool native_wwise_loadbank(std::string_view bankName);
bool native_wwise_unloadbank(std::string_view bankName);

void native_wwise_register_gameobject_with_id(uint64_t id);
void native_wwise_register_gameobject_with_id_and_name(uint64_t id, std::string_view name);
void native_wwise_unregister_inactive_game_objects();
bool native_wwise_is_game_object_active(uint64_t id);

void native_wwise_set_switch(std::string_view group, std::string_view value, uint64_t gameObjectId);
void native_wwise_set_state(std::string_view group, std::string_view state);

bool native_wwise_post_event(std::string_view eventName);
bool native_wwise_post_event_with_id(std::string_view eventName, uint64_t gameObjectId);
bool native_wwise_post_trigger(std::string_view triggerName);
bool native_wwise_post_trigger_with_id(std::string_view triggerName, uint64_t gameObjectId);

bool native_wwise_set_listener_position(AkVector position);
bool native_wwise_set_gameobject_position(uint64_t gameObjectId, AkVector position);
bool native_wwise_set_rtpc_value(std::string_view name, float value);
bool native_wwise_set_rtpc_value_with_id(std::string_view name, float value, uint64_t gameObjectId);

// true when an event was written into `event`.
bool native_wwise_get_music_event(MusicEvent& event);
// The engine's memory in use, in bytes.
int32_t native_wwise_get_total_memory();

struct RecordedBankCall {
    enum class Kind { load, unload };
    Kind kind = Kind::load;
    std::string bankName;
    friend bool operator==(const RecordedBankCall&, const RecordedBankCall&) = default;
};

// Every bank load and unload since the process started, in call order, with
// the name as passed (a copy). Banks load a few times per stage, so it stays
// small.
std::vector<RecordedBankCall> native_wwise_recorded_bank_calls();

}  // namespace Wwise
