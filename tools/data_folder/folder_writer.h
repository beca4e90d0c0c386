#pragma once
// Turns the gathered contents into the folder's files and writes them:
//   "bigfile"                     the records, then their "dependencies";
//   "textures*", "texture_table*" every texture container and table, each
//                                 with all the textures;
//   the other files as added.
//
// write_folder writes every file beside its final name ("<name>.partial")
// first, and renames them over the final names only once all are written,
// so a failed run leaves no half-written file and no temporary behind: the
// folder holds each file as before or as new.
//
// Errors: write_folder raises std::runtime_error naming the file it could
// not write or replace. Threads: any; one writer per folder.

#include "data_folder/folder_contents.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace data_folder {

using Files = std::vector<std::pair<std::string, Bytes>>;  // path inside the folder, bytes

Files folder_files(const FolderContents& contents);
// Writes `files` into `folder` (made with its parents), replacing files of
// the same names and touching nothing else.
void write_folder(const std::filesystem::path& folder, const Files& files);

}  // namespace data_folder
