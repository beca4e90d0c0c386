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
// Cost: encoding is most of the tool's time (callgrind: 1.7 of its 2.7
// billion instructions; the whole tool runs in about 0.5 s with the release
// build, where the two videos at 640 x 360 and 24 frames a second took 2.9 s,
// 95 % of it libtheora's). Threads: any.

#include "data_folder/folder_contents.h"
#include "schema/meta_game_config_data.h"

namespace video {

// Both are 320 x 180 pictures, three seconds long at 8 frames a second.
inline constexpr int32_t framesPerSecond = 8;
inline constexpr const char* introVideoName = "intro";
inline constexpr int32_t introFrameCount = 3 * framesPerSecond;
inline constexpr const char* storyOpeningVideoName = "stage1_intro";
inline constexpr int32_t storyOpeningFrameCount = 3 * framesPerSecond;
// The opening's subtitles, in milliseconds: the first line, then the second.
inline constexpr int32_t storyOpeningLines[2][2] = {{200, 1400}, {1600, 2800}};

void add_intro_video(data_folder::FolderContents& contents, MetaGameConfigData& root);
void add_story_videos(data_folder::FolderContents& contents);

}  // namespace video
