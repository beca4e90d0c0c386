/*
 * Folds the vertices of draws into one watched target into a running box of target coordinates.
 * watch() clears the box and registers observe() with the device, which passes draws on to add();
 * that takes the matrices from placement_of(), sends vertices through Placement::clip() and the
 * viewport, and widens the minimum and maximum. Once _whole is set it holds until the next
 * watch(), and texels() then answers with the full target. Doubt is settled towards a larger box,
 * never a smaller one.
 */
#include "render/drawn_bounds.h"

#include "framework/framework_effect.h"
#include "framework/graphics_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

using fna::Matrix;
using fna::Vector3;
using fna::Vector4;
using fna::VertexProgram;

// The smallest clip-space w a vertex in front of the eye has here.
constexpr float nearestW = 1e-6f;

// A point times a matrix, as the shaders' mat4 uniforms (uploaded as they
// are stored) apply it.
Vector4 times(Vector4 p, const Matrix& m)
{
    // The point is a row on the left of the matrix, so M41, M42 and M43 hold the translation, and
    // a chain of matrices applies in reading order.
    return {p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + p.W * m.M41, p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + p.W * m.M42,
            p.X * m.M13 + p.Y * m.M23 + p.Z * m.M33 + p.W * m.M43, p.X * m.M14 + p.Y * m.M24 + p.Z * m.M34 + p.W * m.M44};
}

template <class T>
const T* parameter(const fna::Effect* effect, const char* name)
{
    // A missing or disposed effect, an unknown name and a value of another type all give null, so
    // callers have one failure to test. The pointer leads into the effect's own value;
    // placement_of() copies it at once.
    if (effect == nullptr || effect->IsDisposed()) return nullptr;
    const fna::EffectParameter* found = effect->Parameters()[name];
    return found != nullptr ? std::get_if<T>(&found->value()) : nullptr;
}

// How a draw's program carries a vertex to clip space.
struct Placement {
    VertexProgram program = VertexProgram::sprite;
    // Stages a program does not use stay identity, which lets clip() multiply by all three
    // whatever the program.
    Matrix first = Matrix::Identity();
    Matrix second = Matrix::Identity();
    Matrix third = Matrix::Identity();
    Vector3 angle;
    Vector3 source;
    float radiusSquared = 0;

    Vector4 clip(Vector3 position) const
    {
        Vector4 p = times({position.X, position.Y, position.Z, 1}, first);
        // An infinite radiusSquared gives all vertices one direction, the negated angle; otherwise
        // a vertex moves along the ray from source through itself.
        if (program == VertexProgram::shadowProject) {
            // As the shadow's vertex program: down to the floor away from the light.
            Vector3 away = std::isinf(radiusSquared) ? Vector3{-angle.X, -angle.Y, -angle.Z}
                                                     : Vector3{p.X - source.X, p.Y - source.Y, p.Z - source.Z};
            // Keeping Y at -0.01 or lower makes the ray fall and the division below valid. With
            // p.Y = 2 and away = (1, -4, 0), t is -0.5, so X moves by +0.5 and Y lands on 0.
            away.Y = std::min(away.Y, -0.01f);
            const float t = p.Y / away.Y;
            p = {p.X - away.X * t, p.Y - away.Y * t, p.Z - away.Z * t, 1};
        }
        return times(times(p, second), third);
    }
};

// No value means the vertices cannot be followed, which add() turns into the whole target.
// Parameters are read anew for each draw, since the effect may change between draws.
std::optional<Placement> placement_of(const fna::AppliedShader& shader)
{
    Placement placed;
    placed.program = shader.vertex;
    const fna::Effect* effect = shader.vertexEffect;
    switch (shader.vertex) {
    case VertexProgram::sprite: placed.first = shader.spriteTransform; return placed;
    case VertexProgram::worldViewProj:
        if (const Matrix* m = parameter<Matrix>(effect, "WorldViewProj")) {
            placed.first = *m;
            return placed;
        }
        return std::nullopt;
    case VertexProgram::worldTimesViewProj:
    // Both programs start from World and ViewProj; the shadow also needs its light's three values,
    // and lacking one of them gives up the placement.
    case VertexProgram::shadowProject: {
        const Matrix* world = parameter<Matrix>(effect, "World");
        const Matrix* viewProj = parameter<Matrix>(effect, "ViewProj");
        if (world == nullptr || viewProj == nullptr) return std::nullopt;
        placed.first = *world;
        placed.second = *viewProj;
        if (shader.vertex == VertexProgram::worldTimesViewProj) return placed;
        const Vector3* angle = parameter<Vector3>(effect, "Angle");
        const Vector3* source = parameter<Vector3>(effect, "SrcPos");
        const float* radiusSquared = parameter<float>(effect, "RadSq");
        if (angle == nullptr || source == nullptr || radiusSquared == nullptr) return std::nullopt;
        placed.angle = *angle;
        placed.source = *source;
        placed.radiusSquared = *radiusSquared;
        return placed;
    }
    case VertexProgram::basic: {
        const Matrix* world = parameter<Matrix>(effect, "World");
        const Matrix* view = parameter<Matrix>(effect, "View");
        const Matrix* projection = parameter<Matrix>(effect, "Projection");
        if (world == nullptr || view == nullptr || projection == nullptr) return std::nullopt;
        placed.first = *world;
        placed.second = *view;
        placed.third = *projection;
        return placed;
    }
    case VertexProgram::keep: return std::nullopt;
    }
    return std::nullopt;
}

size_t vertex_size(fna::VertexKind kind)
{
    switch (kind) {
    case fna::VertexKind::PositionColor: return sizeof(fna::VertexPositionColor);
    case fna::VertexKind::PositionTexture: return sizeof(fna::VertexPositionTexture);
    case fna::VertexKind::PositionColorTexture: return sizeof(fna::VertexPositionColorTexture);
    }
    // Zero stands for an unknown layout; add() tests for it before it reads a vertex.
    return 0;
}

}  // namespace

void DrawnBounds::watch(const fna::RenderTarget2D& target)
{
    // The target is kept for its address, which add() compares. Its size is copied here, so
    // texels() does not need the target itself.
    _target = &target;
    _width = target.Width();
    _height = target.Height();
    _whole = false;
    // Inverted infinities make the first vertex set both ends, and let texels() tell an untouched
    // box by its minimum lying above its maximum.
    _minX = _minY = std::numeric_limits<float>::infinity();
    _maxX = _maxY = -std::numeric_limits<float>::infinity();
    _watching = true;
    // The device gets a bare pointer to this object, so the object must stay in place until
    // stop(); that is why copying is deleted and the destructor stops.
    graphics::get_Device().set_draw_observer(&DrawnBounds::observe, this);
}

void DrawnBounds::stop()
{
    // Without this test, destroying a box that never watched would remove the observer of the one
    // that does.
    if (!_watching) return;
    graphics::get_Device().set_draw_observer(nullptr, nullptr);
    _watching = false;
}

void DrawnBounds::observe(const fna::DrawCall& call, void* self)
{
    static_cast<DrawnBounds*>(self)->add(call);
}

void DrawnBounds::add(const fna::DrawCall& call)
{
    // A box that is already whole cannot grow, so later draws cost no vertex work.
    if (_whole || call.state == nullptr || call.state->renderTarget.get() != _target) return;
    const std::optional<Placement> placed = placement_of(call.state->shader);
    const size_t stride = vertex_size(call.vertexKind);
    // The byte count is checked before the loop, because the copies below read the buffer with no
    // check of their own.
    if (!placed || stride == 0 || call.vertices.size() < stride * static_cast<size_t>(call.vertexCount)) {
        _whole = true;
        return;
    }
    const fna::Viewport& viewport = call.state->viewport;
    for (int32_t i = 0; i < call.vertexCount; ++i) {
        Vector3 position;
        // The position is taken from the first bytes of the vertex, so a new vertex kind must
        // begin with it too. Copying avoids relying on the buffer's alignment.
        std::memcpy(&position, call.vertices.data() + stride * static_cast<size_t>(i), sizeof position);
        const Vector4 clip = placed->clip(position);
        // Written as a negated comparison so that a NaN W fails as well. Dividing by a W at or
        // below zero would put the vertex on the wrong side of the screen.
        if (!(clip.W >= nearestW) || !std::isfinite(clip.X) || !std::isfinite(clip.Y)) {
            _whole = true;
            return;
        }
        // Clip space runs from -1 to 1 with Y up, the target from its top with Y down. In a 320 by
        // 180 viewport at the origin, clip (0.5, 0.5) with W = 1 gives x = 240 and y = 45.
        // Vertices outside the viewport widen the box too.
        const float x = static_cast<float>(viewport.X) + (clip.X / clip.W + 1) * 0.5f * static_cast<float>(viewport.Width);
        const float y = static_cast<float>(viewport.Y) + (1 - clip.Y / clip.W) * 0.5f * static_cast<float>(viewport.Height);
        _minX = std::min(_minX, x);
        _maxX = std::max(_maxX, x);
        _minY = std::min(_minY, y);
        _maxY = std::max(_maxY, y);
    }
}

TexelBox DrawnBounds::texels(int32_t margin) const
{
    if (_whole) return {0, 0, _width, _height};
    if (!(_minX <= _maxX) || !(_minY <= _maxY)) return {};
    // Whole texels, the margin added, inside the target (the sums in double: no overflow).
    const auto low = [margin](float value, int32_t side) {
        return static_cast<int32_t>(std::clamp(std::floor(static_cast<double>(value)) - margin, 0.0, double(side)));
    };
    // The high side rounds up because it is exclusive: 10.3 with a margin of 2 gives 8 from low
    // and 13 from high.
    const auto high = [margin](float value, int32_t side) {
        return static_cast<int32_t>(std::clamp(std::ceil(static_cast<double>(value)) + margin, 0.0, double(side)));
    };
    // A box lying wholly beyond one side clamps to the same number at both ends, which
    // TexelBox::empty() reports as empty.
    return {low(_minX, _width), low(_minY, _height), high(_maxX, _width), high(_maxY, _height)};
}
