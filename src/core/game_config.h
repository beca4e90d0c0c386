#pragma once
// Build-wide constants of the game: its short name, the branch the build comes
// from (the version tag of lobbies and of the version identifier) and the
// names of the texture containers and their tables in the data folder (entry
// i of each array names container i and its table). They sit in core because
// every layer reads them, from the version text up to the asset cache.
// Compile-time constants: free to read from any thread, even during static
// initialisation.

#include <array>
#include <string_view>

namespace game_config {

inline constexpr std::string_view shortGameName = "KEX4";
inline constexpr std::string_view branchName = "release08";

inline constexpr std::array<std::string_view, 3> textureBigfileNameArray = {"textures", "textures02", "textures08"};
inline constexpr std::array<std::string_view, 3> textureTableNameArray = {"texture_table", "texture_table02", "texture_table08"};

} // namespace game_config
