// The text keys the program's code names (a literal key handed to a text
// look-up: main_::get_string, the screens' localised, table_text, text_of,
// option_text and answer_label, a menu's title and its entries) all have a
// text in both languages, so no screen, HUD or summary the menus cannot
// reach shows a "*KEY" either.
//
// Every screen the sample game's menus open, found by running the menus'
// own entries from the main menu down (a message box's answer included),
// draws a layout of the folder, and every text those screens show (titles,
// entries, labels, every value of each selector) and every text id their
// layouts name has a text in both languages of the folder.

#include "_VuvoViduVer/MetaGame/program/mode_screen_links_install.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "persistence/asset_cache.h"
#include "persistence/background_loading.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct Found {
    std::map<std::string, std::string> layoutByScreen;  // screen class -> its layout
    std::set<std::string> shownTexts;                    // "screen: text" of every text starting "*"
    std::set<std::string> textIds;                       // the layouts' translated text ids
    std::set<std::string> failures;                      // "screen: entry: error"
};

std::string screen_name(const program::GameScreen& screen)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(screen).name();
    std::free(readable);
    return name;
}

void check_text(Found& found, const std::string& where, const String& text)
{
    if (!text.is_null() && text.view_or_empty().starts_with("*")) found.shownTexts.insert(where + ": " + text.str());
}

void walk_layout(const GuiNodeData& node, Found& found)
{
    const auto follow = [&](const String& path) {
        Object loaded;
        if (!path.view_or_empty().empty() && asset_cache::try_get_asset_object(path, type_of<GuiNodeData>(), loaded))
            walk_layout(*unbox<std::shared_ptr<GuiNodeData>>(loaded), found);
    };
    for (const auto& component : node.componentArray) {
        if (const auto* list = dynamic_cast<const GuiOneChildByMenuEntryData*>(component.get())) follow(list->guiNodeRef.Path());
        if (const auto* players = dynamic_cast<const GuiOneChildByPlayerData*>(component.get()))
            follow(players->guiNodeRef.Path());
        if (const auto* cells = dynamic_cast<const GuiMultiChildrenData*>(component.get())) follow(cells->guiNodeRef.Path());
    }
    if (const auto* text = dynamic_cast<const GuiTextData*>(&node))
        if (text->translate && !text->text.view_or_empty().empty()) found.textIds.insert(text->text.str());
    if (const auto* group = dynamic_cast<const GuiContainerData*>(&node))
        for (const auto& child : group->childArray) walk_layout(*child, found);
}

// Looks `screen` over, then runs each of its entries and looks over what
// the entry opened, taking it off again afterwards.
void explore(const std::shared_ptr<program::GameScreen>& screen, Found& found, int32_t depth)
{
    const std::string name = screen_name(*screen);
    screen->update_gui();
    const bool known = found.layoutByScreen.contains(name);
    found.layoutByScreen[name] = screen->guiInstance ? screen->guiDataRef.Path().str() : std::string();
    if (screen->guiInstance)
        if (const std::shared_ptr<GuiNodeData> layout = screen->guiDataRef.get()) walk_layout(*layout, found);
    for (const String* label : {&screen->screenTitle, &screen->screenSubTitle, &screen->screenTip, &screen->aMenuAction,
                                &screen->bMenuAction, &screen->xMenuAction, &screen->yMenuAction})
        check_text(found, name, *label);
    if (known || depth > 5) return;
    program::ScreenManager& stack = program::get_ScreenManager();
    if (auto* box = dynamic_cast<program::MessageBoxScreen*>(screen.get())) {
        if (box->Accepted) {
            const int32_t before = stack.ScreenCount();
            box->Accepted();
            while (stack.ScreenCount() > before) {
                const std::shared_ptr<program::GameScreen> opened = stack.TopScreen();
                explore(opened, found, depth + 1);
                if (stack.TopScreen() == opened) stack.pop_screen();
            }
        }
        return;
    }
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    if (!entries) return;
    std::vector<std::shared_ptr<MenuEntry>> copy;
    for (int32_t i = 0; i < entries->Count(); ++i) copy.push_back((*entries)[i]);
    for (const std::shared_ptr<MenuEntry>& entry : copy) {
        check_text(found, name, entry->text);
        // Every value a selector offers, stepped through once round.
        const int32_t options = entry->OptionCount();
        for (int32_t i = 0; i < std::max(options, 1); ++i) {
            check_text(found, name, entry->OptionText());
            if (options > 1) entry->on_right();
        }
        if (!entry->selectedAction || stack.TopScreen() != screen) continue;
        const int32_t before = stack.ScreenCount();
        try {
            entry->selectedAction(0);
        } catch (const std::exception& error) {
            found.failures.insert(name + ": " + entry->text.str() + ": " + error.what());
        }
        while (stack.ScreenCount() > before) {
            const std::shared_ptr<program::GameScreen> opened = stack.TopScreen();
            explore(opened, found, depth + 1);
            if (stack.TopScreen() == opened) stack.pop_screen();
        }
    }
}

}  // namespace

TEST(SampleMenuScreens, EveryScreenTheMenusOpenDrawsItsLayoutAndEveryTextItShowsIsInBothLanguages)
{
    TempFolder root;
    const std::string data = write_sample_folder(root);
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        program::config = std::make_shared<Configuration>();
        program::config->currentLanguage = String("en");
        program::saveGame = std::make_shared<SaveGame>();
        online::initialize();
        online::assign_controller_to_new_local_player(0);
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        program::install_menu_entry_links();
        // A training lesson starts its mode straight from its entry.
        program::install_mode_screen_links();

        Found found;
        auto menu = std::make_shared<program::MainMenuScreen>();
        program::mainMenu.add_screen(menu);
        explore(menu, found, 0);

        // The main menu's set-up screens and what they open in turn.
        EXPECT_GE(found.layoutByScreen.size(), 20u);
        for (const auto& [screen, layout] : found.layoutByScreen) EXPECT_NE(layout, "") << screen << " draws no layout";
        for (const std::string& text : found.shownTexts) ADD_FAILURE() << "no text: " << text;
        for (const std::string& failure : found.failures) ADD_FAILURE() << "failed: " << failure;

        const auto tables = main_::get_Globals()->localization.get();
        ASSERT_NE(tables, nullptr);
        for (const char* language : {"en", "fr"}) {
            Dictionary<String, String> table;
            ASSERT_TRUE(tables->textByIdByLanguage.TryGetValue(String(language), table)) << language;
            for (const std::string& id : found.textIds)
                if (!table.ContainsKey(String(id))) ADD_FAILURE() << "no text: " << language << ": " << id;
        }
        // The textures the screens asked for are read before the folder goes with the test.
        asset_cache::active_wait_interrupt_background_loading();
        asset_cache::shutdown();
    });
}

namespace {

// Every key a literal of the program's sources hands to a text look-up.
std::map<std::string, std::string> keys_the_code_names()
{
    const std::regex lookUp(R"re((?:get_string|localised|table_text|text_of|option_text|answer_label|add_entry|MenuScreen|text)\((?:String\()?"([A-Z][A-Z0-9_]*)"\)?\s*[,)])re");
    std::map<std::string, std::string> keys;
    for (const auto& file : std::filesystem::recursive_directory_iterator(std::filesystem::path(KEX_SOURCE_DIR) / "src")) {
        const std::string extension = file.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(file.path());
        const std::string code{std::istreambuf_iterator<char>(in), {}};
        for (std::sregex_iterator match(code.begin(), code.end(), lookUp), end; match != end; ++match)
            keys.emplace((*match)[1].str(), file.path().filename().string());
    }
    return keys;
}

}  // namespace

TEST(SampleMenuScreens, EveryTextKeyTheCodeNamesHasATextInBothLanguages)
{
    const std::map<std::string, std::string> keys = keys_the_code_names();
    EXPECT_GE(keys.size(), 150u);
    TempFolder root;
    const std::string data = write_sample_folder(root);
    ASSERT_FALSE(::testing::Test::HasFailure());

    run_in_fresh_process([&] {
        open_sample_folder(data);
        const auto tables = main_::get_Globals()->localization.get();
        ASSERT_NE(tables, nullptr);
        for (const char* language : {"en", "fr"}) {
            Dictionary<String, String> table;
            ASSERT_TRUE(tables->textByIdByLanguage.TryGetValue(String(language), table)) << language;
            for (const auto& [key, file] : keys)
                if (!table.ContainsKey(String(key))) ADD_FAILURE() << language << ": " << key << " (" << file << ")";
        }
        asset_cache::shutdown();
    });
}
