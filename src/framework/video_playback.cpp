/*
 * Keeps one player and one sprite batch as file-level state, made by video_start and dropped by
 * video_end. Between the two, video_draw takes the player's current texture and draws it, while
 * the finished test and the time are read straight from the player. With no player, drawing does
 * nothing and the time is zero.
 */
#include "framework/video_playback.h"

#include "core/utils_log.h"
#include "framework/framework_sprite_batch.h"
#include "framework/graphics_host.h"
#include "framework/video_names.h"

namespace platform {

fna::VideoClock videoClock = fna::steady_video_clock();

namespace {

std::shared_ptr<fna::VideoPlayer> videoPlayer;
std::unique_ptr<fna::SpriteBatch> videoSpriteBatch;

}  // namespace

void video_start(std::string_view name)
{
    video_end();
    try {
        if (!is_plain_video_name(name)) throw ArgumentException("The name is not a plain file name.", "name");
        const std::shared_ptr<fna::Video> video = fna::Video::FromFile(video_file_path(name));
        // Held in a local until Play and Pause have both returned, so an exception from either
        // leaves videoPlayer null.
        auto player = std::make_shared<fna::VideoPlayer>(graphics::get_Device(), videoClock);
        player->Play(video);
        player->Pause();
        videoPlayer = std::move(player);
        videoSpriteBatch = std::make_unique<fna::SpriteBatch>(graphics::get_Device());
    } catch (const std::exception& error) {
        utils::log_write_line("Video", "Could not start video " + std::string(name) + ": " + error.what(),
                              utils::LogImportanceEnum::error);
    }
}

void video_draw()
{
    if (!videoPlayer) return;
    if (videoPlayer->State() == fna::MediaState::Paused) videoPlayer->Resume();
    const std::shared_ptr<fna::Texture2D> frame = videoPlayer->GetTexture();
    if (!frame) return;
    const IntVec2 window = graphics::get_CurrentWindowViewportSize();
    videoSpriteBatch->Begin(fna::SpriteSortMode::Immediate, nullptr, nullptr, nullptr, nullptr, nullptr, fna::Matrix::Identity());
    videoSpriteBatch->Draw(frame, fna::Rectangle{0, 0, window.x, window.y}, fna::Color::White());
    videoSpriteBatch->End();
}

bool video_is_finished()
{
    // The null test comes first and guards the later calls; reaching the duration counts as
    // finished even if the state is not Stopped yet.
    return !videoPlayer || videoPlayer->State() == fna::MediaState::Stopped ||
           videoPlayer->PlayPosition() >= videoPlayer->Video()->Duration();
}

std::chrono::nanoseconds video_get_time()
{
    return videoPlayer ? videoPlayer->PlayPosition() : std::chrono::nanoseconds(0);
}

void video_end()
{
    // video_player() hands out shared ownership, so the player is disposed explicitly rather than
    // left to its last holder.
    if (videoPlayer) videoPlayer->Dispose();
    videoPlayer.reset();
    if (videoSpriteBatch) videoSpriteBatch->Dispose();
    videoSpriteBatch.reset();
}

std::shared_ptr<const fna::VideoPlayer> video_player()
{
    return videoPlayer;
}

}  // namespace platform
