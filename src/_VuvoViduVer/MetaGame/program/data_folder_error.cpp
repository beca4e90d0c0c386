/*
 * Passes the reason on to the framework's fatal box under this error's fixed title.
 */
#include "_VuvoViduVer/MetaGame/program/data_folder_error.h"

#include "framework/xna_fatal_box.h"

namespace program {

void show_data_folder_error_and_exit(const std::string& message)
{
    xna::show_runtime_error_message_box_and_exit(dataFolderErrorTitle, message);
}

}  // namespace program
