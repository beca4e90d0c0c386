#pragma once
// The seven online messages machines of a lobby exchange, each carried as the
// payload of one packet (platform/p2p_transport.h). A message is written as
// its kind's part (under the kind's number) followed by the sender (1) and
// the sender's lobby (27); reading one that does not begin with a known
// kind's part fails ("No parameterless constructor found for
// online+NetworkMessage"). What each kind does on arrival is the session's
// (online_message_execution.h): records here carry data only.
//
// Threads: plain records; the session uses them on the main thread.

#include "core/list.h"
#include "core/string.h"
#include "core/record.h"
#include "platform/lobby_id.h"
#include "schema/meta_game_global_state.h"
#include "schema/online_records.h"
#include "schema/player_frame_inputs.h"
#include "schema/player_user_data.h"

#include <cstdint>
#include <memory>

namespace online {

class NetworkMessage {
public:
    virtual ~NetworkMessage() = 0;
    MachineId_s messageSender;
    LobbyId_s messageSenderLobby;
};
inline NetworkMessage::~NetworkMessage() = default;

// Host to a new lobby member: begin the join handshake.
class HostToClientStartGameJoinSequenceMessage final : public NetworkMessage {};

// Client to host: the client's own slot table and version.
class ClientToHostGameJoinRequest final : public NetworkMessage {
public:
    std::shared_ptr<InternalAllPlayerSlots> allPlayerSlots;
    String version;
};

class HostToClientGameJoinRequestResponse final : public NetworkMessage {
public:
    enum class ErrorCode : int32_t { success = 0, game_is_full = 1, game_already_joined = 2, version_mismatch = 3 };
    ErrorCode returnCode = ErrorCode::success;
    std::shared_ptr<MetaGameGlobalState> globalState;
    String version;
};

class NewAllPlayerSlotsMessage final : public NetworkMessage {
public:
    std::shared_ptr<InternalAllPlayerSlots> slots;
};

class NewMetaGameGlobalStateMessage final : public NetworkMessage {
public:
    std::shared_ptr<MetaGameGlobalState> metaGameState;
};

// One player's inputs of consecutive frames from firstFrameId, with the
// sender's counter now and the latest counter value it received.
class PlayerInputContextArrayMessage final : public NetworkMessage {
public:
    List<com_to_meta_game::PlayerFrameInputs_s> inputArray = List<com_to_meta_game::PlayerFrameInputs_s>::make();
    int32_t firstFrameId = 0;
    int32_t sessionId = 0;
    int32_t playerId = 0;
    int64_t sentTimestamp = 0;
    int64_t receivedTimestamp = 0;
};

class PlayerUserDataMessage final : public NetworkMessage {
public:
    std::shared_ptr<PlayerUserData> playerUserData;
    std::shared_ptr<MachineControllerPair> playerDevice = std::make_shared<MachineControllerPair>();
};

}  // namespace online

KEX_CLASS(online::NetworkMessage,
    KEX_FIELD(1, messageSender),
    KEX_FIELD(27, messageSenderLobby),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)
KEX_SUBCLASS(online::ClientToHostGameJoinRequest, online::NetworkMessage, 2,
    KEX_FIELD(1, allPlayerSlots),
    KEX_FIELD(2, version))
KEX_ENUM(online::HostToClientGameJoinRequestResponse::ErrorCode, success, game_is_full, game_already_joined, version_mismatch)
KEX_SUBCLASS(online::HostToClientGameJoinRequestResponse, online::NetworkMessage, 3,
    KEX_FIELD(1, returnCode),
    KEX_FIELD(2, globalState),
    KEX_FIELD(3, version))
KEX_SUBCLASS(online::NewAllPlayerSlotsMessage, online::NetworkMessage, 4,
    KEX_FIELD(1, slots))
KEX_SUBCLASS(online::PlayerInputContextArrayMessage, online::NetworkMessage, 11,
    KEX_FIELD(1, inputArray),
    KEX_FIELD(2, firstFrameId),
    KEX_FIELD(3, sessionId),
    KEX_FIELD(4, playerId),
    KEX_FIELD(5, sentTimestamp),
    KEX_FIELD(6, receivedTimestamp))
KEX_SUBCLASS(online::NewMetaGameGlobalStateMessage, online::NetworkMessage, 25,
    KEX_FIELD(1, metaGameState))
KEX_SUBCLASS(online::PlayerUserDataMessage, online::NetworkMessage, 26,
    KEX_FIELD(1, playerUserData),
    KEX_FIELD(2, playerDevice))
KEX_SUBCLASS(online::HostToClientStartGameJoinSequenceMessage, online::NetworkMessage, 28)
