/*
 * Turns the LAN store's records into bytes and back. The write functions build a packet through
 * Writer; the read functions check the kind or magic first, pull the fields through Reader in the
 * same order, and return nothing unless the values pass their range checks. Announcements are
 * datagrams with a magic, a version and a trailing checksum, while the other packets start with a
 * one-byte PacketKind. No state is shared between calls. A field added or moved on one side must
 * change on the other too.
 */
#include "store/lan/lan_wire.h"

#include <cstring>

namespace platform::lan {

namespace {

constexpr uint8_t announceMagic[3] = {'K', 'X', 'A'};

class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void u64(uint64_t v) { put(v, 8); }
    void raw(std::span<const uint8_t> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    // A text of at most 255 bytes (longer ones are cut; callers check first).
    void short_text(const std::string& text)
    {
        const size_t n = std::min<size_t>(text.size(), 255);
        u8(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Has a 16-bit length in front where short_text has 8 bits, so the two are not interchangeable
    // on the wire; cuts at 65535 bytes.
    void long_text(const std::string& text)
    {
        const size_t n = std::min<size_t>(text.size(), 0xffff);
        u16(static_cast<uint16_t>(n));
        bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void metadata(const MetadataPairs& pairs)
    {
        // The count is capped by the same bound as the loop, so it matches the pairs that follow
        // even when some are left out.
        u8(static_cast<uint8_t>(std::min<size_t>(pairs.size(), maxMetadataPairs)));
        for (size_t i = 0; i < pairs.size() && i < maxMetadataPairs; ++i) {
            short_text(pairs[i].first);
            long_text(pairs[i].second);
        }
    }

    Bytes bytes;

private:
    // Low byte first whatever the machine's own order: put(0x1234, 2) appends 0x34, then 0x12.
    void put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Reads fixed-width values; once anything is missing every later read fails
// too, so a reader checks `ok` once at its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> input) : _in(input) {}

    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    uint16_t u16() { return static_cast<uint16_t>(get(2)); }
    uint32_t u32() { return static_cast<uint32_t>(get(4)); }
    uint64_t u64() { return get(8); }
    std::string text(size_t length, size_t limit)
    {
        // Both bounds are checked before the string is made, so a claimed length cannot cause a
        // large allocation. If reading the length itself failed, it arrives as 0 and gives an
        // empty text with `_ok` already false.
        if (length > limit || length > left()) return fail(), std::string();
        std::string out(reinterpret_cast<const char*>(_in.data() + _at), length);
        _at += length;
        return out;
    }
    std::string short_text(size_t limit) { return text(u8(), limit); }
    std::string long_text(size_t limit) { return text(u16(), limit); }
    MetadataPairs metadata()
    {
        MetadataPairs pairs;
        const size_t count = u8();
        // Keeps the reader to the limit the writer uses; the loop also stops at the first failed
        // read, and a half-read pair is not added.
        if (count > maxMetadataPairs) return fail(), pairs;
        for (size_t i = 0; i < count && _ok; ++i) {
            std::string key = short_text(maxKeyBytes);
            std::string value = long_text(maxValueBytes);
            if (_ok) pairs.emplace_back(std::move(key), std::move(value));
        }
        return pairs;
    }
    // Returns a view into the input, not a copy, so it must not outlive the packet's buffer.
    std::span<const uint8_t> rest()
    {
        const auto out = _in.subspan(_at);
        _at = _in.size();
        return out;
    }
    void fail() { _ok = false; }
    // Everything read and nothing left over.
    bool done() const { return _ok && _at == _in.size(); }
    size_t left() const { return _in.size() - _at; }

private:
    uint64_t get(size_t n)
    {
        // `_at` never passes the end, so left() cannot wrap. A failed read gives 0, which callers
        // may hold until they ask done().
        if (!_ok || n > left()) return fail(), 0;
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t{_in[_at + i]} << (8 * i);
        _at += n;
        return v;
    }

    std::span<const uint8_t> _in;
    size_t _at = 0;
    bool _ok = true;
};

// 32-bit FNV-1a; the multiplication wraps modulo 2^32 by design. Sender and receiver must compute
// it alike or announcements are dropped.
uint32_t fnv1a(std::span<const uint8_t> bytes)
{
    uint32_t hash = 2166136261u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

bool metadata_fits_all(const MetadataPairs& pairs)
{
    if (pairs.size() > maxMetadataPairs) return false;
    for (const auto& [key, value] : pairs)
        if (!metadata_fits(key, value)) return false;
    return true;
}

}  // namespace

// Sizes count bytes, not characters. An empty value is allowed, an empty key is not.
bool metadata_fits(const std::string& key, const std::string& value)
{
    return !key.empty() && key.size() <= maxKeyBytes && value.size() <= maxValueBytes;
}

const char* to_text(RefusalReason reason)
{
    switch (reason) {
    case RefusalReason::full: return "the lobby is full or closed";
    case RefusalReason::noSuchLobby: return "no such lobby at that address";
    case RefusalReason::alreadyMember: return "this user is a member already";
    case RefusalReason::otherApplication: return "another game or version";
    }
    // Reached only by a value outside the enum.
    return "refused";
}

std::optional<Bytes> write_announcement(const Announcement& announcement)
{
    // Checked up front because Writer would silently cut long texts and leave out surplus pairs.
    if (!metadata_fits_all(announcement.metadata)) return std::nullopt;
    Writer w;
    w.raw(announceMagic);
    w.u8(wireVersion);
    w.u32(announcement.appId);
    w.u64(announcement.lobby);
    w.u8(static_cast<uint8_t>(announcement.memberCount));
    w.u8(static_cast<uint8_t>(announcement.memberLimit));
    w.metadata(announcement.metadata);
    // Must come last: the hash covers all bytes written before it, magic and version included.
    w.u32(fnv1a(w.bytes));
    if (w.bytes.size() > maxAnnouncementBytes) return std::nullopt;
    // The move is needed: `bytes` is a member of `w`, so a plain return would copy it.
    return std::move(w.bytes);
}

std::optional<Announcement> read_announcement(std::span<const uint8_t> datagram)
{
    // Four bytes of magic and version plus four of checksum are the least that can be there; the
    // indexing and the subtraction below rely on it.
    if (datagram.size() < 4 + 4 || datagram.size() > maxAnnouncementBytes) return std::nullopt;
    if (std::memcmp(datagram.data(), announceMagic, 3) != 0 || datagram[3] != wireVersion) return std::nullopt;
    const auto body = datagram.first(datagram.size() - 4);
    Reader check(datagram.subspan(body.size()));
    if (check.u32() != fnv1a(body)) return std::nullopt;
    // Skips the magic and version compared above; the checksum is already outside `body`, so
    // done() means the metadata ended exactly there.
    Reader r(body.subspan(4));
    Announcement a;
    a.appId = r.u32();
    a.lobby = r.u64();
    a.memberCount = r.u8();
    a.memberLimit = r.u8();
    a.metadata = r.metadata();
    // A listed lobby has 1 to maxMembers places and at least one member: 3 of 4 passes, 0 of 4 and
    // 5 of 4 do not.
    if (!r.done() || a.lobby == 0 || a.memberLimit < 1 || a.memberLimit > maxMembers || a.memberCount < 1 ||
        a.memberCount > a.memberLimit)
        return std::nullopt;
    return a;
}

std::optional<PacketKind> packet_kind(std::span<const uint8_t> packet)
{
    // Keeps the cast within the kinds numbered 1 to 4; a new kind needs this bound raised.
    if (packet.empty() || packet[0] < 1 || packet[0] > 4) return std::nullopt;
    return static_cast<PacketKind>(packet[0]);
}

Bytes write_hello(const Hello& hello)
{
    Writer w;
    w.u8(static_cast<uint8_t>(PacketKind::hello));
    w.u32(hello.appId);
    w.u64(hello.lobby);
    w.u64(hello.user);
    // Cut to the limit read_hello enforces, as a longer name would make the whole hello
    // unreadable.
    w.short_text(hello.name.substr(0, maxNameBytes));
    return std::move(w.bytes);
}

std::optional<Hello> read_hello(std::span<const uint8_t> packet)
{
    // An empty optional equals no kind, so past this line the packet has at least one byte and
    // subspan(1) is valid.
    if (packet_kind(packet) != PacketKind::hello) return std::nullopt;
    Reader r(packet.subspan(1));
    Hello h;
    h.appId = r.u32();
    h.lobby = r.u64();
    h.user = r.u64();
    h.name = r.short_text(maxNameBytes);
    if (!r.done() || h.user == 0) return std::nullopt;
    return h;
}

Bytes write_lobby_state(const LobbyState& state)
{
    Writer w;
    w.u8(static_cast<uint8_t>(PacketKind::lobby));
    w.u64(state.lobby);
    w.u64(state.owner);
    w.u8(static_cast<uint8_t>(state.type));
    w.u8(static_cast<uint8_t>(state.memberLimit));
    // Same cap as the loop below, so the count and the entries agree.
    w.u8(static_cast<uint8_t>(std::min<size_t>(state.members.size(), maxMembers)));
    for (size_t i = 0; i < state.members.size() && i < static_cast<size_t>(maxMembers); ++i) {
        w.u64(state.members[i].user);
        w.short_text(state.members[i].name.substr(0, maxNameBytes));
    }
    w.metadata(state.metadata);
    return std::move(w.bytes);
}

std::optional<LobbyState> read_lobby_state(std::span<const uint8_t> packet)
{
    if (packet_kind(packet) != PacketKind::lobby || packet.size() > maxLobbyPacketBytes) return std::nullopt;
    Reader r(packet.subspan(1));
    LobbyState s;
    s.lobby = r.u64();
    s.owner = r.u64();
    const uint8_t type = r.u8();
    s.memberLimit = r.u8();
    const size_t members = r.u8();
    // Tested before use, since the cast and the loop depend on them. A truncated packet reads as 0
    // here and is caught by done() below.
    if (type > 1 || members > static_cast<size_t>(maxMembers)) return std::nullopt;
    s.type = static_cast<LobbyTypeEnum>(type);
    for (size_t i = 0; i < members; ++i) {
        Member m;
        m.user = r.u64();
        m.name = r.short_text(maxNameBytes);
        s.members.push_back(std::move(m));
    }
    s.metadata = r.metadata();
    // A memberLimit of 0 is accepted here, unlike in an announcement.
    if (!r.done() || s.lobby == 0 || s.owner == 0 || s.memberLimit > maxMembers || s.members.empty()) return std::nullopt;
    // Compares each member with those before it, so a user listed twice rejects the packet. The
    // member cap keeps this quadratic pass short.
    for (size_t i = 0; i < s.members.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (s.members[i].user == s.members[j].user || s.members[i].user == 0) return std::nullopt;
    return s;
}

Bytes write_refused(RefusalReason reason) { return {static_cast<uint8_t>(PacketKind::refused), static_cast<uint8_t>(reason)}; }

std::optional<RefusalReason> read_refused(std::span<const uint8_t> packet)
{
    // Exactly two bytes, kind and reason; the range check keeps the cast within the four reasons.
    if (packet.size() != 2 || packet_kind(packet) != PacketKind::refused || packet[1] < 1 || packet[1] > 4)
        return std::nullopt;
    return static_cast<RefusalReason>(packet[1]);
}

std::optional<Bytes> write_data(uint64_t peer, uint8_t channel, std::span<const uint8_t> payload)
{
    // An oversized payload is refused, not cut, so the caller learns that nothing was built.
    if (payload.size() > maxPayloadBytes) return std::nullopt;
    Writer w;
    // The header is 1 byte of kind, 8 of peer and 1 of channel, 10 in all; dataHeaderBytes has to
    // agree with these writes.
    w.bytes.reserve(dataHeaderBytes + payload.size());
    w.u8(static_cast<uint8_t>(PacketKind::data));
    w.u64(peer);
    w.u8(channel);
    w.raw(payload);
    return std::move(w.bytes);
}

std::optional<DataPacket> read_data(std::span<const uint8_t> packet)
{
    // These size bounds take the place of a done() check, because rest() consumes whatever follows
    // the header. A packet with an empty payload is accepted.
    if (packet_kind(packet) != PacketKind::data || packet.size() < dataHeaderBytes ||
        packet.size() > dataHeaderBytes + maxPayloadBytes)
        return std::nullopt;
    Reader r(packet.subspan(1));
    DataPacket d;
    d.peer = r.u64();
    d.channel = r.u8();
    d.payload = r.rest();
    if (d.peer == 0) return std::nullopt;
    return d;
}

}  // namespace platform::lan
