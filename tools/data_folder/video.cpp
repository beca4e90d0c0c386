#include "data_folder/video.h"

#include "_VuvoViduVer/MetaGame/screens/video_subtitles.h"
#include "data_folder/content_text_ids.h"
#include "framework/ogv_writer.h"

#include <algorithm>

namespace video {
namespace {

// The pictures are drawn on a 640 x 360 plan and encoded at half that size:
// the window stretches a video over itself, and libtheora's encoding, most
// of the tool's time, costs by the pixel.
constexpr uint32_t planScale = 2;
constexpr uint32_t width = 640 / planScale;
constexpr uint32_t height = 360 / planScale;
constexpr uint32_t horizon = 260;

uint8_t mix(int32_t from, int32_t to, int32_t step, int32_t steps)
{
    return static_cast<uint8_t>(from + (to - from) * step / steps);
}

// Integer arithmetic only, so every machine draws the same frames.
fna::Rgb intro_pixel(int32_t frame, uint32_t x, uint32_t y)
{
    const int32_t last = introFrameCount - 1;
    // The skyline: blocks of buildings of three heights along the horizon.
    const uint32_t roof = horizon - 40 - (x / 80 % 3) * 30;
    if (y >= horizon || (y >= roof && x % 80 < 70)) return {20, 16, 28};
    // The sun climbs from below the skyline to above it.
    const int32_t sunX = 320;
    const int32_t sunY = 300 - 180 * frame / last;
    const int32_t dx = static_cast<int32_t>(x) - sunX;
    const int32_t dy = static_cast<int32_t>(y) - sunY;
    if (dx * dx + dy * dy <= 40 * 40) return {255, 236, 150};
    // The sky: night blue to dawn orange, lighter near the horizon.
    const int32_t depth = static_cast<int32_t>(y) * 64 / static_cast<int32_t>(horizon);
    return {mix(24, 240, frame, last), mix(28, 140, frame, last), static_cast<uint8_t>(std::min(255, mix(64, 60, frame, last) + depth))};
}

// The street at night: a walker crosses from left to right under three rows
// of lit windows.
fna::Rgb opening_pixel(int32_t frame, uint32_t x, uint32_t y)
{
    const int32_t walkerX = 40 + 560 * frame / (storyOpeningFrameCount - 1);
    const int32_t dx = static_cast<int32_t>(x) - walkerX;
    if (dx >= -10 && dx < 10 && y >= horizon - 70 && y < horizon) return {200, 48, 40};
    if (y >= horizon) return {36, 32, 44};
    const bool window = y >= 120 && y < 220 && y % 40 < 18 && x % 48 >= 12 && x % 48 < 30;
    if (window) return {230, 200, 110};
    return y >= 100 ? fna::Rgb{28, 26, 40} : fna::Rgb{12, 14, 34};
}

void add_video(data_folder::FolderContents& contents, const char* name, int32_t frameCount,
               std::function<fna::Rgb(int32_t, uint32_t, uint32_t)> color)
{
    fna::OgvSpec spec;
    spec.pictureWidth = width;
    spec.pictureHeight = height;
    spec.framesPerSecond = framesPerSecond;
    spec.frameCount = frameCount;
    spec.quality = 40;
    spec.color = [color = std::move(color)](int32_t frame, uint32_t x, uint32_t y) {
        return color(frame, x * planScale, y * planScale);
    };
    const std::string bytes = fna::ogv_bytes(spec);
    contents.files.emplace_back(std::string("videos/") + name + ".ogv", data_folder::Bytes(bytes.begin(), bytes.end()));
}

}  // namespace

void add_intro_video(data_folder::FolderContents& contents, MetaGameConfigData& root)
{
    add_video(contents, introVideoName, introFrameCount, intro_pixel);
    auto intro = std::make_shared<MetaGameConfigData::IntroVideos>();
    intro->videoNameArray = Array<String>{String(introVideoName)};
    root.introVideosArray = {intro};
}

void add_story_videos(data_folder::FolderContents& contents)
{
    add_video(contents, storyOpeningVideoName, storyOpeningFrameCount, opening_pixel);
    const std::string subtitles = program::write_video_subtitles(
        {{storyOpeningLines[0][0], storyOpeningLines[0][1], program::VideoSubTitle::RegionEnum::center,
          content_text_ids::english_of(text_ids::storyOpeningLine1)},
         {storyOpeningLines[1][0], storyOpeningLines[1][1], program::VideoSubTitle::RegionEnum::center,
          content_text_ids::english_of(text_ids::storyOpeningLine2)}});
    contents.files.emplace_back(std::string("videos/") + storyOpeningVideoName + ".srt",
                                data_folder::Bytes(subtitles.begin(), subtitles.end()));
}

}  // namespace video
