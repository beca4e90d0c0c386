#include "core/fix_bounding_box3d.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

TEST(FixBoundingBox3d, ConvertsToAndFromTheFrameworkBoxCornerByCorner)
{
    // Each float times 65536, truncated toward zero.
    const FixBoundingBox3d_s box(fna::BoundingBox{{1.5f, -0.3f, 2}, {-1.7f, 0.5f, 40000}});
    EXPECT_EQ(box, FixBoundingBox3d_s(Fix(98304), Fix(-19660), Fix(131072), Fix(-111411), Fix(32768), Fix(INT32_MIN)));

    // Raw / 65536 to float: exact for every raw value up to 2^24.
    const auto framework = static_cast<fna::BoundingBox>(FixBoundingBox3d_s(Fix(-1), Fix(0x18000), Fix(3 << 16), Fix(1), Fix(-0x8000), Fix(0)));
    EXPECT_EQ(framework, (fna::BoundingBox{{-1.0f / 65536, 1.5f, 3}, {1.0f / 65536, -0.5f, 0}}));
    EXPECT_EQ(FixBoundingBox3d_s(static_cast<fna::BoundingBox>(box)), box);
}
