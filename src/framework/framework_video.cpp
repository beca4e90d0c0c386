/*
 * Plays a Theora video by time: the clock decides which frame is due, and GetTexture decodes up to
 * it when the caller asks. Video holds only the path and the figures read from the file; Play
 * opens a reader of its own. Play, Pause, Resume and Stop only keep the position and state that
 * GetTexture goes by.
 */
#include "framework/framework_video.h"

#include "core/utils_log.h"
#include "framework/theora_reader.h"
#include "framework/ycbcr_to_rgba.h"

#include <cmath>

namespace fna {

VideoClock steady_video_clock()
{
    // A steady clock never runs backwards, so setting the system time does not make playback jump.
    return [] { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()); };
}

std::shared_ptr<Video> Video::FromFile(const std::string& path)
{
    TheoraReader reader(std::make_shared<FileStream>(path));
    std::shared_ptr<Video> video(new Video());
    video->_path = path;
    video->_width = reader.picture_width();
    video->_height = reader.picture_height();
    video->_framesPerSecond = static_cast<float>(reader.frames_per_second());
    // Frames over rate, in nanoseconds: 300 frames at 30 per second give 10 seconds.
    video->_duration = std::chrono::nanoseconds(static_cast<int64_t>(
        static_cast<double>(reader.frame_count()) * 1e9 / reader.frames_per_second()));
    return video;
}

VideoPlayer::VideoPlayer(GraphicsDevice& device, VideoClock clock) : _device(&device), _clock(std::move(clock)) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play(const std::shared_ptr<fna::Video>& video)
{
    if (!video) throw ArgumentNullException("video");
    // Opened before any other member changes, so if opening raises, the player keeps its former
    // video and position.
    _reader = std::make_unique<TheoraReader>(std::make_shared<FileStream>(video->FileName()));
    _video = video;
    // Below every frame index, so that frame 0 counts as not yet decoded.
    _shownFrame = -1;
    _playedBeforeResume = std::chrono::nanoseconds(0);
    _resumedAt = _clock();
    _state = MediaState::Playing;
}

void VideoPlayer::Pause()
{
    if (_state != MediaState::Playing) return;
    // Read while the state is still Playing; afterwards PlayPosition would leave out the stretch
    // since _resumedAt.
    _playedBeforeResume = PlayPosition();
    _state = MediaState::Paused;
}

void VideoPlayer::Resume()
{
    if (_state != MediaState::Paused) return;
    _resumedAt = _clock();
    _state = MediaState::Playing;
}

void VideoPlayer::Stop()
{
    _playedBeforeResume = PlayPosition();
    _state = MediaState::Stopped;
}

std::chrono::nanoseconds VideoPlayer::PlayPosition() const
{
    if (_state != MediaState::Playing) return _playedBeforeResume;
    // Time paused is not counted: 2 s played, 5 s paused and 1 s since Resume give 3 s.
    return _playedBeforeResume + (_clock() - _resumedAt);
}

std::shared_ptr<Texture2D> VideoPlayer::GetTexture()
{
    if (_reader && _state != MediaState::Stopped) {
        const double seconds = std::chrono::duration<double>(PlayPosition()).count();
        // At 30 frames per second, 1.25 s gives 37.5 and so frame 37. Past the end the last frame
        // stays wanted.
        const int64_t wanted = std::min<int64_t>(_reader->frame_count() - 1,
                                                 static_cast<int64_t>(std::floor(seconds * _reader->frames_per_second())));
        try {
            decode_up_to(std::max<int64_t>(wanted, 0));
        } catch (const Exception& error) {
            utils::log_write_line("Video", "Stopped " + _video->FileName() + ": " + error.message(), utils::LogImportanceEnum::error);
            // A decoding error ends playback instead of reaching the caller, who gets the last
            // picture uploaded, or null if there was none.
            Stop();
        }
    }
    return _texture;
}

void VideoPlayer::decode_up_to(int64_t frame)
{
    bool decoded = false;
    // Skipped frames are decoded too, since a Theora frame can build on earlier ones; only the
    // last one reached is converted and uploaded.
    while (_shownFrame < frame) {
        if (!_reader->next_frame()) {
            Stop();  // the data ends before the duration: a truncated file
            break;
        }
        decoded = true;
        _shownFrame = _reader->frame_index();
    }
    // The wanted frame is already shown, or no more data came, so the texture stays as it is.
    if (!decoded) return;
    if (!_texture) {
        _texture = std::make_shared<Texture2D>(*_device, _reader->picture_width(), _reader->picture_height(), false, SurfaceFormat::Color);
        _pixels.resize(static_cast<size_t>(_reader->picture_width()) * _reader->picture_height() * 4);
    }
    ycbcr_to_rgba(_reader->frame(), _reader->info(), _pixels);
    _texture->SetData(0, _pixels);
}

void VideoPlayer::Dispose()
{
    if (_disposed) return;
    _disposed = true;
    Stop();
    _reader.reset();
    if (_texture) _texture->Dispose();
}

}  // namespace fna
