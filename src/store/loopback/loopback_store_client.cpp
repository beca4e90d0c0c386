/*
 * Answers the game's store calls from local files and a UDP socket, with the timing of a remote
 * service. Requests queue closures through later(); run_callbacks() runs them, then compares the
 * lobby's folder with the cached _record and _members and tells listeners what differs. The
 * getters read those caches, while _routes is a possibly newer member list that maps users to
 * ports. Packets run apart from that pump: update_networking() polls the transport, which calls
 * back user_of_port(), deliver() and peer_failed().
 */
#include "store/loopback/loopback_store_client.h"

#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <algorithm>

namespace platform::loopback {

namespace {

constexpr std::string_view userKind = "kex4-user 1";
constexpr int32_t maxListedLobbies = 1000;

void log_store(const std::string& message, utils::LogImportanceEnum importance)
{
    utils::log_write_line("online", "loopback store: " + message, importance);
}

bool same_key(const std::string& a, const std::string& b) { return utils::to_lower(a) == utils::to_lower(b); }

// The lobby's metadata as the store answers it: "appid" comes from the
// lobby's application id.
MetadataPairs answered_metadata(const LobbyRecord& record)
{
    // Added to a copy and not to the record; set_lobby_data() refuses this key, so the setter
    // cannot put a second one beside it.
    MetadataPairs metadata = record.metadata;
    metadata.emplace_back("appid", std::to_string(record.appId));
    return metadata;
}

// Each filter must find a pair with its key in any case and exactly its value; no filters match
// every lobby. The application id counts too: {"AppId", "7"} picks lobbies whose appId is 7.
bool matches(const LobbyRecord& record, const MetadataPairs& filters)
{
    const MetadataPairs metadata = answered_metadata(record);
    return std::all_of(filters.begin(), filters.end(), [&](const auto& filter) {
        return std::any_of(metadata.begin(), metadata.end(), [&](const auto& pair) {
            return same_key(pair.first, filter.first) && pair.second == filter.second;
        });
    });
}

std::string lobby_name(const LobbyRecord& record)
{
    for (const auto& [key, value] : record.metadata)
        if (same_key(key, "name")) return value;
    return {};
}

const char* join_failure_text(JoinResult result)
{
    switch (result) {
    case JoinResult::full: return ": full or closed";
    case JoinResult::missing: return ": no such lobby";
    case JoinResult::alreadyMember: return ": this user is a member already";
    default: return ": unreadable";
    }
}

}  // namespace

// The picture follows from the id alone, so every copy draws the same one without sharing an image
// file.
AvatarImage generated_avatar(uint64_t user)
{
    AvatarImage image{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
    const auto r = static_cast<uint8_t>(user * 97), g = static_cast<uint8_t>(user >> 8), b = static_cast<uint8_t>(user * 31 + 128);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            uint8_t* pixel = &image.rgba[static_cast<size_t>((y * 64 + x) * 4)];
            // Cells of 8 x 8 pixels form a checkerboard in which bit c of the id flips column c.
            // For user 1, cell (0,0) sums to 0+0+1, odd and dark; cell (1,1) sums to 1+1+0, even
            // and light.
            const bool light = ((x / 8) + (y / 8) + static_cast<int32_t>(user >> ((x / 8) % 8))) % 2 == 0;
            pixel[0] = light ? r : static_cast<uint8_t>(r / 2);
            pixel[1] = light ? g : static_cast<uint8_t>(g / 2);
            pixel[2] = light ? b : static_cast<uint8_t>(b / 2);
            pixel[3] = 255;
        }
    }
    return image;
}

std::unique_ptr<LoopbackStoreClient> LoopbackStoreClient::start(const std::string& runtimeFolder,
                                                                const std::string& saveFolder, const LoopbackUser& user,
                                                                const FaultSettings& faults, std::string& error)
{
    // Plain new because the constructor is private, out of std::make_unique's reach. It cannot
    // report a failed socket itself, so that is checked here, before the user file is written.
    std::unique_ptr<LoopbackStoreClient> client(new LoopbackStoreClient(runtimeFolder, saveFolder, user, faults));
    if (!client->_transport.is_open()) {
        error = "cannot open a UDP socket on 127.0.0.1";
        return nullptr;
    }
    client->write_user_file();
    return client;
}

LoopbackStoreClient::LoopbackStoreClient(const std::string& runtimeFolder, const std::string& saveFolder,
                                         const LoopbackUser& user, const FaultSettings& faults)
    : _runtimeFolder(runtimeFolder), _user(user), _folders(runtimeFolder), _files(saveFolder), _transport(faults)
{
}

// Leaving passes on a lobby we own and removes our entry. Answers still pending are dropped
// without being run.
LoopbackStoreClient::~LoopbackStoreClient() { leave_lobby(); }

void LoopbackStoreClient::write_user_file() const
{
    // A failure below is logged and the client runs on. A copy that finds no file for this user
    // gets an empty persona_name() and no avatar.
    make_private_folder(_runtimeFolder + "/users");
    try {
        utils::replace_file_atomically(_runtimeFolder + "/users/" + std::to_string(_user.id),
                                       write_records(userKind, {{"name", _user.name}, {"avatar", _user.hasAvatar ? "1" : "0"}}));
    } catch (const std::exception& error) {
        log_store(error.what(), utils::LogImportanceEnum::error);
    }
}

// A file that does not read, does not parse or lacks the field gives the same empty answer, so
// callers choose their own fallback.
std::optional<std::string> LoopbackStoreClient::user_field(uint64_t user, std::string_view field) const
{
    std::string text;
    if (read_small_file(_runtimeFolder + "/users/" + std::to_string(user), 4096, text) != FileReadResult::ok) return std::nullopt;
    if (const auto lines = read_records(userKind, text))
        for (const RecordLine& line : *lines)
            if (line.size() == 2 && line[0] == field) return line[1];
    return std::nullopt;
}

std::string LoopbackStoreClient::persona_name(uint64_t user)
{
    if (user == _user.id) return _user.name;
    return user_field(user, "name").value_or("");
}

void LoopbackStoreClient::request_avatar(uint64_t user)
{
    later([this, user] {
        // A missing field compares unequal to "1", so a user without a readable file counts as
        // having no avatar and listeners get a null image.
        const bool hasAvatar = user == _user.id ? _user.hasAvatar : user_field(user, "avatar") == "1";
        if (!hasAvatar) return tell([&](StoreListener& listener) { listener.on_avatar(user, nullptr); });
        const AvatarImage image = generated_avatar(user);
        // The image is local to this closure: the pointer holds only during the call, and a
        // listener that keeps the picture must copy it.
        tell([&](StoreListener& listener) { listener.on_avatar(user, &image); });
    });
}

void LoopbackStoreClient::reset_all_stats(bool achievementsToo)
{
    if (achievementsToo) _files.reset_achievements(_user.id);
}

std::shared_ptr<StoreLeaderboard> LoopbackStoreClient::find_or_create_leaderboard(const std::string& name)
{
    auto board = std::make_shared<StoreLeaderboard>();
    board->name = name;
    later([board] { board->known = true; });
    return board;
}

void LoopbackStoreClient::upload_score_keep_best(const std::shared_ptr<StoreLeaderboard>& board, int32_t score)
{
    later([this, name = board->name, score] {
        if (!_files.upload_best(name, _user.id, score)) log_store("score not kept on " + name, utils::LogImportanceEnum::error);
    });
}

void LoopbackStoreClient::download_entries(const std::shared_ptr<StoreLeaderboard>& board, LeaderboardRange range,
                                           int32_t start, int32_t end)
{
    // Raised at once and not in the closure, so the query shows as under way before the pump
    // answers it.
    board->querying = true;
    later([this, board, range, start, end] { answer_download(_files, *board, range, start, end, _user.id); });
}

void LoopbackStoreClient::create_lobby(LobbyTypeEnum type, int32_t memberLimit)
{
    later([this, type, memberLimit] {
        // A client has one _entry and so one lobby at a time. The old lobby is gone even when the
        // new one cannot be made.
        leave_lobby();
        LobbyRecord record;
        record.type = type;
        record.memberLimit = std::max(memberLimit, 1);
        record.appId = gameAppId;
        const uint64_t lobby = _folders.create(record, _transport.port(), _user.id, _entry);
        if (lobby == 0) return tell([](StoreListener& listener) { listener.on_lobby_created(false, 0); });
        // The caches are filled before anyone is told, so a listener asking current_lobby() or
        // lobby_members() already gets the new lobby.
        enter_lobby(lobby);
        tell([&](StoreListener& listener) { listener.on_lobby_created(true, lobby); });
        tell([&](StoreListener& listener) { listener.on_lobby_joined(true, lobby); });
    });
}

void LoopbackStoreClient::join_lobby(uint64_t lobby)
{
    later([this, lobby] {
        leave_lobby();
        const JoinResult result = _folders.join(lobby, _transport.port(), _user.id, _entry);
        if (result != JoinResult::joined) {
            log_store("cannot join lobby " + std::to_string(lobby) +
                          join_failure_text(result),
                      utils::LogImportanceEnum::warning);
            return tell([&](StoreListener& listener) { listener.on_lobby_joined(false, lobby); });
        }
        enter_lobby(lobby);
        tell([&](StoreListener& listener) { listener.on_lobby_joined(true, lobby); });
    });
}

void LoopbackStoreClient::enter_lobby(uint64_t lobby)
{
    _lobby = lobby;
    // An unreadable record becomes an empty one here; if it still does not read, the refresh
    // ending this same pump forgets the lobby.
    _record = _folders.read(lobby).value_or(LobbyRecord{});
    // Members present on entry, ourselves included, count as reported already: refresh_lobby()
    // announces only later arrivals.
    _members = _folders.live_members(lobby);
    _routes = _members;
}

void LoopbackStoreClient::leave_lobby()
{
    if (_lobby == 0) return;
    _folders.leave(_lobby, _user.id, _entry);
    forget_lobby();
}

void LoopbackStoreClient::forget_lobby()
{
    // Goes through _routes and not _members: a lookup between pumps may have added a member there
    // that the transport already has a peer for.
    for (const MemberRecord& member : _routes) _transport.forget(member.user);
    _lobby = 0;
    _record = {};
    _members.clear();
    _routes.clear();
    _accepted.clear();
}

void LoopbackStoreClient::set_lobby_member_limit(int32_t limit)
{
    // Only the owner may change the limit. Zero is let through here, while create_lobby() raises
    // it to 1.
    if (_lobby == 0 || _record.owner != _user.id || limit < 0) return;
    const auto change = [limit](LobbyRecord& record) {
        record.memberLimit = limit;
        return true;
    };
    if (_folders.update(_lobby, change)) _record.memberLimit = limit;
}

std::vector<uint64_t> LoopbackStoreClient::lobby_members() const
{
    std::vector<uint64_t> users;
    for (const MemberRecord& member : _members) users.push_back(member.user);
    return users;
}

void LoopbackStoreClient::set_lobby_data(const std::string& key, const std::string& value)
{
    if (_lobby == 0 || _record.owner != _user.id) return;
    if (same_key(key, "appid") || !LobbyFolders::metadata_fits(key, value)) {
        log_store("lobby metadata refused: " + key, utils::LogImportanceEnum::warning);
        return;
    }
    // Refused when set, with the lobby kept as it was: a lobby file past its
    // size would make every copy, the owner's too, lose the lobby.
    std::string refusal;
    LobbyRecord kept;
    const bool written = _folders.update(_lobby, [&](LobbyRecord& record) {
        // Replacing a value needs no free place: with 64 keys set, a new value for one of them is
        // still taken, while a 65th key is refused.
        auto same = std::find_if(record.metadata.begin(), record.metadata.end(), [&](const auto& p) { return p.first == key; });
        if (same != record.metadata.end()) same->second = value;
        else if (record.metadata.size() < maxMetadataCount) record.metadata.emplace_back(key, value);
        else refusal = std::to_string(maxMetadataCount) + " keys set already";
        if (refusal.empty() && !LobbyFolders::fits_in_file(record)) refusal = "the lobby's file would pass its size";
        if (!refusal.empty()) return false;  // nothing is written
        kept = record;
        return true;
    });
    if (!refusal.empty()) log_store("lobby metadata refused: " + key + ": " + refusal, utils::LogImportanceEnum::warning);
    if (!written) return;
    // The cache takes the new metadata now, so refresh_lobby() will see no difference; that is why
    // the event is queued here. The id is captured because _lobby may have changed by then.
    _record = std::move(kept);
    later([this, lobby = _lobby] { tell([&](StoreListener& listener) { listener.on_lobby_data_updated(lobby); }); });
}

MetadataPairs LoopbackStoreClient::lobby_data() const { return _lobby ? answered_metadata(_record) : MetadataPairs{}; }

void LoopbackStoreClient::request_lobby_list(const MetadataPairs& filters, int32_t maxResults)
{
    _listFinished = false;
    later([this, filters, maxResults] {
        std::vector<std::shared_ptr<const StoreLobbyListing>> listed;
        for (StoreLobbyListing& listing : list_lobbies(filters, std::clamp(maxResults, 0, maxListedLobbies)))
            listed.push_back(std::make_shared<StoreLobbyListing>(std::move(listing)));
        // List and flag are set before listeners are told, so they can read the result inside the
        // call. A listing held by a caller outlives the next list.
        _listed = std::move(listed);
        _listFinished = true;
        const auto count = static_cast<int32_t>(_listed.size());
        tell([&](StoreListener& listener) { listener.on_lobby_list_updated(count); });
    });
}

std::vector<StoreLobbyListing> LoopbackStoreClient::list_lobbies(const MetadataPairs& filters, int32_t maxResults)
{
    std::vector<StoreLobbyListing> listed;
    for (const uint64_t lobby : _folders.lobby_ids()) {
        // Counts listed lobbies only; those skipped below use up none of maxResults.
        if (static_cast<int32_t>(listed.size()) >= maxResults) break;
        const auto record = _folders.read(lobby);
        if (!record || record->type != LobbyTypeEnum::publicLobby || !matches(*record, filters)) continue;
        const auto members = _folders.live_members(lobby);
        if (members.empty()) {
            _folders.remove_if_abandoned(lobby);
            continue;
        }
        // A lobby its host did not name is listed by its host's name, as a
        // store lists it: a player picks a game by whose it is.
        std::string name = lobby_name(*record);
        if (name.empty()) name = persona_name(record->owner);
        listed.push_back({lobby, std::move(name), static_cast<int32_t>(members.size()), record->memberLimit,
                          answered_metadata(*record)});
    }
    return listed;
}

void LoopbackStoreClient::run_callbacks()
{
    std::vector<std::function<void()>> answers;
    // Swapped out first, so an answer may queue another without disturbing this loop; the new one
    // waits for the next pump. The refresh comes last and sees any lobby these answers entered.
    answers.swap(_pending);
    for (auto& answer : answers) answer();
    refresh_lobby();
}

void LoopbackStoreClient::refresh_lobby()
{
    if (_lobby == 0) return;
    const auto record = _folders.read(_lobby);
    std::vector<MemberRecord> members = _folders.live_members(_lobby);
    const auto holds = [](const std::vector<MemberRecord>& list, uint64_t user) {
        return std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.user == user; });
    };
    // Finding ourselves in the list also proves it is not empty, which members.front() below
    // relies on.
    if (!record || !holds(members, _user.id)) {
        // The lobby went away under us: the store no longer reports one.
        log_store("lost lobby " + std::to_string(_lobby), utils::LogImportanceEnum::warning);
        // Only the entry is let go, without leave(). Listeners get no event; current_lobby() turns
        // 0.
        _entry.release();
        forget_lobby();
        return;
    }
    const std::vector<MemberRecord> before = std::move(_members);
    // Compared before the next line overwrites the cache, or no change would ever show.
    const bool metadataChanged = record->metadata != _record.metadata;
    _record = *record;
    // The owner was killed: the first member left takes the lobby over.
    if (!holds(members, _record.owner) && members.front().user == _user.id &&
        _folders.update(_lobby, [this](LobbyRecord& kept) {
            // Join order lets the copies agree on the heir. With members 5, 7 and 9 and owner 5
            // killed, user 7 writes itself in; 9 is not first, writes nothing and reads the new
            // owner at a later pump.
            kept.owner = _user.id;
            return true;
        }))
        _record.owner = _user.id;
    _members = std::move(members);
    _routes = _members;
    const uint64_t lobby = _lobby;
    for (const MemberRecord& member : before) {
        if (holds(_members, member.user)) continue;
        // A user who comes back must start clean, with a new packet stream and a fresh connection
        // request.
        _transport.forget(member.user);
        _accepted.erase(member.user);
        tell([&](StoreListener& listener) { listener.on_lobby_member_changed(LobbyMemberChange::left, member.user, member.user); });
    }
    for (const MemberRecord& member : _members)
        if (!holds(before, member.user))
            tell([&](StoreListener& listener) { listener.on_lobby_member_changed(LobbyMemberChange::entered, member.user, member.user); });
    if (metadataChanged) tell([&](StoreListener& listener) { listener.on_lobby_data_updated(lobby); });
}

void LoopbackStoreClient::update_networking()
{
    _mayRefreshMembers = true;
    _transport.poll(*this);
}

std::optional<uint64_t> LoopbackStoreClient::user_of_port(uint16_t port)
{
    // The first pass searches the known routes; on a miss the list is read again for a second
    // pass. Another unknown port in the same update finds the flag down and gives up, so a burst
    // of stray datagrams costs one read. Only _routes is renewed, leaving refresh_lobby() to
    // report the newcomer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const MemberRecord& member : _routes)
            if (member.port == port) return member.user;
        // A member may have joined since the last pump: look once per update.
        if (!_mayRefreshMembers || _lobby == 0) break;
        _mayRefreshMembers = false;
        _routes = _folders.live_members(_lobby);
    }
    return std::nullopt;
}

void LoopbackStoreClient::deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel)
{
    if (!_accepted.contains(sender)) {
        bool accepted = false;
        // The call stands left of ||, so every listener is asked even after one has said yes. One
        // yes is enough; a refused sender is asked about again with its next packet.
        tell([&](StoreListener& listener) { accepted = listener.on_connection_request(sender) || accepted; });
        if (!accepted) return log_store("dropped a packet from " + std::to_string(sender) + ": connection not accepted",
                                        utils::LogImportanceEnum::warning);
        _accepted.insert(sender);
    }
    tell([&](StoreListener& listener) { listener.on_packet(sender, bytes, channel); });
}

void LoopbackStoreClient::peer_failed(uint64_t user)
{
    // Called while the transport walks its peers. A listener told at once could leave the lobby
    // and so erase from the map being walked; queueing avoids that.
    later([this, user] { tell([&](StoreListener& listener) { listener.on_connection_failed(user, 1); }); });
}

bool LoopbackStoreClient::send_packet(uint64_t user, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel)
{
    const auto find = [&] { return std::find_if(_routes.begin(), _routes.end(), [&](const auto& m) { return m.user == user; }); };
    auto member = find();
    if (member == _routes.end() && _lobby != 0) {  // it may have joined since the last pump
        // Unlike in user_of_port(), the list is read again on each send to an unknown user.
        _routes = _folders.live_members(_lobby);
        member = find();
    }
    return member != _routes.end() && _transport.send(user, member->port, bytes, type, channel);
}

}  // namespace platform::loopback
