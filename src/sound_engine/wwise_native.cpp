// The headless sound engine: the exports of wwise_native.h and the readings
// of wwise_recording.h share its one state and its one lock.
#include "sound_engine/wwise_native.h"
#include "sound_engine/engine_objects.h"
#include "sound_engine/wwise_recording.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace Wwise {

namespace {

using detail::EngineObject;
using NameMap = std::map<std::string, std::string, std::less<>>;
using ValueMap = std::map<std::string, float, std::less<>>;

struct Engine {
    bool initialized = false;
    std::string dataFolder;
    int64_t updates = 0;
    AkVector listener;
    NameMap states;
    ValueMap rtpcs;
    detail::ObjectTable objects;
    std::map<std::string, int32_t, std::less<>> playSpans;

    std::array<recording::PostedCall, recording::postLogCapacity> postLog;
    uint64_t postCount = 0;

    std::array<MusicEvent, recording::musicEventCapacity> musicEvents;
    size_t musicFirst = 0;
    size_t musicCount = 0;
    bool musicStartPending = false;  // a state chose new music; it starts at the next update

    bool is_active(const EngineObject& object) const { return object.playingUntilUpdate > updates; }
};

std::mutex engineLock;
Engine engine;
detail::NameTable names;  // kept when the engine is destroyed: names only number texts
std::vector<RecordedBankCall> recordedBankCalls;

// Assigning to a known key keeps its storage: per-tick callers allocate nothing.
void set_value(ValueMap& map, std::string_view key, float value)
{
    const auto found = map.find(key);
    if (found != map.end()) found->second = value;
    else map.emplace(std::string(key), value);
}

void set_value(NameMap& map, std::string_view key, std::string_view value)
{
    const auto found = map.find(key);
    if (found != map.end()) found->second.assign(value);
    else map.emplace(std::string(key), std::string(value));
}

// Called with the engine's lock held.
void push_music_event(const MusicEvent& event)
{
    const size_t slot = (engine.musicFirst + engine.musicCount) % recording::musicEventCapacity;
    engine.musicEvents[slot] = event;
    if (engine.musicCount < recording::musicEventCapacity) ++engine.musicCount;
    else engine.musicFirst = (engine.musicFirst + 1) % recording::musicEventCapacity;  // the oldest unread one is lost
}

template <class Value>
void set_entry(std::vector<std::pair<uint32_t, Value>>& entries, uint32_t key, Value value)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; });
    if (found != entries.end()) found->second = value;
    else entries.emplace_back(key, value);
}

template <class Value>
const Value* find_entry(const std::vector<std::pair<uint32_t, Value>>& entries, std::string_view key)
{
    const std::optional<uint32_t> id = names.find(key);
    if (!id) return nullptr;
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.first == *id; });
    return found != entries.end() ? &found->second : nullptr;
}

void log_call(recording::PostedCall::Kind kind, std::string_view name, std::string_view value, uint64_t object)
{
    recording::PostedCall& slot = engine.postLog[engine.postCount % recording::postLogCapacity];
    slot.kind = kind;
    slot.name.assign(name);
    slot.value.assign(value);
    slot.gameObjectId = object;
    ++engine.postCount;
}

bool post(recording::PostedCall::Kind kind, std::string_view name, uint64_t objectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(objectId);
    if (!object) return false;
    log_call(kind, name, {}, objectId);
    if (kind == recording::PostedCall::Kind::event) {
        const auto span = engine.playSpans.find(name);
        const int32_t updates = span != engine.playSpans.end() ? span->second : 1;
        object->playingUntilUpdate = std::max(object->playingUntilUpdate, engine.updates + updates);
    }
    return true;
}

bool record_bank_call(RecordedBankCall::Kind kind, std::string_view bankName)
{
    std::lock_guard lock(engineLock);
    recordedBankCalls.push_back({kind, std::string(bankName)});
    return true;
}

}  // namespace

bool native_wwise_init(std::string_view dataFolder)
{
    std::lock_guard lock(engineLock);
    engine.initialized = true;
    engine.dataFolder = dataFolder;
    engine.objects.add(globalGameObjectId);
    return true;
}

void native_wwise_destroy()
{
    std::lock_guard lock(engineLock);
    const uint64_t postCount = engine.postCount;
    engine = Engine();
    engine.postCount = postCount;  // keeps the numbering of posted_calls_since
}

void native_wwise_update()
{
    std::lock_guard lock(engineLock);
    ++engine.updates;
    // A playing engine reports the entry of the music a state chose when that
    // music starts, at the first render after the change; screens that show
    // a video wait for it.
    if (engine.musicStartPending) {
        engine.musicStartPending = false;
        push_music_event({globalGameObjectId, MusicEventType::MusicSyncEntry, 0});
    }
}

bool native_wwise_loadbank(std::string_view bankName)
{
    return record_bank_call(RecordedBankCall::Kind::load, bankName);
}

bool native_wwise_unloadbank(std::string_view bankName)
{
    return record_bank_call(RecordedBankCall::Kind::unload, bankName);
}

void native_wwise_register_gameobject_with_id(uint64_t id)
{
    std::lock_guard lock(engineLock);
    engine.objects.add(id);
}

void native_wwise_register_gameobject_with_id_and_name(uint64_t id, std::string_view name)
{
    std::lock_guard lock(engineLock);
    engine.objects.add(id).name.assign(name);
}

void native_wwise_unregister_inactive_game_objects()
{
    std::lock_guard lock(engineLock);
    engine.objects.release_if(
        [](const EngineObject& object) { return object.id != globalGameObjectId && !engine.is_active(object); });
}

bool native_wwise_is_game_object_active(uint64_t id)
{
    std::lock_guard lock(engineLock);
    const EngineObject* object = engine.objects.find(id);
    return object && engine.is_active(*object);
}

void native_wwise_set_switch(std::string_view group, std::string_view value, uint64_t gameObjectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return;
    set_entry(object->switches, names.id(group), names.id(value));
    log_call(recording::PostedCall::Kind::switch_, group, value, gameObjectId);
}

void native_wwise_set_state(std::string_view group, std::string_view state)
{
    std::lock_guard lock(engineLock);
    const auto held = engine.states.find(group);
    const bool changed = held == engine.states.end() ? !state.empty() : held->second != state;
    if (changed && state != "none") engine.musicStartPending = true;
    set_value(engine.states, group, state);
    log_call(recording::PostedCall::Kind::state, group, state, 0);
}

bool native_wwise_post_event(std::string_view eventName)
{
    return post(recording::PostedCall::Kind::event, eventName, globalGameObjectId);
}

bool native_wwise_post_event_with_id(std::string_view eventName, uint64_t gameObjectId)
{
    return post(recording::PostedCall::Kind::event, eventName, gameObjectId);
}

bool native_wwise_post_trigger(std::string_view triggerName)
{
    return post(recording::PostedCall::Kind::trigger, triggerName, globalGameObjectId);
}

bool native_wwise_post_trigger_with_id(std::string_view triggerName, uint64_t gameObjectId)
{
    return post(recording::PostedCall::Kind::trigger, triggerName, gameObjectId);
}

bool native_wwise_set_listener_position(AkVector position)
{
    std::lock_guard lock(engineLock);
    engine.listener = position;
    return true;
}

bool native_wwise_set_gameobject_position(uint64_t gameObjectId, AkVector position)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return false;
    object->position = position;
    return true;
}

bool native_wwise_set_rtpc_value(std::string_view name, float value)
{
    std::lock_guard lock(engineLock);
    set_value(engine.rtpcs, name, value);
    return true;
}

bool native_wwise_set_rtpc_value_with_id(std::string_view name, float value, uint64_t gameObjectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return false;
    set_entry(object->rtpcs, names.id(name), value);
    return true;
}

bool native_wwise_get_music_event(MusicEvent& event)
{
    std::lock_guard lock(engineLock);
    if (engine.musicCount == 0) return false;
    event = engine.musicEvents[engine.musicFirst];
    engine.musicFirst = (engine.musicFirst + 1) % recording::musicEventCapacity;
    --engine.musicCount;
    return true;
}

int32_t native_wwise_get_total_memory()
{
    return 0;
}

std::vector<RecordedBankCall> native_wwise_recorded_bank_calls()
{
    std::lock_guard lock(engineLock);
    return recordedBankCalls;
}

namespace recording {

uint64_t posted_call_count()
{
    std::lock_guard lock(engineLock);
    return engine.postCount;
}

std::vector<PostedCall> posted_calls_since(uint64_t first)
{
    std::lock_guard lock(engineLock);
    const uint64_t oldestKept = engine.postCount > postLogCapacity ? engine.postCount - postLogCapacity : 0;
    std::vector<PostedCall> calls;
    for (uint64_t i = std::max(first, oldestKept); i < engine.postCount; ++i)
        calls.push_back(engine.postLog[i % postLogCapacity]);
    return calls;
}

bool is_initialized()
{
    std::lock_guard lock(engineLock);
    return engine.initialized;
}

std::string data_folder()
{
    std::lock_guard lock(engineLock);
    return engine.dataFolder;
}

std::optional<std::string> state(std::string_view group)
{
    std::lock_guard lock(engineLock);
    const auto found = engine.states.find(group);
    if (found == engine.states.end()) return std::nullopt;
    return found->second;
}

std::optional<GameObject> game_object(uint64_t id)
{
    std::lock_guard lock(engineLock);
    const EngineObject* found = engine.objects.find(id);
    if (!found) return std::nullopt;
    return GameObject{found->name, found->position, engine.is_active(*found)};
}

std::optional<std::string> switch_value(uint64_t gameObjectId, std::string_view group)
{
    std::lock_guard lock(engineLock);
    const EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return std::nullopt;
    const uint32_t* value = find_entry(object->switches, group);
    if (!value) return std::nullopt;
    return names.name(*value);
}

std::optional<float> rtpc(std::string_view name)
{
    std::lock_guard lock(engineLock);
    const auto found = engine.rtpcs.find(name);
    if (found == engine.rtpcs.end()) return std::nullopt;
    return found->second;
}

std::optional<float> rtpc(std::string_view name, uint64_t gameObjectId)
{
    std::lock_guard lock(engineLock);
    const EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return std::nullopt;
    const float* value = find_entry(object->rtpcs, name);
    if (!value) return std::nullopt;
    return *value;
}

AkVector listener_position()
{
    std::lock_guard lock(engineLock);
    return engine.listener;
}

int64_t update_count()
{
    std::lock_guard lock(engineLock);
    return engine.updates;
}

void queue_music_event(const MusicEvent& event)
{
    std::lock_guard lock(engineLock);
    push_music_event(event);
}

void set_event_play_span(std::string_view eventName, int32_t updates)
{
    std::lock_guard lock(engineLock);
    const auto found = engine.playSpans.find(eventName);
    if (found != engine.playSpans.end()) found->second = std::max(updates, 0);
    else engine.playSpans.emplace(std::string(eventName), std::max(updates, 0));
}

}  // namespace recording

}  // namespace Wwise
