#pragma once
// The sample game's videos, drawn by code and encoded with libtheora through
// the program's video writer:
//   "videos/intro.ogv"         a sunrise over the street (the sky brightens
//                              from night blue to dawn orange while the sun
//                              climbs and the skyline stays dark), named by
//                              the root configuration as its intro, which
//                              the program plays before the title;
//   "videos/stage1_intro.ogv"  the story's opening, which the story plays
//                              before stage 1 (a tier 0 stage plays
//                              "stage<N>_intro" when the folder has it): a
//                              figure walks along the street at night under
//                              lit windows, with its subtitle timing file
//                              "videos/stage1_intro.srt" (written by the
//                              program's subtitle writer), whose two lines
//                              show the texts "STAGE1_INTRO_1" and
//                              "STAGE1_INTRO_2" (content_text_ids.h) at the
//                              bottom of the picture.
//
// Cost: encoding takes a fraction of a second. Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/meta_game_config_data.h"

namespace video {

inline constexpr const char* introVideoName = "intro";
inline constexpr int32_t introFrameCount = 72;  // three seconds at 24 frames a second
inline constexpr const char* storyOpeningVideoName = "stage1_intro";
inline constexpr int32_t storyOpeningFrameCount = 72;
// The opening's subtitles, in milliseconds: the first line, then the second.
inline constexpr int32_t storyOpeningLines[2][2] = {{200, 1400}, {1600, 2800}};

void add_intro_video(data_folder::FolderContents& contents, MetaGameConfigData& root);
void add_story_videos(data_folder::FolderContents& contents);

}  // namespace video
