/*
 * Turns the bytes of a sound bank into a Bank, or into one error message. read_bank checks the
 * head and version, then reads the sections in file order through a single Cursor, whose first
 * failure makes the remaining reads yield harmless values and the loops stop. Sounds come before
 * the nodes and tracks that index them, and nodes before events, so each index can be checked
 * against a finished list. Values the mixer and music player divide by or index with are checked
 * here, not there.
 */
#include "sound_engine/sound_bank_reader.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Wwise::bank {

namespace {

// Reads from a span; the first failure sticks, and every later read gives
// zeros, so a reader function runs to its end and the caller checks once.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    // The message doubles as the failure flag; fail always appends a position, so it is never
    // empty.
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    size_t left() const { return _bytes.size() - _at; }
    size_t at() const { return _at; }

    void fail(const std::string& what)
    {
        if (_error.empty()) _error = what + " at byte " + std::to_string(_at);
    }

    // Copies all `size` bytes or none: on failure the target is zeroed and the position stays put.
    // After an earlier failure the call to fail changes nothing, so the first message survives.
    bool take(void* into, size_t size)
    {
        if (failed() || size > left()) {
            fail("the bank ends early");
            std::memset(into, 0, size);
            return false;
        }
        std::memcpy(into, _bytes.data() + _at, size);
        _at += size;
        return true;
    }

    uint8_t u8()
    {
        uint8_t value = 0;
        take(&value, 1);
        return value;
    }
    uint16_t u16()
    {
        uint8_t b[2];
        take(b, 2);
        // Assembled byte by byte, lowest first, so the result does not depend on the machine's
        // byte order.
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t u32()
    {
        uint8_t b[4];
        take(b, 4);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }

    std::string name()
    {
        const uint16_t size = u16();
        // An overlong name fails here with its own message; the failed() test below then returns
        // before any text is copied.
        if (size > maxNameBytes) fail("a name of " + std::to_string(size) + " bytes");
        if (failed() || size > left()) {
            fail("the bank ends early");
            return {};
        }
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), size);
        _at += size;
        return text;
    }

    // A count of items of at least `minItemBytes` each, checked against what is left.
    uint32_t count(size_t minItemBytes, const char* what)
    {
        const uint32_t value = u32();
        // Bounds what callers allocate by the bytes really present: with 100 bytes left and items
        // of at least 20, a count of 6 fails. Dividing avoids the overflow that multiplying the
        // count could cause.
        if (!failed() && value > left() / minItemBytes) fail(std::string("a count of ") + std::to_string(value) + " " + what);
        return failed() ? 0 : value;
    }

    float ranged(float low, float high, const char* what)
    {
        const float value = f32();
        // Written as a negated "in range" so that NaN, for which both comparisons are false, fails
        // too.
        if (!failed() && !(value >= low && value <= high)) fail(std::string("a ") + what + " out of range");
        return failed() ? low : value;
    }

    template <class Enum>
    Enum enumerated(uint8_t limit, const char* what)
    {
        const uint8_t value = u8();
        if (!failed() && value >= limit) fail(std::string("an unknown ") + what + " " + std::to_string(value));
        // Falls back to 0, a valid enumerator in each enum read here, so a switch on the result
        // stays defined after a failure.
        return static_cast<Enum>(failed() ? 0 : value);
    }

    void index(uint32_t value, size_t limit, const char* what)
    {
        if (!failed() && value >= limit) fail(std::string("a ") + what + " index out of range");
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _at = 0;
    std::string _error;
};

Bus bus(Cursor& in) { return in.enumerated<Bus>(static_cast<uint8_t>(busCount), "bus"); }

Sound sound(Cursor& in)
{
    Sound sound;
    sound.sampleRate = in.u32();
    if (!in.failed() && (sound.sampleRate < 1000 || sound.sampleRate > 192000)) in.fail("a sample rate out of range");
    sound.channels = in.u8();
    if (!in.failed() && sound.channels != 1 && sound.channels != 2) in.fail("a channel count out of range");
    const uint8_t flags = in.u8();
    if (!in.failed() && flags > 1) in.fail("unknown sound flags");
    sound.loop = flags & 1;
    sound.bus = bus(in);
    // Read only to step over it; any value is accepted. It belongs to the 20 bytes a sound takes
    // before its samples.
    in.u8();
    sound.volume = in.ranged(0, 16, "volume");
    sound.pitch = in.ranged(0.0625f, 16, "pitch");
    const uint32_t samples = in.count(2, "samples");
    // Counts single samples, not frames, so a stereo sound needs an even number. The failed() test
    // must come first: a channel count of 0 has already failed by then, which keeps it out of the
    // remainder.
    if (!in.failed() && (samples == 0 || samples % sound.channels != 0)) in.fail("a sample count that is no whole frame");
    if (in.failed()) return sound;
    sound.samples.resize(samples);
    for (int16_t& sample : sound.samples) sample = static_cast<int16_t>(in.u16());
    return sound;
}

// `self` is the index this node will have. Children, cases and fallback must lie below it, which
// rules out cycles and lets a walk down the nodes end. Node 0 can therefore refer to no other
// node.
Node node(Cursor& in, size_t self, size_t soundCount)
{
    Node node;
    node.kind = in.enumerated<Node::Kind>(3, "node kind");
    switch (node.kind) {
    case Node::Kind::sound:
        node.sound = in.u32();
        in.index(node.sound, soundCount, "sound");
        break;
    case Node::Kind::random: {
        const uint32_t children = in.count(4, "children");
        if (!in.failed() && children == 0) in.fail("a random choice among nothing");
        for (uint32_t i = 0; i < children && !in.failed(); ++i) {
            node.children.push_back(in.u32());
            in.index(node.children.back(), self, "child node");
        }
        break;
    }
    case Node::Kind::switch_: {
        node.switchGroup = in.name();
        node.fallback = in.u32();
        // noNode is allowed as a fallback, but not as the node of a case, where the index check
        // refuses it.
        if (node.fallback != noNode) in.index(node.fallback, self, "fallback node");
        // The smallest case is an empty name (2 bytes of length) and a node number (4 bytes).
        const uint32_t cases = in.count(6, "switch cases");
        for (uint32_t i = 0; i < cases && !in.failed(); ++i) {
            // Braces evaluate their items from left to right, which keeps the reads in file order;
            // a call with parentheses would not promise that.
            SwitchCase entry{in.name(), in.u32()};
            in.index(entry.node, self, "case node");
            node.cases.push_back(std::move(entry));
        }
        break;
    }
    }
    return node;
}

Event event(Cursor& in, size_t nodeCount)
{
    Event event;
    event.name = in.name();
    if (!in.failed() && event.name.empty()) in.fail("an event without a name");
    // Every action stores all its fields whatever its kind: 1 for the kind, 4 for the node, at
    // least 2 for the target, 1 for the bus and 4 for the value make 12 bytes.
    const uint32_t actions = in.count(12, "actions");
    for (uint32_t i = 0; i < actions && !in.failed(); ++i) {
        Action action;
        action.kind = in.enumerated<Action::Kind>(7, "action kind");
        action.node = in.u32();
        // Other kinds may carry any node number, noNode included.
        if (action.kind == Action::Kind::play) in.index(action.node, nodeCount, "played node");
        action.target = in.name();
        action.bus = bus(in);
        action.value = in.ranged(0, 16, "action value");
        event.actions.push_back(std::move(action));
    }
    return event;
}

MusicTrack track(Cursor& in, size_t soundCount)
{
    MusicTrack track;
    track.group = in.name();
    track.state = in.name();
    track.sound = in.u32();
    in.index(track.sound, soundCount, "track sound");
    track.tempo = in.ranged(10, 1000, "tempo");
    track.beatsPerBar = in.u16();
    track.bars = in.u16();
    // A zero here would become a zero loop length, by which the music player takes remainders.
    if (!in.failed() && (track.beatsPerBar == 0 || track.beatsPerBar > 64 || track.bars == 0))
        in.fail("a bar length out of range");
    const uint32_t cues = in.count(8, "cues");
    for (uint32_t i = 0; i < cues && !in.failed(); ++i) {
        UserCue cue{in.u32(), in.i32()};
        // At most 64 * 65535 beats, so the product fits 32 bits. With 4 beats and 8 bars, cues may
        // sit on beats 0 to 31.
        if (!in.failed() && cue.beat >= uint32_t{track.beatsPerBar} * track.bars) in.fail("a cue past the track's loop");
        track.cues.push_back(cue);
    }
    return track;
}

template <class Item, class Read>
void section(Cursor& in, std::vector<Item>& items, size_t minItemBytes, const char* what, Read read)
{
    const uint32_t count = in.count(minItemBytes, what);
    items.reserve(count);
    // items.size() is taken before the push, so it is the index of the item being read; node
    // relies on that.
    for (uint32_t i = 0; i < count && !in.failed(); ++i) items.push_back(read(items.size()));
}

}  // namespace

// An estimate: sample data is counted in full, but not the names and lists that nodes, events and
// tracks hold on the heap, nor the bindings.
size_t Bank::memory_bytes() const
{
    size_t bytes = sizeof(Bank);
    for (const Sound& sound : sounds) bytes += sizeof sound + sound.samples.size() * sizeof(int16_t);
    return bytes + nodes.size() * sizeof(Node) + events.size() * sizeof(Event) + tracks.size() * sizeof(MusicTrack);
}

std::optional<Bank> read_bank(std::span<const uint8_t> bytes, std::string& error)
{
    Cursor in(bytes);
    char head[4];
    in.take(head, sizeof head);
    // Input shorter than the head ends here too, with the same message.
    if (in.failed() || std::memcmp(head, magic, sizeof magic) != 0) {
        error = "not a sound bank";
        return std::nullopt;
    }
    const uint32_t version = in.u32();
    // No return is needed: after this failure each section reads a count of 0 and stays empty.
    if (!in.failed() && version != formatVersion) in.fail("an unknown bank version " + std::to_string(version));

    Bank bank;
    section(in, bank.sounds, 20, "sounds", [&](size_t) { return sound(in); });
    section(in, bank.nodes, 5, "nodes", [&](size_t self) { return node(in, self, bank.sounds.size()); });
    section(in, bank.events, 6, "events", [&](size_t) { return event(in, bank.nodes.size()); });
    section(in, bank.tracks, 20, "music tracks", [&](size_t) { return track(in, bank.sounds.size()); });
    section(in, bank.bindings, 3, "volume bindings", [&](size_t) { return VolumeBinding{in.name(), bus(in)}; });
    // Leftover bytes mean the counts and the data disagree, so the whole bank is refused.
    if (!in.failed() && in.left() != 0) in.fail("bytes after the bank's end");
    if (in.failed()) {
        error = in.error();
        return std::nullopt;
    }
    return bank;
}

}  // namespace Wwise::bank
