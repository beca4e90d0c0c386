// The real main menu (12 entries) on the main-menu stack with a direction
// held on pad 0: per iteration 600 ticks of input polling, the menu's input
// turn, GUI update and draw on the recording device, without a layout
// (BM_MainMenuTick) and with the sample data folder's (three lists of lit
// plates; the folder is written outside the timing). Reference: the poll of
// the five input sources alone. Goal: at most 3x without a layout, 0
// allocations a tick after warm-up (allocs_per_tick). Instructions a tick:
// callgrind, --toggle-collect='BM_MainMenuTick(*', a one-iteration run taken
// from a longer one.
// Latest (release build): about 6,400 instructions a tick against 2,400 to
// 2,600 (2.5x to 2.7x); timed 0.78 us against 0.36 us, 2.2x (medians of 3, a
// load of about 12); on the sample layout about 217,000 a tick, 16.7 us (47x
// the poll), 0 allocations.

#include "menu_session.h"

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "persistence/asset_cache.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"
#include "schema/save_game.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/run_program.h"
#include "support/scripted_input_devices.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int ticksPerIteration = 600;

struct MainMenuScene {
    MainMenuScene()
    {
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        root.add_texts("en", {{"BTN_SELECT", "Select"}, {"BTN_HI_SCORES", "Scores"}});
        for (AssetRef_s<GuiNodeData>* layout : {&root.globals->defaultMenuGui, &root.globals->mainMenuScreenGui})
            *layout = AssetRef_s<GuiNodeData>();
        root.globals->menuChange = AssetRef_s<FeedbackData>();
        pads = &start_menu_session();
        pads->pads[0].dpadDown = true;
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
        menu = program::mainMenu.TopScreen();
    }
    ~MainMenuScene() { program::mainMenu.remove_all_screens(); }

    InstalledRootContent root;
    ScriptedInputDevices* pads = nullptr;
    std::shared_ptr<program::GameScreen> menu;
};

// The main menu as the program shows it: the sample data folder, written by
// the data tool into a temporary folder, opened by the asset cache, with the
// main menu's layout (three columns of lit plates with their texts) updated
// and drawn by the main-menu stack into the recording device, one frame a tick.
struct SampleMainMenuScene {
    SampleMainMenuScene()
    {
        const std::string data = folder / "data";
        const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, folder.path().string(),
                                                    std::chrono::seconds(120));
        if (tool.exitCode != 0) {
            error = "the data tool failed: " + tool.output;
            return;
        }
        // The recording device first: the cache's textures are made on it.
        backend = new fna::RecordingBackend();
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
        utils::set_as_main_thread();
        program::install_serializer_delegates();
        platform::set_data_folder_for_tests(data);
        asset_cache::init();
        previousBatch = global_content::spriteBatch;
        global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        graphics::currentRenderRect = {0, 0, 1920, 1080};
        program::config = std::make_shared<Configuration>();
        program::config->currentLanguage = String("en");
        pads = &start_menu_session();
        pads->pads[0].dpadDown = true;
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
    }
    ~SampleMainMenuScene()
    {
        if (!error.empty()) return;
        program::mainMenu.remove_all_screens();
        global_content::spriteBatch = previousBatch;
        asset_cache::shutdown();
        platform::set_data_folder_for_tests(std::nullopt);
        graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>());
    }

    void tick() const
    {
        input::update(true);
        program::mainMenu.update();
        program::mainMenu.draw();
        backend->present();
    }

    TempFolder folder;
    std::string error;
    fna::RecordingBackend* backend = nullptr;
    std::shared_ptr<fna::SpriteBatch> previousBatch;
    ScriptedInputDevices* pads = nullptr;
};

}  // namespace

static void BM_MainMenuTick(benchmark::State& state)
{
    MainMenuScene scene;
    for (auto _ : state) {
        for (int tick = 0; tick < ticksPerIteration; ++tick) {
            input::update(true);
            scene.menu->handle_input();
            scene.menu->update_gui();
            scene.menu->draw();
        }
    }
    state.SetItemsProcessed(state.iterations() * ticksPerIteration);
}
BENCHMARK(BM_MainMenuTick);

static void BM_MainMenuTickReferenceInputPoll(benchmark::State& state)
{
    MainMenuScene scene;
    for (auto _ : state)
        for (int tick = 0; tick < ticksPerIteration; ++tick) input::update(true);
    state.SetItemsProcessed(state.iterations() * ticksPerIteration);
}
BENCHMARK(BM_MainMenuTickReferenceInputPoll);

static void BM_MainMenuTickOnTheSampleLayout(benchmark::State& state)
{
    SampleMainMenuScene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (int tick = 0; tick < 120; ++tick) scene.tick();  // every entry's plate and text made once
    AllocationCounter counter;
    for (int tick = 0; tick < ticksPerIteration; ++tick) scene.tick();
    state.counters["allocs_per_tick"] = static_cast<double>(counter.count()) / ticksPerIteration;
    for (auto _ : state)
        for (int tick = 0; tick < ticksPerIteration; ++tick) scene.tick();
    state.SetItemsProcessed(state.iterations() * ticksPerIteration);
}
BENCHMARK(BM_MainMenuTickOnTheSampleLayout);
