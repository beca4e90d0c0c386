/*
 * Lets machines on a local network form a lobby and exchange packets over ENet. Members connect
 * only to the host, which relays what they send each other and sends out the lobby's state after
 * changes. Broadcast announcements fill _heard, from which lobbies are listed and joined. The
 * owner must keep calling update_networking(), which serves sockets and deadlines, and
 * run_callbacks(), which runs the queued answers. _role goes from none to hosting, or through
 * joining to member, and decides which calls and packets are accepted.
 */
#include "store/lan/lan_store_client.h"

#include "core/utils_log.h"
#include "core/utils_text.h"
#include "store/loopback/loopback_store_client.h"

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

namespace platform::lan {

namespace {

// These are ENet's channels. The channel number a caller passes to send_packet() is separate and
// travels inside the data packet.
constexpr uint8_t reliableChannel = 0;
constexpr uint8_t unreliableChannel = 1;
constexpr size_t enetChannels = 2;
// The disconnect data of a member that leaves on purpose (a timeout gives 0).
constexpr enet_uint32 leftOnPurpose = 1;
// More slots than members, so that a player who finds the lobby full can still connect, say hello
// and be told why he is refused.
constexpr size_t hostPeerSlots = maxMembers + 16;
constexpr size_t maxWaitingBytes = 1024 * 1024;
constexpr int32_t maxListedLobbies = 1000;

void log_store(const std::string& message, utils::LogImportanceEnum importance)
{
    utils::log_write_line("online", "LAN store: " + message, importance);
}

bool same_key(const std::string& a, const std::string& b) { return utils::to_lower(a) == utils::to_lower(b); }

// The application id is added when metadata is read and is not stored: set_lobby_data() refuses
// that key so that it cannot appear twice.
MetadataPairs answered_metadata(const MetadataPairs& metadata)
{
    MetadataPairs answered = metadata;
    answered.emplace_back("appid", std::to_string(gameAppId));
    return answered;
}

// Each filter needs a pair with the same key, ignoring case, and exactly the same value: "Mode" =
// "coop" matches "mode" = "coop" but not "mode" = "Coop". No filters match every lobby.
bool matches(const MetadataPairs& metadata, const MetadataPairs& filters)
{
    const MetadataPairs answered = answered_metadata(metadata);
    return std::all_of(filters.begin(), filters.end(), [&](const auto& filter) {
        return std::any_of(answered.begin(), answered.end(),
                           [&](const auto& pair) { return same_key(pair.first, filter.first) && pair.second == filter.second; });
    });
}

std::string lobby_name(const MetadataPairs& metadata)
{
    for (const auto& [key, value] : metadata)
        if (same_key(key, "name")) return value;
    return {};
}

uint64_t random_lobby_id()
{
    std::random_device device;
    // Zero means "no lobby" throughout this client, so a zero draw is repeated.
    uint64_t id = 0;
    while (id == 0) id = (static_cast<uint64_t>(device()) << 32) | device();
    return id;
}

// ENet keeps the address in network byte order and the port in host order. Endpoint holds both in
// host order, so only the address is swapped.
Endpoint endpoint_of(const ENetAddress& address) { return {ENET_NET_TO_HOST_32(address.host), address.port}; }

ENetAddress enet_address_of(const Endpoint& endpoint) { return {ENET_HOST_TO_NET_32(endpoint.address), endpoint.port}; }

// The port fills the low 16 bits and the address the bits above, so two different endpoints never
// share a key.
uint64_t sender_key(const Endpoint& endpoint) { return (uint64_t{endpoint.address} << 16) | endpoint.port; }

// ENet is initialised once, at first use. A failure is remembered too and not tried again.
bool enet_ready()
{
    static const bool ready = enet_initialize() == 0;
    return ready;
}

// A steady clock, so that changing the system time does not move the deadlines.
int64_t steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LanStoreClient::LanStoreClient(const std::string& saveFolder, const LanUser& user, LanSettings settings)
    : _user(user),
      _settings(std::move(settings)),
      _files(saveFolder),
      _drops("online", utils::LogImportanceEnum::warning, "LAN store: dropped again")
{
    if (!_settings.clock) _settings.clock = steady_ms;
}

// Leaving tells the peers and closes the ENet host, which this client owns.
LanStoreClient::~LanStoreClient() { leave_lobby(); }

uint16_t LanStoreClient::hosted_port() const { return _role == Role::hosting && _enet ? _enet->address.port : 0; }

// Queued for run_callbacks() instead of told at once: the callers are in the middle of serving an
// event, and a listener may call back into this client.
void LanStoreClient::tell_later_member_changed(LobbyMemberChange change, uint64_t user)
{
    later([this, change, user] { tell([&](StoreListener& l) { l.on_lobby_member_changed(change, user, user); }); });
}

void LanStoreClient::tell_later_joined(bool success, uint64_t lobby)
{
    later([this, success, lobby] { tell([&](StoreListener& l) { l.on_lobby_joined(success, lobby); }); });
}

// Knows this user and those met in lobbies; anyone else gets an empty string.
std::string LanStoreClient::persona_name(uint64_t user)
{
    if (user == _user.id) return _user.name;
    const auto known = _names.find(user);
    return known == _names.end() ? std::string() : known->second;
}

void LanStoreClient::note_names(const std::vector<Member>& members)
{
    for (const Member& member : members) {
        // A new user arriving at a full table empties it first, which keeps it bounded. Updating a
        // known user does not.
        if (_names.size() >= maxKnownNames && !_names.contains(member.user)) _names.clear();
        _names[member.user] = member.name;
    }
}

void LanStoreClient::open_profile_overlay(uint64_t user)
{
    log_store("no profile overlay on the LAN store (user " + std::to_string(user) + ")", utils::LogImportanceEnum::info);
}

void LanStoreClient::open_invite_overlay(uint64_t lobby)
{
    // No friends list to invite from: the player passes the address on.
    log_store("lobby " + std::to_string(lobby) + " takes players by address: +connect_address <this machine's address>:" +
                  std::to_string(hosted_port()),
              utils::LogImportanceEnum::info);
}

void LanStoreClient::request_avatar(uint64_t user)
{
    later([this, user] {
        // The image lives only for this answer, so a listener that keeps it must copy it.
        const AvatarImage image = loopback::generated_avatar(user);
        tell([&](StoreListener& l) { l.on_avatar(user, &image); });
    });
}

void LanStoreClient::reset_all_stats(bool achievementsToo)
{
    if (achievementsToo) _files.reset_achievements(_user.id);
}

// The board is returned before it is known: the flag turns true in the next run_callbacks(). The
// queued answer shares ownership, so the caller may drop the board meanwhile.
std::shared_ptr<StoreLeaderboard> LanStoreClient::find_or_create_leaderboard(const std::string& name)
{
    auto board = std::make_shared<StoreLeaderboard>();
    board->name = name;
    later([board] { board->known = true; });
    return board;
}

void LanStoreClient::upload_score_keep_best(const std::shared_ptr<StoreLeaderboard>& board, int32_t score)
{
    // Captures the name and not the board, so only the name has to outlive the call.
    later([this, name = board->name, score] {
        if (!_files.upload_best(name, _user.id, score)) log_store("score not kept on " + name, utils::LogImportanceEnum::error);
    });
}

void LanStoreClient::download_entries(const std::shared_ptr<StoreLeaderboard>& board, LeaderboardRange range, int32_t start,
                                      int32_t end)
{
    // Set now and not in the queued answer, so the caller sees the query under way before the next
    // run_callbacks().
    board->querying = true;
    later([this, board, range, start, end] { loopback::answer_download(_files, *board, range, start, end, _user.id); });
}

// Closes an earlier ENet host first, so the client has one at most. On success the caller must set
// a role or close it again, because leave_lobby() does nothing without a role.
bool LanStoreClient::open_enet(bool hosting)
{
    close_enet();
    if (!enet_ready()) return false;
    if (hosting) {
        ENetAddress address{ENET_HOST_ANY, _settings.lobbyPort};
        _enet = enet_host_create(&address, hostPeerSlots, enetChannels, 0, 0);
        if (!_enet) {
            log_store("port " + std::to_string(_settings.lobbyPort) + " is taken, hosting on another",
                      utils::LogImportanceEnum::warning);
            // Lets the system pick a free port rather than fail to host.
            address.port = ENET_PORT_ANY;
            _enet = enet_host_create(&address, hostPeerSlots, enetChannels, 0, 0);
        }
        if (_enet) {
            // ENet's limit on connections from one address.
            _enet->duplicatePeers = maxConnectionsPerAddress;
            // Announcements go out through this same socket, and the system refuses broadcasts
            // without the option.
            enet_socket_set_option(_enet->socket, ENET_SOCKOPT_BROADCAST, 1);
        }
    } else {
        // Without an address ENet accepts no incoming connections, and the one slot is for the
        // lobby's host.
        _enet = enet_host_create(nullptr, 1, enetChannels, 0, 0);
    }
    if (!_enet) return false;
    _enet->maximumPacketSize = maxPacketBytes;
    _enet->maximumWaitingData = maxWaitingBytes;
    return true;
}

void LanStoreClient::close_enet()
{
    if (!_enet) return;
    // Sends what is still queued, such as the disconnects from leave_lobby(): destroying the host
    // would discard it.
    enet_host_flush(_enet);
    enet_host_destroy(_enet);
    _enet = nullptr;
    // The keys are peers inside the destroyed ENet host, so they must go with it, as must
    // _hostPeer.
    _guests.clear();
    _hostPeer = nullptr;
}

// Everything happens in the next run_callbacks(), including leaving the present lobby. If no port
// opens, the client ends up in no lobby at all.
void LanStoreClient::create_lobby(LobbyTypeEnum type, int32_t memberLimit)
{
    later([this, type, memberLimit] {
        leave_lobby();
        if (!open_enet(true)) {
            log_store("cannot open a UDP port to host a lobby", utils::LogImportanceEnum::error);
            return tell([](StoreListener& l) { l.on_lobby_created(false, 0); });
        }
        _role = Role::hosting;
        _state = LobbyState{};
        _state.lobby = random_lobby_id();
        _state.owner = _user.id;
        _state.type = type;
        // At least 1, because the host is a member himself.
        _state.memberLimit = std::clamp(memberLimit, 1, maxMembers);
        _state.members.push_back({_user.id, _user.name});
        // Dated one interval back, so the first announcement is due at once.
        _lastAnnounceMs = now() - announceEveryMs;
        log_store("hosting lobby " + std::to_string(_state.lobby) + " on port " + std::to_string(hosted_port()),
                  utils::LogImportanceEnum::info);
        // Copied because a listener told first may leave the lobby, which resets _state before the
        // second call.
        const uint64_t lobby = _state.lobby;
        tell([&](StoreListener& l) { l.on_lobby_created(true, lobby); });
        tell([&](StoreListener& l) { l.on_lobby_joined(true, lobby); });
    });
}

// True means only that the attempt has started. It ends when a lobby state, a refusal, a
// disconnect or the deadline arrives in update_networking(). A lobby of 0 accepts whichever one
// the host runs.
bool LanStoreClient::connect_to(const Endpoint& host, uint64_t lobby)
{
    leave_lobby();
    // Any new connection cancels a join still waiting for its lobby to be heard.
    _awaitedLobby = 0;
    if (!open_enet(false)) return false;
    const ENetAddress address = enet_address_of(host);
    _hostPeer = enet_host_connect(_enet, &address, enetChannels, 0);
    if (!_hostPeer) {
        close_enet();
        return false;
    }
    // 0 keeps ENet's default limit; the other two bound how long a silent peer is kept.
    enet_peer_timeout(_hostPeer, 0, peerTimeoutMinMs, peerTimeoutMaxMs);
    _role = Role::joining;
    _joinTarget = lobby;
    _joinDeadlineMs = now() + joinTimeoutMs;
    log_store("joining " + to_text(host), utils::LogImportanceEnum::info);
    return true;
}

// A lobby not heard yet has no address to connect to, so the request is parked in _awaitedLobby
// and join_awaited_lobby() retries it on each update.
void LanStoreClient::join_lobby(uint64_t lobby)
{
    if (!_heard.contains(lobby)) {
        if (!_ear) _ear = std::make_unique<AnnouncementEar>();
        _awaitedLobby = lobby;
        // One announcement interval longer than a listing waits, to give the host another chance
        // to be heard.
        _awaitDeadlineMs = now() + listenMs + announceEveryMs;
        return;
    }
    if (!connect_to(_heard.at(lobby).host, lobby)) tell_later_joined(false, lobby);
}

void LanStoreClient::join_awaited_lobby()
{
    if (_awaitedLobby == 0) return;
    const uint64_t lobby = _awaitedLobby;
    if (_heard.contains(lobby)) {
        _awaitedLobby = 0;
        return join_lobby(lobby);
    }
    if (now() < _awaitDeadlineMs) return;
    _awaitedLobby = 0;
    log_store("cannot join lobby " + std::to_string(lobby) + ": not heard on the local network", utils::LogImportanceEnum::warning);
    tell_later_joined(false, lobby);
}

// Takes HOST:PORT, split at the last colon, and resolves the host name while the caller waits.
// False means the text was unusable and no answer follows; otherwise the outcome is told to the
// listeners later.
bool LanStoreClient::join_lobby_at(const std::string& address)
{
    const size_t colon = address.rfind(':');
    uint32_t port = 0;
    const std::string portText = colon == std::string::npos ? std::string() : address.substr(colon + 1);
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    ENetAddress resolved{};
    // Parsing must use up the whole port text, so "80x" fails, as do port 0 and 70000. The host is
    // resolved last, once the colon is known to exist.
    if (colon == 0 || portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
        port > 0xffff || !enet_ready() || enet_address_set_host(&resolved, address.substr(0, colon).c_str()) != 0) {
        log_store("+connect_address needs HOST:PORT, got \"" + address + "\"", utils::LogImportanceEnum::error);
        return false;
    }
    // Resolving fills in only the host part, so the port is added afterwards.
    resolved.port = static_cast<uint16_t>(port);
    if (connect_to(endpoint_of(resolved), 0)) return true;
    tell_later_joined(false, 0);
    return true;
}

void LanStoreClient::leave_lobby()
{
    // Without a role no ENet host is open, so there is nobody to tell and nothing to close.
    if (_role == Role::none) return;
    if (_role == Role::hosting)
        for (auto& [peer, guest] : _guests) enet_peer_disconnect(peer, leftOnPurpose);
    else if (_hostPeer)
        enet_peer_disconnect(_hostPeer, leftOnPurpose);
    forget_lobby();
}

// Drops the lobby without a farewell of its own, for when the host has refused us, gone or not
// answered. Callers that still need _joinTarget must copy it first.
void LanStoreClient::forget_lobby()
{
    close_enet();
    _role = Role::none;
    _state = LobbyState{};
    // Acceptance lasts for one lobby: in the next one each sender is asked about again.
    _accepted.clear();
    _joinTarget = 0;
}

int32_t LanStoreClient::lobby_member_count() const
{
    return current_lobby() ? static_cast<int32_t>(_state.members.size()) : 0;
}

std::vector<uint64_t> LanStoreClient::lobby_members() const
{
    std::vector<uint64_t> users;
    if (current_lobby())
        for (const Member& member : _state.members) users.push_back(member.user);
    return users;
}

// Host only. A limit below the present member count removes nobody; it only keeps newcomers out,
// and 0 closes the lobby to them.
void LanStoreClient::set_lobby_member_limit(int32_t limit)
{
    if (_role != Role::hosting || limit < 0) return;
    _state.memberLimit = std::min(limit, maxMembers);
    send_lobby_state_to_members();
}

void LanStoreClient::set_lobby_data(const std::string& key, const std::string& value)
{
    if (_role != Role::hosting) return;
    if (same_key(key, "appid") || !metadata_fits(key, value)) {
        log_store("lobby metadata refused: " + key, utils::LogImportanceEnum::warning);
        return;
    }
    auto same = std::find_if(_state.metadata.begin(), _state.metadata.end(), [&](const auto& p) { return p.first == key; });
    if (same != _state.metadata.end()) {
        same->second = value;
    } else if (_state.metadata.size() < maxMetadataPairs) {
        // The cap counts keys, so changing the value of an existing key still works in a full
        // lobby.
        _state.metadata.emplace_back(key, value);
    } else {
        log_store("lobby metadata refused, the lobby holds " + std::to_string(maxMetadataPairs) + " keys: " + key,
                  utils::LogImportanceEnum::warning);
        return;
    }
    send_lobby_state_to_members();
    // The lobby id is captured now, because by the time the answer runs this client may have left.
    later([this, lobby = _state.lobby] { tell([&](StoreListener& l) { l.on_lobby_data_updated(lobby); }); });
}

MetadataPairs LanStoreClient::lobby_data() const { return current_lobby() ? answered_metadata(_state.metadata) : MetadataPairs{}; }

// The answer comes after listenMs, to give hosts time to be heard. A second request before then
// replaces the first, which gets no answer of its own.
void LanStoreClient::request_lobby_list(const MetadataPairs& filters, int32_t maxResults)
{
    if (!_ear) _ear = std::make_unique<AnnouncementEar>();
    _listRequest = ListRequest{filters, std::clamp(maxResults, 0, maxListedLobbies), now() + listenMs};
}

void LanStoreClient::answer_list_when_due()
{
    if (!_listRequest || now() < _listRequest->answerMs) return;
    std::vector<std::shared_ptr<const StoreLobbyListing>> listed;
    for (const auto& [id, heard] : _heard) {
        if (static_cast<int32_t>(listed.size()) >= _listRequest->maxResults) break;
        const Announcement& a = heard.announcement;
        // Entries not heard for staleMs stay in the table but are not listed, as their host has
        // probably gone.
        if (heard.heardMs < now() - staleMs || !matches(a.metadata, _listRequest->filters)) continue;
        listed.push_back(std::make_shared<StoreLobbyListing>(
            StoreLobbyListing{id, lobby_name(a.metadata), a.memberCount, a.memberLimit, answered_metadata(a.metadata)}));
    }
    // The list is stored and the request cleared before the listeners are told, so a listener can
    // read the result and ask for a new list from inside the call.
    _listed = std::move(listed);
    _listRequest.reset();
    const auto count = static_cast<int32_t>(_listed.size());
    tell([&](StoreListener& l) { l.on_lobby_list_updated(count); });
}

void LanStoreClient::run_callbacks()
{
    std::vector<std::function<void()>> answers;
    // The queue is swapped out first: an answer that queues another does not disturb this loop,
    // and the new one waits for the next call.
    answers.swap(_pending);
    for (auto& answer : answers) answer();
    answer_list_when_due();
}

// Announcements come first, so that a parked join can use one heard in this same pass. Then come
// ENet's events, the join deadline and the host's own duties.
void LanStoreClient::update_networking()
{
    const int64_t nowMs = now();
    if (_ear) {
        _ear->poll(nowMs, [&](const Endpoint& host, const Announcement& announcement) {
            auto heard = _heard.find(announcement.lobby);
            if (heard == _heard.end()) {
                // Stale entries are cleared only when a new lobby needs room. If the table is
                // still full the newcomer is ignored, while lobbies already in it keep being
                // refreshed.
                std::erase_if(_heard, [&](const auto& entry) { return entry.second.heardMs < nowMs - staleMs; });
                if (_heard.size() >= maxHeardLobbies) return;
                heard = _heard.emplace(announcement.lobby, Heard{}).first;
            }
            heard->second = Heard{host, announcement, nowMs};
        });
    }
    join_awaited_lobby();
    // Serving an event may close the ENet host, which is why the loop tests _enet again before
    // each round.
    if (_enet) {
        ENetEvent event;
        // Events of one service only: a peer flooding packets cannot hold the frame.
        for (int32_t i = 0; _enet && i < 4096 && enet_host_service(_enet, &event, 0) > 0; ++i) serve_event(&event);
    }
    // Checked after the events, so an answer that arrives in this pass still beats the deadline.
    if (_role == Role::joining && nowMs >= _joinDeadlineMs) {
        log_store("no answer from the lobby's host", utils::LogImportanceEnum::warning);
        const uint64_t target = _joinTarget;
        forget_lobby();
        tell_later_joined(false, target);
    }
    if (_role == Role::hosting) {
        close_quiet_guests();
        announce_when_due();
    }
    _drops.flush(nowMs);
}

void LanStoreClient::serve_event(const void* raw)
{
    const ENetEvent& event = *static_cast<const ENetEvent*>(raw);
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        if (_role == Role::hosting) {
            enet_peer_timeout(event.peer, 0, peerTimeoutMinMs, peerTimeoutMaxMs);
            // User 0 marks a connection that has not said hello. It is not a member yet, and
            // close_quiet_guests() ends it if the hello takes too long.
            _guests[event.peer] = Guest{0, {}, now()};
        } else if (_role == Role::joining && event.peer == _hostPeer) {
            // The hello is the first packet sent. This side stays joining until the host answers
            // with a lobby state that holds it.
            send_to_peer(_hostPeer, write_hello({gameAppId, _joinTarget, _user.id, _user.name}), reliableChannel);
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE: {
        // The bytes belong to ENet's packet and are gone after the destroy below, so a listener
        // must copy what it wants to keep.
        const std::span<const uint8_t> packet(event.packet->data, event.packet->dataLength);
        if (_role == Role::hosting) host_received(event.peer, event.channelID, packet);
        else if (event.peer == _hostPeer) member_received(packet);
        enet_packet_destroy(event.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
        if (_role == Role::hosting) {
            host_lost_peer(event.peer, event.data == leftOnPurpose);
        } else if (event.peer == _hostPeer) {
            if (_role == Role::joining) {
                log_store("the lobby's host did not let us in", utils::LogImportanceEnum::warning);
                const uint64_t target = _joinTarget;
                forget_lobby();
                return tell_later_joined(false, target);
            }
            // As with a store service, the lobby stays until this member leaves
            // it: the session sees its host go and ends the game its own way.
            const uint64_t owner = _state.owner;
            log_store("lost the lobby's host", utils::LogImportanceEnum::warning);
            // The role stays member but _hostPeer becomes null, so send_packet() returns false
            // from here on.
            close_enet();
            std::erase_if(_state.members, [&](const Member& m) { return m.user == owner; });
            // Changes only this client's copy of the lobby: with the connection gone, nothing is
            // sent about it.
            _state.owner = _state.members.empty() ? _user.id : _state.members.front().user;
            tell_later_member_changed(event.data == leftOnPurpose ? LobbyMemberChange::left : LobbyMemberChange::disconnected, owner);
        }
        break;
    case ENET_EVENT_TYPE_NONE: break;
    }
}

// _drops decides whether this one is logged now, and update_networking() flushes it.
void LanStoreClient::drop(uint64_t sender, const std::string& senderName, const char* why)
{
    if (_drops.take(sender, senderName, why, now()))
        log_store("dropped a packet from " + senderName + ": " + why, utils::LogImportanceEnum::warning);
}

// A data packet names its destination on the way in and its sender on the way out: when user 7
// sends to 9, the packet names 9, and the host rewrites it to name 7 before passing it on. The
// sender is taken from the connection, not from the packet.
void LanStoreClient::host_received(ENetPeer* peer, uint8_t enetChannel, std::span<const uint8_t> packet)
{
    const auto guestIt = _guests.find(peer);
    const Endpoint from = endpoint_of(peer->address);
    if (guestIt == _guests.end()) return drop(sender_key(from), to_text(from), "no connection");
    Guest& guest = guestIt->second;
    if (guest.user == 0) {
        if (packet_kind(packet) != PacketKind::hello) return drop(sender_key(from), to_text(from), "not a member");
        return take_hello(peer, guest, packet);
    }
    const std::string name = "user " + std::to_string(guest.user);
    const auto data = read_data(packet);
    if (!data) return drop(guest.user, name, packet_kind(packet) ? "unexpected kind" : "unreadable");
    if (data->peer == _user.id) return deliver(guest.user, data->payload, data->channel);
    const auto destination = std::find_if(_guests.begin(), _guests.end(), [&](const auto& g) { return g.second.user == data->peer; });
    if (destination == _guests.end() || data->peer == guest.user) return drop(guest.user, name, "names no other member");
    // Relays the way the packet came: reliable stays reliable and anything else goes unreliable.
    if (const auto relayed = write_data(guest.user, data->channel, data->payload))
        send_to_peer(destination->first, *relayed, enetChannel == reliableChannel ? reliableChannel : unreliableChannel);
}

void LanStoreClient::take_hello(ENetPeer* peer, Guest& guest, std::span<const uint8_t> packet)
{
    const Endpoint from = endpoint_of(peer->address);
    const auto hello = read_hello(packet);
    if (!hello) return drop(sender_key(from), to_text(from), "unreadable hello");
    std::optional<RefusalReason> refusal;
    // The first reason that applies is the one sent. A hello naming lobby 0 comes from a join by
    // address and fits any lobby.
    if (hello->appId != gameAppId) refusal = RefusalReason::otherApplication;
    else if (hello->lobby != 0 && hello->lobby != _state.lobby) refusal = RefusalReason::noSuchLobby;
    else if (std::any_of(_state.members.begin(), _state.members.end(), [&](const Member& m) { return m.user == hello->user; }))
        refusal = RefusalReason::alreadyMember;
    else if (static_cast<int32_t>(_state.members.size()) >= _state.memberLimit)
        refusal = RefusalReason::full;
    if (refusal) {
        log_store("refused " + to_text(from) + ": " + to_text(*refusal), utils::LogImportanceEnum::warning);
        send_to_peer(peer, write_refused(*refusal), reliableChannel);
        // Waits until the refusal has gone out; a plain disconnect would discard it from the
        // queue.
        enet_peer_disconnect_later(peer, 0);
        // This ends the life of the guest reference, hence the return. The disconnect event that
        // follows finds no entry and is ignored.
        _guests.erase(peer);
        return;
    }
    // Must come before the state is sent: only guests with a user receive it, and for the newcomer
    // that state is the answer to his hello.
    guest.user = hello->user;
    guest.name = hello->name;
    _state.members.push_back({hello->user, hello->name});
    note_names(_state.members);
    log_store("user " + std::to_string(hello->user) + " joined from " + to_text(from), utils::LogImportanceEnum::info);
    send_lobby_state_to_members();
    tell_later_member_changed(LobbyMemberChange::entered, hello->user);
}

void LanStoreClient::host_lost_peer(ENetPeer* peer, bool onPurpose)
{
    const auto guest = _guests.find(peer);
    if (guest == _guests.end()) return;
    const uint64_t user = guest->second.user;
    _guests.erase(guest);
    // A connection that never said hello was no member, so nobody needs to hear of it.
    if (user == 0) return;
    std::erase_if(_state.members, [&](const Member& m) { return m.user == user; });
    _accepted.erase(user);
    log_store("user " + std::to_string(user) + (onPurpose ? " left" : " stopped answering"), utils::LogImportanceEnum::info);
    send_lobby_state_to_members();
    tell_later_member_changed(onPurpose ? LobbyMemberChange::left : LobbyMemberChange::disconnected, user);
}

void LanStoreClient::member_received(std::span<const uint8_t> packet)
{
    // Before a lobby state names the owner, 1 serves as the key for counting dropped packets.
    const uint64_t host = _state.owner ? _state.owner : 1;
    const std::string name = "the lobby's host";
    // An unreadable kind is treated as a hello, which a host has no reason to send, so both end in
    // the same drop.
    switch (packet_kind(packet).value_or(PacketKind::hello)) {
    case PacketKind::lobby:
        if (const auto state = read_lobby_state(packet)) return take_lobby_state(*state);
        return drop(host, name, "unreadable lobby");
    case PacketKind::refused: {
        if (_role != Role::joining) return drop(host, name, "unexpected kind");
        const auto reason = read_refused(packet);
        log_store(std::string("the lobby's host refused us: ") + (reason ? to_text(*reason) : "unreadable"),
                  utils::LogImportanceEnum::warning);
        const uint64_t target = _joinTarget;
        forget_lobby();
        return tell_later_joined(false, target);
    }
    case PacketKind::data: {
        const auto data = read_data(packet);
        if (_role != Role::member || !data) return drop(host, name, "unreadable data");
        // Here the packet names the original sender, who must be another member of the lobby as
        // this client knows it.
        const bool member = data->peer != _user.id && std::any_of(_state.members.begin(), _state.members.end(),
                                                                  [&](const Member& m) { return m.user == data->peer; });
        if (!member) return drop(host, name, "names no other member");
        return deliver(data->peer, data->payload, data->channel);
    }
    case PacketKind::hello: return drop(host, name, "unexpected kind");
    }
}

// The host sends its whole state each time, so what changed is found by comparing the old copy
// with the new one.
void LanStoreClient::take_lobby_state(const LobbyState& state)
{
    const auto holds = [](const LobbyState& s, uint64_t user) {
        return std::any_of(s.members.begin(), s.members.end(), [&](const Member& m) { return m.user == user; });
    };
    const uint64_t host = _state.owner ? _state.owner : 1;
    const bool joining = _role == Role::joining;
    // While joining by address the target is 0 and any lobby will do; after that the id must stay
    // the same.
    if ((joining && _joinTarget != 0 && state.lobby != _joinTarget) || (!joining && state.lobby != _state.lobby))
        return drop(host, "the lobby's host", "another lobby");
    if (!holds(state, _user.id) || (!joining && state.owner != _state.owner)) {
        log_store("the lobby's host no longer holds us", utils::LogImportanceEnum::warning);
        leave_lobby();
        return;
    }
    const LobbyState before = std::move(_state);
    _state = state;
    note_names(_state.members);
    if (joining) {
        _role = Role::member;
        log_store("in lobby " + std::to_string(state.lobby), utils::LogImportanceEnum::info);
        // Returns before the comparison, so members already present are not reported as having
        // entered.
        return tell_later_joined(true, state.lobby);
    }
    for (const Member& m : before.members)
        if (!holds(_state, m.user)) {
            _accepted.erase(m.user);
            // The state does not say why a member is missing, so a lost connection is also told as
            // left here.
            tell_later_member_changed(LobbyMemberChange::left, m.user);
        }
    for (const Member& m : _state.members)
        if (!holds(before, m.user)) tell_later_member_changed(LobbyMemberChange::entered, m.user);
    if (before.metadata != _state.metadata)
        later([this, lobby = _state.lobby] { tell([&](StoreListener& l) { l.on_lobby_data_updated(lobby); }); });
}

void LanStoreClient::deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel)
{
    if (!_accepted.contains(sender)) {
        bool accepted = false;
        // Every listener is asked, even after one has accepted, because the call stands before the
        // ||. A refusal is not remembered: the sender's next packet asks again.
        tell([&](StoreListener& l) { accepted = l.on_connection_request(sender) || accepted; });
        if (!accepted) return drop(sender, "user " + std::to_string(sender), "connection not accepted");
        _accepted.insert(sender);
    }
    tell([&](StoreListener& l) { l.on_packet(sender, bytes, channel); });
}

void LanStoreClient::send_lobby_state_to_members()
{
    const Bytes packet = write_lobby_state(_state);
    // Skips connections that have not said hello, as they are not in the lobby yet.
    for (const auto& [peer, guest] : _guests)
        if (guest.user != 0) send_to_peer(peer, packet, reliableChannel);
}

bool LanStoreClient::send_to_peer(ENetPeer* peer, const Bytes& packet, uint8_t enetChannel)
{
    const enet_uint32 flags = enetChannel == reliableChannel ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
    ENetPacket* made = enet_packet_create(packet.data(), packet.size(), flags);
    if (!made) return false;
    if (enet_peer_send(peer, enetChannel, made) != 0) {
        // ENet takes over the packet only when the send succeeds; after a failure it must be freed
        // here.
        enet_packet_destroy(made);
        return false;
    }
    // Sends at once instead of waiting for the next update_networking().
    enet_host_flush(_enet);
    return true;
}

// The host sends straight to the guest, while a member sends everything to the host with the
// receiver's name in it. The channel must fit the one byte it is given in the packet. True means
// handed to ENet, not that it arrived.
bool LanStoreClient::send_packet(uint64_t user, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel)
{
    if (channel < 0 || channel > 255 || user == _user.id) return false;
    const uint8_t enetChannel = type == P2PSendType::reliable ? reliableChannel : unreliableChannel;
    if (_role == Role::hosting) {
        const auto guest = std::find_if(_guests.begin(), _guests.end(), [&](const auto& g) { return g.second.user == user; });
        if (guest == _guests.end()) return false;
        // The host names itself as sender here; below, a member names the receiver.
        const auto packet = write_data(_user.id, static_cast<uint8_t>(channel), bytes);
        return packet && send_to_peer(guest->first, *packet, enetChannel);
    }
    if (_role != Role::member || !_hostPeer) return false;
    if (std::none_of(_state.members.begin(), _state.members.end(), [&](const Member& m) { return m.user == user; })) return false;
    const auto packet = write_data(user, static_cast<uint8_t>(channel), bytes);
    return packet && send_to_peer(_hostPeer, *packet, enetChannel);
}

void LanStoreClient::close_quiet_guests()
{
    const int64_t nowMs = now();
    for (auto it = _guests.begin(); it != _guests.end();) {
        if (it->second.user == 0 && nowMs - it->second.connectedMs > helloTimeoutMs) {
            drop(sender_key(endpoint_of(it->first->address)), to_text(endpoint_of(it->first->address)), "no hello in time");
            // This form raises no disconnect event, so the guest is erased here. The address is
            // read before it, while the peer still holds it.
            enet_peer_disconnect_now(it->first, 0);
            it = _guests.erase(it);
        } else {
            ++it;
        }
    }
}

void LanStoreClient::announce_when_due()
{
    const int64_t nowMs = now();
    if (_state.type != LobbyTypeEnum::publicLobby || nowMs - _lastAnnounceMs < announceEveryMs) return;
    _lastAnnounceMs = nowMs;
    // A closed lobby's limit may lie below its members: it lists as full.
    const auto members = static_cast<int32_t>(_state.members.size());
    // A lobby its host did not name is listed by its host's name, as a store
    // lists it: a player picks a game by whose it is.
    MetadataPairs announced = _state.metadata;
    if (lobby_name(announced).empty()) announced.emplace_back("name", _user.name);
    // With 3 members and a limit of 1 this announces 3 of 3.
    const auto datagram = write_announcement({gameAppId, _state.lobby, members, std::max(_state.memberLimit, members), announced});
    if (!datagram) {
        if (!_announceTooLargeLogged)
            log_store("the lobby's metadata does not fit an announcement: it is not listed", utils::LogImportanceEnum::error);
        // Logged once only, although the announcement is tried again each interval. The lobby can
        // still be joined by address.
        _announceTooLargeLogged = true;
        return;
    }
    // ENet's buffer takes a non-const pointer, but sending only reads from it.
    ENetBuffer buffer{const_cast<uint8_t*>(datagram->data()), datagram->size()};
    for (const uint32_t broadcast : local_broadcast_addresses()) {
        const ENetAddress to = enet_address_of({broadcast, announcePort});
        // The result is not checked: a lost announcement is made up for by the next one.
        enet_socket_send(_enet->socket, &to, &buffer, 1);
    }
}

}  // namespace platform::lan
