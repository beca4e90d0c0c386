#include "_VuvoViduVer/MetaGame/program/save_folder_steps.h"

#include "core/exception_type_name.h"
#include "core/exceptions.h"
#include "core/regular_file.h"
#include "core/utils_files.h"
#include "core/utils_version.h"
#include "framework/data_folders.h"
#include "platform/save_files.h"
#include "framework/xna_fatal_box.h"
#include "persistence/type_of.h"
#include "schema/configuration.h"
#include "schema/save_game.h"

#include <filesystem>

namespace program {

namespace {

std::string message_of(const std::exception& error)
{
    if (const auto* exception = dynamic_cast<const Exception*>(&error)) return exception->message();
    return error.what();
}

constexpr const char* saveFileName = "Save.bin";
constexpr const char* configFileName = "Config.txt";

void create_folder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path))
        throw IOException((error ? error.message() : std::string("Not a folder")) + ": '" + path + "'");
}

}  // namespace

std::string save_game_folder_error_text(const std::string& saveFolder, const std::exception& error, const std::string& version)
{
    const std::string q = "\"";
    std::filesystem::path folder(saveFolder);
    if (!folder.has_filename()) folder = folder.parent_path();  // a trailing separator
    const std::string parent = folder.parent_path().string();
    // Advice that holds where the game runs: the folder lies in the player's
    // home, which only ownership, permissions or a full or read-only disk
    // keep the game from writing to.
    return "An error occured while creating the game save data at " + q + saveFolder + q +
           ", preventing the game to correctly launch.\n\nRemedy(s) to try:\n- Check that " + q + parent + q +
           " is a folder you own and may write to, and that its disk is neither full nor read-only.\n- Manually "
           "create the folder " + q + folder.string() + q + " and relaunch the game.\n\n" + version +
           "\nException type: " + utils::exception_type_name(error) + "\nException message: " + message_of(error) + "\n";
}

void show_save_game_folder_error_and_exit(const std::string& title, const std::exception& error)
{
    xna::show_runtime_error_message_box_and_exit(
        title, save_game_folder_error_text(platform::get_save_file_path(""), error, utils::get_version_identifier(" ", std::nullopt)));
}

void run_save_folder_step(const std::string& title, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        show_save_game_folder_error_and_exit(title, error);
    }
}

void create_save_folder_and_files()
{
    run_save_folder_step("Can not create save directory.", [] { create_folder(platform::get_save_file_path("")); });
    if (config->saveReplays)
        run_save_folder_step("Can not create replays directory.", [] { create_folder(platform::get_save_file_path("Replays")); });
    // A write killed half-way leaves the kept file whole but its temporary behind.
    utils::remove_stray_temporaries(platform::get_save_file_path(""));
    utils::remove_stray_temporaries(platform::get_save_file_path("Replays"));
    // A missing file is written from the fresh records before anything reads it.
    if (!std::filesystem::exists(platform::get_save_file_path(saveFileName)))
        run_save_folder_step("Can not create game save.", [] { platform::save_save_game(box(saveGame)); });
    if (!std::filesystem::exists(platform::get_save_file_path(configFileName)))
        run_save_folder_step("Can not create configuration file.", [] { platform::save_config(box(config)); });
    // Opened without waiting: a FIFO in their place must not hold the start up.
    run_save_folder_step("Can not read game save.",
                         [] { utils::open_and_close_for_reading(platform::get_save_file_path(saveFileName)); });
    run_save_folder_step("Can not read configuration file.",
                         [] { utils::open_and_close_for_reading(platform::get_save_file_path(configFileName)); });
}

}  // namespace program
