#pragma once
// What the diagnostic graphs show, apart from drawing them: the frame-rate
// line's colours, the network graphs' points sampled from the recorded
// online frames, their labels' values and colours, and the timer after
// which non-instant labels are worked out again.
//
// Sampling: a sampler gives the value of recorded frame n; frames outside
// the recorded list are clamped to its ends, so early in a game the left part
// of a graph is flat. A point is the mean of its samplesPerPoint frames,
// limited to clampMax. The long graphs start at B = L - (L mod 30) - 7680
// (the last 128 seconds in blocks of 30 frames).
//
// Pure functions of their arguments, except RefreshTimer (one per program);
// nothing allocates. Main thread, like all drawing.

#include "core/color.h"

#include <cstdint>
#include <functional>

namespace stat_graphs {

// The value of one recorded online frame.
using Sampler = std::function<float(int32_t frame)>;

// What the network graphs read of one recorded online frame.
struct OnlineFrameStats {
    int32_t pingInMs = 0;
    int32_t noInputReceivedDuration = 0;
    int32_t sentFrame = 0;
    int32_t simulationUpdateCount = 0;
    int32_t receivedAllInputsFrame = 0;
    int32_t displayedFrame = 0;
    int32_t targetLatency = 0;
};

// Green at 60 frames per second or more, yellow at 20 or more, red below.
Color_s frame_rate_color(float rate);

int32_t long_graph_first_sample(int32_t frameCount);
float sample(const Sampler& sampler, int32_t frame, int32_t frameCount);
float point_value(const Sampler& sampler, int32_t frameCount, int32_t firstSample, int32_t samplesPerPoint, int32_t point,
                  float clampMax);

// The label of an instant graph shows its last point's frame; the others the
// mean of the last whole block of 30 frames.
float label_value(const Sampler& sampler, int32_t frameCount, int32_t firstSample, int32_t pointCount, bool instant);
// (240, 71, 71) above 0.8 x max, (240, 240, 71) above 0.5 x max, else the graph's colour.
Color_s label_color(float value, float max, Color_s graphColor);

// statRefreshTimer: counted down once per draw of the graphs; non-instant
// labels are worked out again on the draws where it is below 0, after which
// it restarts at 30, so every 31 draws.
class RefreshTimer {
public:
    void count_down() { --_timer; }
    bool labels_due() const { return _timer < 0; }
    void restart_when_due()
    {
        if (_timer < 0) _timer = 30;
    }

private:
    int32_t _timer = 0;
};

}  // namespace stat_graphs
