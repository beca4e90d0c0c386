/*
 * Gives the LAN store a user id that stays the same between runs. A stored id is read and checked
 * first; a missing file leads to a new random one, written before it is returned, so a caller
 * never gets an id that was not kept.
 */
#include "store/lan/lan_user.h"

#include "core/utils_files.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <filesystem>
#include <random>

namespace platform::lan {

std::optional<uint64_t> kept_user_id(const std::string& saveFolder, std::string& error)
{
    const std::string folder = saveFolder + "/LanStore";
    const std::string path = folder + "/user";
    std::string text;
    switch (loopback::read_small_file(path, 64, text)) {
    case loopback::FileReadResult::ok: {
        uint64_t id = 0;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        // A file that does not parse, or holds 0, is an error and stays untouched; a fresh id here
        // would change who the player is.
        if (loopback::parse_u64(text, id) && id != 0) return id;
        error = path + " holds no user id";
        return std::nullopt;
    }
    case loopback::FileReadResult::missing: break;
    default: error = path + " does not read"; return std::nullopt;
    }
    std::random_device device;
    // Two 32-bit draws fill the high and low halves; 0 is redrawn, as the read above refuses it.
    uint64_t id = 0;
    while (id == 0) id = (static_cast<uint64_t>(device()) << 32) | device();
    std::error_code failed;
    std::filesystem::create_directories(saveFolder, failed);
    if (!loopback::make_private_folder(folder)) {
        error = "cannot make " + folder;
        return std::nullopt;
    }
    try {
        utils::replace_file_atomically(path, std::to_string(id) + "\n");
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    return id;
}

}  // namespace platform::lan
