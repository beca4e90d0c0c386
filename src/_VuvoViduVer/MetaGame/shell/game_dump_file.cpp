/*
 * Collects the program's state into one record and turns it into a file. write_on_request goes
 * through write_to_file, which calls fill, serialises the result and only then asks for a name.
 * fill takes the basic facts first, then the program's state when on the main thread, then the
 * environment; a guarded group turns its own exception into a line of the dump. The shared readers
 * table supplies what other parts of the program own and is consulted at the time of filling.
 */
#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"

#include "_VuvoViduVer/MetaGame/shell/dump_file_names.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/exact_cast.h"
#include "core/exception_type_name.h"
#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/utils_threads.h"
#include "core/utils_version.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/profiler.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "framework/system_info.h"
#include "framework/xna_message_box.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <gnu/libc-version.h>
#include <sys/utsname.h>

namespace game_dump {

// The members session and survivalCampaign start empty, and calling an empty std::function throws,
// so the filling tests a reader before it calls it.
Readers readers;

namespace {

namespace fs = std::filesystem;

std::string two_digits(int32_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "yy MMM dd-HH mm ss", English month names whatever the locale.
std::string dump_date()
{
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const utils::LocalDateTime now = utils::file_helper_environment().local_now();
    // 7 March 2031, 09:05:02 gives "31 Mar 07-09 05 02"; the month is counted from 1 and the table
    // from 0.
    return two_digits(now.year % 100) + " " + months[(now.month - 1) % 12] + " " + two_digits(now.day) + "-" +
           two_digits(now.hour) + " " + two_digits(now.minute) + " " + two_digits(now.second);
}

std::string error_text(const std::exception& error)
{
    return utils::exception_type_name(error) + " " + error.what();
}

// Runs one group of the filling; its error becomes one line of the dump.
template <class Fill>
void group(GameDump& dump, const char* label, Fill fill)
{
    // What fill stored before it threw stays in the dump. The label is joined to the error text
    // without a separator, so it must end in a space.
    try {
        fill();
    } catch (const std::exception& error) {
        dump.gameDumpErrorList.Add(String(label + error_text(error)));
    }
}

std::string command_line()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string line;
    // The kernel ends each argument with a zero byte, so the loop splits there. An argument with a
    // space is quoted to keep it recognisable as one: game and my level become game "my level".
    for (std::string argument; std::getline(file, argument, '\0');) {
        if (!line.empty()) line += ' ';
        line += argument.find(' ') == std::string::npos ? argument : "\"" + argument + "\"";
    }
    return line;
}

std::string os_version()
{
    utsname system{};
    if (uname(&system) != 0) throw IOException("uname failed");
    return std::string(system.sysname) + " " + system.release;
}

void fill_environment(GameDump& dump, bool withSystemInfo)
{
    // The steps share one group, so a throw from an early one, such as os_version, leaves the
    // later members at their initial values.
    group(dump, "Environment ", [&] {
        if (withSystemInfo) dump.systemInfo = platform::get_system_info();
        dump.commandLine = command_line();
        dump.osVersion = os_version();
        dump.processorCount = static_cast<int32_t>(std::thread::hardware_concurrency());
        dump.runtimeVersion = "glibc " + std::string(gnu_get_libc_version()) + ", libstdc++ " + std::to_string(_GLIBCXX_RELEASE);
        dump.currentDirectory = fs::current_path().string();
        dump.systemDirectory = "/usr/lib";
    });
}

// What only the main thread may read.
void fill_program_state(GameDump& dump)
{
    // The save game and the settings are shared with the running program, not copied, so the dump
    // shows this moment only if it is serialised before they change. Down to readers.session
    // nothing is guarded: an exception here ends up in fill, which then skips the environment too.
    dump.saveGame = program::saveGame;
    dump.configuration = program::config;
    dump.profilerSession = profiler::session_copy();
    dump.metaGameGlobalState = online::GlobalState();
    dump.globalLobbyState = platform::GlobalLobbyState();
    dump.localMachineId = platform::LocalMachine();
    dump.onlineGlobalMode = online::GlobalMode();
    // Runs after the assignments above, so that what it overwrites stays overwritten.
    if (readers.session) readers.session(dump);
    group(dump, "online.get_player_slot ", [&] {
        if (!readers.playerSlot) return;
        for (int32_t slot = 0; slot < 4; ++slot) {
            try {
                // An empty view adds nothing, so a list position is not a slot number: with views
                // for slots 0 and 2 only, slot 2 is at position 1.
                if (auto view = readers.playerSlot(slot)) dump.playerSlotList.Add(view);
            } catch (const std::exception&) {
                // A failing slot is left out; the others are still worth having.
            }
        }
    });
    group(dump, "menu screens ", [&] {
        if (readers.screenNames) readers.screenNames(dump.mainMenuScreenNameList, dump.pauseMenuScreenNameList);
    });
    group(dump, "survival ", [&] {
        if (readers.survivalCampaign) dump.survivalCampaign = readers.survivalCampaign();
    });
    group(dump, "directories ", [&] {
        const fs::path folder = fs::current_path();
        dump.workingDirectory = folder.string();
        List<String> files = List<String>::make();
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.Add(String(entry.path().string()));
        // An array needs its length up front, so the names are gathered in a list first. The
        // member is set last: an error during the walk leaves it unset, though workingDirectory is
        // already filled.
        Array<String> names(files.Count());
        for (int32_t i = 0; i < files.Count(); ++i) names[i] = files[i];
        dump.fileInWorkingDirectoryArray = names;
    });
    group(dump, "process ", [&] { dump.processFileName = fs::read_symlink("/proc/self/exe").string(); });
}

void add_screen_names(const program::ScreenManager& stack, const List<String>& names)
{
    for (const std::shared_ptr<program::GameScreen>& screen : stack.screenList) {
        const std::string name = utils::type_name(dynamic_type(*screen));
        // The last "::" counts, so "program::TitleScreen" gives "TitleScreen"; a name without one
        // is kept whole.
        const size_t scope = name.rfind("::");
        names.Add(String(scope == std::string::npos ? name : name.substr(scope + 2)));
    }
}

}  // namespace

std::shared_ptr<online::PlayerSlot> session_player_slot(int32_t slot)
{
    return online::get_player_slot(slot);
}

void stack_screen_names(const List<String>& mainMenu, const List<String>& pauseMenu)
{
    add_screen_names(program::mainMenu, mainMenu);
    add_screen_names(program::pauseMenu, pauseMenu);
}

std::shared_ptr<GameDump> fill(const std::optional<std::string>& errorMessage, bool withSystemInfo)
{
    auto dump = std::make_shared<GameDump>();
    try {
        dump->platformEnum = PlatformEnum::Computer;
        if (errorMessage) dump->errorMessage = *errorMessage;
        dump->version = utils::get_version_identifier(" ", std::nullopt);
        dump->date = dump_date();
        group(*dump, "logLineList = utils.logLineList ", [&] {
            // Count and lines come from one snapshot, so lines logged meanwhile cannot upset the
            // loop.
            const List<std::string> lines = utils::logLineList.snapshot();
            dump->logLineList = List<String>::make(lines.Count());
            for (int32_t i = 0; i < lines.Count(); ++i) dump->logLineList.Add(String(lines[i]));
        });
        if (utils::is_main_thread()) fill_program_state(*dump);
        else dump->gameDumpErrorList.Add("fill skipped the program's state: the dump was made off the main thread");
        fill_environment(*dump, withSystemInfo);
    } catch (const std::exception& error) {
        dump->gameDumpErrorList.Add(String("fill " + error_text(error)));
    }
    return dump;
}

WriteResult write_to_file(const std::optional<std::string>& errorMessage, bool withSystemInfo)
{
    WriteResult result;
    const std::shared_ptr<GameDump> dump = fill(errorMessage, withSystemInfo);
    Array<uint8_t> bytes;
    // Serialising comes before naming, so a failure here touches no file and returns an empty
    // path.
    try {
        bytes = reflection::bin_serialize_to_memory(box(dump));
    } catch (const std::exception& error) {
        result.error = "bin_serialize_to_memory " + error_text(error);
        return result;
    }
    try {
        // An error message marks a crash even when its text is empty. The path is stored before
        // the write, so a failed write still reports which file was tried.
        result.path = program::get_dump_standard_path("gamedump_", errorMessage.has_value(), ".GameDump");
        // A new name each time: never replaces a file, and a killed write leaves none.
        utils::create_file_atomically(
            result.path, std::string_view(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.Length())));
    } catch (const std::exception& error) {
        result.error = "File.WriteAllBytes " + error_text(error);
        return result;
    }
    result.written = true;
    return result;
}

void write_on_request(bool withSystemInfo)
{
    const WriteResult result = write_to_file(std::nullopt, withSystemInfo);
    xna::show_message_box_ok("Game Dump", result.written ? "Game dump created:\n" + result.path + "\n"
                                                         : "Could not generate dump file:\n" + result.error + "\n");
}

}  // namespace game_dump
