/*
 * Serialises a Bank into one growing byte buffer: the magic bytes, the version, then the sections
 * for sounds, nodes, events, tracks and bindings, in that order. The section template writes a
 * 32-bit item count and hands each item to its writer, and lists and texts inside an item carry
 * their own count in front. Nothing is checked here, and the order and width of the fields are the
 * format itself, so a change here needs the same change in the reader.
 */
#include "sound_engine/sound_bank_writer.h"
#include "core/binary_writer.h"
#include "sound_engine/sound_bank_reader.h"

#include <cstring>

namespace Wwise::bank {

namespace {

void uint16(BinaryWriter& out, uint16_t value)
{
    // Low byte first whatever the host's byte order: 0x1234 goes out as 0x34, 0x12.
    out.byte(static_cast<uint8_t>(value & 0xFF)).byte(static_cast<uint8_t>(value >> 8));
}

void name(BinaryWriter& out, const std::string& text)
{
    // The length counts bytes, not characters, and no terminator follows the text.
    uint16(out, static_cast<uint16_t>(text.size()));
    out.raw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void sound(BinaryWriter& out, const Sound& sound)
{
    out.uint32(sound.sampleRate).byte(sound.channels).byte(sound.loop ? 1 : 0).byte(static_cast<uint8_t>(sound.bus)).byte(0);
    out.single(sound.volume).single(sound.pitch).uint32(static_cast<uint32_t>(sound.samples.size()));
    // The cast keeps the bit pattern: -2 becomes 0xFFFE and goes out as 0xFE, 0xFF.
    for (const int16_t sample : sound.samples) uint16(out, static_cast<uint16_t>(sample));
}

void node(BinaryWriter& out, const Node& node)
{
    // The kind goes first because it decides which fields follow.
    out.byte(static_cast<uint8_t>(node.kind));
    switch (node.kind) {
    case Node::Kind::sound: out.uint32(node.sound); break;
    case Node::Kind::random:
        out.uint32(static_cast<uint32_t>(node.children.size()));
        for (const uint32_t child : node.children) out.uint32(child);
        break;
    case Node::Kind::switch_:
        name(out, node.switchGroup);
        out.uint32(node.fallback).uint32(static_cast<uint32_t>(node.cases.size()));
        for (const SwitchCase& entry : node.cases) {
            name(out, entry.value);
            out.uint32(entry.node);
        }
        break;
    }
}

void event(BinaryWriter& out, const Event& event)
{
    name(out, event.name);
    out.uint32(static_cast<uint32_t>(event.actions.size()));
    for (const Action& action : event.actions) {
        out.byte(static_cast<uint8_t>(action.kind)).uint32(action.node);
        name(out, action.target);
        out.byte(static_cast<uint8_t>(action.bus)).single(action.value);
    }
}

void track(BinaryWriter& out, const MusicTrack& track)
{
    name(out, track.group);
    name(out, track.state);
    out.uint32(track.sound).single(track.tempo);
    uint16(out, track.beatsPerBar);
    uint16(out, track.bars);
    out.uint32(static_cast<uint32_t>(track.cues.size()));
    for (const UserCue& cue : track.cues) out.uint32(cue.beat).int32(cue.id);
}

template <class Item, class Write>
void section(BinaryWriter& out, const std::vector<Item>& items, Write write)
{
    out.uint32(static_cast<uint32_t>(items.size()));
    for (const Item& item : items) write(out, item);
}

}  // namespace

std::vector<uint8_t> write_bank(const Bank& bank)
{
    BinaryWriter out;
    out.raw(reinterpret_cast<const uint8_t*>(magic), sizeof magic);
    out.uint32(formatVersion);
    section(out, bank.sounds, sound);
    section(out, bank.nodes, node);
    section(out, bank.events, event);
    section(out, bank.tracks, track);
    section(out, bank.bindings, [](BinaryWriter& o, const VolumeBinding& b) {
        name(o, b.parameter);
        o.byte(static_cast<uint8_t>(b.bus));
    });
    // The buffer is a member of a local, so without the move it would be copied.
    return std::move(out.bytes);
}

}  // namespace Wwise::bank
