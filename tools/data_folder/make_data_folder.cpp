// Writes the sample game's data folder through the program's own writers
// (records through the record model, containers and content files through
// the container and content file writers). Each family of the game is built
// by its own file, which says what it writes:
//   data_folder/configuration.h  the root configuration, the global assets,
//                                the graphics tuning, the sprite drawer and
//                                its shaders;
//   data_folder/global_assets_content.h  what else the global assets name
//                                (feedbacks, pictures, sprites, objects);
//   data_folder/gui_layouts.h    the screens' layouts and their sprites;
//   data_folder/fonts.h          the fonts and their files;
//   data_folder/texts.h          the text tables;
//   data_folder/video.h          the intro video and the story's opening;
//   data_folder/decor_stage.h    a level whose decor uses every decor kind;
//   data_folder/sample_stage.h   the sample stage: its decor, level, fighter,
//                                "GameplayConfig" and the level test;
//   data_folder/sample_robots.h  a ball, switches, a dispenser and the
//                                bonus icons, beside the sample stage;
//   data_folder/levels_every_object.h  a level with every level-object kind;
//   data_folder/sound_banks.h    the sound bank of every sound and music
//                                state the program and the records post;
//   data_folder/fighters.h, enemies.h, levels.h, levels_challenges.h,
//   training.h, levels_versus.h, levels_survival.h
//                                the sample game's fighters, enemies and
//                                boss, story stages, challenges, training arena,
//                                versus arena and survival (its
//                                configuration, levels and objects), with
//                                the textures painted for them.
// data_folder/folder_writer.h turns them into the folder's files.
//
// Usage: kex_make_data_folder FOLDER   (the folder and its parents are made;
// the files above are replaced, nothing else in the folder is touched).
// Exit code 0 when the folder was written, 1 with a message otherwise.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/configuration.h"
#include "data_folder/decor_stage.h"
#include "data_folder/enemies.h"
#include "data_folder/fighters.h"
#include "data_folder/folder_writer.h"
#include "data_folder/fonts.h"
#include "data_folder/global_assets_content.h"
#include "data_folder/gui_layouts.h"
#include "data_folder/levels.h"
#include "data_folder/levels_challenges.h"
#include "data_folder/levels_every_object.h"
#include "data_folder/sample_stage.h"
#include "data_folder/sample_robots.h"
#include "data_folder/sound_banks.h"
#include "data_folder/world_tour.h"
#include "data_folder/texts.h"
#include "data_folder/levels_survival.h"
#include "data_folder/levels_versus.h"
#include "data_folder/training.h"
#include "data_folder/video.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Records of a sample level family, each filed under its asset kind.
template <class Asset>
void add_assets(data_folder::FolderContents& contents, const std::vector<Asset>& assets)
{
    for (const Asset& asset : assets) contents.add_asset(asset.path, asset.kind, asset.record);
}

// The fighters, enemies, stages and training arena with their textures. The
// textures stay out of the root's list: the sprites that draw them name them.
void add_content(data_folder::FolderContents& contents)
{
    textures::Art game = fighters::art();
    game.add(enemies::art());
    game.add(levels::art());
    game.add(levels_challenges::art());
    game.add(training::art());
    game.add(levels_versus::art());
    game.add(levels_survival::art());
    add_assets(contents, game.records);
    contents.textures.insert(contents.textures.end(), game.textures.begin(), game.textures.end());
}

data_folder::FolderContents sample_game()
{
    data_folder::FolderContents contents;
    const auto root = configuration::root_configuration();
    const auto globals = std::make_shared<GlobalAssetsData>();
    gui_layouts::add_gui_layouts(contents, *globals);
    fonts::add_fonts(contents);
    texts::add_texts(contents);
    video::add_intro_video(contents, *root);
    video::add_story_videos(contents);
    add_assets(contents, decor_stage::assets());
    add_assets(contents, sample_stage::assets());
    add_assets(contents, world_tour::assets());
    add_assets(contents, sample_robots::assets());
    add_assets(contents, levels_every_object::assets());
    add_content(contents);
    sound_banks::add_sound_feedbacks(contents);
    configuration::add_configuration(contents, root, globals);
    global_assets_content::add_global_assets_content(contents, *globals);
    sound_banks::add_sound_banks(contents);  // last: it reads every record above
    return contents;
}

}  // namespace

int main(int argc, char** argv)
{
    // An option is never taken for the folder: "--help" once wrote a whole
    // data folder of that name. A folder whose name starts with "-" is still
    // written when named as "./-name".
    const bool asksForHelp = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(asksForHelp ? stdout : stderr, "usage: %s FOLDER\n", argv[0]);
        return asksForHelp ? 0 : 1;
    }
    try {
        program::install_serializer_delegates();
        data_folder::write_folder(argv[1], data_folder::folder_files(sample_game()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not write the data folder %s: %s\n", argv[1], error.what());
        return 1;
    }
    std::printf("Data folder written: %s\n", argv[1]);
    return 0;
}
