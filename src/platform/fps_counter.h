#pragma once
// FpsCounter: the frame-rate counter of the shell's frame loop. It keeps a
// ring of the last 64 measured rates (lastValueArray), which the frame-rate
// graph draws; the measuring itself belongs to the frame loop.
//
// utils::fpsCounter is the one instance of the process, made during static
// initialisation. Like everything the frame loop owns, it is read and
// changed on the main thread only.

#include "core/array.h"

class FpsCounter {
public:
    static constexpr int32_t lastValueCount = 64;

    Array<float> lastValueArray = Array<float>(lastValueCount);
};

namespace utils {

extern FpsCounter fpsCounter;

}  // namespace utils
