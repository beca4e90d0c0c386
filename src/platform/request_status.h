#pragma once
// The state of an asynchronous store request (leaderboard content, user
// profile) and of a lobby join.

#include <cstdint>

enum class RequestStatusEnum : int32_t { inactive = 0, pending = 1, success = 2, fail = 3 };
