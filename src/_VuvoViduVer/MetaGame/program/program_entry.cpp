/*
 * Runs the process from the command line to the exit code. Process-wide handlers go in first, then
 * the arguments are applied, the links, settings and save files are set up, and the framework loop
 * takes over. A callback after each drawn frame notes when start-up has finished, triggers a
 * requested fault and enforces the frame limit. A normal end collects the graphics names before
 * the window goes and prints a summary, while an exception from start-up or the loop leads to the
 * replay, the crash report and the stopping of the loading threads.
 */
#include "_VuvoViduVer/MetaGame/program/program_entry.h"

#include "_VuvoViduVer/MetaGame/program/crash_report.h"
#include "_VuvoViduVer/MetaGame/program/data_folder_error.h"
#include "_VuvoViduVer/MetaGame/program/deliberate_faults.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/program/gui_program_links_install.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/program/program_arguments.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/replay_saving.h"
#include "_VuvoViduVer/MetaGame/program/save_folder_steps.h"
#include "core/exact_cast.h"
#include "core/exception_type_name.h"
#include "core/exceptions.h"
#include "core/utils_files.h"
#include "core/utils_threads.h"
#include "core/utils_version.h"
#include "framework/data_folders.h"
#include "framework/graphics_host.h"
#include "platform/main_loop.h"
#include "platform/online/global_state.h"
#include "platform/text_rendering.h"
#include "framework/performance_counter.h"
#include "framework/platform_memory.h"
#include "framework/termination_signals.h"
#include "framework/xna_fatal_box.h"
#include "framework/xna_host.h"
#include "framework/xna_message_box.h"
#include "render/com_to_drawing.h"
#include "schema/configuration.h"
#include "schema/save_game.h"

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace program {

namespace {

// The process-wide objects that live from the start: the save game (the
// settings record follows once the serializer is in place), and the handlers.
void static_init()
{
    saveGame = std::make_shared<SaveGame>();
    utils::showErrorReportDelegate = show_error_report;
    utils::showBuildErrorBox = xna::show_message_box_ok;
    utils::file_helper_environment().release_unreferenced_memory = platform::full_garbage_collection;
    // Looks the state up on each call instead of capturing it, so it follows whichever game mode
    // is current. A missing state or a mode other than Versus gives an empty array.
    com_to_drawing::versusTeamArrayHandler = [] {
        const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
        const auto* versus = state ? dynamic_cast<const GameMode::Versus*>(state->gameMode.get()) : nullptr;
        return versus ? versus->teamArray : Array<int32_t>();
    };
    com_to_drawing::survivalResultBonusIdsHandler = survival_result_bonus_ids;
}

// A headless run has nobody to close a box: its boxes go to standard error.
void print_box(const std::string& title, const std::string& message)
{
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

void show_console_banner()
{
    // The console title only means something on a terminal.
    if (isatty(STDOUT_FILENO)) std::fputs("\033]0;KEX4 Console\007", stdout);
    std::puts("Brenvik Engine 2.02");
    // Output to a pipe or file is buffered, so without the flush the banner could appear late, or
    // not at all after a crash.
    std::fflush(stdout);
}

// Owns copies of both names, so they can still be printed after the window and its backend are
// gone.
struct GraphicsNames {
    std::string backend;
    std::string renderer;
};

// Read while the window still draws: once it is gone the device records again.
GraphicsNames graphics_names()
{
    const fna::GraphicsBackend& backend = graphics::get_Device().backend();
    return {backend.name(), backend.renderer()};
}

void print_summary(int64_t startupCounterTicks, const GraphicsNames& names)
{
    const platform::PacingState& pacing = platform::pacing();
    std::string dataFolder;
    // With "-console" the folder was not checked at the start and may be missing even here. The
    // error's text then takes its place, so the rest of the summary is still printed.
    try {
        dataFolder = platform::get_data_folder();
    } catch (const Exception& error) {
        dataFolder = error.message();
    }
    std::printf("Frames drawn: %lld\nTicks run: %lld, dropped: %lld\nStart-up time: %s\nGraphics: %s, renderer: %s\n"
                "Data folder: %s\nSave folder: %s\n",
                static_cast<long long>(xna::frames_drawn()), static_cast<long long>(pacing.ticksRun),
                static_cast<long long>(pacing.ticksDropped), platform::convert_to_ms(startupCounterTicks).c_str(),
                names.backend.c_str(), names.renderer.c_str(), dataFolder.c_str(),
                platform::get_save_file_path("").c_str());
    // Where the front end stood, bottom screen first.
    std::string screens;
    for (const auto& screen : mainMenu.screenList)
        screens += (screens.empty() ? "" : " ") + utils::type_name(dynamic_type(*screen));
    std::printf("Main-menu screens: %s\n", screens.c_str());
    std::printf("Texts rendered: %lld\n", static_cast<long long>(platform::textEngineCounters.renders));
    std::fflush(stdout);
}

}  // namespace

int Main(const std::vector<std::string>& args)
{
    // Taken before anything else, so that the start-up time includes the set-up done before the
    // window exists.
    const int64_t processStart = platform::read_performance_counter();
    static_init();
    fna::install_termination_signals();
    ProgramArguments arguments;
    try {
        arguments = parse_arguments(args);
        if (arguments.headless) {
            // Replaced before the data folder is looked for, so that boxes going through these
            // handlers are already printed from that check on.
            xna::errorBoxHandler = print_box;
            xna::messageBoxHandler = print_box;
        }
        // Has to come before the check below, which would otherwise look in the default place.
        if (arguments.dataFolder) platform::set_data_folder(*arguments.dataFolder);
    } catch (const Exception& error) {
        // A bad argument ends the run here with its reason, before the banner, the save folder or
        // the window.
        std::fprintf(stderr, "%s\n", error.message().c_str());
        return 1;
    }
    // Unless "-console", a missing data folder ends the start before anything else.
    if (!arguments.console) {
        try {
            platform::get_data_folder();
        } catch (const Exception& error) {
            show_data_folder_error_and_exit(error.message());
        }
    }
    show_console_banner();
    utils::set_as_main_thread();
    install_serializer_delegates();
    install_layer_links();
    install_game_state_link();
    install_replay_recording_link();
    Configuration::init();
    create_save_folder_and_files();
    arm_fatal_signal_crash_reports();

    // The frame callback refers to this variable, so it has to outlive xna::run(). It stays empty
    // until start-up has finished.
    std::optional<int64_t> startupTicks;
    GraphicsNames names;
    try {
        initialize(arguments);
        xna::onFrameDrawn = [&, limit = arguments.frameLimit, fault = arguments.fault](int64_t framesDrawn) {
            // Taken once, at the first drawn frame that finds every start-up step done; later
            // frames keep that first value.
            if (!startupTicks && initStep == InitStepEnum::count)
                startupTicks = platform::read_performance_counter() - processStart;
            // Waits for the end of start-up, so the fault strikes a program that is fully running.
            if (fault && initStep == InitStepEnum::count) fail_on_purpose(*fault);
            // With "-frames 3" the calls for frames 1 and 2 let the loop go on and the call for 3
            // asks it to end. This test does not wait for start-up, so a small limit can end the
            // run before the last step.
            if (limit && framesDrawn >= *limit) xna::exit();
        };
        xna::run();
        names = graphics_names();
        xna::destroy();
    } catch (const std::exception& error) {
        // A failure in here is handled on its own and leaves the outer error intact for the report
        // below.
        try {
            save_replay(true);
        } catch (...) {
            // The replay is a bonus: the crash report comes first.
        }
        show_error_report(error);
        // Loading threads must not outlive an ended run: a normal exit waits for them.
        stop_asset_loading();
        return 1;
    }
    // A run that ended before start-up was complete has no recorded time, so the time up to this
    // point is printed instead.
    print_summary(startupTicks.value_or(platform::read_performance_counter() - processStart), names);
    return 0;
}

}  // namespace program
