/*
 * Turns recorded frames into graph points, label values and colours. Frame reads go through
 * sample, so the functions that compute a range may start before frame 0 or run past the end.
 */
#include "_VuvoViduVer/MetaGame/shell/stat_graphs.h"

#include <algorithm>

namespace stat_graphs {

namespace {

constexpr int32_t blockFrames = 30;
constexpr int32_t longGraphFrames = 7680;

}  // namespace

Color_s frame_rate_color(float rate)
{
    if (rate >= 60.0f) return Color_s::green;
    if (rate >= 20.0f) return Color_s::yellow;
    return Color_s::red;
}

int32_t long_graph_first_sample(int32_t frameCount)
{
    // With 10000 frames, 10000 - 10 - 7680 = 2310; the start moves only once per 30 frames, and is
    // negative early on.
    return frameCount - frameCount % blockFrames - longGraphFrames;
}

float sample(const Sampler& sampler, int32_t frame, int32_t frameCount)
{
    // The inner max keeps the upper bound at 0 with no frames, since std::clamp needs ordered
    // bounds; the sampler is then still asked for frame 0.
    return sampler(std::clamp(frame, 0, std::max(frameCount - 1, 0)));
}

float point_value(const Sampler& sampler, int32_t frameCount, int32_t firstSample, int32_t samplesPerPoint, int32_t point,
                  float clampMax)
{
    const int32_t first = firstSample + samplesPerPoint * point;
    float sum = 0.0f;
    for (int32_t i = 0; i < samplesPerPoint; ++i) sum += sample(sampler, first + i, frameCount);
    return std::min(sum / static_cast<float>(samplesPerPoint), clampMax);
}

float label_value(const Sampler& sampler, int32_t frameCount, int32_t firstSample, int32_t pointCount, bool instant)
{
    if (instant) return sample(sampler, firstSample + pointCount - 1, frameCount);
    // 100 frames give (3 - 1) * 30 = 60, so frames 60 to 89 are averaged.
    const int32_t blockStart = (frameCount / blockFrames - 1) * blockFrames;
    float sum = 0.0f;
    for (int32_t i = 0; i < blockFrames; ++i) sum += sample(sampler, blockStart + i, frameCount);
    return sum / static_cast<float>(blockFrames);
}

Color_s label_color(float value, float max, Color_s graphColor)
{
    if (value > 0.8f * max) return Color_s(240, 71, 71, 255);
    if (value > 0.5f * max) return Color_s(240, 240, 71, 255);
    return graphColor;
}

}  // namespace stat_graphs
