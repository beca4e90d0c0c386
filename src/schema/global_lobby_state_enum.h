#pragma once
// The store lobby state of the platform layer: no lobby, a lobby being
// created or joined, or in a lobby as its host or as a client. Persisted in
// game dumps as the plain number.

#include "core/record.h"

#include <cstdint>

enum class GlobalLobbyStateEnum : int32_t { offline = 0, connectingAsHost = 1, connectingAsClient = 2, host = 3, client = 4 };
KEX_ENUM(GlobalLobbyStateEnum, offline, connectingAsHost, connectingAsClient, host, client)
