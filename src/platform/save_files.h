#pragma once
// The player's files in the save folder (platform::get_save_file_path):
// "Config.txt" (the settings, in the settings text format), "Save.bin" (the
// save game, one protobuf message), "Save.temp.bin" (the save game as last
// written, kept) and dated backups "<file time>.savebackup.bin", where the
// file time is the UTC time of the backup in 100-nanosecond ticks since
// 1601-01-01, in decimal digits. Backups are never deleted or replaced: at
// most one is made per save that comes more than a day after the previous.
//
// Every file is written through utils::replace_file_atomically or, for a
// backup, utils::create_file_atomically (core/utils_files.h), so a crash or a
// kill at any moment leaves "Save.bin", "Save.temp.bin" and each backup
// whole (old or new); start-up needs no repair. A save game is read into a
// copy of the live record and copied back only when the whole read
// succeeded: a failed read leaves the live record as it was, and members
// absent from the file keep the live record's values.
//
// A save-game file is read only when it is a regular file of at most 64 MiB
// (core/regular_file.h: a link to a device or a FIFO is refused without
// waiting on it, a larger file unread); an empty one, and a "Save.bin" that
// is only the start of "Save.temp.bin" (every save writes both alike), is
// damaged like one that does not parse: the program never writes either. A
// "Config.txt" that is no regular file or is past the settings' size is
// refused unread too, and moved aside whole as "Config.txt.bad" (one that
// reads badly is copied there) before the settings are written again.
//
// A read failure at start-up opens the recovery box "Error reading game
// save" ("Retry", "Load Backup" newest first or "No Backup.", "Exit"), which
// ends only with a successful read or with "Exit", which ends the process
// with exit code 1. The copies "Load Backup" offers are the backups and, when
// it reads, "Save.temp.bin" (the latest progress when only "Save.bin" was
// damaged), newest first by write time. A recovery never loses a readable
// copy: having read another one, it keeps a readable "Save.temp.bin" as the
// backup of its own time before the next save replaces it. The box and the
// clock are the replaceable xna::buttonMessageBoxHandler and saveFilesClock.
//
// Main thread only: the writes block the frame that asks for them.

#include "persistence/type.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace platform {

using SaveClock = std::function<std::chrono::system_clock::time_point()>;

// The current time; tests replace it.
extern SaveClock saveFilesClock;
// The newest backup's time: the earliest time until the first start-up read,
// which raises it to the newest backup's last write time; then the time of
// each backup made.
extern std::chrono::system_clock::time_point mostRecentSaveBackupTime;

// Orders two files by last write time, newest first: -1 when a is newer, 1
// when b is newer, 0 when equal.
int32_t file_path_most_recent_first_comparer(const std::string& a, const std::string& b);

// Writes the settings record to "Config.txt" with the settings text writer;
// a failure is reported on the console and leaves the file as it was.
void save_config(const Object& settings);

// The start-up read: "Config.txt" into settings (a missing file leaves the
// defaults), then, when "Save.bin" exists, it into saveGame, with the
// recovery box on failure. A missing "Save.bin" logs "Save file does not
// exist: " and its path.
void initial_load_config_and_optionaly_save(const Object& saveGame, const Object& settings);
// The recovery box after the failed read of "Save.bin" (error): returns once
// a read succeeded, or ends the process.
void try_load_save_backups(const Object& saveGame, const std::exception& error);

// Writes saveGame to "Save.temp.bin" and "Save.bin", then a backup when the
// newest is more than a day old. A null saveGame raises
// ArgumentNullException("saveGameObject"); failures to write either file
// raise. A failed backup is logged and tried again at the next save: the
// save game itself is written by then.
void save_save_game(const Object& saveGame);

// Asynchronous loading, for platforms that need it: not this one. Both raise
// InvalidOperationException.
void start_load_save_and_config(const Object& saveGame, const Object& settings);
bool load_save_and_config_is_finished();

// Ends the process after a file error the player chose not to retry: exit
// code 1, without waiting for other threads, through the fatal box's
// replaceable xna::endProcess.
[[noreturn]] void end_process_after_file_error();

}  // namespace platform
