#pragma once
// VibrationRecorder: the recording game-pad vibration backend. While it
// lives, every GamePad::SetVibration call is kept as (pad, left, right) and
// answers "connected"; a failure can be scripted instead. The previous backend
// is put back when the recorder goes away.

#include "framework/framework_gamepad.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct VibrationCall {
    int32_t pad = 0;
    float left = 0;
    float right = 0;
    friend bool operator==(const VibrationCall&, const VibrationCall&) = default;
};

inline void PrintTo(const VibrationCall& call, std::ostream* os)
{
    *os << "{" << call.pad << ", " << call.left << ", " << call.right << "}";
}

class VibrationRecorder {
public:
    VibrationRecorder() : _previous(fna::gamePadVibrationBackend)
    {
        fna::gamePadVibrationBackend = [this](int32_t pad, float left, float right) {
            if (failure) throw std::runtime_error(*failure);
            calls.push_back({pad, left, right});
            return true;
        };
    }
    ~VibrationRecorder() { fna::gamePadVibrationBackend = _previous; }
    VibrationRecorder(const VibrationRecorder&) = delete;
    VibrationRecorder& operator=(const VibrationRecorder&) = delete;

    // The calls for one pad, in order.
    std::vector<VibrationCall> calls_for(int32_t pad) const
    {
        std::vector<VibrationCall> found;
        for (const VibrationCall& call : calls)
            if (call.pad == pad) found.push_back(call);
        return found;
    }

    std::vector<VibrationCall> calls;
    std::optional<std::string> failure;  // when set, every call raises it

private:
    fna::GamePadVibrationBackend _previous;
};
