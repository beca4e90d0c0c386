#pragma once
// The sample game's intro video, "videos/intro.ogv": a few seconds of frames
// drawn by code (a sunrise over the street: the sky brightens from night
// blue to dawn orange while the sun climbs and the skyline stays dark),
// encoded with libtheora through the program's video writer, and named by
// the root configuration as its intro, which the program plays before the
// title.
//
// Cost: encoding takes a fraction of a second. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/meta_game_config_data.h"

namespace video {

inline constexpr const char* introVideoName = "intro";
inline constexpr int32_t introFrameCount = 72;  // three seconds at 24 frames a second

void add_intro_video(data_folder::FolderContents& contents, MetaGameConfigData& root);

}  // namespace video
