#include "_VuvoViduVer/MetaGame/program/program_startup.h"

#include "_VuvoViduVer/MetaGame/program/data_folder_error.h"
#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_settings_link.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/program/save_folder_steps.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/shell/startup_root_asset.h"
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "persistence/background_loading.h"
#include "platform/audio.h"
#include "framework/data_folders.h"
#include "framework/global_content.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "framework/graphics_host.h"
#include "platform/rumble.h"
#include "framework/xna_host.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace program {

std::function<void(int32_t)> startupSleep = [](int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
};

namespace {

void log_startup(const std::string& message)
{
    utils::log_write_line("Startup", message, utils::LogImportanceEnum::info);
}

// Which character the save game says the player plays most, once its
// configuration is at hand; a character record that does not load is only
// a line too: the menus report the data folder's faults where they need it.
void log_most_played_character()
{
    try {
        log_startup("Most played character: " + saveGame->get_most_played_character_localized_name().str() + ".");
    } catch (const std::exception& error) {
        utils::data_error("SaveGame", std::string("The most played character does not load: ") + error.what());
    }
}

void log_gpu(const std::string& message)
{
    utils::log_write_line("High-Perf GPU", message, utils::LogImportanceEnum::info);
}

// The GPU compute library stays loaded while the window and device are made,
// as drivers that switch to the discrete GPU look for it then.
void* probe_compute_library(bool safe)
{
    if (safe) {
        log_gpu("Detection skipped due to -safe argument.");
        return nullptr;
    }
    void* library = dlopen("libOpenCL.so.1", RTLD_NOW | RTLD_LOCAL);
    log_gpu(library != nullptr ? "Found opencl.dll" : "opencl.dll not found");
    return library;
}

// The platform's sound and rumble layers reach the decor and the player
// slots through the program's links.
void install_platform_handlers()
{
    audio::musicUserCueHandler = [](int32_t userCueId) { shell().handle_music_user_cue(userCueId); };
    rumble::padOfLocalPlayerHandler = [](int32_t playerIndex) { return shell().pad_of_local_player(playerIndex); };
}

void step_asset_cache()
{
    if (const fna::GraphicsDeviceManager* manager = graphics::get_DeviceManager(); manager && manager->IsFullScreen())
        xna::game()->platform().raise_window();
    try {
        asset_cache::init();
    } catch (const Exception& error) {
        // The cache's reading errors name no file; the player needs the folder.
        show_data_folder_error_and_exit("Could not read the data folder " + platform::get_data_folder() + ": " +
                                        error.message());
    }
    set_window_title();
    shell().set_online4P_enabled(main_::get_MetaGameConfig()->enableOnline4P);
    shell().initialize_online();
    xna::drawDelegate = draw;
}

void step_pre_loading()
{
    if (main_::get_MetaGameConfig()->demoMode) asset_cache::set_unloadAssetsNotInUse(false);
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    asset_cache::start_background_loading(Array<AssetId_s>{root_asset()}, false);
}

// True when the step is done.
bool step_loading()
{
    asset_cache::update_on_main_thread(true);
    if (!asset_cache::background_loading_finished()) return false;
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
    // A data folder without the root asset cannot start: say which asset.
    const AssetId_s root = root_asset();
    asset_cache::get_with_reflection(root.type, root.assetPath);
    log_startup("Root asset " + root.assetPath.str() + " loaded.");
    log_most_played_character();
    return true;
}

void step_over_and_out()
{
    shell().reset_game_at_start();
    xna::updateDelegate = update;
}

const char* name_of(InitStepEnum step)
{
    switch (step) {
    case InitStepEnum::quickInit: return "quickInit";
    case InitStepEnum::assetCache: return "assetCache";
    case InitStepEnum::wwise: return "wwise";
    case InitStepEnum::preLoading: return "preLoading";
    case InitStepEnum::loading: return "loading";
    case InitStepEnum::overAndOut: return "overAndOut";
    case InitStepEnum::count: break;
    }
    return "count";
}

}  // namespace

void initialize(const ProgramArguments& arguments)
{
    setenv("FNA_WORKAROUND_WINDOW_RESIZABLE", "1", 1);
    install_platform_handlers();
    shell().init_online_services();
    run_save_folder_step("Can not initial write configuration file.", load_and_write_back_settings);
    void* computeLibrary = probe_compute_library(arguments.safe);

    const DisplaySettings display = display_settings();
    xna::canLoseFocus = display.canLoseFocus;
    xna::headless = arguments.headless;
    xna::onForcedDriverFailed = reset_forced_driver;
    xna::initialize(startup, nullptr, shutdown, display.fullScreen, display.vSync, display.forcedDriver);
    if (computeLibrary != nullptr) dlclose(computeLibrary);

    global_content::init();
    initStep = InitStepEnum::quickInit;
}

void startup()
{
    const InitStepEnum step = initStep;
    bool done = true;
    switch (step) {
    case InitStepEnum::quickInit: break;
    case InitStepEnum::assetCache: step_asset_cache(); break;
    case InitStepEnum::wwise: shell().start_sound_engine(); break;
    case InitStepEnum::preLoading: step_pre_loading(); break;
    case InitStepEnum::loading: done = step_loading(); break;
    case InitStepEnum::overAndOut: step_over_and_out(); break;
    case InitStepEnum::count: done = false; break;
    }
    if (done) {
        log_startup(std::string("Start-up step ") + name_of(step) + " done.");
        initStep = static_cast<InitStepEnum>(static_cast<int32_t>(step) + 1);
    }
    startupSleep(10);
    std::this_thread::yield();
    if (initStep > InitStepEnum::assetCache) set_window_title();
}

void stop_asset_loading()
{
    asset_cache::shutdown();
    utils::shutdown_resident_threads([] {
        // A queued asset that fails to load raises its error once, here as in
        // a frame; stopping goes on, or the threads waiting for it never end.
        try {
            asset_cache::update_on_main_thread(true);
        } catch (const std::exception& error) {
            utils::log_write_line("Shutdown", std::string("An asset failed to load while stopping: ") + error.what(),
                                  utils::LogImportanceEnum::warning);
        }
    });
}

void shutdown()
{
    ShellLinks& links = shell();
    links.destroy_sound_engine();
    links.shutdown_online();
    links.shutdown_store();
    stop_asset_loading();
    xna::exit();
}

}  // namespace program
