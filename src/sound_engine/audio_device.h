#pragma once
// AudioDevice: the one SDL audio device the engine plays through, 48 kHz
// stereo float or what the device grants (SDL converts the channels and the
// sample format; the rate is the device's). Its callback renders the mixer
// on SDL's audio thread.
//
// No device is opened when SDL_AUDIODRIVER is "dummy", nor when SDL refuses;
// open then gives none and says why, and the engine runs silent. Without
// SDL_AUDIODRIVER SDL tries its drivers but ALSA and sndio on a machine
// without a sound card.
//
// Threads: open and the destructor on one thread (the engine's start-up and
// shutdown); the mixer is rendered on SDL's thread between start and the
// destructor.

#include <cstdint>
#include <memory>
#include <string>

namespace Wwise::detail {

class Mixer;

class AudioDevice {
public:
    static constexpr uint32_t wantedRate = 48000;

    // The opened device, paused; none with `why` set.
    static std::unique_ptr<AudioDevice> open(std::string& why);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    uint32_t rate() const { return _rate; }
    // Starts rendering `mixer`, which must outlive the device.
    void start(Mixer& mixer);

private:
    AudioDevice(uint32_t id, uint32_t rate) : _id(id), _rate(rate) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t _id;
    uint32_t _rate;
    Mixer* _mixer = nullptr;
};

}  // namespace Wwise::detail
