// The sound engine: the exports of wwise_native.h, the readings of
// wwise_recording.h and the offline entry of wwise_offline.h share its one
// state and its one lock. The lock guards the main side only (objects, banks,
// states, the logs); the mixer is reached through its rings, so the audio
// thread never waits for it.
#include "sound_engine/wwise_native.h"
#include "core/utils_log.h"
#include "sound_engine/audio_device.h"
#include "sound_engine/bank_files.h"
#include "sound_engine/bank_set.h"
#include "sound_engine/engine_objects.h"
#include "sound_engine/mixer.h"
#include "sound_engine/wwise_offline.h"
#include "sound_engine/wwise_recording.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Wwise {

namespace {

using detail::EngineObject;
using NameMap = std::map<std::string, std::string, std::less<>>;
using ValueMap = std::map<std::string, float, std::less<>>;

// A posted call as the log keeps it: its texts by their NameTable numbers,
// so that logging copies no text.
struct LoggedCall {
    static constexpr uint32_t noName = UINT32_MAX;  // an empty text (a slot not written since the engine started)
    recording::PostedCall::Kind kind = recording::PostedCall::Kind::event;
    uint32_t name = noName;
    uint32_t value = noName;
    uint64_t gameObjectId = 0;
};

// Who advances the mixer: the device's thread, the engine's update on the
// wall clock (no device: silent), or the offline entry's caller.
enum class Clock { device, wall, manual };

// The main side's state in one object, so that destroy can reset it by assigning a fresh Engine.
// What has to survive that (the names, the recorded bank calls) lives outside it.
struct Engine {
    bool initialized = false;
    std::string dataFolder;
    // Counts calls of native_wwise_update; playingUntilUpdate is measured against it.
    int64_t updates = 0;
    AkVector listener;
    NameMap states;
    ValueMap rtpcs;
    detail::ObjectTable objects;
    // How many updates a posted event keeps its object active, by event name; an event not listed
    // here counts as 1.
    std::map<std::string, int32_t, std::less<>> playSpans;

    // A ring: call number i sits in slot i % postLogCapacity.
    std::array<LoggedCall, recording::postLogCapacity> postLog;
    // All calls ever logged, not the number still held, so it is also the number the next call
    // gets.
    uint64_t postCount = 0;

    std::array<MusicEvent, recording::musicEventCapacity> musicEvents;
    // The oldest unread event's slot; the unread ones follow it, wrapping at the array's end.
    size_t musicFirst = 0;
    size_t musicCount = 0;
    bool musicStartPending = false;  // a state chose new music; it starts at the next update

    // Declared before the mixer and the device: a bank outlives the voices
    // that play its sounds (destroy closes the device and the mixer first).
    detail::BankSet banks;
    std::set<std::string, std::less<>> unknownEvents;  // each logged once
    bool musicStarted = false;                          // an event started the music
    // The track the mixer last accepted, null for none. It changes only when the command got
    // through.
    const bank::MusicTrack* chosenTrack = nullptr;
    std::map<std::string, uint64_t, std::less<>> stateSerials;  // when each group was last set
    uint64_t stateSerial = 0;
    // Must not be zero: the shifts and xors in next_random would then give zero for ever.
    uint32_t random = 0x9E3779B9;  // the engine's own: never the simulation's

    std::array<offline::TimedMusicEvent, offline::musicLogCapacity> musicLog;
    // Counts every logged event, as postCount does, and so can exceed the log's capacity.
    uint64_t musicLogCount = 0;

    std::unique_ptr<detail::Mixer> mixer;
    std::unique_ptr<detail::AudioDevice> device;
    Clock clock = Clock::wall;
    // The wall time up to which the silent mode has rendered.
    std::chrono::steady_clock::time_point clockTime;
    std::vector<float> scratch;  // the silent mode's render target

    bool is_active(const EngineObject& object) const
    {
        // Either reason is enough: a voice still sounds, or a post's span still runs. A post at
        // update 10 with a span of 1 sets 11, which holds until the next update makes the
        // comparison 11 > 11.
        return object.voices > 0 || object.playingUntilUpdate > updates;
    }
};

std::mutex engineLock;
Engine engine;
detail::NameTable names;  // kept when the engine is destroyed: names only number texts
// Outside Engine, so a destroy keeps the record.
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
    // With a capacity of 4, first 3 and count 2, the new event goes to slot 5 % 4 = 1. When the
    // ring is full this is the oldest event's own slot, so first has to move on as well.
    const size_t slot = (engine.musicFirst + engine.musicCount) % recording::musicEventCapacity;
    engine.musicEvents[slot] = event;
    if (engine.musicCount < recording::musicEventCapacity) ++engine.musicCount;
    else engine.musicFirst = (engine.musicFirst + 1) % recording::musicEventCapacity;  // the oldest unread one is lost
}

// Keeps one entry per key, as it appends only when the search finds none. The search is linear.
template <class Value>
void set_entry(std::vector<std::pair<uint32_t, Value>>& entries, uint32_t key, Value value)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; });
    if (found != entries.end()) found->second = value;
    else entries.emplace_back(key, value);
}

// Looks the name up with find, which can miss, instead of id, so that a query does not number a
// new name. The pointer leads into the vector and holds only until an entry is added.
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
    // Overwrites the oldest call once the ring is full; postCount is raised afterwards because it
    // is this call's number.
    engine.postLog[engine.postCount % recording::postLogCapacity] = {kind, names.id(name), names.id(value), object};
    ++engine.postCount;
}

std::string logged_text(uint32_t id)
{
    // noName marks an empty text and is no index, so it must not reach the table.
    return id == LoggedCall::noName ? std::string() : names.name(id);
}

// The rest of this namespace is called with the engine's lock held.

// Hands the mixer's notices to the main side: an ended voice frees its
// object, a music event queues for get_music_event.
void take_notices()
{
    if (!engine.mixer) return;
    detail::MixNotice notice;
    while (engine.mixer->take_notice(notice)) {
        if (notice.kind == detail::MixNotice::Kind::voice_ended) {
            // The object may have left the table by now, which is no error. The count stops at
            // zero, so a surplus notice cannot make it negative and upset later plays.
            if (EngineObject* object = engine.objects.find(notice.object)) object->voices = std::max(0, object->voices - 1);
            continue;
        }
        // A music event goes two ways: to the queue, where reading removes it, and to the log,
        // which keeps it with its sample time.
        const MusicEvent event{notice.object, notice.music, notice.userCueId};
        push_music_event(event);
        engine.musicLog[engine.musicLogCount++ % offline::musicLogCapacity] = {event, notice.sample};
    }
}

// False without a mixer or when the mixer does not take the command. Callers that count on
// delivery (voices, chosenTrack) change their state only on true.
bool send(const detail::MixCommand& command) { return engine.mixer && engine.mixer->post(command); }

bool is_positional(const EngineObject& object)
{
    // The global object never counts as positional, even after a position was set on it.
    return object.id != globalGameObjectId && object.position.has_value();
}

uint32_t next_random()
{
    // The state is also the result, so each draw moves the sequence on for all random nodes alike.
    uint32_t& x = engine.random;  // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The value of `group` on the object, or null.
const std::string* switch_on(const EngineObject& object, std::string_view group)
{
    // A group without a number was never set on an object, so there is no need to search.
    const std::optional<uint32_t> id = names.find(group);
    if (!id) return nullptr;
    const auto found =
        std::find_if(object.switches.begin(), object.switches.end(), [&](const auto& entry) { return entry.first == *id; });
    return found != object.switches.end() ? &names.name(found->second) : nullptr;
}

// The sound a node chooses for the object, or null (a switch value no case
// names, without a fallback). Children come before their parents, so the walk
// ends.
const bank::Sound* choose_sound(const bank::Bank& bank, uint32_t nodeIndex, const EngineObject& object)
{
    // A node leads to another until a sound is reached; noNode, as a missing fallback gives, ends
    // the walk with null.
    while (nodeIndex != bank::noNode) {
        const bank::Node& node = bank.nodes[nodeIndex];
        switch (node.kind) {
        case bank::Node::Kind::sound: return &bank.sounds[node.sound];
        // Needs at least one child, as the modulo divides by their number. A draw of 7 among 3
        // children picks index 1.
        case bank::Node::Kind::random: nodeIndex = node.children[next_random() % node.children.size()]; break;
        case bank::Node::Kind::switch_: {
            // Null when the object has no value for the group; then no case matches and the
            // fallback is taken, as for an unknown value.
            const std::string* value = switch_on(object, node.switchGroup);
            const auto match = std::find_if(node.cases.begin(), node.cases.end(),
                                            [&](const bank::SwitchCase& c) { return value && c.value == *value; });
            nodeIndex = match != node.cases.end() ? match->node : node.fallback;
            break;
        }
        }
    }
    return nullptr;
}

// The track of the group set last whose state has one, while the music runs.
void choose_music()
{
    const detail::BankSet::TrackRef* best = nullptr;
    uint64_t bestSerial = 0;
    // While the music is stopped nothing is searched, so the choice is null and a running track is
    // replaced by none.
    if (engine.musicStarted)
        for (const detail::BankSet::TrackRef& ref : engine.banks.tracks()) {
            const auto state = engine.states.find(ref.track->group);
            if (state == engine.states.end() || state->second != ref.track->state) continue;
            const auto serial = engine.stateSerials.find(ref.track->group);
            const uint64_t when = serial != engine.stateSerials.end() ? serial->second : 0;
            // The first match is taken even with serial 0. After that only a later serial wins: of
            // groups set at 3 and 5 the second decides, and tracks with equal serials leave the
            // choice to the one listed first.
            if (!best || when > bestSerial) {
                best = &ref;
                bestSerial = when;
            }
        }
    const bank::MusicTrack* chosen = best ? best->track : nullptr;
    // Callers run this after any change that might matter, so an unchanged choice must send
    // nothing to the mixer.
    if (chosen == engine.chosenTrack) return;
    detail::MixCommand command;
    command.kind = detail::MixCommand::Kind::music;
    command.track = chosen;
    // A track's sound index counts within its own bank, hence the bank kept beside the track.
    command.sound = chosen ? &best->bank->sounds[chosen->sound] : nullptr;
    // If the command is not taken, chosenTrack stays as it was, and the next call sees the
    // difference and tries again.
    if (send(command)) engine.chosenTrack = chosen;
}

// Pushes a game parameter's value to the buses bound to it.
void apply_bindings(std::string_view parameter, float value)
{
    // One parameter may drive several buses, so the loop goes on after a match.
    for (const bank::VolumeBinding* binding : engine.banks.bindings()) {
        if (binding->parameter != parameter) continue;
        detail::MixCommand command;
        command.kind = detail::MixCommand::Kind::bus_volume;
        command.bus = binding->bus;
        // Game parameters may have any range but a bus takes 0 to 1 here: 1.7 becomes 1.
        command.value = std::clamp(value, 0.0f, 1.0f);
        send(command);
    }
}

void report_unknown_event(std::string_view name)
{
    if (engine.banks.memory_bytes() == 0 || engine.unknownEvents.contains(name)) return;  // a folder without banks is silent
    // Noted before logging, so an event posted every tick gives one line.
    engine.unknownEvents.emplace(name);
    utils::log_write_line("Sound", "No loaded sound bank knows the event \"" + std::string(name) + "\"",
                          utils::LogImportanceEnum::warning);
}

// Runs the event's actions in their order. An action that cannot be carried out is skipped and the
// next ones still run. Voices are counted up here and down in take_notices.
void play_event(std::string_view name, EngineObject& object)
{
    if (!engine.mixer) return;
    const detail::BankSet::EventRef* ref = engine.banks.event(name);
    if (!ref) {
        report_unknown_event(name);
        return;
    }
    using Kind = bank::Action::Kind;
    const uint32_t eventId = names.find(name).value_or(0);  // numbered when its bank loaded
    for (const bank::Action& action : ref->event->actions) {
        // A fresh command for each action, so no field of the previous one carries over.
        detail::MixCommand command;
        command.object = object.id;
        switch (action.kind) {
        case Kind::play:
            command.sound = choose_sound(*ref->bank, action.node, object);
            // This leaves the switch, not the loop: the object's switches chose no sound, but
            // later actions still apply.
            if (!command.sound) break;
            command.kind = detail::MixCommand::Kind::play;
            command.event = eventId;
            command.positional = is_positional(object);
            command.position = object.position.value_or(AkVector{});
            // Counted only if the mixer took the command. A voice that never started sends no end
            // notice and would keep the object active for good.
            if (send(command)) ++object.voices;
            break;
        case Kind::stop:
        case Kind::pause:
        case Kind::resume: {
            // Voices carry their event's number, so a target without one cannot match a playing
            // voice.
            const std::optional<uint32_t> target = names.find(action.target);
            if (!target) break;
            command.kind = action.kind == Kind::stop    ? detail::MixCommand::Kind::stop
                           : action.kind == Kind::pause ? detail::MixCommand::Kind::pause
                                                        : detail::MixCommand::Kind::resume;
            command.event = *target;
            send(command);
            break;
        }
        case Kind::set_bus_volume:
            command.kind = detail::MixCommand::Kind::bus_volume;
            command.bus = action.bus;
            command.value = action.value;
            send(command);
            break;
        case Kind::start_music:
        case Kind::stop_music:
            // Start and stop differ only in the flag; choose_music turns it into a track, or into
            // none.
            engine.musicStarted = action.kind == Kind::start_music;
            choose_music();
            break;
        }
    }
}

bool post(recording::PostedCall::Kind kind, std::string_view name, uint64_t objectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(objectId);
    // An unregistered object refuses the call before it is logged, so the log holds only accepted
    // posts.
    if (!object) return false;
    log_call(kind, name, {}, objectId);
    // A trigger is only logged; it neither plays anything nor extends the object's activity.
    if (kind == recording::PostedCall::Kind::event) {
        const auto span = engine.playSpans.find(name);
        const int32_t updates = span != engine.playSpans.end() ? span->second : 1;
        // The later end wins, so a short event does not cut a long one: at update 10 a span of 5
        // gives 15, and a span of 1 posted next (11) leaves it at 15.
        object->playingUntilUpdate = std::max(object->playingUntilUpdate, engine.updates + updates);
        play_event(name, *object);
    }
    return true;
}

void start_mixer(uint32_t rate)
{
    engine.mixer = std::make_unique<detail::Mixer>(rate);
    // A new mixer plays nothing yet. Clearing this makes choose_music see a difference and send
    // the current track again.
    engine.chosenTrack = nullptr;
    choose_music();
    // The new mixer has not heard of the bus volumes either, so the kept parameter values are sent
    // once more.
    for (const auto& [name, value] : engine.rtpcs) apply_bindings(name, value);
}

void open_output()
{
    // Static, so it outlasts a destroy and the line is logged once per process.
    static bool silenceReported = false;
    std::string why;
    engine.device = detail::AudioDevice::open(why);
    if (engine.device) {
        // The mixer has to exist at the device's own rate before start, which hands it to the
        // device.
        start_mixer(engine.device->rate());
        engine.device->start(*engine.mixer);
        engine.clock = Clock::device;
        return;
    }
    start_mixer(detail::AudioDevice::wantedRate);
    engine.clock = Clock::wall;
    // The silent mode counts from here, so the first update does not render the time before the
    // output opened.
    engine.clockTime = std::chrono::steady_clock::now();
    // Two floats per frame: room for 1024 stereo frames, the most the update renders in one step.
    engine.scratch.assign(2 * 1024, 0.0f);
    if (!silenceReported)
        utils::log_write_line("Sound", "No audio device (" + why + "): the game runs silent", utils::LogImportanceEnum::info);
    silenceReported = true;
}

// Frames the silent mode renders now: the wall time since the last update,
// at most a quarter of a second (a stalled frame skips the rest).
size_t wall_clock_frames()
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - engine.clockTime).count();
    const double frames = std::min(seconds, 0.25) * engine.mixer->output_rate();
    // Only whole frames can be rendered; the clock is then set back by the rest. At 48000 Hz,
    // 10.01 ms are 480.48 frames: 480 are rendered, and the 0.48 (10 microseconds) counts at the
    // next update. Without this the silent mode would slowly fall behind.
    const auto whole = static_cast<size_t>(frames);
    engine.clockTime = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>((frames - static_cast<double>(whole)) / engine.mixer->output_rate()));
    return whole;
}

void close_output()
{
    engine.device.reset();  // waits for the device's thread to leave the mixer
    engine.mixer.reset();
}

// Takes the lock itself, so callers must call it before they lock: a std::mutex cannot be locked
// twice by one thread.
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
    // Posts without an object id go to this object and are refused while it is missing.
    engine.objects.add(globalGameObjectId);
    // A repeated init keeps the running output and its voices.
    if (!engine.mixer) open_output();
    return true;
}

void native_wwise_destroy()
{
    std::lock_guard lock(engineLock);
    // Has to come before the assignment below, which replaces the members in the order of their
    // declaration and would drop the banks while the mixer still plays from them.
    close_output();
    const uint64_t postCount = engine.postCount;
    engine = Engine();
    engine.postCount = postCount;  // keeps the numbering of posted_calls_since
}

void native_wwise_update()
{
    size_t wallFrames = 0;
    {
        std::lock_guard lock(engineLock);
        // With a device or the offline entry someone else advances the mixer, and rendering here
        // too would run it too fast.
        if (engine.mixer && engine.clock == Clock::wall) wallFrames = wall_clock_frames();
    }
    // The silent mode renders outside the lock, as a device would.
    if (wallFrames > 0)
        for (size_t done = 0; done < wallFrames; done += engine.scratch.size() / 2)
            offline::render(std::span(engine.scratch).first(2 * std::min(wallFrames - done, engine.scratch.size() / 2)));
    // Locked only now because offline::render takes the same lock.
    std::lock_guard lock(engineLock);
    take_notices();
    // Play spans that end with this update stop keeping their objects active from here on.
    ++engine.updates;
    // A playing engine reports the entry of the music a state chose when that
    // music starts, at the first render after the change; screens that show
    // a video wait for it.
    if (engine.musicStartPending) {
        // One flag, so several state changes between two updates report a single entry.
        engine.musicStartPending = false;
        push_music_event({globalGameObjectId, MusicEventType::MusicSyncEntry, 0});
    }
}

bool native_wwise_loadbank(std::string_view bankName)
{
    // Recorded first, so calls that fail below are in the record too.
    record_bank_call(RecordedBankCall::Kind::load, bankName);
    std::string dataFolder;
    {
        std::lock_guard lock(engineLock);
        if (!engine.initialized) return false;
        // A bank already held is not read again.
        if (engine.banks.reuse(bankName)) return true;
        // Copied because the file is read without the lock, when the engine's own string may
        // change.
        dataFolder = engine.dataFolder;
    }
    // Read on the calling thread (the asset cache's loading thread) without
    // the lock: the main thread keeps posting meanwhile.
    std::unique_ptr<bank::Bank> bank = detail::read_bank_file(dataFolder, bankName);
    // No bank was read: nothing in the engine has changed yet.
    if (!bank) return false;
    std::lock_guard lock(engineLock);
    // Gives events and targets their numbers now, so play_event can look them up without adding
    // any. This has to precede the move into the bank set, which leaves the pointer null.
    for (const bank::Event& event : bank->events) {
        names.id(event.name);
        for (const bank::Action& action : event.actions)
            if (!action.target.empty()) names.id(action.target);
    }
    for (const bank::Node& node : bank->nodes)
        if (node.kind == bank::Node::Kind::switch_) names.id(node.switchGroup);
    engine.banks.add(bankName, std::move(bank));
    // States set before the load may name a track of this bank.
    choose_music();
    // Bindings that came with the bank need the values their parameters already have.
    for (const auto& [name, value] : engine.rtpcs) apply_bindings(name, value);
    return true;
}

bool native_wwise_unloadbank(std::string_view bankName)
{
    record_bank_call(RecordedBankCall::Kind::unload, bankName);
    std::lock_guard lock(engineLock);
    engine.banks.release(bankName);
    // The track chosen so far may have gone with the bank, so the choice is made again among those
    // left.
    choose_music();
    return true;  // the bank is not loaded now (or still by an earlier load)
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
    // Ended voices are counted down first; otherwise their objects would still look active and
    // stay.
    take_notices();
    // The global object stays even when idle, since posts without an id depend on it.
    engine.objects.release_if(
        [](const EngineObject& object) { return object.id != globalGameObjectId && !engine.is_active(object); });
}

bool native_wwise_is_game_object_active(uint64_t id)
{
    std::lock_guard lock(engineLock);
    // Makes the answer current even between two updates.
    take_notices();
    const EngineObject* object = engine.objects.find(id);
    return object && engine.is_active(*object);
}

void native_wwise_set_switch(std::string_view group, std::string_view value, uint64_t gameObjectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return;
    // Used when an event next chooses a sound; one already playing is not changed.
    set_entry(object->switches, names.id(group), names.id(value));
    log_call(recording::PostedCall::Kind::switch_, group, value, gameObjectId);
}

void native_wwise_set_state(std::string_view group, std::string_view state)
{
    std::lock_guard lock(engineLock);
    const auto held = engine.states.find(group);
    // A group never set counts as empty, so a first empty state is no change.
    const bool changed = held == engine.states.end() ? !state.empty() : held->second != state;
    // Stored before choose_music, which reads the states from this map.
    set_value(engine.states, group, state);
    if (changed) {
        // Only a change raises the serial, so repeating a state does not give its group precedence
        // over one set later.
        const auto serial = engine.stateSerials.find(group);
        if (serial != engine.stateSerials.end()) serial->second = ++engine.stateSerial;
        else engine.stateSerials.emplace(std::string(group), ++engine.stateSerial);
        const bank::MusicTrack* before = engine.chosenTrack;
        choose_music();
        // A state that moves no music still reports an entry at the next
        // update, so screens that wait for the music's entry go on.
        const bool newTrack = engine.chosenTrack && engine.chosenTrack != before;
        // The text "none" reports no entry, and neither does a change that moved the mixer to a
        // new track.
        if (state != "none" && !newTrack) engine.musicStartPending = true;
    }
    // Logged even when nothing changed; a state belongs to no object, hence the 0.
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
    detail::MixCommand command;
    command.kind = detail::MixCommand::Kind::listener;
    command.position = position;
    // The position is kept above whether or not the mixer takes it.
    send(command);
    return true;
}

bool native_wwise_set_gameobject_position(uint64_t gameObjectId, AkVector position)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return false;
    // Stored first, as is_positional below looks at it. A silent object sends nothing: its next
    // play command carries the position.
    object->position = position;
    if (object->voices > 0) {  // only playing voices follow their object
        detail::MixCommand command;
        command.kind = detail::MixCommand::Kind::object_position;
        command.object = gameObjectId;
        command.positional = is_positional(*object);
        command.position = position;
        send(command);
    }
    return true;
}

bool native_wwise_set_rtpc_value(std::string_view name, float value)
{
    std::lock_guard lock(engineLock);
    // Kept so that banks loaded later and a new mixer receive it too.
    set_value(engine.rtpcs, name, value);
    apply_bindings(name, value);
    return true;
}

bool native_wwise_set_rtpc_value_with_id(std::string_view name, float value, uint64_t gameObjectId)
{
    std::lock_guard lock(engineLock);
    EngineObject* object = engine.objects.find(gameObjectId);
    if (!object) return false;
    // Stays on the object: bus bindings follow the global parameters only.
    set_entry(object->rtpcs, names.id(name), value);
    return true;
}

bool native_wwise_get_music_event(MusicEvent& event)
{
    std::lock_guard lock(engineLock);
    // Fetches what the mixer has reported since, so a caller need not wait for the next update.
    take_notices();
    if (engine.musicCount == 0) return false;
    // Oldest first. With nothing unread, the caller's event is left untouched.
    event = engine.musicEvents[engine.musicFirst];
    engine.musicFirst = (engine.musicFirst + 1) % recording::musicEventCapacity;
    --engine.musicCount;
    return true;
}

int32_t native_wwise_get_total_memory()
{
    std::lock_guard lock(engineLock);
    // Limited before the cast: 3 GiB would not fit and is reported as INT32_MAX.
    return static_cast<int32_t>(std::min<size_t>(engine.banks.memory_bytes(), INT32_MAX));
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
    // Taken before an action, this is the number to pass to posted_calls_since to get the calls
    // made after it.
    return engine.postCount;
}

std::vector<PostedCall> posted_calls_since(uint64_t first)
{
    std::lock_guard lock(engineLock);
    // With a capacity of 100 and 130 calls logged, calls 30 to 129 are still held.
    const uint64_t oldestKept = engine.postCount > postLogCapacity ? engine.postCount - postLogCapacity : 0;
    std::vector<PostedCall> calls;
    // Overwritten calls are left out, so the list may begin later than asked; a first at or past
    // the count gives an empty one.
    for (uint64_t i = std::max(first, oldestKept); i < engine.postCount; ++i) {
        const LoggedCall& logged = engine.postLog[i % postLogCapacity];
        calls.push_back({logged.kind, logged_text(logged.name), logged_text(logged.value), logged.gameObjectId});
    }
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
    // No value means never set, which differs from a state set to an empty text.
    if (found == engine.states.end()) return std::nullopt;
    return found->second;
}

std::optional<GameObject> game_object(uint64_t id)
{
    std::lock_guard lock(engineLock);
    const EngineObject* found = engine.objects.find(id);
    if (!found) return std::nullopt;
    // Takes no notices first, so a voice that just ended may still count as active here.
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

int64_t mixer_sample()
{
    std::lock_guard lock(engineLock);
    return engine.mixer ? engine.mixer->sample() : 0;
}

void queue_music_event(const MusicEvent& event)
{
    std::lock_guard lock(engineLock);
    // Goes to the unread queue only; the timed music log does not show it.
    push_music_event(event);
}

void set_event_play_span(std::string_view eventName, int32_t updates)
{
    std::lock_guard lock(engineLock);
    const auto found = engine.playSpans.find(eventName);
    // A negative span becomes 0, with which a post no longer keeps its object active and only its
    // voices do. Posts already made keep their span.
    if (found != engine.playSpans.end()) found->second = std::max(updates, 0);
    else engine.playSpans.emplace(std::string(eventName), std::max(updates, 0));
}

}  // namespace recording

namespace offline {

void take_clock()
{
    std::lock_guard lock(engineLock);
    if (!engine.initialized) return;
    // The device goes first, so that only the caller advances the new mixer.
    close_output();
    engine.objects.for_each([](EngineObject& object) { object.voices = 0; });  // the old mixer's voices are gone
    start_mixer(offlineRate);
    // From now on native_wwise_update renders nothing itself.
    engine.clock = Clock::manual;
}

void render(std::span<float> stereo)
{
    detail::Mixer* mixer = nullptr;
    {
        std::lock_guard lock(engineLock);
        // Only the pointer is fetched under the lock, so posting goes on during the render. The
        // mixer must stay open until that returns: no destroy or take_clock meanwhile.
        mixer = engine.mixer.get();
    }
    if (!mixer) return;
    // The span holds two floats per frame, so 2048 floats are 1024 frames.
    mixer->render(stereo.data(), stereo.size() / 2);
    std::lock_guard lock(engineLock);
    // Passes on at once what this render reported, such as ended voices and music events.
    take_notices();
}

uint32_t output_rate()
{
    std::lock_guard lock(engineLock);
    return engine.mixer ? engine.mixer->output_rate() : offlineRate;
}

std::vector<TimedMusicEvent> music_log()
{
    std::lock_guard lock(engineLock);
    // Starts at the oldest event still held, so the log comes out in the order it was written.
    const uint64_t first = engine.musicLogCount > musicLogCapacity ? engine.musicLogCount - musicLogCapacity : 0;
    std::vector<TimedMusicEvent> log;
    for (uint64_t i = first; i < engine.musicLogCount; ++i) log.push_back(engine.musicLog[i % musicLogCapacity]);
    return log;
}

}  // namespace offline

}  // namespace Wwise
