#pragma once
// The LAN store's user id: a random non-zero 64-bit number made on the first
// start and kept in the save folder ("LanStore/user"), so a player keeps one
// id across runs. Reads and writes a small file; main thread.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::lan {

// The kept id, made and written when missing; nothing, with the reason in
// `error`, when the file is unreadable or cannot be written.
std::optional<uint64_t> kept_user_id(const std::string& saveFolder, std::string& error);

}  // namespace platform::lan
