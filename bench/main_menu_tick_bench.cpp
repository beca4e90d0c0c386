// The real main menu (12 entries) on the real main-menu stack with a
// direction held on pad 0: per iteration 600 ticks of input polling, the
// menu's input turn, its GUI update and its draw (no layout: the sample has
// none for the main menu yet), on the recording device. Beside it, the
// reference: the input poll of the five sources alone for the same ticks.
//
// Figures (callgrind instructions per tick, release build, collected inside
// each benchmark function and taken as the difference of a 1- and a
// 5-iteration run, so the scene's set-up cancels out):
//   valgrind --tool=callgrind --toggle-collect='BM_MainMenuTick(*'
//       build/release/kex_bench --benchmark_filter='^BM_MainMenuTick$' --benchmark_min_time=0.15
// BM_MainMenuTick about 10,300 per tick; the poll alone about 2,900 (3.5x,
// goal at most 3x without the GUI tree). What is left is mostly the
// framework's 40-odd action queries a tick (four directions, select and
// cancel on five sources, option 1), each of which normalises the pad's
// stick again in the input layer; the label look-up and the per-tick asset
// checks were taken out (a label is looked up again only when its key or
// the language changes; a screen without a layout skips the cache). To be
// measured again once the GUI engine draws the menu's tree.

#include "_VuvoViduVer/MetaGame/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "_VuvoViduVer/MetaGame/program_state.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/save_game.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"

#include <benchmark/benchmark.h>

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
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::assign_controller_to_new_local_player(0);
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        pads = &install_scripted_input();
        for (int32_t pad = 0; pad < 4; ++pad) pads->connect(pad);
        settle_input();
        pads->pads[0].dpadDown = true;
        program::mainMenu.add_screen(std::make_shared<program::MainMenuScreen>());
        menu = program::mainMenu.TopScreen();
    }
    ~MainMenuScene() { program::mainMenu.remove_all_screens(); }

    InstalledRootContent root;
    ScriptedInputDevices* pads = nullptr;
    std::shared_ptr<program::GameScreen> menu;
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
