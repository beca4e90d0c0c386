/*
 * Draws the frame-rate line and the network graphs as line strips, one after another, all through
 * statGraphArray. For each graph the shell links give a GUI rectangle, normalised turns it into a
 * GraphArea, the points are written into the array, and draw_line_strip sends them before the next
 * line overwrites them. The network side walks the graphs table, reads recorded frames through
 * frame_value and keeps formatted labels in statByLabel between draws.
 */
#include "_VuvoViduVer/MetaGame/program/stat_graph_drawer.h"

#include "framework/framework_basic_effect.h"
#include "framework/framework_vertices.h"
#include "framework/graphics_host.h"

#include <array>
#include <map>
#include <memory>

namespace program {

namespace {

using stat_graphs::OnlineFrameStats;

// One vertex is written per rate, so this count must not exceed the 256 vertices of
// statGraphArray.
constexpr int32_t frameRatePointCount = FpsCounter::lastValueCount;

std::array<fna::VertexPositionColor, 256> statGraphArray;
std::unique_ptr<fna::BasicEffect> statCtrFx;

struct ColoredText_s {
    std::string text;
    Color_s color;
};
// Keyed by labelKey; the transparent comparison lets find take a string_view without building a
// string.
std::map<std::string, ColoredText_s, std::less<>> statByLabel;
stat_graphs::RefreshTimer statRefreshTimer;

// A graph area in normalised device coordinates, growing upward from its bottom edge.
struct GraphArea {
    float left = 0;
    float bottom = 0;
    float width = 0;
    float height = 0;

    // The fractions are not clamped: a yFraction above 1 lies above the area, so a ping of 400
    // against a max of 300 comes out at 1.33 heights.
    fna::Vector3 point(float xFraction, float yFraction) const
    {
        return {left + xFraction * width, bottom + yFraction * height, 0.0f};
    }
};

// GUI coordinates span 1920 by 1080 with y downward, hence the half sizes 960 and 540 and the
// flipped bottom edge. A rectangle at x 1440, y 0, sized 480 by 270, gives left, bottom, width and
// height of 0.5 each: the top right corner.
GraphArea normalised(const Rect_s& gui)
{
    return {gui.x / 960.0f - 1.0f, 1.0f - (gui.y + gui.height) / 540.0f, gui.width / 960.0f, gui.height / 540.0f};
}

// A strip of n vertices has n - 1 segments, so 256 vertices make 255 primitives. The effect is
// made on the first call, not with the other statics, because it needs the graphics device.
void draw_line_strip(int32_t vertexCount)
{
    if (!statCtrFx) {
        statCtrFx = std::make_unique<fna::BasicEffect>(graphics::get_Device());
        statCtrFx->set_VertexColorEnabled(true);
    }
    statCtrFx->CurrentTechnique().pass(0).Apply();
    graphics::get_Device().DrawUserPrimitives(fna::PrimitiveType::LineStrip, statGraphArray.data(), 0, vertexCount - 1);
}

enum class SamplerEnum { ping, miss, stalled, update, received, latency, target };

float frame_value(const ShellLinks& links, SamplerEnum sampler, int32_t frame)
{
    const OnlineFrameStats stats = links.recorded_online_frame(frame);
    switch (sampler) {
        case SamplerEnum::ping: return static_cast<float>(stats.pingInMs);
        case SamplerEnum::miss: return static_cast<float>(stats.noInputReceivedDuration);
        // A frame counts as stalled when sentFrame equals that of the frame before; frame 0 has no
        // predecessor and gives 0.
        case SamplerEnum::stalled:
            return frame > 0 && links.recorded_online_frame(frame - 1).sentFrame == stats.sentFrame ? 1.0f : 0.0f;
        case SamplerEnum::update: return static_cast<float>(stats.simulationUpdateCount);
        case SamplerEnum::received: return static_cast<float>(stats.sentFrame - stats.receivedAllInputsFrame);
        case SamplerEnum::latency: return static_cast<float>(stats.sentFrame + 1 - stats.displayedFrame);
        case SamplerEnum::target: return static_cast<float>(stats.targetLatency);
    }
    return 0.0f;
}

struct Graph {
    float row;  // the graph's place: offset (0, -1.1 x row)
    SamplerEnum sampler;
    // The value that reaches the top edge of the area.
    float max;
    float clampMax;
    Color_s color;
    bool longGraph;  // 256 points of 30 frames from B, else 256 points of one frame from L - 256
    // The sign picks the base line's colour: 0.33 is the graph's own colour times 0.33, -0.1 is
    // white times 0.1, and 0 draws no line.
    float referenceLine;
    const char* labelKey;  // null: no label
    bool instantLabel;
};

// Table order is drawing order, so where graphs share a row the later curves lie over the earlier
// ones.
const Graph graphs[] = {
    {0, SamplerEnum::ping, 300, 400, Color_s::apple, false, 0.33f, "HUD_NETWORK_PING", false},
    {1, SamplerEnum::miss, 5, 10, Color_s::white, false, 0.33f, "HUD_NETWORK_MISSED", true},
    {2, SamplerEnum::stalled, 5, 10, Color_s::razzleDazzleRose, false, 0.33f, "HUD_NETWORK_STALLED", true},
    {3, SamplerEnum::update, 5, 10, Color_s::orange, false, 0.33f, "HUD_NETWORK_UPDATE", true},
    {5.5f, SamplerEnum::target, 5, 20, Color_s::green, false, -0.1f, "HUD_NETWORK_TARGET", true},
    {5.5f, SamplerEnum::latency, 5, 20, Color_s::yellow, false, -0.1f, "HUD_NETWORK_DISPLAYED", true},
    {5.5f, SamplerEnum::received, 5, 20, Color_s::cyan, false, -0.1f, "HUD_NETWORK_RECEIVED", true},
    {9, SamplerEnum::ping, 300, 300, Color_s::apple, true, -1.0f, nullptr, false},
    {9, SamplerEnum::miss, 5, 10, Color_s::white, true, 0.0f, nullptr, false},
    {9, SamplerEnum::stalled, 5, 2, Color_s::razzleDazzleRose, true, 0.0f, nullptr, false},
    {9, SamplerEnum::received, 5, 20, Color_s::cyan, true, 0.0f, nullptr, false},
    {9, SamplerEnum::latency, 5, 20, Color_s::yellow, true, 0.0f, nullptr, false},
};

// The three labels of the shared graph stand apart, and always take their
// graph's colour (no other label is shifted).
Vec2 label_offset_shift(std::string_view key)
{
    if (key == "HUD_NETWORK_RECEIVED") return {0.5f, 1.5f};
    if (key == "HUD_NETWORK_TARGET") return {0.25f, 1.5f};
    if (key == "HUD_NETWORK_DISPLAYED") return {0.0f, 1.5f};
    return {0.0f, 0.0f};
}

// The value is cut towards zero, so 12.9 shows as 12. Only the first {0} is replaced, and a text
// without one stays as it is.
std::string format_label(ShellLinks& links, const std::string& key, float value)
{
    std::string text = links.get_string(String(key)).str();
    const std::string number = std::to_string(static_cast<int32_t>(value));
    const size_t slot = text.find("{0}");
    if (slot != std::string::npos) text.replace(slot, 3, number);
    return text;
}

// Needs a graph with a labelKey, which draw_graph checks. Between refreshes a label that is not
// instant keeps its stored text and colour.
void draw_label(ShellLinks& links, const Graph& graph, const stat_graphs::Sampler& sampler, int32_t frameCount,
                int32_t firstSample, Vec2 offset)
{
    const std::string_view key = graph.labelKey;
    auto stored = statByLabel.find(key);
    if (statRefreshTimer.labels_due() || stored == statByLabel.end() || graph.instantLabel) {
        const float value = stat_graphs::label_value(sampler, frameCount, firstSample, 256, graph.instantLabel);
        const Color_s color = label_offset_shift(key) == Vec2(0.0f, 0.0f) ? stat_graphs::label_color(value, graph.max, graph.color)
                                                                           : graph.color;
        ColoredText_s label{format_label(links, std::string(key), value), color};
        if (stored == statByLabel.end()) stored = statByLabel.emplace(std::string(key), std::move(label)).first;
        else stored->second = std::move(label);
    }
    // The shown position is the negated sum: HUD_NETWORK_TARGET on row 5.5 has offset -6.05 and
    // shift (0.25, 1.5), which gives (0.25, -4.55) and is passed on as (-0.25, 4.55).
    const Vec2 labelOffset = offset + label_offset_shift(key);
    links.show_graph_label(stored->second.text, stored->second.color, Vec2(-labelOffset.x, -labelOffset.y));
}

void draw_graph(ShellLinks& links, const Graph& graph, int32_t frameCount)
{
    const std::optional<Rect_s> gui = links.update_frame_rate_gui("FPS", "PING");
    if (!gui) return;
    const Vec2 offset(0.0f, -1.1f * graph.row);
    GraphArea area = normalised(*gui);
    // Offsets count in the area's own size: row 1 lies 1.1 heights lower, which leaves a gap of a
    // tenth between neighbouring rows.
    area.left += offset.x * area.width;
    area.bottom += offset.y * area.height;

    const stat_graphs::Sampler sampler = [&links, kind = graph.sampler](int32_t frame) { return frame_value(links, kind, frame); };
    // With 1000 recorded frames a short graph samples frames 744 to 999, the newest at the right.
    const int32_t firstSample = graph.longGraph ? stat_graphs::long_graph_first_sample(frameCount) : frameCount - 256;
    const int32_t samplesPerPoint = graph.longGraph ? 30 : 1;
    for (int32_t p = 0; p < 256; ++p) {
        const float value = stat_graphs::point_value(sampler, frameCount, firstSample, samplesPerPoint, p, graph.clampMax);
        statGraphArray[static_cast<size_t>(p)] = {area.point(static_cast<float>(p) / 256.0f, value / graph.max), graph.color};
    }
    draw_line_strip(256);
    // This overwrites the first two vertices, so it has to come after the curve is drawn.
    if (graph.referenceLine != 0.0f) {
        const Color_s color = graph.referenceLine > 0 ? graph.color * graph.referenceLine : Color_s::white * -graph.referenceLine;
        statGraphArray[0] = {area.point(0.0f, 0.0f), color};
        statGraphArray[1] = {area.point(1.0f, 0.0f), color};
        draw_line_strip(2);
    }
    if (graph.labelKey) draw_label(links, graph, sampler, frameCount, firstSample, offset);
    links.draw_frame_rate_gui();
}

}  // namespace

// The counter is updated even when there is no rectangle to draw in, so the rates go on being
// taken.
void draw_frame_rate_graph(ShellLinks& links, FpsCounter& counter)
{
    counter.update();
    const std::optional<Rect_s> gui = links.update_frame_rate_gui("PING", "FPS");
    if (gui) {
        const GraphArea area = normalised(*gui);
        for (int32_t i = 0; i < frameRatePointCount; ++i) {
            // The root is the oldest rate and the index wraps: with 64 rates and a root of 60,
            // point 4 reads entry 0. A rate of 60 touches the top of the area.
            const float rate = counter.lastValueArray[(counter.lastValueRoot + i) % frameRatePointCount];
            statGraphArray[static_cast<size_t>(i)] = {area.point(static_cast<float>(i) / frameRatePointCount, rate / 60.0f),
                                                      stat_graphs::frame_rate_color(rate)};
        }
        draw_line_strip(frameRatePointCount);
    }
    links.draw_frame_rate_gui();
}

void draw_network_graphs(ShellLinks& links)
{
    // The timer changes only before and after the loop, so the labels of one pass all see the same
    // due state; restarting it inside would leave later labels stale.
    statRefreshTimer.count_down();
    const int32_t frameCount = links.recorded_online_frame_count();
    for (const Graph& graph : graphs) draw_graph(links, graph, frameCount);
    statRefreshTimer.restart_when_due();
}

}  // namespace program
