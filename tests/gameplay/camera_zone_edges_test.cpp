// A camera's kept zone edges: a query inside the box grown clear of every
// edge adds what testing every edge adds, as the box walks about the zones
// and as a zone inside them is switched off and on.
#include "gameplay/camera_zone_edges.h"
#include "world_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CameraZoneEdgesTest = WorldStage;

std::vector<FixLineSegment2d_s> touching(const CameraZoneEdges& edges, const FixBoundingBox2d_s& box,
                                         std::span<const ZoneInstance_s> instances)
{
    ListOfStruct<FixLineSegment2d_s> segments{16};
    edges.add_touching(segments, box, instances);
    std::vector<FixLineSegment2d_s> list;
    for (int32_t i = 0; i < segments.Count(); ++i) list.push_back(segments.Array()[i]);
    return list;
}

TEST_F(CameraZoneEdgesTest, AQueryInsideTheClearBoxAddsWhatEveryEdgeTestedAdds)
{
    // A 12-edge outline with notches in its top and bottom, and an island in it.
    add_zone(DecorZoneEnum::camera,
             {{0, -3}, {0, 13}, {20, 13}, {20, 12}, {28, 12}, {28, 13}, {48, 13}, {48, -3}, {30, -3}, {30, -2}, {18, -2}, {18, -3}});
    const std::shared_ptr<DecorObject::Zone> island = add_zone(DecorZoneEnum::camera, {{36, 3}, {36, 6}, {40, 6}, {40, 3}});
    Array<ZoneInstance_s> instances(island->_globalIndex + 1);
    CameraZoneEdges kept;
    int32_t met = 0, clear = 0;
    for (const bool islandOn : {false, true, false}) {
        instances[island->_globalIndex].inactive = !islandOn;
        // The box walks right and back in steps of 0.25, at three heights and two sizes.
        for (const double height : {4.5, 6.0, 7.5})
            for (const double half : {3.0, 5.5})
                for (int32_t step = -8; step <= 400; ++step) {
                    const double x = step <= 196 ? step * 0.25 : (400 - step) * 0.25;
                    const FixBoundingBox2d_s box(at(x - half, height - half), at(x + half, height + half));
                    kept.refresh(decor);
                    CameraZoneEdges fresh;
                    fresh.refresh(decor);
                    const std::vector<FixLineSegment2d_s> expected = touching(fresh, box, instances);
                    ASSERT_EQ(touching(kept, box, instances), expected)
                        << "island " << islandOn << " at " << x << ", " << height << " half " << half;
                    ++(expected.empty() ? clear : met);
                }
    }
    EXPECT_GT(met, 0);
    EXPECT_GT(clear, 0);
}

}  // namespace
