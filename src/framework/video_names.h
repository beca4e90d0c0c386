#pragma once
// Where cut-scene videos are found, and which names may name one. Video names
// reach a client from the host (the video screens follow the host's menu), so
// a name is used only when it is a plain file name: not empty, no "/" or
// "\\", no NUL, not "." or "..". The file is the name + ".ogv" in the data
// folder's "videos" folder.
//
// Threads: any.

#include <string>
#include <string_view>

namespace platform {

std::string get_video_folder_path();
bool is_plain_video_name(std::string_view name);
// The video's file path; the name must be plain.
std::string video_file_path(std::string_view name);
// True when the name is plain and its ".ogv" file exists.
bool video_exists(std::string_view name);

}  // namespace platform
