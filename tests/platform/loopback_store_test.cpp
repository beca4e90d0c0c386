// The loopback store client: lobbies shared through the runtime folder,
// packets between members, and what it does with files and datagrams it
// cannot trust.

#include "core/utils_log.h"
#include "store/loopback/lobby_folders.h"
#include "store/loopback/runtime_folder.h"
#include "store/loopback/store_files.h"
#include "store/store_client_factory.h"
#include "platform/store_services.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/loopback_store.h"
#include "support/scoped_environment.h"
#include "support/unreadable_kinds.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace platform;
using namespace platform::loopback;
using utils::DropTally;

// Searches only the lines logged since the capture was constructed, so the capture has to be made
// before the action that should log.
bool logged(const LogLinesSince& since, const std::string& part)
{
    const auto lines = since.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Shared by all tests of the process and never set back: tests only add to it, so the clock they
// script never runs backwards.
int64_t scriptedNow = 0;

// A's, B's and C's clients work on the same folders, and each is pumped separately, so a test
// decides who has noticed what. The member order matters: the folders exist before the clients,
// and the clients' pointers before the listeners whose initializers fill them.
class LoopbackStoreTest : public testing::Test {
protected:
    // The drop lines' clock is scripted: a test moves it on where a line is due.
    void SetUp() override { dropLineClock = [] { return scriptedNow; }; }
    void TearDown() override { dropLineClock = savedClock; }
    // Initialized when the fixture is constructed, which is before SetUp replaces the clock, so
    // TearDown can give the original back to the tests that follow.
    const std::function<int64_t()> savedClock = dropLineClock;

    // Creates the lobby as A, pumping A alone, and returns the id its listener was given. It
    // expects no earlier answer in the listener, so it serves once per test.
    uint64_t create_lobby(LobbyTypeEnum type, int32_t limit)
    {
        a->create_lobby(type, limit);
        EXPECT_TRUE(listenerA.created.empty());  // answers come in a later pump
        EXPECT_TRUE(pump_until({a.get()}, [&] { return !listenerA.created.empty(); }));
        return listenerA.created.back();
    }

    // Waits for an answer, not for success: a refused join is recorded as lobby 0, and the caller
    // checks which came. The wait ends on any recorded answer, so it only means something for a
    // listener's first join.
    void join(StoreClient& client, RecordingStoreListener& listener, uint64_t lobby)
    {
        client.join_lobby(lobby);
        EXPECT_TRUE(pump_until({&client}, [&] { return !listener.joined.empty(); }));
    }

    // Three users: A creates lobbies, B and C come to them.
    LoopbackStoreFolders folders;
    // Null until the listeners below are initialized: each initializer first assigns its client
    // here and then hands it to the listener. Declared after the listeners, the pointers would be
    // assigned before they are constructed.
    std::unique_ptr<LoopbackStoreClient> a, b, c;
    RecordingStoreListener listenerA{*(a = folders.client(11))};
    RecordingStoreListener listenerB{*(b = folders.client(22))};
    RecordingStoreListener listenerC{*(c = folders.client(33))};
};

TEST_F(LoopbackStoreTest, MembersMeetInALobbyThatClosesToNewcomers)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 3);
    ASSERT_NE(lobby, 0u);
    a->set_lobby_data("Version", "release08");
    EXPECT_EQ(a->lobby_owner(), 11u);

    // The key was set as "Version" and is asked for as "version", so keys have to match whatever
    // their case. The app id was never set by the test; the lobby carries it by itself.
    b->request_lobby_list({{"appid", std::to_string(gameAppId)}, {"version", "release08"}}, 10);
    EXPECT_FALSE(b->lobby_list_finished());
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->lobby_list_finished(); }));
    ASSERT_EQ(b->listed_lobbies().size(), 1u);
    const auto& listing = *b->listed_lobbies()[0];
    EXPECT_EQ(listing.id, lobby);
    EXPECT_EQ(listing.memberCount, 1);
    EXPECT_EQ(listing.memberLimit, 3);
    EXPECT_FALSE(listing.name.empty()) << "an unnamed lobby goes by its host's name";
    EXPECT_EQ(listing.name, b->persona_name(11));
    EXPECT_NE(std::find(listing.metadata.begin(), listing.metadata.end(), std::pair<std::string, std::string>("appid", std::to_string(gameAppId))),
              listing.metadata.end());
    EXPECT_EQ(listenerB.listUpdated, std::vector<int32_t>{1});

    join(*b, listenerB, lobby);
    EXPECT_EQ(listenerB.joined.back(), lobby);
    // B's join was pumped on B alone, so A learns of the new member only from its own pumps here.
    ASSERT_TRUE(pump_until({a.get()}, [&] { return a->lobby_member_count() == 2; }));
    EXPECT_EQ(a->lobby_members(), (std::vector<uint64_t>{11, 22}));
    ASSERT_EQ(listenerA.memberChanges.size(), 1u);
    EXPECT_EQ(listenerA.memberChanges[0].change, LobbyMemberChange::entered);
    EXPECT_EQ(listenerA.memberChanges[0].affected, 22u);

    // Lowers the limit from 3 to the 2 members present, which leaves no place for C, the third.
    a->set_lobby_member_limit(a->lobby_member_count());  // closed
    join(*c, listenerC, lobby);
    EXPECT_EQ(listenerC.joined.back(), 0u);
    EXPECT_EQ(c->current_lobby(), 0u);

    b->leave_lobby();
    ASSERT_TRUE(pump_until({a.get()}, [&] { return a->lobby_member_count() == 1; }));
    EXPECT_EQ(listenerA.memberChanges.back().change, LobbyMemberChange::left);
    EXPECT_EQ(listenerA.memberChanges.back().affected, 22u);
}

TEST_F(LoopbackStoreTest, PrivateLobbiesAreUnlistedButJoinableAndOwnershipPassesOn)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::privateLobby, 2);
    b->request_lobby_list({}, 10);
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->lobby_list_finished(); }));
    EXPECT_TRUE(b->listed_lobbies().empty());
    join(*b, listenerB, lobby);
    EXPECT_EQ(b->current_lobby(), lobby);
    EXPECT_EQ(b->lobby_type(), LobbyTypeEnum::privateLobby);

    a->leave_lobby();
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->lobby_member_count() == 1; }));
    // With user 11 gone, user 22 is the only member left and so the owner.
    EXPECT_EQ(b->lobby_owner(), 22u);
    b->leave_lobby();
    // Nothing is pumped between the leave and this check: the last member's leave has to remove
    // the lobby's folder before it returns.
    EXPECT_FALSE(std::filesystem::exists(folders.runtime / ("lobbies/" + std::to_string(lobby))));
}

TEST_F(LoopbackStoreTest, PacketsFlowBothWaysWithTheTransportSender)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 2);
    join(*b, listenerB, lobby);
    // Only B was pumped during the join, so A has had no pump in which to notice B. The send has
    // to find the new member by itself.
    EXPECT_TRUE(a->send_packet(22, bytes_of("to b, reliable"), P2PSendType::reliable, 0));
    EXPECT_TRUE(b->send_packet(11, bytes_of("to a, unreliable"), P2PSendType::unreliable, 0));
    ASSERT_TRUE(pump_until({a.get(), b.get()}, [&] { return !listenerA.packets.empty() && !listenerB.packets.empty(); }));
    EXPECT_EQ(listenerB.packets[0].sender, 11u);
    EXPECT_EQ(listenerB.packets[0].bytes, "to b, reliable");
    EXPECT_EQ(listenerA.packets[0].sender, 22u);
    EXPECT_EQ(listenerA.packets[0].bytes, "to a, unreliable");
    // Each side is asked once about the other before its packets count, and the recorded request
    // names the same user as the packet's sender.
    EXPECT_EQ(listenerA.connectionRequests, std::vector<uint64_t>{22});
    EXPECT_EQ(listenerB.connectionRequests, std::vector<uint64_t>{11});

    EXPECT_FALSE(a->send_packet(33, bytes_of("not a member"), P2PSendType::reliable, 0));
    // The size bound is inclusive: one byte more is refused at the send, while exactly
    // maxPacketBytes is accepted on the next line.
    EXPECT_FALSE(a->send_packet(22, std::vector<uint8_t>(maxPacketBytes + 1), P2PSendType::unreliable, 0));
    EXPECT_TRUE(a->send_packet(22, std::vector<uint8_t>(maxPacketBytes), P2PSendType::reliable, 0));
}

TEST(LoopbackStoreFaults, ReliablePacketsArriveOnceAndInOrderThroughLossReorderAndDuplicates)
{
    LoopbackStoreFolders folders;
    // Both clients get the same seed and rates, so the traffic is disturbed in both directions,
    // not only from A to B.
    const FaultSettings faults{20261217, 0.3, 0.3, 0.3};
    auto a = folders.client(11, true, faults);
    auto b = folders.client(22, true, faults);
    RecordingStoreListener listenerA(*a), listenerB(*b);
    a->create_lobby(LobbyTypeEnum::publicLobby, 2);
    ASSERT_TRUE(pump_until({a.get()}, [&] { return a->current_lobby() != 0; }));
    b->join_lobby(a->current_lobby());
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->current_lobby() != 0; }));

    std::vector<std::string> sent;
    for (int32_t i = 0; i < 300; ++i) {
        sent.push_back("packet " + std::to_string(i));
        ASSERT_TRUE(a->send_packet(22, bytes_of(sent.back()), P2PSendType::reliable, 0));
        // B receives during the sending too, after packets 0, 10, 20 and so on up to 290, so
        // arrivals and acknowledgements mix with new sends instead of following the whole burst.
        if (i % 10 == 0) b->update_networking();
    }
    // At least as many, not exactly as many: a packet delivered twice must end the wait and then
    // fail the comparison, rather than hang the loop until its bound.
    ASSERT_TRUE(pump_until({a.get(), b.get()}, [&] { return listenerB.packets.size() >= sent.size(); }));
    pump_until({a.get(), b.get()}, [] { return false; }, 50);  // late duplicates would show now
    std::vector<std::string> received;
    for (const auto& packet : listenerB.packets) received.push_back(packet.bytes);
    // Comparing the whole lists checks count, order and content at once: a lost, repeated or
    // swapped packet makes them differ.
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(listenerA.connectionFailures.empty());
}

TEST(LoopbackStoreFaults, SettingsReadFromText)
{
    const auto parsed = FaultSettings::parse("7,0.1,0,1");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->seed, 7u);
    EXPECT_FLOAT_EQ(static_cast<float>(parsed->loss), 0.1f);
    EXPECT_TRUE(parsed->active());
    // Exactly four fields are needed, the seed must be a number, and a rate must lie within 0 to
    // 1. The ends belong to the range: the text accepted above holds both a 0 and a 1.
    for (const char* bad : {"", "7,0.1,0", "x,0,0,0", "7,1.5,0,0", "7,-0.1,0,0", "7,0,0,0,0"})
        EXPECT_FALSE(FaultSettings::parse(bad)) << bad;
}

// A UDP socket of the test's own on 127.0.0.1.
class RawSocket {
public:
    // The address's port is left 0, so the kernel picks a free one on bind, and getsockname reads
    // it back into the same structure. Tests can thus run side by side.
    RawSocket()
    {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Goes in as the room available and comes back as the length written, so it has to be set
        // before getsockname.
        socklen_t length = sizeof(address);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~RawSocket() { ::close(_fd); }
    uint16_t port() const { return _port; }
    void send_to(uint16_t port, const std::string& bytes) const
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }

private:
    int _fd = -1;
    uint16_t _port = 0;
};

// Builds a datagram by hand, so that a test can send what the client itself would not. Four bytes
// end in the kind, then come stream and sequence, a zero byte and the payload: 13 bytes before the
// payload. Kind 1 is used for unreliable packets and kind 2 for reliable ones.
std::string datagram(uint8_t kind, uint32_t stream, uint32_t sequence, const std::string& payload)
{
    std::string bytes = {'K', 'X', 1, static_cast<char>(kind)};
    // Both numbers go out lowest byte first, whatever the machine's own order: a sequence of 258
    // becomes the bytes 2, 1, 0, 0.
    for (const uint32_t value : {stream, sequence})
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    bytes.push_back(0);
    return bytes + payload;
}

TEST_F(LoopbackStoreTest, UntrustedDatagramsAreDroppedAndLogged)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 3);
    RawSocket stranger, member;
    LobbyFolders lobbies(folders.runtime.path().string());
    HeldMemberEntry entry;  // the test's socket becomes member 99
    ASSERT_EQ(lobbies.join(lobby, member.port(), 99, entry), JoinResult::joined);

    // Each row spoils one thing. The three bytes of the second are shorter than the 13 byte
    // header, the third changes only the first letter, and the last two break the numbering: an
    // unreliable packet carries sequence 0, and a reliable stream begins at 0.
    const struct {
        const RawSocket& from;
        std::string bytes;
        const char* logLine;
    } cases[] = {
        {stranger, datagram(1, 5, 0, "from nobody"), "no member holds the port"},
        {member, "KX\x01", "truncated"},
        {member, "QX" + datagram(1, 5, 0, "x").substr(2), "bad header"},
        {member, datagram(9, 5, 0, "x"), "bad header"},
        {member, datagram(1, 5, 3, "unreliable with a sequence"), "bad sequence number"},
        {member, datagram(2, 5, 4, "reliable stream not starting at 0"), "bad sequence number"},
    };
    for (const auto& row : cases) {
        // A new capture for each row: two rows expect "bad header" and two "bad sequence number",
        // so a shared one would let the second of a pair pass on the first one's line.
        const LogLinesSince since;
        scriptedNow += DropTally::lineIntervalMs;  // each line due at once
        row.from.send_to(a->port(), row.bytes);
        EXPECT_TRUE(pump_until({a.get()}, [&] { return logged(since, row.logLine); })) << row.logLine;
    }
    EXPECT_TRUE(listenerA.packets.empty());

    // The same stream 5 was refused above when it tried to start at 4. That refusal must leave
    // nothing behind, so starting at 0 still works.
    member.send_to(a->port(), datagram(2, 5, 0, "first"));
    ASSERT_TRUE(pump_until({a.get()}, [&] { return listenerA.packets.size() == 1; }));
    EXPECT_EQ(listenerA.packets[0].sender, 99u);
    const LogLinesSince since;
    scriptedNow += DropTally::lineIntervalMs;
    // Packet 0 has arrived, so 1 is expected next, and a number reliableWindow beyond that is
    // already outside what the client will hold.
    member.send_to(a->port(), datagram(2, 5, 1 + reliableWindow, "far ahead"));
    EXPECT_TRUE(pump_until({a.get()}, [&] { return logged(since, "bad sequence number"); }));
    EXPECT_EQ(listenerA.packets.size(), 1u);
}

TEST_F(LoopbackStoreTest, AFloodOfDroppedDatagramsLogsALineASecondWithTheCount)
{
    create_lobby(LobbyTypeEnum::publicLobby, 3);
    RawSocket stranger;
    const LogLinesSince since;
    // Sent in batches the socket's buffer holds, each batch received.
    for (int batch = 0; batch < 20; ++batch) {
        // Eight bytes, fewer than a header, so each is dropped as truncated.
        for (int i = 0; i < 100; ++i) stranger.send_to(a->port(), "KX\x01\x01nine");
        a->update_networking();
    }
    const std::string port = std::to_string(stranger.port());
    // The scripted clock stands still through the flood, so of the 20 times 100 datagrams only the
    // first gets a line; the other 1999 are just counted.
    EXPECT_EQ(since.lines(), std::vector<std::string>{"[online] loopback store: dropped a datagram from port " + port + ": truncated"});
    scriptedNow += DropTally::lineIntervalMs;
    // No datagram arrives in this update: the count is written because its interval has passed,
    // not because another drop brings it out.
    a->update_networking();
    EXPECT_EQ(since.lines().back(),
              "[online] loopback store: datagrams dropped from port " + port + ": 1999 more since its last line (truncated 1999)");
    EXPECT_EQ(since.lines().size(), 2u);
}

TEST_F(LoopbackStoreTest, APeerSkippingANumberCannotMakeUsHoldMoreThanAQuarterMegabyte)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 3);
    RawSocket member;
    LobbyFolders lobbies(folders.runtime.path().string());
    HeldMemberEntry entry;
    ASSERT_EQ(lobbies.join(lobby, member.port(), 99, entry), JoinResult::joined);
    // Four of these make 240000 bytes, still below a quarter megabyte; a fifth would make 300000.
    const std::string big(60000, 'x');
    const LogLinesSince since;
    scriptedNow += DropTally::lineIntervalMs;
    member.send_to(a->port(), datagram(2, 5, 0, "0"));
    for (uint32_t sequence = 2; sequence <= 6; ++sequence) {  // 1 does not come yet: 4 are held, the 5th is not
        member.send_to(a->port(), datagram(2, 5, sequence, big));
        // Received one at a time, so these large datagrams do not pile up in the socket's buffer,
        // where the kernel could drop them before the client counts them.
        a->update_networking();
    }
    EXPECT_TRUE(logged(since, "too far ahead"));
    // Filling the gap releases 2 to 5 behind it. Number 6 was dropped, not kept, and the raw
    // socket never sends it again, so the total stays at 6.
    member.send_to(a->port(), datagram(2, 5, 1, "1"));
    ASSERT_TRUE(pump_until({a.get()}, [&] { return listenerA.packets.size() >= 6; }));
    EXPECT_EQ(listenerA.packets.size(), 6u);  // 0, 1 and the four held
    EXPECT_EQ(listenerA.packets.back().bytes.size(), big.size());
}

// Holds a file's lock as a live process would.
class LockedFile {
public:
    // A flock lock belongs to this one open of the file, so a client opening the same file in this
    // same process still finds it locked. Closing the descriptor releases the lock.
    explicit LockedFile(const std::string& path) : _fd(::open(path.c_str(), O_RDONLY)) { ::flock(_fd, LOCK_EX); }
    ~LockedFile() { ::close(_fd); }

private:
    int _fd;
};

TEST_F(LoopbackStoreTest, LobbyFilesThatDoNotReadAreNeverListed)
{
    const uint64_t good = create_lobby(LobbyTypeEnum::publicLobby, 3);
    const std::string lobbies = folders.runtime / "lobbies";
    const std::string goodFile = lobbies + "/" + std::to_string(good) + "/lobby";
    const std::string valid = read_text_file(goodFile);
    // All but the first and last rows start from the good lobby's own text, so a single change is
    // what makes them unreadable: a cut end, a line past the size bound, or an escape whose G is
    // no hex digit.
    const struct {
        const char* id;
        std::string text;
    } bad[] = {
        {"101", "garbage\n"},
        {"102", valid.substr(0, valid.size() - 3)},
        {"103", valid + "meta " + std::string(70000, 'x') + " y\n"},
        {"104", valid + "meta %G1 y\n"},
        {"105", "kex4-lobby 1\ntype 0\nlimit 3\nappid 1\nnext 1\n"},  // no owner
    };
    // Held through pointers because a LockedFile owns its descriptor: a copy made as the vector
    // grows would close it and drop the lock.
    std::vector<std::unique_ptr<LockedFile>> liveMembers;
    for (const auto& row : bad) {
        const std::string folder = lobbies + "/" + row.id;
        std::filesystem::create_directories(folder);
        write_text_file(folder + "/lobby", row.text);
        // Each bad lobby gets a well-formed member entry, locked as if its process lived, so it is
        // missing from the list for its lobby file and not for want of members.
        write_text_file(folder + "/member-7", "kex4-member 1\nuser 7\nport 9\njoin 0\n");
        liveMembers.push_back(std::make_unique<LockedFile>(folder + "/member-7"));
    }
    // A live but unreadable member entry in the good lobby.
    write_text_file(lobbies + "/" + std::to_string(good) + "/member-8", "kex4-member 1\nuser 8\nport 0\n");
    LockedFile badEntry(lobbies + "/" + std::to_string(good) + "/member-8");

    const LogLinesSince since;
    b->request_lobby_list({}, 10);
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->lobby_list_finished(); }));
    ASSERT_EQ(b->listed_lobbies().size(), 1u);
    EXPECT_EQ(b->listed_lobbies()[0]->id, good);
    EXPECT_EQ(b->listed_lobbies()[0]->memberCount, 1);
    EXPECT_TRUE(logged(since, "oversized lobby"));
    EXPECT_TRUE(logged(since, "unreadable lobby"));
    EXPECT_TRUE(logged(since, "unreadable member entry"));
}

TEST_F(LoopbackStoreTest, AMemberEntryCountsOnlyForTheUserItsNameSays)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 2);
    const std::string folder = folders.runtime / ("lobbies/" + std::to_string(lobby));
    RawSocket stranger;
    const std::string claim = "kex4-member 1\nuser 11\nport " + std::to_string(stranger.port()) + "\njoin 0\n";
    std::vector<std::unique_ptr<LockedFile>> held;
    // The number in the name has to be the user inside, and written plainly: "member-011" would
    // also parse as 11, but it is not the name of user 11's entry.
    for (const char* name : {"member-999", "member-011", "member-22"}) {  // the host, twice, and B's place
        write_text_file(folder + "/" + name, claim);
        held.push_back(std::make_unique<LockedFile>(folder + "/" + name));
    }
    const LogLinesSince since;
    // Counting any of the false entries would fill the lobby. B also has to get in although the
    // test holds the lock on member-22, since that entry names another user.
    join(*b, listenerB, lobby);  // the limit of 2 counts A alone
    ASSERT_EQ(listenerB.joined, std::vector<uint64_t>{lobby});
    EXPECT_EQ(b->lobby_members(), (std::vector<uint64_t>{11, 22}));
    EXPECT_TRUE(logged(since, "member-999: member entry names user 11"));

    // The claimed host's port is no member's: its datagrams are not the host's.
    scriptedNow += DropTally::lineIntervalMs;
    // Three locked entries give this port to user 11, yet none of them counts, so the sender is
    // treated as a stranger.
    stranger.send_to(b->port(), datagram(1, 5, 0, "as the host"));
    EXPECT_TRUE(pump_until({b.get()}, [&] { return logged(since, "no member holds the port"); }));
    EXPECT_TRUE(listenerB.packets.empty());

    // A second copy of user 22 cannot take B's entry.
    auto again = folders.client(22);
    RecordingStoreListener listenerAgain(*again);
    // The same user from a second client: B's entry is genuine and held this time, so the join is
    // answered with lobby 0 and B's membership is untouched.
    again->join_lobby(lobby);
    ASSERT_TRUE(pump_until({again.get()}, [&] { return !listenerAgain.joined.empty(); }));
    EXPECT_EQ(listenerAgain.joined, std::vector<uint64_t>{0});
    EXPECT_TRUE(logged(since, "this user is a member already"));
    EXPECT_EQ(b->lobby_members(), (std::vector<uint64_t>{11, 22}));
}

TEST(LoopbackStoreFiles, AnUnreadableFileIsSetAsideNeverOverwritten)
{
    LoopbackStoreFolders folders;
    StoreFiles files(folders.save.path().string());
    const std::string path = folders.save / "LoopbackStore/achievements-5";
    write_text_file(path, "not an achievements file");
    const LogLinesSince since;
    // The unlock succeeds in spite of the bad file: that one is renamed with its content intact,
    // and a new file starts with this achievement alone.
    EXPECT_TRUE(files.unlock_achievement(5, "18"));
    EXPECT_EQ(read_text_file(path + ".unreadable-1"), "not an achievements file");
    EXPECT_EQ(files.achievements(5), std::set<std::string>{"18"});
    EXPECT_TRUE(logged(since, "set aside as"));

    // A second capture, begun after the set-aside line, so that the uploads can be checked to log
    // nothing at all.
    const LogLinesSince uploads;
    EXPECT_TRUE(files.upload_best("stage", 5, 300));
    EXPECT_TRUE(files.upload_best("stage", 6, 900));
    EXPECT_TRUE(files.upload_best("stage", 5, 100));  // not better: kept 300
    const auto entries = files.entries("stage");
    ASSERT_TRUE(entries);
    // Three uploads leave one entry per user, best first: user 6 with 900 at rank 1, then user 5
    // with 300 at rank 2.
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].user, 6u);
    EXPECT_EQ((*entries)[0].globalRank, 1);
    EXPECT_EQ((*entries)[1].score, 300);
    EXPECT_EQ((*entries)[1].globalRank, 2);
    // The board's own name line is no malformed entry.
    EXPECT_EQ(uploads.lines(), std::vector<std::string>{});
}

// In the save folder, where anything can sit: a huge file is set aside
// unread, a link or a FIFO left alone, and none makes the store wait; in a
// process that the alarm ends should one.
TEST(LoopbackStoreFiles, WhatNoStoreFileCanBeIsNeitherReadNorWaitedOn)
{
    run_in_fresh_process([] {
        alarm(60);
        LoopbackStoreFolders folders;
        StoreFiles files(folders.save.path().string());
        const std::string path = folders.save / "LoopbackStore/achievements-5";
        // The size is 3 GiB, shifted as a 64-bit value because it does not fit a 32-bit int.
        for (const auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) {
            SCOPED_TRACE(kind.name);
            kind.make(path);
            // Only a regular file can be moved out of the way, after which the unlock works. For
            // the other kinds it fails, and the achievements read as empty.
            EXPECT_EQ(files.unlock_achievement(5, "18"), kind.regular);
            EXPECT_EQ(files.achievements(5), kind.regular ? std::set<std::string>{"18"} : std::set<std::string>{});
            // Clears the path for the next kind. What was set aside has another name, so it
            // survives until the check after the loop.
            std::filesystem::remove(path);
        }
        EXPECT_TRUE(std::filesystem::exists(path + ".unreadable-1"));
    });
}

TEST(LoopbackStoreFiles, TemporariesOfKilledWritersGoWhenTheFilesOpen)
{
    // Makes a process id that belongs to no process: the child ends at once, and waitpid reaps it,
    // since an unreaped child would still hold its id.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // Leaves without running the exit handlers or flushing the output buffers copied from the test
    // process.
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);

    LoopbackStoreFolders folders;
    const std::filesystem::path store = folders.save / "LoopbackStore";
    std::filesystem::create_directories(store);
    // The number after the dot is the writer's process id. This name carries the ended child's and
    // the next one the test's own, so only this file may go when StoreFiles is constructed.
    const std::string cut = "board-7374616765." + std::to_string(gone) + "-3.tmp";
    const std::string live = "board-7374616765." + std::to_string(getpid()) + "-9.tmp";
    write_text_file(store / cut, "cut short");
    write_text_file(store / live, "being written");

    StoreFiles files(folders.save.path().string());
    EXPECT_FALSE(std::filesystem::exists(store / cut));
    EXPECT_TRUE(std::filesystem::exists(store / live));
}

TEST(LoopbackRuntimeFolder, AFolderOpenToOthersIsRefusedAndTheGamePlaysOffline)
{
    TempFolder open;
    std::filesystem::permissions(open.path(), std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", open.path().c_str());
    std::string error;
    EXPECT_FALSE(open_runtime_folder(error));
    EXPECT_NE(error.find("is open to other users"), std::string::npos);

    environment.set("KEX_STORE", "loopback");
    environment.set("KEX_STORE_USER", "42");
    const LogLinesSince since;
    EXPECT_EQ(create_store_client_from_environment(open.path().string()), nullptr);
    EXPECT_TRUE(logged(since, "loopback store not started, playing offline"));

    // The same folder with only its permissions narrowed is accepted, so the refusal above was
    // about the mode and nothing else.
    std::filesystem::permissions(open.path(), std::filesystem::perms(0700), std::filesystem::perm_options::replace);
    EXPECT_NE(create_store_client_from_environment(open.path().string()), nullptr);
    // The folder is fine by now, so it is the user id 0 that keeps the store from starting.
    environment.set("KEX_STORE_USER", "0");
    EXPECT_EQ(create_store_client_from_environment(open.path().string()), nullptr);
}

}  // namespace

namespace {

TEST(LoopbackStoreIdle, TheNetworkingUpdateWithNothingPendingAllocatesNothing)
{
    LoopbackStoreFolders folders;
    auto a = folders.client(11);
    auto b = folders.client(22);
    RecordingStoreListener listenerB(*b);
    a->create_lobby(platform::LobbyTypeEnum::publicLobby, 2);
    ASSERT_TRUE(pump_until({a.get()}, [&] { return a->current_lobby() != 0; }));
    b->join_lobby(a->current_lobby());
    ASSERT_TRUE(pump_until({b.get()}, [&] { return b->current_lobby() != 0; }));
    // One reliable packet is sent and acknowledged before counting, so that first-use allocations
    // are over and nothing of A's still waits to be sent again.
    a->send_packet(22, bytes_of("settle"), platform::P2PSendType::reliable, 0);
    ASSERT_TRUE(pump_until({a.get(), b.get()}, [&] { return !listenerB.packets.empty(); }));
    pump_until({a.get(), b.get()}, [] { return false; }, 20);  // the acknowledgement arrives

    // Counts from here on, so the loop must hold nothing but the updates; an assertion inside it
    // could allocate and be counted.
    const AllocationCounter counter;
    for (int32_t i = 0; i < 100; ++i) a->update_networking();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace

namespace {

TEST_F(LoopbackStoreTest, APeerThatNeverAcknowledgesFailsTheConnection)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 3);
    RawSocket silent;
    LobbyFolders lobbies(folders.runtime.path().string());
    HeldMemberEntry entry;
    ASSERT_EQ(lobbies.join(lobby, silent.port(), 99, entry), JoinResult::joined);
    // The socket is bound but never read: the datagram is accepted by the machine and no
    // acknowledgement ever comes back.
    ASSERT_TRUE(a->send_packet(99, bytes_of("anyone there?"), P2PSendType::reliable, 0));
    // Resending is counted in polls, not time, so the loop needs no sleep. Each resend takes one
    // wait, and one more wait follows the last: with 10 polls and 3 resends, for example, that
    // would be 40 updates.
    for (int32_t poll = 0; poll < resendAfterPolls * (maxResends + 1); ++poll) a->update_networking();
    EXPECT_TRUE(listenerA.connectionFailures.empty());  // reported in the next pump
    a->run_callbacks();
    EXPECT_EQ(listenerA.connectionFailures, std::vector<uint64_t>{99});
}

TEST_F(LoopbackStoreTest, MetadataIsBoundedAndAppIdIsTheLobbys)
{
    create_lobby(LobbyTypeEnum::publicLobby, 2);
    a->set_lobby_data("appid", "1");
    a->set_lobby_data("AppId", "1");
    a->set_lobby_data("", "empty key");
    a->set_lobby_data(std::string(maxMetadataKeyBytes + 1, 'k'), "v");
    a->set_lobby_data("long", std::string(maxMetadataValueBytes + 1, 'v'));
    // None of the five writes above took effect: the app id is protected in either spelling, and
    // an empty key, an overlong key and an overlong value are each ignored.
    EXPECT_EQ(a->lobby_data(), (MetadataPairs{{"appid", std::to_string(gameAppId)}}));
    for (size_t i = 0; i < maxMetadataCount + 5; ++i) a->set_lobby_data("key" + std::to_string(i), "v");
    // Of the maxMetadataCount + 5 keys offered, the last five are refused. The one extra pair is
    // the app id, which does not use up a place.
    EXPECT_EQ(a->lobby_data().size(), maxMetadataCount + 1);
    b->set_lobby_data("key0", "not the owner");  // not in the lobby either
    EXPECT_TRUE(b->lobby_data().empty());
}

}  // namespace

namespace {

TEST_F(LoopbackStoreTest, AMemberWhosePacketComesFirstIsStillReportedEntering)
{
    const uint64_t lobby = create_lobby(LobbyTypeEnum::publicLobby, 2);
    join(*b, listenerB, lobby);
    ASSERT_TRUE(b->send_packet(11, bytes_of("early"), P2PSendType::reliable, 0));
    // Only the networking half of A's pump runs, so the packet is delivered before run_callbacks
    // has had a chance to look at the members.
    for (int32_t round = 0; round < 20000 && listenerA.packets.empty(); ++round) a->update_networking();
    ASSERT_EQ(listenerA.packets.size(), 1u);
    EXPECT_EQ(listenerA.packets[0].sender, 22u);
    EXPECT_TRUE(listenerA.memberChanges.empty());
    // Accepting the packet meant recognizing user 22 as a member already; that must not use up the
    // entering report, which is still due here, exactly once.
    a->run_callbacks();
    ASSERT_EQ(listenerA.memberChanges.size(), 1u);
    EXPECT_EQ(listenerA.memberChanges[0].change, LobbyMemberChange::entered);
}

}  // namespace
