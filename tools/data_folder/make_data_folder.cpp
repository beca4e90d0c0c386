// Writes the smallest data folder the program starts with, through the
// program's own writers (records through the record model, containers and
// content files through the container and content file writers):
//   "bigfile"        the data assets: "MetaGameConfig", "GlobalAssets",
//                    "GraphicsConfig", the sprite drawer "Shader/SpriteDrawer",
//                    "localization" (English: "GAME_TITLE"
//                    is "Kexorin 4", "TITLE_PRESS_START" "Press start", the
//                    main menu's and the options screens' texts), the
//                    title's font "GUI/Fonts/TitleFont" and "dependencies", by
//                    which the root configuration needs exactly what this
//                    folder ships;
//   "DejaVuSans.ttf" the title font's file, copied from Debian's
//                    fonts-dejavu-core (fonts are no content of the game's;
//                    without the package the title's texts draw nothing);
//   "GUI/TitleScreen" the title screen's layout (the global assets'
//                    `titleScreenGui`): containers, sprites, two-slice
//                    sprites, quads, an animated sprite, a multiply node and
//                    a few components, with its sprites and animated sprite;
//   "GUI/MainMenu"   the main menu's layout (`mainMenuScreenGui`): a column
//                    of "GUI/MainMenuEntry" per block of entries, made by
//                    menu-entry lists;
//   "GUI/Menus/gui_main_sub" the layout of the options menu and its settings
//                    screens (`guiMainSub`): the title over a column of
//                    "GUI/Menus/gui_main_sub_entry" (text and value);
//   the decor stage (data_folder/decor_stage.h): a level whose decor uses
//                    every decor kind, with its sprites and feedback;
//   "textures*", "texture_table*"  three texture containers and tables, each
//                    with the layout's white texture and the blank texture;
//   "shader/*.xnb"   the fourteen shader files the sprite drawer names (their
//                    code is a placeholder: our backends never read it);
//   "GUI/Menus/gui_menu_character_select" character selection's layout:
//                    a heading, the grid and the four player panels;
//   the sample stage (data_folder/sample_stage.h): its decor, level, fighter
//                    and sprites, "GameplayConfig" and the level test
//                    "GameModes/SampleStage", and the root configuration's
//                    four playable characters, story tier and difficulty;
//   the sample survival configuration (data_folder/survival_sample.h):
//                    "SurvivalConfig" (the root configuration's survival
//                    configuration), its three level assets, the boss and
//                    the objects it names.
//
// Usage: kex_make_data_folder FOLDER   (the folder and its parents are made;
// the files above are replaced, nothing else in the folder is touched).
// Exit code 0 when the folder was written, 1 with a message otherwise.

#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "data_folder/sample_stage.h"
#include "data_folder/survival_sample.h"
#include "core/game_config.h"
#include "framework/content_writer.h"
#include "framework/framework_shader_layout.h"
#include "persistence/data_container_writer.h"
#include "data_folder/decor_stage.h"
#include "persistence/reflection.h"
#include "persistence/texture_container_writer.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/graphics_config_data.h"
#include "schema/gui/gui_text_data.h"
#include "schema/localization_data.h"
#include "schema/meta_font.h"
#include "schema/meta_game_config_data.h"
#include "schema/sprite_drawer_data.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + path.string());
}

std::shared_ptr<LocalizationData> texts()
{
    auto english = Dictionary<String, String>::make();
    english.set_Item(String("GAME_TITLE"), String("Kexorin 4"));
    english.set_Item(String("TITLE_PRESS_START"), String("Press start"));
    english.set_Item(String("SELECT YOUR CHARACTER"), String("Select your character"));
    english.set_Item(String("DIFFICULTY_NORMAL"), String("Normal"));
    // The main menu's entries and the options screens.
    const std::pair<const char*, const char*> menuTexts[] = {
        {"STORY", "Story"}, {"STAGE_SELECT", "Stage select"}, {"ARCADE", "Arcade"}, {"CHALLENGES", "Challenges"},
        {"SURVIVAL", "Survival"}, {"TRAINING", "Training"}, {"BATTLE", "Battle"}, {"JOIN", "Join"},
        {"HOW_TO_PLAY", "How to play"}, {"EXTRA", "Extras"}, {"OPTIONS", "Options"}, {"EXIT", "Exit"},
        {"BTN_SELECT", "Select"}, {"BTN_BACK", "Back"}, {"BTN_MODIFY", "Modify"}, {"OPT_ON", "On"}, {"OPT_OFF", "Off"},
        {"OPT_PERCENT", "{0}%"}, {"CONTROLLER_CONFIG", "Controllers"}, {"KEYBOARD_CONFIG", "Keyboard"},
        {"AUDIO", "Audio"}, {"VIDEO", "Video"}, {"LANGUAGE", "Language"}, {"HUD", "HUD"}, {"FOOD", "Food"},
        {"AUDIO_MUSIC", "Music"}, {"AUDIO_EFFECTS", "Effects"}, {"AUDIO_KEX2", "Earlier soundtrack"},
        {"VIDEO_SHAKE", "Screen shake"}, {"VIDEO_LUMINOSITY", "Luminosity"}, {"VIDEO_FULLSCREEN", "Full screen"},
        {"VIDEO_BTN_ICONS", "Button icons"}, {"VIDEO_ADVANCED", "Advanced"}, {"en", "English"}};
    for (const auto& [key, value] : menuTexts) english.set_Item(String(key), String(value));
    auto localization = std::make_shared<LocalizationData>();
    localization->textByIdByLanguage.Add(String("en"), english);
    return localization;
}

constexpr const char* titleLayoutPath = "GUI/TitleScreen";
constexpr const char* titleTexturePath = "GUI/Textures/TitleWhite";
constexpr const char* logoSpritePath = "GUI/Sprites/TitleLogo";
constexpr const char* barSpritePath = "GUI/Sprites/TitleBar";
constexpr const char* flameSpritePath = "GUI/AnimatedSprites/TitleFlame";
constexpr const char* titleFontPath = "GUI/Fonts/TitleFont";
constexpr const char* titleFontFile = "DejaVuSans.ttf";
constexpr const char* mainMenuLayoutPath = "GUI/MainMenu";
constexpr const char* mainMenuEntryLayoutPath = "GUI/MainMenuEntry";
constexpr const char* subMenuLayoutPath = "GUI/Menus/gui_main_sub";
constexpr const char* subMenuEntryLayoutPath = "GUI/Menus/gui_main_sub_entry";

std::shared_ptr<MetaFont> title_font()
{
    auto entry = std::make_shared<MetaFont::LocalFont_s>();
    entry->ttfPath = std::string("Fonts/") + titleFontFile;
    entry->ttfPointSize = 32.0f;
    auto font = std::make_shared<MetaFont>();
    font->fontArray = {entry};
    return font;
}

std::shared_ptr<GuiTextData> text(const char* name, const char* key, Vec2 position, Vec2 area)
{
    auto node = std::make_shared<GuiTextData>();
    node->name = name;
    node->text = key;
    node->font = AssetRef_s<MetaFont>(String(titleFontPath));
    node->position = position;
    node->textArea = area;
    node->anchor = {0.5f, 0.5f};
    node->align = TextAlignEnum::center;
    node->vAlign = TextVAlignEnum::middle;
    return node;
}

std::shared_ptr<SpriteData> white_sprite(int32_t width, int32_t height)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(titleTexturePath));
    quad.destinationRect = {0, 0, width, height};
    sprite->quadArray = Array<SpriteData::Quad_s>{quad};
    return sprite;
}

std::shared_ptr<GuiQuadData> quad(const char* name, Vec2 position, Vec2 size, Color_s color)
{
    auto node = std::make_shared<GuiQuadData>();
    node->name = name;
    node->position = position;
    node->size = size;
    node->color = color;
    return node;
}

std::shared_ptr<GuiContainerData> container(const char* name, std::vector<std::shared_ptr<GuiNodeData>> children)
{
    auto node = std::make_shared<GuiContainerData>();
    node->name = name;
    node->childArray = Array<std::shared_ptr<GuiNodeData>>::from(children);
    return node;
}

// The title: a backdrop, a darkening multiply band, the logo with its bar,
// a flame and the "press start" strip with its text, which blink together
// once a second (hidden for the low half of the wave).
std::shared_ptr<GuiNodeData> title_layout()
{
    auto logo = std::make_shared<GuiSpriteData>();
    logo->name = "logo";
    logo->spriteRef = AssetRef_s<SpriteData>(String(logoSpritePath));
    logo->anchor = {0.5f, 0.5f};
    logo->color = Color_s(255, 220, 120, 255);
    auto bar = std::make_shared<GuiSprite2sData>();
    bar->name = "logo_bar";
    bar->spriteRef = AssetRef_s<SpriteData>(String(barSpritePath));
    bar->position = {-300, 120};
    auto flame = std::make_shared<GuiAnimatedSpriteData>();
    flame->name = "flame";
    flame->spriteRef = AssetRef_s<AnimatedSpriteData>(String(flameSpritePath));
    flame->position = {960, 760};
    auto gameTitle = text("game_title", "GAME_TITLE", {0, 0}, {560, 120});
    auto shadow = std::make_shared<GuiTextData::TextFx>();
    shadow->distance = {4, 4};
    gameTitle->fxArray = {shadow};
    gameTitle->color = Color_s(40, 24, 16, 255);
    auto logoGroup = container("logo_group", {gameTitle, logo, bar});
    logoGroup->position = {960, 320};
    logoGroup->componentArray = {std::make_shared<GuiSetColorData>()};

    auto band = container("shade", {quad("shade_band", {0, 700}, {1920, 200}, Color_s(128, 128, 160, 255))});
    band->blendmode = BlendModeEnum::multiply;
    auto pressStart = quad("press_start", {960, 940}, {640, 64}, Color_s(255, 200, 40, 255));
    pressStart->anchor = {0.5f, 0.5f};
    auto pressStartText = text("press_start_text", "TITLE_PRESS_START", {960, 940}, {640, 64});
    pressStartText->color = Color_s(24, 28, 64, 255);
    auto prompt = container("press_start_group", {pressStartText, pressStart});
    prompt->componentArray = {std::make_shared<GuiBlinkData>()};

    // The first child draws last, on top: the blinking strip with its text, the flame, the logo with
    // the game's title, the band, then the backdrop.
    return container("title", {prompt, flame, logoGroup, band,
                               quad("backdrop", {0, 0}, {1920, 1080}, Color_s(24, 28, 64, 255))});
}

// Character selection (the global assets' `characterSelectionScreenGui`):
// its heading over the grid of characters and one panel per player slot,
// named as the screen fills them.
std::shared_ptr<GuiNodeData> character_select_layout()
{
    std::vector<std::shared_ptr<GuiNodeData>> children = {text("heading", "SELECT YOUR CHARACTER", {960, 120}, {1200, 100})};
    const Color_s panelColours[] = {Color_s(200, 60, 60, 255), Color_s(60, 90, 200, 255), Color_s(60, 170, 80, 255),
                                    Color_s(210, 170, 40, 255)};
    for (int32_t slot = 0; slot < 4; ++slot) {
        const std::string name = "PLAYER_SLOT_" + std::to_string(slot);
        auto panel = container(name.c_str(), {quad("panel", {0, 0}, {400, 420}, panelColours[slot])});
        panel->position = {80.0f + 460.0f * static_cast<float>(slot), 560};
        children.push_back(panel);
    }
    children.push_back(container("SELECTION_GRID_0", {quad("grid", {560, 260}, {800, 200}, Color_s(90, 90, 110, 255))}));
    children.push_back(quad("backdrop", {0, 0}, {1920, 1080}, Color_s(24, 28, 64, 255)));
    return container("character_select", children);
}

// One main-menu entry: a plate with the entry's text (set once the text
// setter's behaviour lands).
std::shared_ptr<GuiNodeData> main_menu_entry_layout()
{
    auto label = text("entry_text", "", {240, 28}, {440, 48});
    auto setText = std::make_shared<GuiSetTextToValueData>();
    setText->value = GuiValueEnum::menuEntryText;
    label->componentArray = {setText};
    auto entry = container("entry", {label, quad("entry_plate", {0, 0}, {480, 56}, Color_s(40, 48, 96, 255))});
    entry->localSize = {480, 56};
    return entry;
}

// The main menu: its three blocks of entries (modes, session, the rest),
// each listed as a column by a menu-entry list.
std::shared_ptr<GuiNodeData> main_menu_layout()
{
    std::vector<std::shared_ptr<GuiNodeData>> children;
    const Vec2 columns[] = {{160, 240}, {720, 240}, {1280, 240}};
    for (int32_t block = 0; block < 3; ++block) {
        auto list = std::make_shared<GuiOneChildByMenuEntryData>();
        list->guiNodeRef.set_Path(String(mainMenuEntryLayoutPath));
        list->subMenuId = block;
        list->extraSpacing = 8;
        auto column = container(("entries_" + std::to_string(block)).c_str(), {});
        column->position = columns[block];
        column->componentArray = {list};
        children.push_back(column);
    }
    children.push_back(quad("backdrop", {0, 0}, {1920, 1080}, Color_s(24, 28, 64, 255)));
    auto menu = container("main_menu", children);
    menu->localSize = {1920, 1080};
    return menu;
}

// One entry of a settings screen: its text, and on its right the value a
// selector holds.
std::shared_ptr<GuiNodeData> sub_menu_entry_layout()
{
    auto label = text("entry_text", "", {300, 28}, {560, 48});
    auto setText = std::make_shared<GuiSetTextToValueData>();
    setText->value = GuiValueEnum::menuEntryText;
    label->componentArray = {setText};
    auto option = text("entry_option", "", {900, 28}, {560, 48});
    auto setOption = std::make_shared<GuiSetTextToValueData>();
    setOption->value = GuiValueEnum::menuEntryOption;
    option->componentArray = {setOption};
    auto entry = container("entry", {label, option, quad("entry_plate", {0, 0}, {1200, 56}, Color_s(40, 48, 96, 255))});
    entry->localSize = {1200, 56};
    return entry;
}

// The options menu and its settings screens (the global assets'
// `guiMainSub`): the screen's title over one column of entries. The panels
// carry the names under which the settings screens hide them while a picture
// setting is adjusted during a game.
std::shared_ptr<GuiNodeData> sub_menu_layout()
{
    auto title = text("title", "", {960, 140}, {1200, 100});
    auto setTitle = std::make_shared<GuiSetTextToValueData>();
    setTitle->value = GuiValueEnum::menuTitle;
    title->componentArray = {setTitle};
    auto list = std::make_shared<GuiOneChildByMenuEntryData>();
    list->guiNodeRef.set_Path(String(subMenuEntryLayoutPath));
    list->subMenuId = 0;
    list->extraSpacing = 8;
    auto column = container("SUB_MENU", {});
    column->position = {360, 240};
    column->componentArray = {list};
    auto menu = container("sub_menu", {container("MAIN_MENU", {title}), column,
                                       quad("BG_GRADIENT", {0, 0}, {1920, 1080}, Color_s(24, 28, 64, 255))});
    menu->localSize = {1920, 1080};
    return menu;
}

// The title font's file from the Debian package, when installed.
void copy_font(const std::filesystem::path& folder)
{
    const std::filesystem::path installed = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / titleFontFile;
    if (!std::filesystem::exists(installed)) {
        std::fprintf(stderr, "%s is not installed (fonts-dejavu-core): the title's texts will draw nothing\n",
                     installed.string().c_str());
        return;
    }
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(installed, folder / titleFontFile, std::filesystem::copy_options::overwrite_existing);
}

data_container::Entry layout_entry(const std::string& path, const std::shared_ptr<GuiNodeData>& layout)
{
    data_container::Entry entry = data_container::record_entry(path, box(layout));
    entry.typeName = "GuiNodeData";  // a layout is found by its asset kind, whatever its root node
    return entry;
}

// The decor stage's records, each filed under its asset kind and needed by
// the root configuration.
void add_decor_stage(std::vector<data_container::Entry>& entries, data_container::DependencyEntry& root)
{
    for (const decor_stage::Asset& asset : decor_stage::assets()) {
        data_container::Entry entry = data_container::record_entry(asset.path, asset.record);
        entry.typeName = reflection::get_full_name_without_namespace(asset.kind).str();
        root.dependencies.emplace_back(asset.path, entry.typeName);
        entries.push_back(std::move(entry));
    }
}

Bytes white_texture(int32_t width, int32_t height)
{
    return fna::texture_content_file(fna::SurfaceFormat::Color, width, height,
                                     {Bytes(static_cast<size_t>(width * height * 4), 255)});
}

// Records of the sample stage or the sample survival configuration, each
// filed under its asset kind, and needed by the root configuration.
void add_sample_assets(std::vector<data_container::Entry>& entries, data_container::DependencyEntry& root,
                       const std::vector<sample_stage::Asset>& assets)
{
    for (const sample_stage::Asset& asset : assets) {
        data_container::Entry entry = data_container::record_entry(asset.path, asset.record);
        entry.typeName = reflection::get_full_name_without_namespace(asset.kind).str();
        root.dependencies.emplace_back(asset.path, entry.typeName);
        entries.push_back(std::move(entry));
    }
}

void write_data_folder(const std::filesystem::path& folder)
{
    auto globals = std::make_shared<GlobalAssetsData>();
    globals->titleScreenGui.set_Path(String(titleLayoutPath));
    globals->mainMenuScreenGui.set_Path(String(mainMenuLayoutPath));
    globals->guiMainSub.set_Path(String(subMenuLayoutPath));
    auto rootConfig = std::make_shared<MetaGameConfigData>();
    rootConfig->playableCharacterArray = sample_stage::playable_characters();
    rootConfig->challengeTierArray = {sample_stage::story_tier()};
    rootConfig->campaignDifficultyModeArray = {sample_stage::story_difficulty()};
    std::vector<data_container::Entry> entries;
    // The sample ships no intro video: an empty list, so the front end starts at the title.
    rootConfig->introVideosArray = {std::make_shared<MetaGameConfigData::IntroVideos>()};
    rootConfig->introVideosArray[0]->videoNameArray = Array<String>(0);
    entries.push_back(data_container::record_entry("MetaGameConfig", box(rootConfig)));
    entries.push_back(data_container::record_entry("GlobalAssets", box(globals)));
    entries.push_back(layout_entry(titleLayoutPath, title_layout()));
    entries.push_back(layout_entry(globals->characterSelectionScreenGui.Path().str(), character_select_layout()));
    entries.push_back(layout_entry(mainMenuLayoutPath, main_menu_layout()));
    entries.push_back(layout_entry(mainMenuEntryLayoutPath, main_menu_entry_layout()));
    entries.push_back(layout_entry(subMenuLayoutPath, sub_menu_layout()));
    entries.push_back(layout_entry(subMenuEntryLayoutPath, sub_menu_entry_layout()));
    entries.push_back(data_container::record_entry(logoSpritePath, box(white_sprite(600, 160))));
    entries.push_back(data_container::record_entry(barSpritePath, box(white_sprite(600, 24))));
    entries.push_back(data_container::record_entry(flameSpritePath, box(std::make_shared<AnimatedSpriteData>())));
    entries.push_back(data_container::record_entry("GraphicsConfig", box(std::make_shared<GraphicsConfigData>())));
    // The sprite drawer naming the shipped shaders: every sprite of a game draws through it.
    const std::string drawerPath = rootConfig->spriteDrawer.Path().str();
    entries.push_back(data_container::record_entry(drawerPath, box(std::make_shared<SpriteDrawerData>())));
    entries.push_back(data_container::record_entry("localization", box(texts())));
    entries.push_back(data_container::record_entry(titleFontPath, box(title_font())));

    // The root configuration needs the records above and the shaders.
    data_container::DependencyEntry root{"MetaGameConfig", "MetaGameConfigData",
                                         {{"GlobalAssets", "GlobalAssetsData"},
                                          {"GraphicsConfig", "GraphicsConfigData"},
                                          {drawerPath, "SpriteDrawerData"},
                                          {"localization", "LocalizationData"},
                                          {titleLayoutPath, "GuiNodeData"},
                                          {globals->characterSelectionScreenGui.Path().str(), "GuiNodeData"},
                                          {mainMenuLayoutPath, "GuiNodeData"},
                                          {mainMenuEntryLayoutPath, "GuiNodeData"},
                                          {subMenuLayoutPath, "GuiNodeData"},
                                          {subMenuEntryLayoutPath, "GuiNodeData"},
                                          {titleFontPath, "MetaFont"},
                                          {logoSpritePath, "SpriteData"},
                                          {barSpritePath, "SpriteData"},
                                          {flameSpritePath, "AnimatedSpriteData"},
                                          {titleTexturePath, "TextureProxy"},
                                          {"blank", "TextureProxy"}}};
    add_decor_stage(entries, root);
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts())
        root.dependencies.emplace_back(std::string(layout.path), "ShaderProxy");
    add_sample_assets(entries, root, sample_stage::assets());
    add_sample_assets(entries, root, survival_sample::assets());
    entries.push_back(data_container::dependencies_entry({root}));
    write_file(folder / data_container::dataAssetContainerName, data_container::data_asset_container_file(entries));

    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i) {
        const asset_cache::TextureContainerFiles files =
            asset_cache::texture_container_files({{titleTexturePath, white_texture(4, 4)}, {"blank", white_texture(1, 1)}});
        write_file(folder / std::string(game_config::textureBigfileNameArray[i]), files.container);
        write_file(folder / std::string(game_config::textureTableNameArray[i]), files.table);
    }

    copy_font(folder);

    // Shader files are plain (not deflated) content files.
    const Bytes placeholderCode = {'K', 'E', 'X', '4'};
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts())
        write_file(folder / (std::string(layout.path) + ".xnb"), fna::effect_content_file(placeholderCode));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    try {
        program::install_serializer_delegates();
        write_data_folder(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not write the data folder %s: %s\n", argv[1], error.what());
        return 1;
    }
    std::printf("Data folder written: %s\n", argv[1]);
    return 0;
}
