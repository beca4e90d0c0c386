#pragma once
// The loopback store's shared folder: "kex4-loopback" under
// $XDG_RUNTIME_DIR, or else under the user's own folder
// "<temporary folder>/kex4-store-<uid>" (created 0700). A base folder owned
// by another user or open to group or others is refused: the copies of the
// game trust what they find there.

#include <optional>
#include <string>

namespace platform::loopback {

// The folder (created when missing), or nothing with the reason in `error`.
std::optional<std::string> open_runtime_folder(std::string& error);

// Creates the folder (0700) when missing; false when it cannot be made.
bool make_private_folder(const std::string& path);

}  // namespace platform::loopback
