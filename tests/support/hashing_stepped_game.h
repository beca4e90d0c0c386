#pragma once
// A stand-in for the game state the online session steps: each step folds
// the frame number, the four input records and one draw of a generator
// seeded from the session's seed into a running hash, and keeps the hash of
// every frame. Two machines that stepped the same frames with the same
// inputs hold the same hashes; one differing input or a step out of turn
// changes every later hash. Allocation-free per step once the hash list has
// room (reserve).

#include "core/random_generator.h"
#include "platform/online/stepped_game.h"

#include <cstdint>
#include <vector>

class HashingSteppedGame final : public online::SteppedGame {
public:
    explicit HashingSteppedGame(int32_t randomSeed, size_t reserveFrames = 0)
    {
        _random.init(randomSeed);
        hashByFrame.reserve(reserveFrames);
    }

    std::vector<uint64_t> hashByFrame;  // the hash after each frame stepped

    int32_t framesElapsed() const override { return _frames; }
    void advance_one_frame(const online::FrameInputs& inputs) override
    {
        fold(static_cast<uint64_t>(_frames));
        for (const auto& input : inputs) fold(static_cast<uint64_t>(input.encodedStickAngle) << 8 | input.encodedButtons);
        fold(static_cast<uint64_t>(_random.InternalSample()));
        ++_frames;
        hashByFrame.push_back(_hash);
    }

private:
    void fold(uint64_t value)
    {
        // FNV-1a over the value's eight bytes.
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xff;
            _hash *= 1099511628211ull;
        }
    }

    RandomGenerator _random;
    int32_t _frames = 0;
    uint64_t _hash = 14695981039346656037ull;
};
