#pragma once
// A sound bank as the engine holds it once read (sound_bank_reader.h) and as
// the data tool builds it before writing (sound_bank_writer.h). The file
// layout is in docs/sound_banks.md.
//
// A bank holds named events, each a list of actions; sounds (16-bit PCM,
// mono or stereo, with volume, pitch and loop); nodes that choose a sound
// (the sound itself, a random choice among children, or the child named by
// the value of a switch group on the posting object); music tracks, one per
// state of a state group; and game parameters bound to bus volumes.
//
// Plain values: any thread may read a bank nobody writes.

#include <cstdint>
#include <string>
#include <vector>

namespace Wwise::bank {

enum class Bus : uint8_t { master = 0, music = 1, effects = 2 };
inline constexpr size_t busCount = 3;

struct Sound {
    uint32_t sampleRate = 22050;
    uint8_t channels = 1;  // 1 or 2, interleaved
    bool loop = false;
    Bus bus = Bus::effects;
    float volume = 1;  // linear gain
    float pitch = 1;   // playback speed ratio
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / channels; }
};

inline constexpr uint32_t noNode = 0xFFFFFFFF;

struct SwitchCase {
    std::string value;
    uint32_t node = noNode;
};

// Children always come before their parent (lower index), so choosing a
// sound walks down a bank's nodes in at most nodes.size() steps.
struct Node {
    enum class Kind : uint8_t { sound = 0, random = 1, switch_ = 2 };
    Kind kind = Kind::sound;
    uint32_t sound = 0;             // sound: index into Bank::sounds
    std::vector<uint32_t> children;  // random: node indices
    std::string switchGroup;        // switch: the group read on the posting object
    std::vector<SwitchCase> cases;  // switch
    uint32_t fallback = noNode;     // switch: the node for a value no case names

    static Node of_sound(uint32_t sound)
    {
        Node node;
        node.sound = sound;
        return node;
    }
    static Node random_of(std::vector<uint32_t> children)
    {
        Node node;
        node.kind = Kind::random;
        node.children = std::move(children);
        return node;
    }
};

struct Action {
    enum class Kind : uint8_t {
        play = 0,            // node: the sound to play on the event's object
        stop = 1,            // target: the event whose voices on the object stop
        pause = 2,           // target
        resume = 3,          // target
        set_bus_volume = 4,  // bus, value
        start_music = 5,     // the music follows the states from now on
        stop_music = 6,
    };
    Kind kind = Kind::play;
    uint32_t node = noNode;
    std::string target;
    Bus bus = Bus::master;
    float value = 1;

    static Action of(Kind kind, uint32_t node = noNode, std::string target = {})
    {
        Action action;
        action.kind = kind;
        action.node = node;
        action.target = std::move(target);
        return action;
    }
};

struct Event {
    std::string name;
    std::vector<Action> actions;
};

struct UserCue {
    uint32_t beat = 0;  // within the track's loop
    int32_t id = 0;
};

// Plays while its state group holds its state; loops every `bars` bars.
struct MusicTrack {
    std::string group;
    std::string state;
    uint32_t sound = 0;
    float tempo = 120;  // beats per minute
    uint16_t beatsPerBar = 4;
    uint16_t bars = 1;
    std::vector<UserCue> cues;
};

// The game parameter's value (0 to 1) is the bus's volume.
struct VolumeBinding {
    std::string parameter;
    Bus bus = Bus::master;
};

struct Bank {
    std::vector<Sound> sounds;
    std::vector<Node> nodes;
    std::vector<Event> events;
    std::vector<MusicTrack> tracks;
    std::vector<VolumeBinding> bindings;
    size_t memory_bytes() const;
};

}  // namespace Wwise::bank
