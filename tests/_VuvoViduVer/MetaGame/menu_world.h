#pragma once
// MenuWorld: one fresh process's front end for the menu tests: the record
// model and a fresh root content (English texts that make keys readable), a
// recording sound engine, an offline session with pad 0 as player 0,
// scripted pads and keyboard, the menu entries' program links, the screens
// the game modes open, a save game and, when asked, a real save folder. The menu sounds are feedbacks posting
// "menuChange", "menuSelect" and "menuBack", so a test reads them among the
// posted events. tick() polls the input and updates the main-menu stack, as
// the logic tick does outside a game.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/feedback_data.h"
#include "schema/save_game.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"
#include "support/scripted_input_devices.h"

#include <memory>
#include <string>
#include <vector>

struct MenuWorld {
    MenuWorld()
    {
        Wwise::native_wwise_init("data");
        program::install_serializer_delegates();
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        root->add_texts("en", {{"OPT_ON", "On"}, {"OPT_OFF", "Off"}, {"OPT_PERCENT", "{0}%"}, {"OPT_SWITCHER", "{0}: {1}"},
                               {"BTN_SELECT", "Select"}, {"BTN_MODIFY", "Modify"}, {"BTN_OK", "OK"},
                               {"BTN_CANCEL", "Cancel"}, {"BTN_YES", "Yes"}, {"BTN_NO", "No"}});
        for (const char* name : {"menuChange", "menuSelect", "menuBack"}) {
            auto feedback = std::make_shared<FeedbackData>();
            feedback->soundCueData = String(name);
            test_support::put_asset(std::string("Feedbacks/") + name, feedback);
        }
        // No layouts: the screens keep their logic and show nothing.
        for (AssetRef_s<GuiNodeData>* layout :
             {&root->globals->defaultMenuGui, &root->globals->messageBoxScreenGui, &root->globals->titleScreenGui,
              &root->globals->mainMenuScreenGui, &root->globals->campaignEndScreenGui, &root->globals->playerCountScreenGui,
              &root->globals->guiMainSub, &root->globals->guiStory, &root->globals->guiDifficultyPopup,
              &root->globals->guiStageSelect, &root->globals->guiMainArcadeDifficulty, &root->globals->guiTraining,
              &root->globals->guiEnemySelect, &root->globals->guiBattle, &root->globals->guiBattleTeam})
            *layout = AssetRef_s<GuiNodeData>();
        root->globals->startFromTitleScreen = AssetRef_s<FeedbackData>();
        root->globals->menuChange.set_Path(String("Feedbacks/menuChange"));
        root->globals->menuSelect.set_Path(String("Feedbacks/menuSelect"));
        root->globals->menuBack.set_Path(String("Feedbacks/menuBack"));
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::assign_controller_to_new_local_player(0);
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        program::install_menu_entry_links();
        program::install_mode_screen_links();
        pads = &install_scripted_input();
        for (int32_t pad = 0; pad < 4; ++pad) pads->connect(pad);
        settle_input();
        start = Wwise::recording::posted_call_count();
    }

    // Polls the scripted input and runs one update of the main-menu stack.
    void tick() const
    {
        input::update(true);
        program::mainMenu.update();
    }
    void ticks(int32_t count) const
    {
        for (int32_t i = 0; i < count; ++i) tick();
    }

    // The events posted since the world was made or last read.
    std::vector<std::string> events()
    {
        std::vector<std::string> names;
        for (const auto& call : Wwise::recording::posted_calls_since(start))
            if (call.kind == Wwise::recording::PostedCall::Kind::event) names.push_back(call.name);
        start = Wwise::recording::posted_call_count();
        return names;
    }

    template <class T>
    static T* top()
    {
        return dynamic_cast<T*>(program::mainMenu.TopScreen().get());
    }

    std::unique_ptr<InstalledRootContent> root;
    ScriptedInputDevices* pads = nullptr;
    uint64_t start = 0;
};

// Pad `pad` presses `button` for one tick and lets it go in the next.
inline void tap(MenuWorld& world, bool platform_strict::FrameworkPadState::*button, int32_t pad = 0)
{
    world.pads->pads[static_cast<size_t>(pad)].*button = true;
    world.tick();
    world.pads->pads[static_cast<size_t>(pad)].*button = false;
    world.tick();
}

// The title opened and left as a player leaves it, with a tap of A on pad 0:
// the main menu (the demo's character selection) is on top after it.
inline void pass_the_title(MenuWorld& world)
{
    program::mainMenu.add_screen(std::make_shared<program::TitleScreen>());
    world.tick();
    tap(world, &platform_strict::FrameworkPadState::a);
}

// The texts of a menu screen's entries, in order.
inline std::vector<std::string> menu_entry_texts(const program::MenuScreen& screen)
{
    std::vector<std::string> result;
    for (const auto& entry : screen.entryList) result.emplace_back(entry->text.view_or_empty());
    return result;
}
