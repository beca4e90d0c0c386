#pragma once
// Where the program finds its shipped data and keeps the user's files.
//
// get_data_folder: the data folder, chosen on the first call and kept:
// "../KEX4/.bin.build/data" when that development folder exists, else
// "../../KEX4/.bin.build/data" when that one exists, else "../data" (all
// relative to the working directory, returned as written). Every call raises
// Exception "Could not find data folder: " + path while the chosen folder does
// not exist.
//
// get_save_file_path: the path of a file in the per-user save folder
// "Kexorin 4 Save and Config" (an empty name gives the folder itself), under
// the operating system's per-user data folder as SDL names the platform:
// Linux: $XDG_DATA_HOME when set and not empty, else $HOME + "/.local/share";
// Mac OS X: $HOME + "/Library/Application Support". Without a usable HOME the
// home folder of the user's account entry is used. Any other platform raises
// Exception "SDL platform unhandled: " + platform name. Nothing is created.
//
// Threads: any; the data folder choice is made once under a lock.

#include <optional>
#include <string>

namespace platform {

std::string get_data_folder();
// Whether the folder chosen is one of the two development folders (false
// until a folder is chosen).
bool uses_development_data_folder();
// Replaces the choice by a folder given on the command line ("-data"),
// before anything reads the data folder. It is no development folder.
void set_data_folder(std::string folder);
std::string get_save_file_path(const std::string& fileName);
// The same rule for a platform named as SDL names it ("Linux", "Mac OS X").
std::string get_save_file_path_for_platform(const std::string& platformName, const std::string& fileName);

// For tests only: a folder pins the data folder to it (the existence check
// still applies); nullopt forgets any choice, so the next call chooses again
// from the working directory. Not for use while loading threads run.
void set_data_folder_for_tests(std::optional<std::string> folder);

}  // namespace platform
