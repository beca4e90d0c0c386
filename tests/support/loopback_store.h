/*
 * Gives tests loopback store clients that work on common folders, and a listener that turns
 * callbacks into vectors to inspect. A test creates the folders, starts clients from them,
 * attaches a listener to each and pumps until the vectors hold what it waits for. Clients are
 * started on the folders' paths, so the folders object should outlive them.
 */
#pragma once
// Loopback store clients for tests: a private runtime folder and a save
// folder, clients for made-up users, a listener that records every callback,
// and pumping until something happened. Waits are bounded by pump counts
// (with a millisecond's pause between rounds so datagrams can arrive), never
// decided by a clock.

#include "store/loopback/loopback_store_client.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class LoopbackStoreFolders {
public:
    LoopbackStoreFolders()
    {
        // Replacing the permissions removes every group and other bit, leaving exactly 0700. The
        // members are constructed before this body runs, although they are declared below it.
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    TempFolder runtime;
    TempFolder save;

    // Starts a new client that the caller owns; user 7 gets the name "user 7". A failed start
    // yields no client and is thrown as a runtime_error with the reported text.
    std::unique_ptr<platform::loopback::LoopbackStoreClient> client(uint64_t user, bool hasAvatar = true,
                                                                    const platform::loopback::FaultSettings& faults = {}) const
    {
        std::string error;
        auto made = platform::loopback::LoopbackStoreClient::start(runtime.path().string(), save.path().string(),
                                                                  {user, "user " + std::to_string(user), hasAvatar},
                                                                  faults, error);
        if (!made) throw std::runtime_error(error);
        return made;
    }
};

struct ReceivedPacket {
    uint64_t sender = 0;
    // A copy of the payload; it may contain zero bytes, so go by size() and not by a terminator.
    std::string bytes;
    int32_t channel = 0;
};

struct MemberChange {
    platform::LobbyMemberChange change;
    uint64_t affected = 0;
};

// Every callback appends to its vector in order of arrival, so a vector's size tells how many
// callbacks of that kind came.
class RecordingStoreListener : public platform::StoreListener {
public:
    // Registers its own address, so the listener must stay where it is for as long as the client
    // may call it; a copy would not be registered.
    explicit RecordingStoreListener(platform::StoreClient& client) : _client(client) { client.add_listener(this); }

    // A failure is stored as 0 in place of the lobby id, so it still counts as an answer.
    void on_lobby_created(bool success, uint64_t lobby) override { created.push_back(success ? lobby : 0); }
    void on_lobby_joined(bool success, uint64_t lobby) override { joined.push_back(success ? lobby : 0); }
    void on_lobby_data_updated(uint64_t lobby) override { dataUpdated.push_back(lobby); }
    void on_lobby_list_updated(int32_t count) override { listUpdated.push_back(count); }
    void on_lobby_member_changed(platform::LobbyMemberChange change, uint64_t, uint64_t affected) override
    {
        memberChanges.push_back({change, affected});
    }
    bool on_connection_request(uint64_t user) override
    {
        connectionRequests.push_back(user);
        // Accepts every request, so connections in tests are never refused by this listener.
        return true;
    }
    void on_connection_failed(uint64_t user, int32_t) override { connectionFailures.push_back(user); }
    void on_packet(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) override
    {
        // The span does not own its bytes, so they are copied to outlast the callback.
        packets.push_back({sender, std::string(bytes.begin(), bytes.end()), channel});
    }
    // Keeps only whether an image came, not its pixels.
    void on_avatar(uint64_t user, const platform::AvatarImage* image) override { avatars.emplace_back(user, image != nullptr); }

    std::vector<uint64_t> created, joined, dataUpdated, connectionRequests, connectionFailures;
    std::vector<int32_t> listUpdated;
    std::vector<MemberChange> memberChanges;
    std::vector<ReceivedPacket> packets;
    std::vector<std::pair<uint64_t, bool>> avatars;

private:
    platform::StoreClient& _client;
};

// Pumps (callbacks, then networking) every client until done() or the round
// limit; returns done().
bool pump_until(std::initializer_list<platform::StoreClient*> clients, const std::function<bool()>& done,
                int32_t rounds = 20000);

// The span borrows the string's storage: the text must outlive it and stay unchanged. A temporary
// works only within the full expression that makes the call.
inline std::span<const uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
