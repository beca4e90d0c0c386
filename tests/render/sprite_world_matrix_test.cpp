// The written-out world matrices of the sprite styles give the framework's
// products bit for bit (signed zeros included: the shaders see the same
// numbers), over turns, mirrored and flat scales, and positions on both
// sides of zero; a light's direction turned into a sprite's space is the
// one the framework's inverse gives.
#include "render/sprite_world_matrix.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fna::Matrix;

// Compares bytes because == on floats takes 0.0 and -0.0 as equal, and a NaN as different from
// itself.
bool same_bits(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof(Matrix)) == 0; }

// Covers 8 angles, 6 scales and 4 positions, 192 placements, each with two depths and three
// ratios. The products multiply from left to right: turn, scale, then move.
TEST(SpriteWorldMatrix, TheWrittenOutMatricesAreTheProductsBitForBit)
{
    // Both zeros are here, float values near a quarter and a half turn whose sine or cosine is not
    // exactly 0, and 10, which is more than a full turn.
    const float angles[] = {0.0f, -0.0f, 0.3f, -1.2f, 1.5707964f, 3.1415927f, -3.1415927f, 10.0f};
    const Vec2 scales[] = {{1, 1}, {-1, 1}, {0.75f, -1.25f}, {0, 2}, {-0.0f, 0}, {1e-20f, 3e7f}};
    const Vec3 positions[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {3.25f, -1.5f, 0.7f}, {-12, 0, -4.5f}};
    const float depths[] = {0.0f, 1.0f};
    const float ratios[] = {1.0f, 0.5f, 3.0f};
    for (const float angle : angles)
        for (const Vec2 scale : scales)
            for (const Vec3 p : positions) {
                // The placement at depth 1, shared by the ratio checks below.
                const Matrix placed = Matrix::CreateRotationZ(angle) * Matrix::CreateScale(scale.x, scale.y, 1) *
                                      Matrix::CreateTranslation(p.x, p.y, p.z);
                for (const float depth : depths) {
                    // Depth 0 flattens the sprite's own z, but the move comes after the scale, so
                    // p.z is kept.
                    const Matrix product = Matrix::CreateRotationZ(angle) * Matrix::CreateScale(scale.x, scale.y, depth) *
                                           Matrix::CreateTranslation(p.x, p.y, p.z);
                    EXPECT_TRUE(same_bits(sprite_world_matrix::placement(scale, angle, p, depth), product))
                        << angle << " " << scale.x << "," << scale.y << " " << p.x << "," << p.y << "," << p.z << " " << depth;
                }
                // The reference multiplies by 1 / zx. For 3 that reciprocal is already rounded, so
                // dividing by zx directly could differ in the last bit.
                for (const float zx : ratios)
                    EXPECT_TRUE(same_bits(sprite_world_matrix::depth_divided_placement(scale, angle, p, zx),
                                          placed * Matrix::CreateScale(1, 1, 1 / zx)))
                        << angle << " " << scale.x << "," << scale.y << " " << p.x << "," << p.y << "," << p.z << " " << zx;
            }
}

// The comparison allows no tolerance, so the shortcut has to round just as the framework's inverse
// followed by its transform does.
TEST(SpriteWorldMatrix, ADirectionIntoTheSpriteIsTheOneTheInverseGives)
{
    const float angles[] = {0.0f, -0.0f, 0.3f, -1.2f, 1.5707964f, 3.1415927f};
    // No scale here is 0, unlike in the test above: a flat placement has no inverse to compare
    // with.
    const Vec2 scales[] = {{1, 1}, {-1, 1}, {0.75f, -1.25f}, {-2.5f, -0.4f}, {1e-3f, 40}};
    const Vec3 positions[] = {{0, 0, 0}, {3.25f, -1.5f, 0.7f}, {-12, 0, -4.5f}};
    // A direction is not moved by a translation, so the positions matter only through the inverse
    // computed from them.
    const fna::Vector3 directions[] = {{0, 0, -1}, {0.5f, 1.25f, -0.75f}, {-3, 0, -0.01f}, {0, -2, -7}};
    for (const float angle : angles)
        for (const Vec2 scale : scales)
            for (const Vec3 p : positions)
                for (const float zx : {1.0f, 0.7f})
                    for (const fna::Vector3 d : directions) {
                        // Built with the function the first test compares with the framework's own
                        // products, so a failure there should be looked at first.
                        const Matrix world = sprite_world_matrix::depth_divided_placement(scale, angle, p, zx);
                        EXPECT_EQ(sprite_world_matrix::into_sprite_space(world, d),
                                  fna::transform_normal(d, Matrix::Invert(world)))
                            << angle << " " << scale.x << "," << scale.y << " " << zx << " " << d.X << "," << d.Y;
                    }
}

}  // namespace
