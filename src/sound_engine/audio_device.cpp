/*
 * Opens SDL's audio output and feeds it from a mixer on SDL's own thread. open settles which
 * drivers may be tried, starts the audio subsystem and opens the device paused, so the callback
 * stays idle until start has stored the mixer and unpaused it. A device handed out holds one
 * reference on the audio subsystem, which its destructor gives back after closing the device.
 */
#include "sound_engine/audio_device.h"
#include "sound_engine/mixer.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

namespace Wwise::detail {

namespace {

// The drivers SDL may try when none is asked for: ALSA, and sndio (which
// plays through ALSA here), only where the machine has a sound card (without
// one, ALSA's library writes its failure to standard error); never the test
// drivers.
std::string drivers_to_try()
{
    const bool soundCard = std::filesystem::exists("/dev/snd");
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "dummy" || name == "disk" || ((name == "alsa" || name == "sndio") && !soundCard)) continue;
        // SDL takes the hint as a comma-separated list and tries the names in order.
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& why)
{
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (driver && std::strcmp(driver, "dummy") == 0) {
        why = "the audio driver is \"dummy\"";
        return nullptr;
    }
    if (!driver) {
        const std::string drivers = drivers_to_try();
        if (drivers.empty()) {
            why = "no audio driver can work here";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The list is lent to SDL for the start alone. Left in place, it would look to the next open
    // like a driver somebody asked for, and the sound card would not be checked again.
    if (!driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        why = std::string("SDL's audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(wantedRate);
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = &AudioDevice::callback;
    // Made before SDL's device because the callback's userdata must be known at opening; the id 0
    // and the wanted rate stand until the granted values replace them.
    std::unique_ptr<AudioDevice> device(new AudioDevice(0, wantedRate));
    wanted.userdata = device.get();
    SDL_AudioSpec granted{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0 || granted.freq <= 0) {
        why = std::string("SDL opened no audio device: ") + SDL_GetError();
        if (id != 0) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->_id = id;
    device->_rate = static_cast<uint32_t>(granted.freq);
    return device;
}

AudioDevice::~AudioDevice()
{
    SDL_CloseAudioDevice(_id);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::start(Mixer& mixer)
{
    // The lock keeps the callback from running while the pointer changes.
    SDL_LockAudioDevice(_id);
    _mixer = &mixer;
    SDL_UnlockAudioDevice(_id);
    SDL_PauseAudioDevice(_id, 0);
}

void AudioDevice::callback(void* self, uint8_t* stream, int bytes)
{
    auto* device = static_cast<AudioDevice*>(self);
    // The byte count covers both channels: 4096 bytes are 512 frames of two 4-byte floats.
    const auto frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    if (device->_mixer) device->_mixer->render(reinterpret_cast<float*>(stream), frames);
    else std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace Wwise::detail
