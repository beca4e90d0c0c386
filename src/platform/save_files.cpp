#include "platform/save_files.h"

#include "core/exception_type_name.h"
#include "core/exceptions.h"
#include "core/regular_file.h"
#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/utils_version.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/settings_text.h"
#include "framework/data_folders.h"
#include "framework/xna_fatal_box.h"
#include "framework/xna_message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

SaveClock saveFilesClock = [] { return std::chrono::system_clock::now(); };
std::chrono::system_clock::time_point mostRecentSaveBackupTime = std::chrono::system_clock::time_point::min();

namespace {

using TimePoint = std::chrono::system_clock::time_point;

constexpr const char* backupEnding = ".savebackup.bin";
// 100-nanosecond ticks from 1601-01-01 to 1970-01-01, both UTC.
constexpr int64_t fileTimeOfUnixEpoch = 116444736000000000;

struct ErrorText {
    std::string type;
    std::string message;
};

ErrorText describe(const std::exception& error)
{
    return {utils::exception_type_name(error), error.what()};
}

TimePoint last_write_time(const std::string& path)
{
    return std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path));
}

// Every backup in the save folder (not its sub-folders), in folder order.
std::vector<std::string> list_backups()
{
    std::vector<std::string> backups;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(get_save_file_path(""), ignored)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ignored) && name.ends_with(backupEnding)) backups.push_back(entry.path().string());
    }
    return backups;
}

// No save game comes near this (the program writes them at hundreds of kB):
// a file past it is refused before it is read.
constexpr int64_t maxSaveGameFileBytes = int64_t{64} << 20;

std::string save_bin_path() { return get_save_file_path("Save.bin"); }
std::string temporary_path() { return get_save_file_path("Save.temp.bin"); }

// Every save writes the same bytes to "Save.temp.bin" and then "Save.bin": a
// "Save.bin" that is only the start of "Save.temp.bin" was cut.
void refuse_cut_save_bin(const std::string& bytes)
{
    std::string last;
    try {
        last = utils::read_regular_file(temporary_path(), maxSaveGameFileBytes);
    } catch (const std::exception&) {
        return;  // nothing to judge it by
    }
    if (last.size() > bytes.size() && last.starts_with(bytes))
        throw EndOfStreamException("The save game file ends early: its " + std::to_string(bytes.size()) +
                                   " bytes are the start of the " + std::to_string(last.size()) + " last written to '" +
                                   temporary_path() + "': '" + save_bin_path() + "'");
}

// The bytes of a save-game file, refused when the program cannot have
// written them: not a regular file, too large, or empty (every save game
// holds its story slots).
std::string read_save_game_file(const std::string& path)
{
    std::string bytes = utils::read_regular_file(path, maxSaveGameFileBytes);
    if (bytes.empty()) throw EndOfStreamException("The save game file is empty: '" + path + "'");
    if (path == save_bin_path()) refuse_cut_save_bin(bytes);
    return bytes;
}

void read_save_game_file_into(const Object& record, const std::string& path)
{
    read_save_game_file(path);  // refuses what the program cannot have written before the record is touched
    reflection::bin_deserialize_save_game_from_file_to_object(path, record, maxSaveGameFileBytes);
}

// Whether the file holds a whole save game (read into a throwaway copy).
bool reads_as_save_game(const Object& saveGame, const std::string& path)
{
    try {
        read_save_game_file_into(reflection::deep_clone(saveGame), path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a recovery offers, newest first: the backups and, when it reads,
// "Save.temp.bin", which every save writes just before "Save.bin" and so
// holds the latest progress when only "Save.bin" was damaged (it goes first
// among files of one time).
std::vector<std::string> recovery_copies_newest_first(const Object& saveGame)
{
    std::vector<std::string> copies;
    const std::string temporary = temporary_path();
    if (reads_as_save_game(saveGame, temporary)) copies.push_back(temporary);
    for (std::string& backup : list_backups()) copies.push_back(std::move(backup));
    std::stable_sort(copies.begin(), copies.end(), [](const std::string& a, const std::string& b) {
        return file_path_most_recent_first_comparer(a, b) < 0;
    });
    return copies;
}

std::string backup_name(TimePoint utcNow)
{
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
        utcNow.time_since_epoch());
    return std::to_string(ticks.count() + fileTimeOfUnixEpoch) + backupEnding;
}

// Local time as month/day/year hours:minutes:seconds.
std::string general_date_time(TimePoint time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

// Reads the file into a copy of the live record and copies the result back
// only when the whole read succeeded.
void read_save_game(const Object& saveGame, const std::string& path)
{
    const Object copy = reflection::deep_clone(saveGame);
    read_save_game_file_into(copy, path);
    reflection::deep_copy(saveGame.type(), copy, saveGame);
}

std::string read_failure_message(const std::string& path, const std::string& backupLine, const ErrorText& error)
{
    // Error reports carry no stack trace: that part of the text stays empty.
    return "An error occured while reading the save data file \"" + path + "\", it may be corrupted.\r\n\r\n" + backupLine +
           "\r\n\r\n" + utils::get_build_svn_revision() + "\r\nException type: " + error.type +
           "\r\nException message: " + error.message + "\r\nException stack trace: \r\n\r\n";
}

// A backup of the bytes just saved. A failure is logged, not raised:
// "Save.bin" is written by then, and the next save tries again.
void make_backup(std::string_view bytes, TimePoint now)
{
    const std::string path = get_save_file_path(backup_name(now));
    try {
        utils::create_file_atomically(path, bytes);
    } catch (const std::exception& error) {
        utils::log_write_line("Could not create a save backup: " + path + " " + error.what(), utils::LogImportanceEnum::error);
        return;
    }
    utils::log_write_line("Created a save backup: " + path, utils::LogImportanceEnum::info);
    mostRecentSaveBackupTime = now;
}

// The next save writes "Save.temp.bin": after recovering another copy, a
// readable one is kept first as the backup of its own time (never
// replacing a file), so the recovery loses none of the copies it found.
void keep_readable_temporary(const Object& saveGame, const std::string& recovered)
{
    const std::string temporary = temporary_path();
    if (recovered == temporary || !reads_as_save_game(saveGame, temporary)) return;
    const std::string kept = get_save_file_path(backup_name(last_write_time(temporary)));
    try {
        utils::create_file_atomically(kept, read_save_game_file(temporary));
        // Recoveries order copies by write time: it keeps the time it was saved at.
        std::filesystem::last_write_time(kept, std::filesystem::last_write_time(temporary));
        utils::log_write_line(temporary + " kept as " + kept + " before the next save replaces it", utils::LogImportanceEnum::warning);
    } catch (const std::exception& error) {
        utils::log_write_line(temporary + " could not be kept: " + error.what(), utils::LogImportanceEnum::error);
    }
}

// Start-up writes the settings again right after reading them: a file that
// did not read would be lost, so it is kept beside first. One refused unread
// (no regular file, or too large for settings) is moved aside, not copied:
// a copy would cost what the refusal saved.
void keep_unreadable_config(const std::string& path)
{
    const std::string kept = path + ".bad";
    std::error_code error;
    const bool wasRead = std::filesystem::is_regular_file(path, error) &&
                         std::filesystem::file_size(path, error) <= static_cast<uintmax_t>(simple_serializer::maxFileBytes);
    if (wasRead)
        std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, error);
    else
        std::filesystem::rename(path, kept, error);
    if (error) {
        utils::log_write_line(path + " could not be read nor kept: " + error.message(), utils::LogImportanceEnum::error);
        return;
    }
    utils::log_write_line(path + " could not be read; kept as " + kept + ", the settings it did not give are the defaults",
                          utils::LogImportanceEnum::warning);
}

}  // namespace

int32_t file_path_most_recent_first_comparer(const std::string& a, const std::string& b)
{
    const TimePoint timeA = last_write_time(a);
    const TimePoint timeB = last_write_time(b);
    if (timeA > timeB) return -1;
    if (timeB > timeA) return 1;
    return 0;
}

void save_config(const Object& settings)
{
    simple_serializer::serialize(settings, get_save_file_path("Config.txt"), false);
}

void initial_load_config_and_optionaly_save(const Object& saveGame, const Object& settings)
{
    const std::string configPath = get_save_file_path("Config.txt");
    if (!simple_serializer::deserialize(settings, configPath)) keep_unreadable_config(configPath);
    mostRecentSaveBackupTime = TimePoint::min();
    const std::string savePath = save_bin_path();
    if (!std::filesystem::exists(savePath)) {
        utils::log_write_line("Save file does not exist: " + savePath, utils::LogImportanceEnum::warning);
        return;
    }
    for (const std::string& backup : list_backups())
        mostRecentSaveBackupTime = std::max(mostRecentSaveBackupTime, last_write_time(backup));
    try {
        read_save_game(saveGame, savePath);
    } catch (const std::exception& error) {
        const ErrorText text = describe(error);
        utils::log_write_line("Save game could not be loaded: " + savePath + "\n" + text.type + "\n" + text.message + "\n",
                              utils::LogImportanceEnum::error);
        try_load_save_backups(saveGame, error);
    }
}

void try_load_save_backups(const Object& saveGame, const std::exception& error)
{
    std::string currentPath = save_bin_path();
    const std::vector<std::string> backups = recovery_copies_newest_first(saveGame);
    size_t nextBackup = 0;
    ErrorText lastError = describe(error);
    for (;;) {
        const bool backupLeft = nextBackup < backups.size();
        const std::string backupLine =
            backupLeft ? "A backup exists from " + general_date_time(last_write_time(backups[nextBackup])) + "." : "";
        const int32_t chosen = xna::show_runtime_error("Error reading game save",
                                                       read_failure_message(currentPath, backupLine, lastError), "Retry",
                                                       backupLeft ? "Load Backup" : "No Backup.", "Exit");
        if (chosen == 2) end_process_after_file_error();
        if (chosen == 1) {
            if (!backupLeft) continue;
            currentPath = backups[nextBackup++];
        }
        try {
            read_save_game(saveGame, currentPath);
            keep_readable_temporary(saveGame, currentPath);
            return;
        } catch (const std::exception& readError) {
            lastError = describe(readError);
        }
    }
}

void save_save_game(const Object& saveGame)
{
    if (saveGame.is_null()) throw ArgumentNullException("saveGameObject");
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(saveGame);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.Length()));
    utils::replace_file_atomically(temporary_path(), content);
    utils::replace_file_atomically(save_bin_path(), content);
    const TimePoint now = saveFilesClock();
    const bool backupIsRecent =
        mostRecentSaveBackupTime != TimePoint::min() && now - mostRecentSaveBackupTime <= std::chrono::hours(24);
    if (!backupIsRecent) make_backup(content, now);
}

void start_load_save_and_config(const Object&, const Object&)
{
    throw InvalidOperationException("Asynchronous loading is not used on this platform.");
}

bool load_save_and_config_is_finished()
{
    throw InvalidOperationException("Asynchronous loading is not used on this platform.");
}

void end_process_after_file_error()
{
    std::fflush(nullptr);
    xna::endProcess(1);
    std::_Exit(1);  // should a replaced ending return
}

}  // namespace platform
