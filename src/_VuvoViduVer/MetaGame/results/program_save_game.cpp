/*
 * Writes the save game in a loop that ends only with a successful write or with the process. A
 * failed write is turned into a message that gives the file path, remedies, the version and the
 * exception's type and text.
 */
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"

#include "core/exception_type_name.h"
#include "core/utils_version.h"
#include "persistence/type_of.h"
#include "framework/data_folders.h"
#include "platform/save_files.h"
#include "framework/xna_message_box.h"
#include "schema/save_game.h"

#include <optional>
#include <string>

namespace program {

namespace {

std::string write_failure_message(const std::exception& error)
{
    // Error reports carry no stack trace: that part of the text stays empty.
    return "An error occured while writing the save data file \"" + platform::get_save_file_path("Save.bin") +
           "\", preventing the game to correctly launch.\r\n\r\nRemedy(s) to try: \r\n- Update your Windows security "
           "settings to disable the \"Controller Folder Access\" in the \"Ransomware Protection\" section. \r\n  You can "
           "access it throught Windows Security / Virus & Threat Protection section. \r\n\r\n- Press Retry.\r\n\r\n\r\n" +
           utils::get_version_identifier(" ", std::nullopt) + "\r\nException type: " + utils::exception_type_name(error) +
           "\r\nException message: " + error.what() + "\r\nException stack trace: \r\n\r\n";
}

}  // namespace

void save_save_game()
{
    for (;;) {
        try {
            // The save is boxed again on each pass, so a retry writes what saveGame holds at that
            // moment.
            platform::save_save_game(box(saveGame));
            return;
        } catch (const std::exception& error) {
            // An answer of true leaves the catch block and the loop starts the next write; only a
            // refusal ends the process.
            if (!xna::show_runtime_error_can_retry("Can not write game save.", write_failure_message(error)))
                platform::end_process_after_file_error();
        }
    }
}

}  // namespace program
