/*
 * Turns an escaped error into a text report and gets it to the player. The report starts with a
 * shared head that holds a placeholder; the error, its nested errors and the platform follow, and
 * the placeholder then gives way to the outcome of the game dump. Each later stage has a fallback:
 * standard error when the file cannot be written, a message box when no viewer opens. Fatal
 * signals use the same head, prepared in advance.
 */
#include "_VuvoViduVer/MetaGame/program/crash_report.h"

#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"
#include "core/exception_type_name.h"
#include "core/exceptions.h"
#include "core/utils_checks.h"
#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/utils_threads.h"
#include "core/utils_version.h"
#include "framework/data_folders.h"
#include "framework/fatal_signal_reports.h"
#include "framework/report_viewer.h"
#include "framework/stack_symbols.h"
#include "framework/xna_message_box.h"

#include <SDL.h>

#include <cstdio>

namespace program {

namespace {

// Where the error was made, one frame a line, from the function that made
// it on (the error's own constructors, in core/exceptions.h, come first and
// are left out); an error of the standard library's own kinds keeps none.
std::string stack_trace(const std::exception& error)
{
    // Only the program's own Exception type records where it was thrown; for other errors the
    // empty text simply adds nothing to the report.
    const auto* own = dynamic_cast<const Exception*>(&error);
    if (own == nullptr) return {};
    const std::string frames = platform::describe_stack_frames(own->throw_site());
    size_t start = 0;
    for (size_t end = frames.find('\n'); end != std::string::npos; end = frames.find('\n', start)) {
        if (frames.substr(start, end - start).find("core/exceptions.h:line ") == std::string::npos) break;
        start = end + 1;
    }
    return frames.substr(start);
}

// The errors nested inside `error`, outermost first.
void append_inner_errors(std::string& text, const std::exception& error)
{
    // rethrow_if_nested returns normally when nothing is nested, which ends the recursion.
    // Otherwise the inner error is caught, written out and searched in turn, giving the order from
    // outermost to innermost.
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += "\r\n\r\n\r\nInner Exception\r\n\r\n" + std::string(inner.what()) + "\r\n" + stack_trace(inner);
        append_inner_errors(text, inner);
    } catch (...) {
        text += "\r\n\r\n\r\nInner Exception\r\n\r\nAn error that is not an exception.\r\n";
    }
}

std::string with_dump_message(std::string text, std::string_view message)
{
    // Only the first mark is replaced. The head puts its mark ahead of the error's text, so the
    // same characters inside an error message stay as they are. Text without a mark comes back
    // unchanged.
    const size_t mark = text.find(gameDumpMessageMark);
    if (mark != std::string::npos) text.replace(mark, gameDumpMessageMark.size(), message);
    return text;
}

std::string dump_message(const std::string& reportText)
{
    // A dump that fails by result and one that fails by exception both become a sentence for the
    // report, so a failed dump does not cost the player the report itself.
    try {
        const game_dump::WriteResult dump = game_dump::write_to_file(reportText, false);
        if (dump.written) return "You can also send us the file\n" + dump.path + "\nto " + std::string(supportContactAddress);
        return "Could not generate dump file: " + dump.error;
    } catch (const std::exception& error) {
        return "Could not generate dump file: " + utils::exception_type_name(error) + " " + error.what();
    }
}

// The report's path, or none when it could not be written.
std::optional<std::string> write_report(const std::string& text)
{
    try {
        const std::string path = utils::get_file_path_with_current_date(platform::get_save_file_path("crash"), ".txt");
        utils::create_file_atomically(path, text);
        return path;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The error and those nested in it, one per line, for the console: whoever
// started the program there sees why it ended without opening the report.
std::string console_reason(const std::exception& error)
{
    // Builds one line per error by recursion: an error A wrapping B gives A's line, then B's. A
    // nested object that is not a std::exception adds no line.
    std::string text = utils::exception_type_name(error) + ": " + error.what() + "\n";
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += console_reason(inner);
    } catch (...) {
    }
    return text;
}

// What every report starts with, up to the error.
std::string error_report_head()
{
    return "Smells like Burned Chicken! We are sorry for the inconvenience.\r\n\r\n"
           "Please post this crash log on the Steam forums, we will try our best to resolve it."
           "\r\n\r\n" + std::string(gameDumpMessageMark) +
           "\r\n\r\nRemedy(s) to try: \r\n- Update your graphics drivers.\r\n\r\n- Restart your computer.\r\n\r\n"
           "- Uninstall and reinstall the game.\r\n\r\n" +
           utils::get_version_identifier(" ", std::nullopt) + "\n\n";
}

}  // namespace

std::string report_location_text(const std::string& path)
{
    return "The game ended on an error. Its crash report was written to\n" + path +
           "\nNo viewer could be opened for it: open it with a text editor.";
}

std::string error_report_text(const std::exception& error)
{
    std::string text = error_report_head();
    text += utils::exception_type_name(error) + " " + error.what() + " \r\n " + stack_trace(error);
    append_inner_errors(text, error);
    text += "\n\n";
    // Off the main thread this section is left out, so the map of progress markers is not read
    // from a worker.
    if (utils::is_main_thread())
        for (const auto& [file, line] : utils::lineNumberByFile) text += file + " line: " + std::to_string(line) + "\n";
    text += "\r\n\r\n";
    text += SDL_GetPlatform();
    return text;
}

void arm_fatal_signal_crash_reports()
{
    // The texts are built now because putting strings together allocates memory, which is not
    // allowed inside a signal handler. The dump message is filled in here too, as no dump will be
    // attempted later.
    platform::arm_fatal_signal_reports(platform::get_save_file_path("crash"),
                                       with_dump_message(error_report_head(), fatalSignalDumpMessage),
                                       std::string("\r\n\r\n") + SDL_GetPlatform());
}

void show_error_report(const std::exception& error)
{
    std::string text;
    try {
        // The cursor may be hidden during play, and the player needs it for the viewer or the box.
        // SDL's cursor calls need the video subsystem, hence the check that it is running.
        if (utils::is_main_thread() && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(SDL_ENABLE);
        text = error_report_text(error);
    } catch (...) {
        // If building the full report fails, this short form keeps the mark, so the dump's outcome
        // still has a place to go.
        text = std::string(gameDumpMessageMark) + "\r\n\r\n" + error.what();
    }
    text = with_dump_message(std::move(text), dump_message(text));
    const std::optional<std::string> path = write_report(text);
    // Without a file there is no path to log or open, so the whole text goes to standard error and
    // the function ends here.
    if (!path) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        return;
    }
    // The report is already on disk at this point, so a failure to print, log or open it is
    // swallowed.
    try {
        std::fputs(console_reason(error).c_str(), stderr);
        std::fflush(stderr);
        utils::log_write_line("Crash", "Crash report written to " + *path, utils::LogImportanceEnum::error);
        if (!platform::open_in_desktop_viewer(*path)) xna::show_message_box_ok(crashReportBoxTitle, report_location_text(*path));
    } catch (...) {
    }
}

}  // namespace program
