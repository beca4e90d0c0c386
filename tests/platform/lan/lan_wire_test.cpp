// The LAN store's wire readers refuse what its writers would never make:
// cut, padded, forged (bad checksum), absurd counts and oversized metadata.

#include "store/lan/lan_wire.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using namespace platform::lan;

// Every announcement built here shares one app id and lobby 77, so a test varies just the counts
// and the metadata.
Announcement lobby(int32_t members, int32_t limit, MetadataPairs metadata = {{"name", "a lobby"}})
{
    return {gameAppId, 77, members, limit, std::move(metadata)};
}

TEST(LanWire, AnAnnouncementReadsBackAndEveryCutPaddedOrForgedOneIsRefused)
{
    const Bytes good = *write_announcement(lobby(2, 4));
    const auto read = read_announcement(good);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lobby, 77u);
    EXPECT_EQ(read->memberCount, 2);
    EXPECT_EQ(read->memberLimit, 4);
    EXPECT_EQ(read->metadata, (MetadataPairs{{"name", "a lobby"}}));
    // The cuts run from 0 bytes, an empty span, to one byte short of the whole, which is the
    // length that must read.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(read_announcement(std::span(good).first(cut))) << "cut to " << cut;
    Bytes padded = good;
    padded.push_back(0);
    EXPECT_FALSE(read_announcement(padded));
    // One bit is flipped in one byte at a time, on a fresh copy, so a change at any position has
    // to be noticed on its own.
    for (size_t at = 0; at < good.size(); ++at) {
        Bytes forged = good;
        forged[at] ^= 0x10;
        EXPECT_FALSE(read_announcement(forged)) << "byte " << at << " changed";
    }
}

TEST(LanWire, AnnouncementsWithAbsurdCountsOrHugeMetadataAreNeitherWrittenNorRead)
{
    // The counts are judged on reading: the writer's result is dereferenced unchecked, so it has
    // to write these. 5 of 4 breaks the limit, while 200 of 250 is consistent in itself and still
    // refused.
    for (const auto& [members, limit] : {std::pair{0, 4}, {5, 4}, {1, 0}, {1, maxMembers + 1}, {200, 250}})
        EXPECT_FALSE(read_announcement(*write_announcement(lobby(members, limit)))) << members << " of " << limit;
    EXPECT_FALSE(write_announcement(lobby(1, 2, {{"big", std::string(1024 * 1024, 'x')}})));
    EXPECT_FALSE(write_announcement(lobby(1, 2, {{"k", std::string(2000, 'x')}}))) << "larger than a datagram";
    // A datagram of 1 MB is refused before it is looked at.
    EXPECT_FALSE(read_announcement(Bytes(1024 * 1024, 0)));
}

TEST(LanWire, PacketsReadBackAndCutOrForeignOnesAreRefused)
{
    const Bytes hello = write_hello({gameAppId, 77, 22, "machine 1"});
    ASSERT_TRUE(read_hello(hello));
    EXPECT_EQ(read_hello(hello)->name, "machine 1");
    const Bytes state = write_lobby_state({77, 11, LobbyTypeEnum::privateLobby, 4, {{11, "a"}, {22, "b"}}, {{"k", "v"}}});
    ASSERT_TRUE(read_lobby_state(state));
    EXPECT_EQ(read_lobby_state(state)->members.size(), 2u);
    const uint8_t payload[] = {5, 6};
    const Bytes data = *write_data(11, 3, payload);
    ASSERT_TRUE(read_data(data));
    EXPECT_EQ(read_data(data)->channel, 3);
    // Each cut goes to both readers, so no prefix of a hello may pass as a lobby state, nor the
    // reverse.
    for (const Bytes* packet : {&hello, &state}) {
        for (size_t cut = 0; cut < packet->size(); ++cut) {
            EXPECT_FALSE(read_hello(std::span(*packet).first(cut)));
            EXPECT_FALSE(read_lobby_state(std::span(*packet).first(cut)));
        }
    }
    // One byte less than the header leaves no room for even an empty payload.
    EXPECT_FALSE(read_data(std::span(data).first(dataHeaderBytes - 1)));
    EXPECT_FALSE(read_hello(state)) << "another kind";
    EXPECT_FALSE(write_data(11, 0, Bytes(maxPayloadBytes + 1)));
    // The lobby state's writer does not look for duplicates; the reader is what refuses user 11
    // listed twice.
    EXPECT_FALSE(read_lobby_state(write_lobby_state({77, 11, LobbyTypeEnum::publicLobby, 4, {{11, "a"}, {11, "a"}}, {}})))
        << "a member twice";
    EXPECT_FALSE(read_refused(Bytes{3, 9}));
}

}  // namespace
