#pragma once
// What the headless sound engine (wwise_native.h) has been told, and the two
// things a real engine would produce by itself while playing: music
// synchronisation events and how long an event keeps its object busy. Tools,
// diagnostics and tests read the engine through this header; the program
// itself never does.
//
// Every read returns a copy taken under the engine's lock. Threads: any.

#include "sound_engine/wwise_native.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wwise::recording {

struct PostedCall {
    enum class Kind { event, trigger, state, switch_ };
    Kind kind = Kind::event;
    std::string name;   // event, trigger, state group or switch group
    std::string value;  // the state or switch value; empty for events and triggers
    uint64_t gameObjectId = 0;  // 0 for states
    friend bool operator==(const PostedCall&, const PostedCall&) = default;
};

// The log keeps the last postLogCapacity calls.
inline constexpr size_t postLogCapacity = 256;

// How many calls were ever logged; pass it to posted_calls_since to see what
// a piece of code posted.
uint64_t posted_call_count();
// The logged calls numbered `first` and later that the log still holds,
// oldest first.
std::vector<PostedCall> posted_calls_since(uint64_t first);

struct GameObject {
    std::string name;  // empty when registered without one
    std::optional<AkVector> position;
    bool active = false;  // something still plays on it
};

bool is_initialized();
std::string data_folder();
std::optional<std::string> state(std::string_view group);
std::optional<GameObject> game_object(uint64_t id);
std::optional<std::string> switch_value(uint64_t gameObjectId, std::string_view group);
std::optional<float> rtpc(std::string_view name);
std::optional<float> rtpc(std::string_view name, uint64_t gameObjectId);
AkVector listener_position();
int64_t update_count();

// How many samples the engine's mixer has rendered since it started (0
// without one): a sound posted before this is read starts at most two mix
// buffers after it, so diagnostics find a post's sound in what was played.
int64_t mixer_sample();

// The music engine reports a synchronisation event; the queue keeps the last
// musicEventCapacity unread ones.
inline constexpr size_t musicEventCapacity = 64;
void queue_music_event(const MusicEvent& event);
// An event of this name keeps its object active for `updates` engine updates
// (1 unless set; 0 plays nothing).
void set_event_play_span(std::string_view eventName, int32_t updates);

}  // namespace Wwise::recording
