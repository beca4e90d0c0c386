/*
 * Checks the arithmetic behind the statistics graphs and the choice of the info box's text, with
 * no window or running game. A Sampler maps a frame number to a value; point_value averages a
 * block of frames for one graph point, and label_value picks the number shown beside the graph.
 * The cases sit on the exact limits, where a changed comparison or rounding shows first.
 */
#include "_VuvoViduVer/MetaGame/shell/info_box_text.h"
#include "_VuvoViduVer/MetaGame/shell/stat_graphs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stat_graphs;

TEST(StatGraphs, FrameRateColoursAreGreenYellowAndRed)
{
    EXPECT_EQ(frame_rate_color(60.0f), Color_s::green);
    EXPECT_EQ(frame_rate_color(59.9f), Color_s::yellow);
    EXPECT_EQ(frame_rate_color(20.0f), Color_s::yellow);
    EXPECT_EQ(frame_rate_color(19.9f), Color_s::red);
}

TEST(StatGraphs, LongGraphsStartOnABlockOf30Frames7680FramesBack)
{
    // The frame count is rounded down to a multiple of 30, then 256 blocks of 30 are taken off:
    // 10000 becomes 9990, less 7680 is 2310. A short recording gives a negative start.
    EXPECT_EQ(long_graph_first_sample(10000), 10000 - 10 - 7680);
    EXPECT_EQ(long_graph_first_sample(7710), 30);
    EXPECT_EQ(long_graph_first_sample(100), 90 - 7680);
}

TEST(StatGraphs, EarlyGraphsAreFlatOnTheLeftAndPointsAreClampedMeans)
{
    const std::vector<float> pings = {40, 80, 120};  // three recorded frames
    const Sampler ping = [&](int32_t frame) { return pings[static_cast<size_t>(frame)]; };
    const int32_t count = static_cast<int32_t>(pings.size());
    // With three frames this is -253, so point p reads frame p - 253: point 253 is frame 0 and
    // point 255 is frame 2. Earlier points would be negative frames and take frame 0.
    const int32_t first = count - 256;
    std::vector<float> points;
    for (int32_t p = 0; p < 256; ++p) points.push_back(point_value(ping, count, first, 1, p, 400.0f));
    EXPECT_EQ(points[0], 40.0f);  // clamped to the first frame
    EXPECT_EQ(points[252], 40.0f);
    EXPECT_EQ(points[253], 40.0f);
    EXPECT_EQ(points[254], 80.0f);
    EXPECT_EQ(points[255], 120.0f);
    EXPECT_EQ(point_value(ping, count, 1, 2, 0, 400.0f), 100.0f);  // mean of frames 1 and 2
    // The limit applies to the mean, not to the samples: clamping 80 and 120 to 90 first would
    // give 85.
    EXPECT_EQ(point_value(ping, count, 1, 2, 0, 90.0f), 90.0f);    // limited by the clamp
    EXPECT_EQ(sample(ping, 0, 0), 40.0f);                          // an empty list reads frame 0
}

TEST(StatGraphs, LabelsShowTheLastFrameOrTheLastWholeBlockAndWarnNearTheTop)
{
    const Sampler frameNumber = [](int32_t frame) { return static_cast<float>(frame); };
    EXPECT_EQ(label_value(frameNumber, 100, 100 - 256, 256, true), 99.0f);
    EXPECT_EQ(label_value(frameNumber, 100, 100 - 256, 256, false), 74.5f);  // frames 60 to 89
    // Both limits are strict fractions of the top value: red above 240 (80% of 300), yellow above
    // 150 (50%).
    EXPECT_EQ(label_color(241.0f, 300.0f, Color_s::apple), Color_s(240, 71, 71, 255));
    EXPECT_EQ(label_color(240.0f, 300.0f, Color_s::apple), Color_s(240, 240, 71, 255));
    EXPECT_EQ(label_color(151.0f, 300.0f, Color_s::apple), Color_s(240, 240, 71, 255));
    EXPECT_EQ(label_color(150.0f, 300.0f, Color_s::apple), Color_s::apple);
}

TEST(StatGraphs, LabelsAreWorkedOutAgainEvery31Draws)
{
    RefreshTimer timer;
    std::vector<int> dueDraws;
    for (int draw = 0; draw < 70; ++draw) {
        // The labels are due on the very first draw. The question is asked after the countdown and
        // before the restart, which begins the next wait.
        timer.count_down();
        if (timer.labels_due()) dueDraws.push_back(draw);
        timer.restart_when_due();
    }
    EXPECT_EQ(dueDraws, (std::vector<int>{0, 31, 62}));
}

TEST(InfoBox, TheLastSilentSlotIsNamedEvenWhenOthersArePaused)
{
    using program::info_box_text;
    using program::InfoBoxText;
    EXPECT_EQ(info_box_text({{"Ann", false, 10}, {"Bob", false, 120}}), std::nullopt);
    EXPECT_EQ(info_box_text({{"Ann", true, 0}, {"Bob", false, 0}, {"Cat", true, 5}}),
              (InfoBoxText{"ONLINE_PLAYER_PAUSED", "Ann, Cat"}));
    // A silent slot outranks the paused ones: Bob and Dan do not appear, and of Ann and Cat just
    // the later slot is named.
    EXPECT_EQ(info_box_text({{"Ann", false, 121}, {"Bob", true, 0}, {"Cat", false, 500}, {"Dan", true, 0}}),
              (InfoBoxText{"ONLINE_PLAYER_NOT_RESPONDING", "Cat"}));
}
