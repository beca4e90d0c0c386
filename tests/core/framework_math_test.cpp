/*
 * Fixes the conventions of the matrix and rectangle types: a point is a row vector standing left
 * of the matrix, and rectangles that merely touch do not intersect.
 */
#include "core/framework_math.h"

#include <gtest/gtest.h>

using fna::Matrix;
using fna::Vector3;

TEST(FrameworkMatrix, RowVectorsMeanTheLeftFactorAppliesFirst)
{
    // The origin moves to (1, 2, 3) and is then scaled to (10, 20, 30); in the other order below,
    // (1, 1, 1) becomes 1 x 10 + 1 = 11 on x.
    const Matrix translateThenScale = Matrix::CreateTranslation(1, 2, 3) * Matrix::CreateScale(10);
    EXPECT_EQ(fna::transform(Vector3{0, 0, 0}, translateThenScale), (Vector3{10, 20, 30}));
    const Matrix scaleThenTranslate = Matrix::CreateScale(10) * Matrix::CreateTranslation(1, 2, 3);
    EXPECT_EQ(fna::transform(Vector3{1, 1, 1}, scaleThenTranslate), (Vector3{11, 12, 13}));
    EXPECT_EQ(translateThenScale * Matrix::Identity(), translateThenScale);

    // A quarter turn takes x to y (counter-clockwise with y up).
    const fna::Vector2 turned = fna::transform(fna::Vector2{1, 0}, Matrix::CreateRotationZ(1.5707964f));
    EXPECT_NEAR(turned.X, 0, 1e-6f);
    EXPECT_NEAR(turned.Y, 1, 1e-6f);
}

TEST(FrameworkMatrix, OrthographicOffCenterMapsTheBoxToClipSpace)
{
    // The sprite batch's projection: pixels, y down, onto -1..1 with y up.
    const Matrix pixels = Matrix::CreateOrthographicOffCenter(0, 800, 480, 0, 0, 1);
    EXPECT_EQ(fna::transform(Vector3{0, 0, 0}, pixels), (Vector3{-1, 1, 0}));
    EXPECT_EQ(fna::transform(Vector3{800, 480, 1}, pixels), (Vector3{1, -1, -1}));
    EXPECT_EQ(fna::transform(Vector3{400, 240, 0}, pixels), (Vector3{0, 0, 0}));
}

TEST(FrameworkRectangle, IntersectionAndEdges)
{
    const fna::Rectangle a{0, 0, 10, 10};
    EXPECT_EQ(fna::Rectangle::Intersect(a, {5, -5, 10, 10}), (fna::Rectangle{5, 0, 5, 5}));
    EXPECT_EQ(fna::Rectangle::Intersect(a, {10, 0, 5, 5}), fna::Rectangle{});  // touching edges share nothing
    // Right is X + Width, here 2147483647 + 1. The expected minimum is written as a difference
    // because 2147483648 does not fit an int.
    EXPECT_EQ((fna::Rectangle{2147483647, 0, 1, 0}.Right()), -2147483647 - 1);  // wraps, never UB
}
