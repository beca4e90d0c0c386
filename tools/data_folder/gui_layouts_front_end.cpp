#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_layouts.h"

#include "data_folder/gui_nodes.h"
#include "framework/content_writer.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"

#include <string>
#include <vector>

namespace gui_layouts {
namespace {

using namespace gui_nodes;

constexpr const char* logoSpritePath = "GUI/Sprites/TitleLogo";
constexpr const char* barSpritePath = "GUI/Sprites/TitleBar";
constexpr const char* flameSpritePath = "GUI/AnimatedSprites/TitleFlame";
constexpr const char* mainMenuEntryLayoutPath = "GUI/MainMenuEntry";
constexpr const char* subMenuLayoutPath = "GUI/Menus/gui_main_sub";
constexpr const char* subMenuEntryLayoutPath = "GUI/Menus/gui_main_sub_entry";
constexpr const char* gammaTestLayoutPath = "GUI/Menus/gui_gamma_test";

// The game's logo: its title's text on the logo plate with its bar, at `position`.
Node logo_group(Vec2 position)
{
    auto logo = std::make_shared<GuiSpriteData>();
    logo->name = "logo";
    logo->spriteRef = AssetRef_s<SpriteData>(String(logoSpritePath));
    logo->anchor = {0.5f, 0.5f};
    // A pale cream: where the title's dark letters blend into it, no pixel
    // takes the gold of the menus' lit plates.
    logo->color = Color_s(255, 236, 180, 255);
    auto bar = std::make_shared<GuiSprite2sData>();
    bar->name = "logo_bar";
    bar->spriteRef = AssetRef_s<SpriteData>(String(barSpritePath));
    bar->position = {-300, 120};
    auto gameTitle = text("game_title", "GAME_TITLE", {0, 0}, {560, 120});
    auto shadow = std::make_shared<GuiTextData::TextFx>();
    shadow->distance = {4, 4};
    gameTitle->fxArray = {shadow};
    gameTitle->color = Color_s(40, 24, 16, 255);
    auto group = container("logo_group", {gameTitle, logo, bar});
    group->position = position;
    group->componentArray = {std::make_shared<GuiSetColorData>()};
    return group;
}

// The title: a backdrop, a darkening multiply band, the logo with its bar,
// a flame and the "press start" strip with its text, which blink together
// once a second (hidden for the low half of the wave).
Node title_layout()
{
    auto flame = std::make_shared<GuiAnimatedSpriteData>();
    flame->name = "flame";
    flame->spriteRef = AssetRef_s<AnimatedSpriteData>(String(flameSpritePath));
    flame->position = {960, 760};
    auto logoGroup = logo_group({960, 320});

    auto band = container("shade", {quad("shade_band", {0, 700}, {1920, 200}, Color_s(128, 128, 160, 255))});
    band->blendmode = BlendModeEnum::multiply;
    auto pressStart = quad("press_start", {960, 940}, {640, 64}, Color_s(255, 200, 40, 255));
    pressStart->anchor = {0.5f, 0.5f};
    auto pressStartText = text("PRESS_ANY_BUTTON", "PRESS_ANY_BUTTON", {960, 940}, {640, 64});
    pressStartText->color = screenBlue;
    auto prompt = container("press_start_group", {pressStartText, pressStart});
    prompt->componentArray = {std::make_shared<GuiBlinkData>()};

    // The first child draws last, on top: the blinking strip with its text, the flame, the logo with
    // the game's title, the band, then the backdrop.
    return container("title", {prompt, flame, logoGroup, band, backdrop(screenBlue)});
}

// One main-menu entry: a plate with the entry's text, lit under the cursor.
Node main_menu_entry_layout()
{
    auto entry = container("entry", {value_text("entry_text", GuiValueEnum::menuEntryText, {240, 28}, {440, 48}),
                                     lit_plate("entry_plate", {480, 56})});
    entry->localSize = {480, 56};
    return entry;
}

// The main menu: the logo and the screen's title over its three blocks of
// entries (modes, session, the rest), each listed as a column by a
// menu-entry list, side by side as left and right walk them, over the
// button hints.
Node main_menu_layout()
{
    std::vector<Node> children;
    for (int32_t block = 0; block < 3; ++block) {
        const Vec2 corner = {mainMenuColumnsLeft + mainMenuColumnStep * static_cast<float>(block), mainMenuColumnsTop};
        auto list = std::make_shared<GuiOneChildByMenuEntryData>();
        list->guiNodeRef.set_Path(String(mainMenuEntryLayoutPath));
        list->subMenuId = block;
        list->extraSpacing = 8;
        auto column = container(("entries_" + std::to_string(block)).c_str(), {});
        column->position = corner;
        column->localSize = {480, buttonStripTop - corner.y};
        column->componentArray = {list};
        children.push_back(column);
    }
    children.push_back(value_text("title", GuiValueEnum::menuTitle, {960, 304}, {1200, 64}));
    children.push_back(logo_group({960, 120}));
    return screen("main_menu", children);
}

// One row of a settings screen: its text, and on its right the value a
// selector holds, on a plate lit under the cursor; the row is as high as
// the plate and the gap to the next one.
constexpr Vec2 subMenuRowSize{1200, 64};

Node sub_menu_entry_layout()
{
    auto entry = container("entry", {value_text("entry_text", GuiValueEnum::menuEntryText, {300, 28}, {560, 48}),
                                     value_text("entry_option", GuiValueEnum::menuEntryOption, {900, 28}, {560, 48}),
                                     lit_plate("entry_plate", {1200, 56})});
    entry->localSize = subMenuRowSize;
    return entry;
}

// The options menu and its settings screens: the screen's title and
// subtitle over one column of entries, which scrolls where a screen has more
// than fit (the advanced video options), over the button hints. The panels
// carry the names under which the settings screens hide them while a
// picture setting is adjusted during a game.
Node sub_menu_layout()
{
    auto column = scrolling_entry_list("SUB_MENU", subMenuEntryLayoutPath, {360, 240}, subMenuRowSize);
    auto menu = container("sub_menu", {button_bar(), container("MAIN_MENU", headings()), column,
                                       quad("BG_GRADIENT", {0, 0}, {1920, 1080}, screenBlue)});
    menu->localSize = {1920, 1080};
    return menu;
}

// The gamma test: the screen's title over the row of grey steps.
Node gamma_test_layout()
{
    std::vector<Node> steps = headings();
    for (int32_t i = 0; i < gammaTestSteps; ++i) {
        const auto grey = static_cast<uint8_t>(255 * i / (gammaTestSteps - 1));
        steps.push_back(quad(("step_" + std::to_string(i)).c_str(), {gammaTestLeft + gammaTestStepSize * i, gammaTestTop},
                             {gammaTestStepSize, gammaTestStepSize}, Color_s(grey, grey, grey, 255)));
    }
    return screen("gamma_test", steps);
}

data_folder::Bytes white_texture(int32_t width, int32_t height)
{
    return fna::texture_content_file(fna::SurfaceFormat::Color, width, height,
                                     {data_folder::Bytes(static_cast<size_t>(width * height * 4), 255)});
}

}  // namespace

void add_front_end_layouts(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    globals.titleScreenGui.set_Path(String(titleLayoutPath));
    globals.mainMenuScreenGui.set_Path(String(mainMenuLayoutPath));
    globals.guiMainSub.set_Path(String(subMenuLayoutPath));
    globals.guiGammaTest.set_Path(String(gammaTestLayoutPath));
    contents.add<GuiNodeData>(titleLayoutPath, title_layout());
    contents.add<GuiNodeData>(mainMenuLayoutPath, main_menu_layout());
    contents.add<GuiNodeData>(mainMenuEntryLayoutPath, main_menu_entry_layout());
    contents.add<GuiNodeData>(subMenuLayoutPath, sub_menu_layout());
    contents.add<GuiNodeData>(subMenuEntryLayoutPath, sub_menu_entry_layout());
    contents.add<GuiNodeData>(gammaTestLayoutPath, gamma_test_layout());
    contents.add<SpriteData>(logoSpritePath, white_sprite(600, 160));
    contents.add<SpriteData>(barSpritePath, white_sprite(600, 24));
    contents.add<AnimatedSpriteData>(flameSpritePath, std::make_shared<AnimatedSpriteData>());
    contents.add_texture(whiteTexturePath, white_texture(4, 4));
}

}  // namespace gui_layouts
