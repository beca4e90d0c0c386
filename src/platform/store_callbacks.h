#pragma once
// The store callbacks the program registers on its client: lobby events move
// the lobby state and keep lobby metadata, connection events are logged (a
// request accepted), packets go to platform::p2pDataReceivedHandler and
// avatars to the profile requests. Every line: category "online", info.

#include "store/store_client.h"

namespace platform {

class StoreCallbacks final : public StoreListener {
public:
    void on_lobby_created(bool success, uint64_t lobby) override;
    void on_lobby_joined(bool success, uint64_t lobby) override;
    void on_lobby_data_updated(uint64_t lobby) override;
    void on_lobby_list_updated(int32_t lobbyCount) override;
    void on_join_requested(uint64_t lobby) override;
    void on_user_invited(uint64_t lobby, uint64_t user) override;
    void on_lobby_member_changed(LobbyMemberChange change, uint64_t initiator, uint64_t affected) override;
    bool on_connection_request(uint64_t user) override;
    void on_connection_failed(uint64_t user, int32_t error) override;
    void on_packet(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) override;
    void on_avatar(uint64_t user, const AvatarImage* image) override;
};

}  // namespace platform
