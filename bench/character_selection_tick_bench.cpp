// Character selection with four local players on the main-menu stack, pads
// scripted: player 0 browses the grid (a held direction, each move resetting
// the palette), player 1 steps its palette, players 2 and 3 walk the move
// panel and flip its checkboxes. Per iteration 600 ticks of input polling,
// the menu events, the screen's input turn, GUI update and draw (no layout)
// on the recording device. Reference: BM_MainMenuTick in the same run. Goal:
// at most 4x. Instructions a tick from callgrind (release build, one
// iteration of each, the per-tick calls summed from their inclusive costs:
// callgrind_annotate --inclusive=yes --tree=calling).
// Latest: about 29,900 a tick (the input turn 25,200, the poll 2,000) against
// 7,900, 3.8x.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/character_data.h"
#include "schema/save_game.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/offline_menu_events.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"
#include "support/test_save_folder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ticksPerIteration = 600;
constexpr int32_t characterCount = 4;
using Playable = MetaGameConfigData::PlayableCharacter;

std::shared_ptr<MetaGameConfigData::AlternateMove> unlocked_move()
{
    auto move = std::make_shared<MetaGameConfigData::AlternateMove>();
    move->nameArray = {String("MOVE_STD"), String("MOVE_ALT")};
    return move;
}

struct SelectionScene {
    SelectionScene()
    {
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(new fna::RecordingBackend()));
        global_content::init();
        for (AssetRef_s<GuiNodeData>* layout :
             {&root.globals->defaultMenuGui, &root.globals->characterSelectionScreenGui})
            *layout = AssetRef_s<GuiNodeData>();
        for (AssetRef_s<FeedbackData>* sound : {&root.globals->menuChange, &root.globals->menuSelect})
            *sound = AssetRef_s<FeedbackData>();
        auto& playables = root.metaGameConfig->playableCharacterArray;
        playables = Array<std::shared_ptr<Playable>>(characterCount);
        for (int32_t i = 0; i < characterCount; ++i) {
            const std::string name = "C" + std::to_string(i);
            auto data = std::make_shared<CharacterData>();
            data->displayName = String(name);
            test_support::put_asset("Characters/" + name, data);
            auto& playable = playables[i];
            playable = std::make_shared<Playable>();
            playable->set_Name(String(name));
            playable->characterRef.set_Path(String("Characters/" + name));
            playable->menuLeftId = (i + characterCount - 1) % characterCount;
            playable->menuRightId = (i + 1) % characterCount;
            playable->alternateSkinArray = Array<std::shared_ptr<MetaGameConfigData::AlternateSkin>>(2);
            for (auto& skin : playable->alternateSkinArray) skin = std::make_shared<MetaGameConfigData::AlternateSkin>();
            playable->blitz = unlocked_move();
            playable->neutralSpecial = unlocked_move();
            playable->starMove = unlocked_move();
        }
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        program::install_menu_entry_links();
        PlayerUserData::menuEventHandler = [](int32_t slot, PlayerUserData::MenuEventEnum event) {
            if (auto top = program::mainMenu.TopScreen()) top->on_menu_event(slot, event);
        };
        pads = &install_scripted_input();
        for (int32_t pad = 0; pad < 4; ++pad) {
            pads->connect(pad);
            online::assign_controller_to_new_local_player(pad);
        }
        settle_input();
        program::mainMenu.add_screen(std::make_shared<program::CharacterSelectionScreen>(0));
        screen = program::mainMenu.TopScreen();
        for (int32_t tick = 0; tick < program::CharacterSelectionScreen::inputDelayTicks; ++tick) turn();
        // Players 2 and 3 choose characters 2 and 3: their move panels open.
        for (int32_t pad : {2, 3}) {
            for (int32_t step = 0; step < pad; ++step) press(&Pad::dpadRight, pad);
            press(&Pad::a, pad);
        }
    }
    ~SelectionScene() { program::mainMenu.remove_all_screens(); }

    using Pad = platform_strict::FrameworkPadState;

    // One tick of the scripted players, then the screen's turn.
    void tick(int32_t at)
    {
        pads->pads[0].dpadRight = true;
        pads->pads[1].rightShoulder = at % 8 == 0;
        pads->pads[1].leftShoulder = at % 8 == 4;
        for (size_t pad : {size_t{2}, size_t{3}}) {
            pads->pads[pad].dpadDown = at % 6 < 2;
            pads->pads[pad].dpadRight = at % 10 == 5;
        }
        turn();
    }
    // Input, the menu events of the previous tick handed to the master, and
    // the screen's input, GUI update and draw, as the logic tick and the
    // draw do outside a game.
    void turn()
    {
        input::update(true);
        hand_over_offline_menu_events();
        screen->handle_input();
        screen->update_gui();
        screen->draw();
    }
    void press(bool Pad::*button, int32_t pad)
    {
        pads->pads[static_cast<size_t>(pad)].*button = true;
        turn();
        pads->pads[static_cast<size_t>(pad)].*button = false;
        turn();
        turn();
    }

    TestSaveFolder saves;
    InstalledRootContent root;
    ScriptedInputDevices* pads = nullptr;
    std::shared_ptr<program::GameScreen> screen;
};

}  // namespace

static void BM_CharacterSelectionTick(benchmark::State& state)
{
    SelectionScene scene;
    auto& selection = static_cast<program::CharacterSelectionScreen&>(*scene.screen);
    if (online::get_local_player_count() != 4 || !selection.is_in_alt_move_menu(2) || !selection.is_in_alt_move_menu(3)) {
        state.SkipWithError("the scene did not reach four players, two of them in the move panel");
        return;
    }
    for (auto _ : state)
        for (int tick = 0; tick < ticksPerIteration; ++tick) scene.tick(tick);
    state.SetItemsProcessed(state.iterations() * ticksPerIteration);
}
BENCHMARK(BM_CharacterSelectionTick);
