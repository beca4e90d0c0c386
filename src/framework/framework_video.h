#pragma once
// Videos of our framework layer: a Video is a checked Theora file (size,
// frame rate, duration), a VideoPlayer plays one video at a time on a clock
// and gives the frame at its play position as a texture.
//
// Video::FromFile reads and checks the file's headers (TheoraReader's rules)
// and raises FileNotFoundException, FormatException or IOException.
//
// VideoPlayer: Play starts the video from its beginning (a new decoder;
// playing again restarts), Pause and Resume stop and restart the play
// position, Stop ends the playback (State Stopped; the position is kept).
// The play position advances only while Playing, by the player's clock
// (steady time unless a test injects its own). GetTexture decodes up to the
// frame of the play position (frame i shows from i / FramesPerSecond,
// frames in between are decoded but not converted), converts it to RGBA
// (BT.601) and uploads it into the player's one texture of the picture's
// size; it returns null before the first frame. When the file's data ends
// early (a truncated file) or a frame cannot be decoded, the player stops
// and logs why (category "Video"); it never raises from GetTexture. The
// player does not stop by itself at the duration: callers compare the play
// position with Duration.
//
// Cost: after the first frame, GetTexture allocates nothing (one texture, one
// conversion buffer, the decoder's own buffers).
// Threads: main thread only (as with the framework).

#include "framework/framework_texture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TheoraReader;

namespace fna {

using VideoClock = std::function<std::chrono::nanoseconds()>;
VideoClock steady_video_clock();

class Video {
public:
    static std::shared_ptr<Video> FromFile(const std::string& path);

    const std::string& FileName() const { return _path; }
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    float FramesPerSecond() const { return _framesPerSecond; }
    std::chrono::nanoseconds Duration() const { return _duration; }

private:
    Video() = default;
    std::string _path;
    int32_t _width = 0;
    int32_t _height = 0;
    float _framesPerSecond = 0;
    std::chrono::nanoseconds _duration{0};
};

enum class MediaState { Stopped, Playing, Paused };

class VideoPlayer final : public IDisposable {
public:
    explicit VideoPlayer(GraphicsDevice& device, VideoClock clock = steady_video_clock());
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    void Play(const std::shared_ptr<fna::Video>& video);
    void Pause();
    void Resume();
    void Stop();
    MediaState State() const { return _state; }
    std::chrono::nanoseconds PlayPosition() const;
    const std::shared_ptr<fna::Video>& Video() const { return _video; }
    std::shared_ptr<Texture2D> GetTexture();
    bool IsDisposed() const { return _disposed; }
    void Dispose() override;

private:
    void decode_up_to(int64_t frame);

    GraphicsDevice* _device;
    VideoClock _clock;
    std::shared_ptr<fna::Video> _video;
    std::unique_ptr<TheoraReader> _reader;
    MediaState _state = MediaState::Stopped;
    std::chrono::nanoseconds _playedBeforeResume{0};
    std::chrono::nanoseconds _resumedAt{0};
    std::shared_ptr<Texture2D> _texture;
    std::vector<uint8_t> _pixels;
    int64_t _shownFrame = -1;
    bool _disposed = false;
};

}  // namespace fna
