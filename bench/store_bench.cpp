// The loopback store's per-frame networking update with nothing pending (a
// client in a lobby with one other member, every packet acknowledged) next
// to a bare non-blocking receive on an empty UDP socket, in the same run.
// Goal: the update costs at most 3 times the bare receive.

#include "support/loopback_store.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void BM_BareNonBlockingReceive(benchmark::State& state)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    uint8_t buffer[65536];
    for (auto _ : state) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        benchmark::DoNotOptimize(::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length));
    }
    ::close(fd);
}

void BM_LoopbackIdleNetworkingUpdate(benchmark::State& state)
{
    LoopbackStoreFolders folders;
    auto host = folders.client(1);
    auto member = folders.client(2);
    RecordingStoreListener accepting(*member);
    host->create_lobby(platform::LobbyTypeEnum::publicLobby, 2);
    pump_until({host.get()}, [&] { return host->current_lobby() != 0; });
    member->join_lobby(host->current_lobby());
    pump_until({member.get()}, [&] { return member->current_lobby() != 0; });
    host->send_packet(2, bytes_of("hello"), platform::P2PSendType::reliable, 0);
    pump_until({host.get(), member.get()}, [] { return false; }, 20);
    for (auto _ : state) host->update_networking();
}

}  // namespace

BENCHMARK(BM_BareNonBlockingReceive);
BENCHMARK(BM_LoopbackIdleNetworkingUpdate);
