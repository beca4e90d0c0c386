/*
 * Maps a 3D point to viewport pixels and gives the viewport's proportions.
 */
#include "framework/framework_viewport.h"

#include <cmath>

namespace fna {

float Viewport::AspectRatio() const
{
    if (Width == 0 || Height == 0) return 0;
    return static_cast<float>(Width) / static_cast<float>(Height);
}

Vector3 Viewport::Project(Vector3 source, const Matrix& projection, const Matrix& view, const Matrix& world) const
{
    const Matrix matrix = world * view * projection;
    Vector3 v = transform(source, matrix);
    // A Vector3 holds no fourth component, so w is computed here from the untransformed point and
    // the matrix's fourth column.
    const float w = source.X * matrix.M14 + source.Y * matrix.M24 + source.Z * matrix.M34 + matrix.M44;
    if (std::fabs(w - 1.0f) > 1.401298e-45f) {
        v.X /= w;
        v.Y /= w;
        v.Z /= w;
    }
    v.X = (v.X + 1.0f) * 0.5f * static_cast<float>(Width) + static_cast<float>(X);
    // Negated to flip the axis: clip y 1 lands on Y, and -1 on Y + Height.
    v.Y = (-v.Y + 1.0f) * 0.5f * static_cast<float>(Height) + static_cast<float>(Y);
    v.Z = v.Z * (MaxDepth - MinDepth) + MinDepth;
    return v;
}

}  // namespace fna
