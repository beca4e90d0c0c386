#include "hostile_member.h"

#include "persistence/serialization_entry_points.h"
#include "platform/online/online_messages.h"
#include "platform/online/protocol_version.h"
#include "schema/network_data.h"
#include "store/loopback/lobby_folders.h"
#include "store/loopback/packet_transport.h"
#include "store/loopback/runtime_folder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace online;
using Bytes = std::vector<uint8_t>;

constexpr uint64_t hostUser = 11;  // the driver's host
constexpr uint64_t honestUser = 22;

class Flooder {
public:
    Flooder(uint64_t lobby, uint64_t user, uint64_t seed) : _lobby(lobby), _user(user), _random(seed)
    {
        _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address = to(0);
        socklen_t length = sizeof(address);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~Flooder() { ::close(_socket); }

    bool enter(const std::string& runtimeFolder, platform::loopback::HeldMemberEntry& entry, uint16_t& hostPort)
    {
        platform::loopback::LobbyFolders lobbies(runtimeFolder);
        if (lobbies.join(_lobby, _port, _user, entry) != platform::loopback::JoinResult::joined) return false;
        for (const auto& member : lobbies.live_members(_lobby))
            if (member.user == hostUser) hostPort = member.port;
        _hostPort = hostPort;
        return hostPort != 0;
    }

    void tick()
    {
        char sink[65536];
        while (::recv(_socket, sink, sizeof(sink), 0) > 0) {}  // read and never acknowledge
        const int32_t count = pick(11);
        for (int32_t i = 0; i < count; ++i) send_one();
    }

private:
    static sockaddr_in to(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int32_t pick(int32_t below) { return static_cast<int32_t>(_random() % static_cast<uint64_t>(below)); }

    void put(const Bytes& datagram)
    {
        const sockaddr_in address = to(_hostPort);
        ::sendto(_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        _sent.push_back(datagram);
        if (_sent.size() > 64) _sent.erase(_sent.begin());
    }

    static Bytes header(uint8_t kind, uint32_t stream, uint32_t sequence)
    {
        Bytes bytes{'K', 'X', 1, kind};
        for (const uint32_t value : {stream, sequence})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        bytes.push_back(0);
        return bytes;
    }

    // A packet as the transport carries it, unreliable or next on the
    // reliable stream.
    Bytes datagram_of(const Bytes& payload)
    {
        Bytes bytes = pick(2) ? header(1, 77, 0) : header(2, 77, _nextSequence++);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    }

    static Bytes serialised(const Object& record)
    {
        const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(record);
        return Bytes(bytes.begin(), bytes.end());
    }

    static Bytes envelope(const Bytes& payload, int32_t statedLength)
    {
        Array<uint8_t> data(static_cast<int32_t>(payload.size()));
        std::copy(payload.begin(), payload.end(), data.data());
        return serialised(box(NetworkData_s{MachineId_s{hostUser}, data, statedLength, 1, 2}));
    }

    std::shared_ptr<InternalAllPlayerSlots> slots()
    {
        auto table = std::make_shared<InternalAllPlayerSlots>();
        const int32_t length = pick(3) == 0 ? pick(6) : 4;
        table->slotArray = Array<std::shared_ptr<InternalPlayerSlot>>(length);
        for (auto& slot : table->slotArray) {
            if (pick(8) == 0) continue;
            slot = std::make_shared<InternalPlayerSlot>();
            slot->type = static_cast<PlayerSlotTypeEnum>(pick(3));
            const uint64_t machines[] = {0, _user, hostUser, honestUser};
            const int32_t controllers[] = {-1, 0, 4, 5, 1000, -7};
            slot->machineAndController = std::make_shared<MachineControllerPair>(MachineId_s{machines[pick(4)]}, controllers[pick(6)]);
            slot->gameplayStatus = static_cast<GameplayStatusEnum>(pick(2));
        }
        return table;
    }

    std::shared_ptr<MetaGameGlobalState> state()
    {
        auto made = std::make_shared<MetaGameGlobalState>();
        made->playerArray = Array<PlayerState_s>(pick(6));
        for (auto& player : made->playerArray) {
            player.innerPlayableIndex = pick(4) - 1;
            player.playablePalette = pick(5) - 1;
        }
        made->set_SessionMode(static_cast<SessionModeEnum>(pick(2)));
        made->set_SessionId(pick(5));
        return made;
    }

    // A message of any kind, with values a peer should never send.
    std::shared_ptr<NetworkMessage> message()
    {
        std::shared_ptr<NetworkMessage> made;
        switch (pick(7)) {
        case 0: made = std::make_shared<HostToClientStartGameJoinSequenceMessage>(); break;
        case 1: {
            auto request = std::make_shared<ClientToHostGameJoinRequest>();
            request->allPlayerSlots = pick(5) ? slots() : nullptr;
            request->version = pick(4) ? String(protocol_version()) : String("release07");
            made = request;
            break;
        }
        case 2: {
            auto response = std::make_shared<HostToClientGameJoinRequestResponse>();
            response->returnCode = static_cast<HostToClientGameJoinRequestResponse::ErrorCode>(pick(4));
            response->globalState = state();
            response->version = String(protocol_version());
            made = response;
            break;
        }
        case 3: {
            auto table = std::make_shared<NewAllPlayerSlotsMessage>();
            table->slots = slots();
            made = table;
            break;
        }
        case 4: {
            auto carried = std::make_shared<NewMetaGameGlobalStateMessage>();
            carried->metaGameState = state();
            made = carried;
            break;
        }
        case 5: {
            auto inputs = std::make_shared<PlayerInputContextArrayMessage>();
            for (int32_t i = pick(40); i > 0; --i) inputs->inputArray.Add({static_cast<uint8_t>(pick(256)), 1});
            inputs->firstFrameId = pick(3) == 0 ? -5 : pick(100000);
            inputs->sessionId = pick(3);
            inputs->playerId = pick(7) - 1;
            made = inputs;
            break;
        }
        default: {
            auto user = std::make_shared<PlayerUserDataMessage>();
            user->playerUserData = std::make_shared<PlayerUserData>();
            user->playerUserData->menuEntryId = pick(3) == 0 ? -7 : pick(50);
            user->playerUserData->menuEvent = static_cast<PlayerUserData::MenuEventEnum>(pick(7));
            user->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{pick(2) ? _user : hostUser}, pick(9) - 2);
            made = user;
            break;
        }
        }
        const uint64_t senders[] = {_user, _user, hostUser, honestUser, 0};
        made->messageSender = MachineId_s{senders[pick(5)]};
        made->messageSenderLobby = LobbyId_s(pick(6) ? _lobby : _lobby + 1);
        return made;
    }

    void send_one()
    {
        Bytes payload = serialised(box(message()));
        switch (pick(13)) {
        case 0: return put(Bytes(static_cast<size_t>(pick(13)), 'K'));            // cut
        case 1: {                                                                   // bad header
            Bytes bytes = datagram_of(payload);
            bytes[pick(4)] ^= 0x5A;
            return put(bytes);
        }
        case 2: {                                                                   // bad sequence numbers
            Bytes bytes = pick(2) ? header(1, 77, 3) : header(2, 1000 + static_cast<uint32_t>(pick(1000)), 9);
            return put(bytes);
        }
        case 3:                                                                     // replayed
            if (!_sent.empty()) return put(_sent[static_cast<size_t>(pick(static_cast<int32_t>(_sent.size())))]);
            break;
        case 4: return put(datagram_of(Bytes(static_cast<size_t>(60000 + pick(5000)), 0x0A)));  // oversized
        case 5: {                                                                   // an envelope cut short
            const Bytes whole = envelope(payload, static_cast<int32_t>(payload.size()));
            return put(datagram_of(Bytes(whole.begin(), whole.begin() + pick(static_cast<int32_t>(whole.size())))));
        }
        case 6:                                                                     // a length that lies
            return put(datagram_of(envelope(payload, static_cast<int32_t>(payload.size()) + pick(9) - 4)));
        case 7: {                                                                   // a message cut short
            payload.resize(static_cast<size_t>(pick(static_cast<int32_t>(payload.size()) + 1)));
            if (payload.empty()) payload.push_back(0xE2);
            break;
        }
        case 8:                                                                     // bytes changed (unknown
            for (int32_t flips = 1 + pick(4); flips > 0; --flips)                  // kinds, enumerations...)
                payload[static_cast<size_t>(pick(static_cast<int32_t>(payload.size())))] = static_cast<uint8_t>(pick(256));
            break;
        default: break;                                                             // a whole message
        }
        put(datagram_of(envelope(payload, static_cast<int32_t>(payload.size()))));
    }

    uint64_t _lobby;
    uint64_t _user;
    std::mt19937_64 _random;
    int _socket = -1;
    uint16_t _port = 0;
    uint16_t _hostPort = 0;
    uint32_t _nextSequence = 0;
    std::vector<Bytes> _sent;
};

}  // namespace

int run_hostile_member(uint64_t lobby, uint64_t user, int32_t ticks, uint64_t seed)
{
    std::string error;
    const auto runtime = platform::loopback::open_runtime_folder(error);
    if (!runtime) {
        std::fprintf(stderr, "no runtime folder: %s\n", error.c_str());
        return 4;
    }
    Flooder flooder(lobby, user, seed);
    platform::loopback::HeldMemberEntry entry;
    uint16_t hostPort = 0;
    if (!flooder.enter(*runtime, entry, hostPort)) {
        std::fprintf(stderr, "could not enter lobby %llu\n", static_cast<unsigned long long>(lobby));
        return 4;
    }
    for (int32_t t = 0; t < ticks; ++t) {
        flooder.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
