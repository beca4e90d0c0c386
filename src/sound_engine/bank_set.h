#pragma once
// BankSet: the banks the engine has loaded, and what their events, music
// tracks and volume bindings are called. A bank loaded twice is counted and
// stays until unloaded as often; an unloaded bank is kept aside, not freed,
// because voices may still play its sounds on the audio side: it is freed
// with the set (after the mixer stops) and taken back if loaded again.
// When two banks name one event, the later loaded one's wins.
//
// Not locked: the engine's lock (wwise_native.cpp) guards it. Look-ups
// allocate nothing.

#include "sound_engine/sound_bank.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Wwise::detail {

class BankSet {
public:
    struct EventRef {
        const bank::Bank* bank = nullptr;
        const bank::Event* event = nullptr;
    };
    struct TrackRef {
        const bank::Bank* bank = nullptr;
        const bank::MusicTrack* track = nullptr;
    };

    // Counts one more load of a bank loaded or kept aside; false when the set
    // has never held it.
    bool reuse(std::string_view name);
    void add(std::string_view name, std::unique_ptr<bank::Bank> bank);
    // false when the bank is not loaded.
    bool release(std::string_view name);

    const EventRef* event(std::string_view name) const;
    const std::vector<TrackRef>& tracks() const { return _tracks; }
    const std::vector<const bank::VolumeBinding*>& bindings() const { return _bindings; }
    size_t memory_bytes() const;

private:
    struct Held {
        std::string name;
        std::unique_ptr<bank::Bank> bank;
        int loads = 0;
    };
    void index();

    std::vector<Held> _loaded;  // in load order
    std::vector<Held> _aside;
    std::map<std::string_view, EventRef, std::less<>> _events;  // views into the banks' event names
    std::vector<TrackRef> _tracks;
    std::vector<const bank::VolumeBinding*> _bindings;
};

}  // namespace Wwise::detail
