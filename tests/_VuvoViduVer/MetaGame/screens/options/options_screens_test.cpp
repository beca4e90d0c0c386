// The options menu and its settings screens on the real main-menu stack with
// scripted pads: which entries the menu offers (demo, lobby, game), the HUD
// texts, the earlier soundtrack switched at once, the quality presets and the
// renderer prompt, the language choice, the panels hidden during a game, and
// a change made through the screens found again in "Config.txt" by a fresh
// settings record.
#include "_VuvoViduVer/MetaGame/screens/options/advanced_graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/food_options_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/hud_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/language_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/sound_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "gui/gui_context.h"
#include "gui/gui_node_instance.h"
#include "gui/text_texture_cache.h"
#include "framework/framework_graphics_device.h"
#include "framework/framework_texture.h"
#include "platform/audio.h"
#include "platform/save_files.h"
#include "schema/graphics_config_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Pad = platform_strict::FrameworkPadState;

// Puts a new screen on top of whatever the main-menu stack already holds and gives it one tick.
// Returning shared ownership keeps the pointer usable for comparisons after the screen has closed.
template <class S>
std::shared_ptr<S> open(MenuWorld& world)
{
    auto screen = std::make_shared<S>();
    program::mainMenu.add_screen(screen);
    world.tick();
    return screen;
}

// Sets the cursor directly and presses A, so the test neither walks through the entries nor
// depends on where the cursor was. The index refers to the list as it stands now, which can differ
// from the list the next rebuild will give.
void select_entry(MenuWorld& world, program::MenuScreen& screen, int32_t index)
{
    screen.selectedMenuEntryId = index;
    tap(world, &Pad::a);
}

// The options menu chooses its entries when it is built and again when it regains focus. The test
// changes the mode, the session and the demo flag in turn and compares the whole list after each
// rebuild.
TEST(OptionsMenu, ItsEntriesFollowTheDemoTheLobbyAndTheGame)
{
    run_in_fresh_process([] {
        MenuWorld world;
        const std::vector<std::string> offline = {"*CONTROLLER_CONFIG", "*KEYBOARD_CONFIG", "*AUDIO", "*VIDEO",
                                                  "*LANGUAGE", "*HUD", "*FOOD"};
        auto options = open<program::OptionsScreen>(world);
        EXPECT_EQ(menu_entry_texts(*options), offline);

        online::set_GlobalMode(online::GlobalModeEnum::host);
        // Changing the mode does not touch the list already built, so regaining focus is triggered
        // by hand. As host, the two controller entries go and five of the seven remain.
        options->on_regain_focus();
        EXPECT_EQ(menu_entry_texts(*options), (std::vector<std::string>{"*AUDIO", "*VIDEO", "*LANGUAGE", "*HUD", "*FOOD"}));
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        // The mode is offline again but the list is still the host's, so index 0 is "AUDIO" and
        // not the controller entry. That is why the sound screen is expected on top.
        select_entry(world, *options, 0);  // a sub-screen opens and closes: the list is built again
        ASSERT_NE(MenuWorld::top<program::SoundOptionsScreen>(), nullptr);
        program::mainMenu.remove_screen(program::mainMenu.TopScreen());
        EXPECT_EQ(menu_entry_texts(*options), offline);

        // During gameplay the language entry alone is missing, which leaves six.
        online::GlobalState()->set_SessionMode(online::SessionModeEnum::gameplay);
        options->on_regain_focus();
        EXPECT_EQ(menu_entry_texts(*options), (std::vector<std::string>{"*CONTROLLER_CONFIG", "*KEYBOARD_CONFIG", "*AUDIO", "*VIDEO",
                                                             "*HUD", "*FOOD"}));

        // The session is still in gameplay here, and the demo flag decides the list: its own
        // entries come first and only the pad configuration remains of the usual ones.
        world.root->metaGameConfig->demoMode = true;
        options->on_regain_focus();
        EXPECT_EQ(menu_entry_texts(*options), (std::vector<std::string>{"*DEMO_LEVEL", "*DEMO_FORCE_2P", "*DEMO_FORCE_4P",
                                                             "*DEMO_RESET_TIME", "*VIDEO_GAMMA_TEST",
                                                             "*CONTROLLER_CONFIG"}));
        // The demo values are edited in place.
        options->selectedMenuEntryId = 0;
        // The first entry is the demo level, and one step right leaves it at 2. No sub-screen
        // opens for it.
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(program::demoConfig.challengeTier, 2);
        program::mainMenu.remove_all_screens();
    });
}

// Follows one setting from the main menu to the HUD screen and back out, then loads the saved file
// into a separate record to show that the value really reached it.
TEST(OptionsMenu, AChangeMadeFromTheMainMenuIsInConfigTxtForAFreshRecordOnceTheMenuIsLeft)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        pass_the_title(world);
        auto* menu = MenuWorld::top<program::MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        const auto entries = menu_entry_texts(*menu);
        const auto at = std::find(entries.begin(), entries.end(), "*OPTIONS");
        ASSERT_NE(at, entries.end());
        select_entry(world, *menu, static_cast<int32_t>(at - entries.begin()));
        world.ticks(9);  // the main menu's closing ticks
        auto* options = MenuWorld::top<program::OptionsScreen>();
        ASSERT_NE(options, nullptr);

        // Index 5 holds for the offline list of seven entries, where the HUD entry follows the
        // language.
        select_entry(world, *options, 5);  // HUD
        auto* hud = MenuWorld::top<program::HudOptionsScreen>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(program::config->hudMinArrowDisplay, 3);
        // The HUD screen opens with its cursor on the arrow entry, so one step right takes the
        // value from its default of 3 to 4.
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(program::config->hudMinArrowDisplay, 4);
        // Leaving a settings screen returns to the options without writing. The file is written
        // when the options menu itself is left, by the second B.
        tap(world, &Pad::b);  // back to the options: nothing saved yet
        EXPECT_EQ(MenuWorld::top<program::OptionsScreen>(), options);
        EXPECT_FALSE(std::filesystem::exists(saves.path("Config.txt")));
        tap(world, &Pad::b);
        EXPECT_EQ(MenuWorld::top<program::MainMenuScreen>(), menu);

        // A new record starts at the default of 3, so reading 4 from it below can only come from
        // the file.
        auto fresh = std::make_shared<Configuration>();
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(fresh));
        EXPECT_EQ(fresh->hudMinArrowDisplay, 4);
        program::mainMenu.remove_all_screens();
    });
}

// The same stored level has a different text on each entry: light reads "Light" for the player
// bar, "Bosses" for the enemy bar and "Small" for the combo counter. The entries read the
// configuration when asked, so one screen serves for all the values.
TEST(HudOptions, TheArrowAndTheBarsShowTheirOwnTexts)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"HUDDETAILSENUM_OFF", "Off"}, {"HUDDETAILSENUM_LIGHT", "Light"},
                                     {"HUD_ENEMY_BOSS", "Bosses"}, {"HUD_COMBO_SMALL", "Small"}});
        program::HudOptionsScreen hud;
        const struct {
            int32_t entry;
            std::string text;
        } cases[] = {{0, "Off"}, {1, "Light"}, {2, "Bosses"}, {3, "Small"}};
        // The arrow setting shows its number from 1 to 4, while 5 stands for "Off".
        program::config->hudMinArrowDisplay = 5;
        program::config->hudPlayerBar = Configuration::HudDetailsEnum::light;
        program::config->hudEnemyBar = Configuration::HudDetailsEnum::light;
        program::config->hudComboCounter = Configuration::HudDetailsEnum::light;
        for (const auto& c : cases) EXPECT_EQ(hud.entry_at(c.entry)->OptionText().str(), c.text) << c.entry;
        for (int32_t arrows = 1; arrows <= 4; ++arrows) {
            program::config->hudMinArrowDisplay = arrows;
            EXPECT_EQ(hud.entry_at(0)->OptionText().str(), std::to_string(arrows));
        }
        // The enemy bar's special wording belongs to the light level; when off it uses the common
        // text.
        program::config->hudEnemyBar = Configuration::HudDetailsEnum::off;
        EXPECT_EQ(hud.entry_at(2)->OptionText().str(), "Off");
    });
}

// Switches the soundtrack on and off while the menu music is set, then tries the same entry in
// survival, where it has to do nothing.
TEST(SoundOptions, TheEarlierSoundtrackSwitchesTheMenuMusicAtOnceAndIsLockedInSurvival)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // The menu music is set first, so the switch has a running state to exchange for its
        // "_kex2" counterpart.
        audio::set_music_manager_state("menu_main", false, true);
        auto sound = open<program::SoundOptionsScreen>(world);
        sound->selectedMenuEntryId = 2;  // AUDIO_KEX2
        // The button is pressed by hand because tap also runs a release tick. The checks below
        // have to see the music changed within the tick of the press.
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_TRUE(program::config->useKex2Musics);
        EXPECT_EQ(audio::get_music_manager_state(), "menu_main_kex2");  // in the same tick
        world.pads->pads[0].a = false;
        world.tick();
        // The same entry is a toggle, so a second press brings back both the flag and the earlier
        // music state.
        tap(world, &Pad::a);
        EXPECT_FALSE(program::config->useKex2Musics);
        EXPECT_EQ(audio::get_music_manager_state(), "menu_main");

        online::GlobalState()->gameMode = std::make_shared<GameMode::Survival>();
        // A new screen is opened once survival is set. The flag is already false at this point, so
        // a press that got past the lock would turn it to true and be seen.
        auto locked = open<program::SoundOptionsScreen>(world);
        locked->selectedMenuEntryId = 2;
        tap(world, &Pad::a);
        EXPECT_FALSE(program::config->useKex2Musics);
        EXPECT_EQ(MenuWorld::top<program::SoundOptionsScreen>(), locked.get());  // no message box
        program::mainMenu.remove_all_screens();
    });
}

// Choosing a quality level overwrites the detailed settings with that level's preset, and touching
// a detail afterwards turns the level to custom. The presets here differ from level to level, so
// the copied values tell which one was used.
TEST(AdvancedGraphicsOptions, AQualityLevelCopiesItsPresetAndAnyDetailChangeMakesItCustom)
{
    run_in_fresh_process([] {
        MenuWorld world;
        using Quality = Configuration::GraphicsQualityEnum;
        using Effect = Configuration::EffectQualityEnum;
        using Overlay = Configuration::OverlayDetailsEnum;
        auto& presets = world.root->graphics->gfxConfig;
        presets = Array<std::shared_ptr<Configuration::GfxConfig>>(4);
        for (int32_t level = 0; level < 4; ++level) {
            presets[level] = std::make_shared<Configuration::GfxConfig>();
            presets[level]->shadowQuality = static_cast<Effect>(level);
            // The modulo keeps the value within three overlay levels: levels 0 to 3 give 0, 1, 2
            // and 0. Background details are on for levels 2 and 3.
            presets[level]->particlesQuality = static_cast<Overlay>(level % 3);
            presets[level]->backgroundDetails = level > 1;
        }
        program::config->graphicsQuality = Quality::low;
        auto screen = open<program::AdvancedGraphicsOptionsScreen>(world);
        // The level is low but the shadows are still at the high default, so building the screen
        // has not applied the low preset.
        EXPECT_EQ(program::config->gfx->shadowQuality, Effect::high);  // building changes nothing
        EXPECT_EQ(program::config->graphicsQuality, Quality::low);

        screen->selectedMenuEntryId = 3;  // VIDEO_QUALITY
        // One step right goes from low to medium and copies medium's preset. The results fit level
        // 1, where 1 % 3 is 1 and 1 > 1 is false.
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(program::config->graphicsQuality, Quality::medium);
        EXPECT_EQ(program::config->gfx->shadowQuality, Effect::low);
        EXPECT_EQ(program::config->gfx->particlesQuality, Overlay::low);
        EXPECT_FALSE(program::config->gfx->backgroundDetails);
        // The details that belong to the quality level are indented by three spaces under it.
        EXPECT_EQ(screen->entry_at(4)->text.str(), "   *VIDEO_SHADOWS");

        screen->selectedMenuEntryId = 10;  // VIDEO_PARTICLES
        // Particles go from low to high. The shadows keep the value copied from the preset, since
        // turning custom changes the level and leaves the other details alone.
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(program::config->graphicsQuality, Quality::custom);
        EXPECT_EQ(program::config->gfx->particlesQuality, Overlay::high);
        EXPECT_EQ(program::config->gfx->shadowQuality, Effect::low);

        // Left on a detail already at its first value still turns the level custom.
        program::config->graphicsQuality = Quality::high;
        program::config->gfx->shadowQuality = Effect::off;
        screen->selectedMenuEntryId = 4;
        // The value cannot go lower and stays off, but the press itself is enough to make the
        // level custom.
        tap(world, &Pad::dpadLeft);
        EXPECT_EQ(program::config->gfx->shadowQuality, Effect::off);
        EXPECT_EQ(program::config->graphicsQuality, Quality::custom);
        program::mainMenu.remove_all_screens();
    });
}

// The prompt depends on whether the renderer differs on leaving from the one remembered at
// opening, not on whether the entry was touched. The last part checks that a renderer replaced at
// opening also counts as a change.
TEST(AdvancedGraphicsOptions, ARendererChangeIsToldOnLeavingAndARendererThePlatformLacksSettlesOnDefault)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // The platform is passed in by name, so the rule for Windows can be checked on another
        // system.
        EXPECT_TRUE(program::AdvancedGraphicsOptionsScreen::renderer_offered("Windows", xna::GraphicApiEnum::D3D11));
        EXPECT_FALSE(program::AdvancedGraphicsOptionsScreen::renderer_offered("Linux", xna::GraphicApiEnum::D3D11));
        EXPECT_FALSE(program::AdvancedGraphicsOptionsScreen::renderer_offered("Windows", xna::GraphicApiEnum::GMNX));

        auto graphics = open<program::GraphicsOptionsScreen>(world);
        select_entry(world, *graphics, 4);  // VIDEO_ADVANCED
        auto* advanced = MenuWorld::top<program::AdvancedGraphicsOptionsScreen>();
        ASSERT_NE(advanced, nullptr);
        advanced->selectedMenuEntryId = 1;
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(program::config->graphicApi, xna::GraphicApiEnum::OpenGL);
        // Back to the starting renderer, so closing finds no difference and the graphics screen is
        // directly on top.
        tap(world, &Pad::dpadLeft);
        tap(world, &Pad::b);  // changed and back: no box
        EXPECT_EQ(MenuWorld::top<program::GraphicsOptionsScreen>(), graphics.get());

        select_entry(world, *graphics, 4);
        MenuWorld::top<program::AdvancedGraphicsOptionsScreen>()->selectedMenuEntryId = 1;
        tap(world, &Pad::dpadRight);
        tap(world, &Pad::b);
        ASSERT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        EXPECT_EQ(gui_context::messageBoxText, String("*VIDEO_RENDERER_PROMPT"));
        // The advanced screen has closed before the box is shown, which leaves the graphics screen
        // and the box, two in total.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 2);  // the box over the graphics screen
        program::mainMenu.remove_all_screens();

        // A renderer this platform does not offer settles on the default as the screen opens.
        program::config->graphicApi = xna::GraphicApiEnum::D3D11;
        // Building the screen is enough to replace the setting; it does not have to be on a stack.
        // The remembered value stays the one that was configured, so the replacement is seen as a
        // change.
        program::AdvancedGraphicsOptionsScreen settled;
        EXPECT_EQ(program::config->graphicApi, xna::GraphicApiEnum::Default);  // on Linux
        EXPECT_EQ(settled.lastRenderer, xna::GraphicApiEnum::D3D11);  // so leaving tells of the change
    });
}

// Choosing the language in use just closes the list. Choosing another saves it, empties the cache
// of rendered texts and replaces the whole stack with the title screen.
TEST(LanguageOptions, TheLanguageInUseLeavesAndAnotherIsSavedAndShowsTheTitle)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        world.root->add_texts("zt", {{"en", "英文"}});
        world.root->add_texts("fr", {{"fr", "Français"}, {"en", "Anglais"}});
        world.root->add_texts("en", {{"en", "English"}, {"fr", "French"}});
        auto options = open<program::OptionsScreen>(world);
        auto language = open<program::LanguageOptionsScreen>(world);
        // The names come from the table of the language in use, hence "French" and not "Français".
        // The "zt" table exists but gets no entry.
        EXPECT_EQ(menu_entry_texts(*language), (std::vector<std::string>{"English", "French"}));
        EXPECT_EQ(language->entry_at(1)->language_code().str(), "fr");
        EXPECT_EQ(language->get_selected_menu_entry_id(0), 0);

        tap(world, &Pad::a);  // English, in use
        // Selecting the current language returns to the options and writes no file, so the save
        // checked further down belongs to the real change.
        EXPECT_EQ(MenuWorld::top<program::OptionsScreen>(), options.get());
        EXPECT_FALSE(std::filesystem::exists(saves.path("Config.txt")));

        // A text rendered in English, which the change of language drops.
        auto rendered = std::make_shared<text_texture_cache::TextureProxy>();
        // The test keeps its own pointer to this one-pixel texture, so it can still ask whether
        // the texture was disposed once the cache has dropped it.
        rendered->texture = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), 1, 1, false, fna::SurfaceFormat::Color);
        text_texture_cache::TextureKey_s english;
        english.text = String("English");
        text_texture_cache::cache.Add(english, rendered);
        language = open<program::LanguageOptionsScreen>(world);
        language->selectedMenuEntryId = 1;
        world.pads->pads[0].a = true;
        world.tick();  // one tick: the title opens the main menu at its first input turn
        world.pads->pads[0].a = false;
        EXPECT_EQ(program::config->currentLanguage.str(), "fr");
        EXPECT_EQ(text_texture_cache::cache.Count(), 0);
        EXPECT_TRUE(rendered->texture->IsDisposed());
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
        // The options and language screens are gone from under the title, so no menu built in the
        // old language is left on the stack.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        // Loading into a new record shows that the choice was already saved within that one tick.
        auto fresh = std::make_shared<Configuration>();
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(fresh));
        EXPECT_EQ(fresh->currentLanguage.str(), "fr");
        program::mainMenu.remove_all_screens();
    });
}

// Covers a list with no entries at all: selecting must be harmless and going back must still work.
TEST(LanguageOptions, WithOnlyTheHiddenLanguageTheListIsEmptyAndBackWorks)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // The tables that come with the test world are removed first, so "zt" is the one language
        // present. It has a name for itself and is still not listed.
        world.root->localization->set_tables(Dictionary<String, Dictionary<String, String>>::make());
        world.root->add_texts("zt", {{"zt", "zt"}});
        auto options = open<program::OptionsScreen>(world);
        auto language = open<program::LanguageOptionsScreen>(world);
        EXPECT_EQ(language->entry_count(), 0);
        // Select has to do nothing here. If it closed the screen, the B that follows would leave
        // the options too, and the last check would fail.
        tap(world, &Pad::a);
        tap(world, &Pad::b);
        EXPECT_EQ(MenuWorld::top<program::OptionsScreen>(), options.get());
        program::mainMenu.remove_all_screens();
    });
}

// With the cursor on the luminosity entry, the panels give way to the gamma picture so the game
// behind can be judged. Moving to another entry has to undo this, so both directions are checked
// on one screen.
TEST(GraphicsOptions, DuringAGameTheLuminosityHidesTheMenuPanels)
{
    run_in_fresh_process([] {
        MenuWorld world;
        std::vector<std::shared_ptr<GuiNodeData>> nodes;
        // The layout holds just the nodes whose visibility the screen changes, under the names it
        // looks for.
        for (const char* name : {"SUB_MENU", "MAIN_MENU", "BG_GRADIENT", "BG_GRADIENT_BIDI", "GAMMA"}) {
            auto node = std::make_shared<GuiContainerData>();
            node->name = String(name);
            nodes.push_back(node);
        }
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>::from(nodes);
        test_support::put_asset<GuiNodeData>("GUI/MainSub", layout);
        world.root->globals->guiMainSub.set_Path(String("GUI/MainSub"));
        world.root->add_texts("en", {{"VIDEO_LUMINOSITY", "Luminosity"}});

        // The pause menu's stack is used because the panels are hidden during a game and not in
        // the main menu.
        program::pauseMenu.add_screen(std::make_shared<program::GraphicsOptionsScreen>());
        auto& graphics = static_cast<program::GraphicsOptionsScreen&>(*program::pauseMenu.TopScreen());
        const auto hidden = [&](const char* name) { return graphics.find_gui_node(name)->_isHidden; };
        graphics.selectedMenuEntryId = 1;
        // The update creates the node instances from the layout and sets their visibility from the
        // current cursor, so it is called again after each change of entry.
        graphics.update_gui();
        ASSERT_NE(graphics.guiInstance, nullptr);
        // The menu blur is also held off while luminosity is selected, as it would alter the
        // picture being adjusted.
        EXPECT_TRUE(graphics.get_ForceNoMenuBlur());
        for (const char* name : {"SUB_MENU", "MAIN_MENU", "BG_GRADIENT"}) EXPECT_TRUE(hidden(name)) << name;
        EXPECT_FALSE(hidden("BG_GRADIENT_BIDI"));
        EXPECT_FALSE(hidden("GAMMA"));
        graphics.selectedMenuEntryId = 0;  // VIDEO_SHAKE
        graphics.update_gui();
        // The two groups are opposites: the three menu panels are visible exactly when the other
        // gradient and the gamma node are hidden.
        for (const char* name : {"SUB_MENU", "MAIN_MENU", "BG_GRADIENT"}) EXPECT_FALSE(hidden(name)) << name;
        EXPECT_TRUE(hidden("BG_GRADIENT_BIDI"));
        EXPECT_TRUE(hidden("GAMMA"));
        program::pauseMenu.remove_all_screens();
    });
}

// Writes a valid file, edits it as text, loads it and opens each settings screen with a direction
// held. Most of the test is simply that this runs to the end.
TEST(OptionsMenu, AHandEditedConfigTxtOpensEverySettingsScreenWithoutAFault)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        world.root->add_texts("en", {{"en", "English"}});
        // Saving a default record gives a file in the real format, which the replacements below
        // can then edit.
        platform::save_config(box(std::make_shared<Configuration>()));
        std::string text = read_text_file(saves.path("Config.txt"));
        // Undeclared values, a language without a text table, no pads at all.
        for (const auto& [from, to] : std::vector<std::pair<std::regex, std::string>>{
                 {std::regex("hudPlayerBar: [0-9]+"), "hudPlayerBar: 9"},
                 {std::regex("graphicsQuality: [0-9]+"), "graphicsQuality: -4"},
                 {std::regex("screenShake: [0-9]+"), "screenShake: 2147483647"},
                 {std::regex("currentLanguage: [a-z]+"), "currentLanguage: xx"}}) {
            // Without this check a pattern that no longer matched would leave the text as it was,
            // and the test would pass without trying the bad value.
            ASSERT_TRUE(std::regex_search(text, from)) << to;
            text = std::regex_replace(text, from, to);
        }
        write_text_file(saves.path("Config.txt"), text);
        program::config = std::make_shared<Configuration>();
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(program::config));
        // The unknown language is kept as written, unlike the undeclared enumeration values, which
        // give way to their defaults.
        EXPECT_EQ(program::config->currentLanguage.str(), "xx");
        EXPECT_EQ(program::config->hudPlayerBar, Configuration().hudPlayerBar) << "an undeclared value keeps the default";
        EXPECT_EQ(program::config->graphicsQuality, Configuration().graphicsQuality);
        // The pads are emptied in the loaded record instead of in the file, so the screens meet an
        // array of length zero.
        program::config->gamePadConfigArray = Array<std::shared_ptr<Configuration::GamePadConfig>>(0);

        const std::vector<std::function<std::shared_ptr<program::GameScreen>()>> screens = {
            [] { return std::make_shared<program::OptionsScreen>(); },
            [] { return std::make_shared<program::HudOptionsScreen>(); },
            [] { return std::make_shared<program::SoundOptionsScreen>(); },
            [] { return std::make_shared<program::GraphicsOptionsScreen>(); },
            [] { return std::make_shared<program::AdvancedGraphicsOptionsScreen>(); },
            [] { return std::make_shared<program::LanguageOptionsScreen>(); },
        };
        for (const auto& make : screens) {
            program::mainMenu.add_screen(make());
            // Holding right also steps values. On the graphics screen the first entry is the
            // shake, whose stored 2147483647 leaves no room for a plain addition.
            world.pads->pads[0].dpadRight = true;
            world.ticks(20);
            world.pads->pads[0].dpadRight = false;
            program::mainMenu.remove_all_screens();
        }
        auto language = open<program::LanguageOptionsScreen>(world);
        EXPECT_EQ(menu_entry_texts(*language), std::vector<std::string>{"English"});
        EXPECT_EQ(language->get_selected_menu_entry_id(0), 0) << "no entry is the language in use: the first";
        program::mainMenu.remove_all_screens();
    });
}

// The same allocation check as for the binding screens, with one pad moving the cursor through
// each settings screen and the leaderboard.
TEST(OptionsMenu, TheSettingsScreensAndTheLeaderboardAllocateNothingPerTickOnceWarm)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->add_texts("en", {{"BTN_BACK", "Back"}});
        // Factories again, so each screen exists only while it is being measured.
        const std::vector<std::pair<const char*, std::function<std::shared_ptr<program::GameScreen>()>>> screens = {
            {"options", [] { return std::make_shared<program::OptionsScreen>(); }},
            {"HUD", [] { return std::make_shared<program::HudOptionsScreen>(); }},
            {"sound", [] { return std::make_shared<program::SoundOptionsScreen>(); }},
            {"video", [] { return std::make_shared<program::GraphicsOptionsScreen>(); }},
            {"advanced video", [] { return std::make_shared<program::AdvancedGraphicsOptionsScreen>(); }},
            {"leaderboard", [] {
                 return std::make_shared<program::LeaderboardScreen>(GameMode::ChallengeOrCampaign::ModeEnum::challenge, 1, 0, 0);
             }},
        };
        for (const auto& [name, make] : screens) {
            program::mainMenu.add_screen(make());
            world.pads->pads[0].dpadDown = true;
            // Labels are made the first time an entry is shown, so these ticks have to visit the
            // entries before the counter is created. Counting from the opening would include that
            // one-time work.
            world.ticks(60);  // every entry visited, labels made
            AllocationCounter counter;
            world.ticks(120);
            EXPECT_EQ(counter.count(), 0u) << name;
            world.pads->pads[0].dpadDown = false;
            program::mainMenu.remove_all_screens();
        }
    });
}

}  // namespace

// The food sprites are missing from the folder: each entry offers every look
// of its enumeration, the screen draws without the pictures, and each missing
// sprite is one data error however often the screen opens.
TEST(FoodOptions, MissingFoodSpritesLeaveTheEntriesWithoutTheirPictures)
{
    // Opens the screen twice in one process, because the second opening is what shows whether a
    // missing sprite is reported again.
    run_in_fresh_process([] {
        MenuWorld world;
        LogListenerRecorder log;
        for (int32_t opening = 0; opening < 2; ++opening) {
            auto food = open<program::FoodOptionsScreen>(world);
            ASSERT_EQ(menu_entry_texts(*food), (std::vector<std::string>{"*FOOD_SMALL", "*FOOD_BIG"}));
            // The number of choices has to equal the number of values in the enumeration, so a
            // look without its picture can still be chosen.
            EXPECT_EQ(food->entry_at(0)->OptionCount(), static_cast<int32_t>(type_of<Configuration::SmallFoodEnum>()->enumValues.size()));
            EXPECT_EQ(food->entry_at(1)->OptionCount(), static_cast<int32_t>(type_of<Configuration::BigFoodEnum>()->enumValues.size()));
            program::mainMenu.remove_screen(food);
        }
        std::vector<std::string> errors;
        for (const LoggedCall& call : log.calls())
            if (call.importance == utils::LogImportanceEnum::error) errors.push_back(call.message);
        // Two entries opened twice would give four errors if each opening reported its sprites.
        // Two are expected, the small food's first and then the big food's, and the count is
        // checked fatally because both are indexed below.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("AnimatedSprites/Kex4/Pickups/SprApple"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("AnimatedSprites/Kex4/Pickups/SprChicken"), std::string::npos) << errors[1];
    });
}
