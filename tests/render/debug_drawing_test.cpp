// What the debug drawing context queues, and that draw sends triangles
// before lines.
#include "render/debug_drawing_context.h"

#include "framework/data_folders.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"

#include "support/asset_test_records.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Copies out the positions alone, leaving the colours behind, so a whole queue can be compared in
// one expectation. It stops at Count() instead of relying on the array's length.
std::vector<fna::Vector3> positions(const ListOfStruct<fna::VertexPositionColor>& list)
{
    std::vector<fna::Vector3> out;
    for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Array()[i].Position);
    return out;
}

TEST(DebugDrawing, CrossFatLineAndPolyQueueTheirVertices)
{
    DebugDrawingContext context;
    // The size is the length of one arm: around (1, 2) with 0.5, x runs from 0.5 to 1.5 and y from
    // 1.5 to 2.5.
    context.cross(Vec2{1, 2}, Color_s::red, 0.5f);
    EXPECT_EQ(positions(context.lineVertexList),
              (std::vector<fna::Vector3>{{0.5f, 2, 0}, {1.5f, 2, 0}, {1, 1.5f, 0}, {1, 2.5f, 0}}));
    // Half the width is added at both ends as well as at the sides, so a line from 0 to 2 of width
    // 1 covers -0.5 to 2.5.
    context.line_fat(Vec3{0, 0, 0}, Vec3{2, 0, 0}, Color_s::red, 1);
    EXPECT_EQ(positions(context.triVertexList),
              (std::vector<fna::Vector3>{{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {2.5f, -0.5f, 0},
                                         {2.5f, -0.5f, 0}, {2.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}));
    context.clear_and_update();
    // Seven points queue six vertices, which keeps the list at whole triangles.
    context.poly(Array<Vec2>(7), Color_s::red);
    EXPECT_EQ(context.triVertexList.Count(), 6);
    context.clear_and_update();
    context.circle(Vec2{0, 0}, 1, Color_s::red);
    // 21 segments with two vertices each. They start at the top, (0, 1), and the first step turns
    // by 2π/21.
    ASSERT_EQ(context.lineVertexList.Count(), 42);
    const auto circle = positions(context.lineVertexList);
    EXPECT_EQ(circle[0], (fna::Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(circle[1].X, std::sin(2 * 3.14159265f / 21));
}

TEST(DebugDrawing, AMirroredZoneKeepsItsWindingAndEdgesGetRightHandNormals)
{
    Zone_s zone;
    zone.pointArray = Array<FixVec2>{FixVec2(Fix::from_int(0), Fix::from_int(0)), FixVec2(Fix::from_int(1), Fix::from_int(0)),
                                     FixVec2(Fix::from_int(0), Fix::from_int(1))};
    DebugDrawingContext context;
    // The scale of -1 mirrors x, which would reverse the winding, so each edge is drawn from its
    // other end. The final 0 asks for no normals, leaving 3 edges of 2 vertices.
    context.zone(zone, FixVec2::zero, FixVec2(Fix::from_int(-1), Fix::from_int(1)), Color_s::red, 0);
    const auto lines = positions(context.lineVertexList);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (fna::Vector3{-1, 0, 0}));  // the first edge drawn from its end
    EXPECT_EQ(lines[1], (fna::Vector3{0, 0, 0}));

    context.clear_and_update();
    context.zone(zone, Color_s::red, 1);
    EXPECT_EQ(context.lineVertexList.Count(), 12);  // each edge and its normal
    const auto withNormals = positions(context.lineVertexList);
    EXPECT_EQ(withNormals[2], (fna::Vector3{0.5f, 0, 0}));
    // The normal starts at the edge's middle, x = 0.5, and has the length passed in, 1.
    EXPECT_EQ(withNormals[3], (fna::Vector3{0.5f, -1, 0}));  // the right-hand normal of the bottom edge
}

TEST(DebugDrawing, DrawSendsTrianglesThenLinesAndKeepsTheQueues)
{
    // The device takes ownership, so this raw pointer is valid only until another backend is set
    // at the end of the test.
    auto* backend = new fna::RecordingBackend();
    graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
    test_support::install_asset_record_model();
    TempFolder data;  // an empty data folder: the default font is a fresh, empty proxy
    platform::set_data_folder_for_tests(data.path().string());
    DebugDrawingContext context;
    // The cross is queued before the triangle on purpose, so the order of the commands cannot come
    // from the order of the calls.
    context.cross(Vec2{0, 0}, Color_s::red, 1);
    context.tri(Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Color_s::blue);
    context.draw(fna::Matrix::Identity());
    ASSERT_EQ(backend->commands().size(), 2u);
    EXPECT_EQ(backend->commands()[0].primitiveType, fna::PrimitiveType::TriangleList);
    EXPECT_EQ(backend->commands()[1].primitiveType, fna::PrimitiveType::LineList);
    EXPECT_EQ(backend->commands()[1].primitiveCount, 2);
    // Drawing does not empty the queues; clear_and_update does that.
    EXPECT_EQ(context.lineVertexList.Count(), 4);
    graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>());
    // Undone before the temporary folder goes out of scope, so the override does not outlast the
    // folder it names.
    platform::set_data_folder_for_tests(std::nullopt);
}

}  // namespace
