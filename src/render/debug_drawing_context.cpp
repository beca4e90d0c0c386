/*
 * Turns shapes into coloured vertices and queues them, then draws the queues on demand. Every
 * shape ends in line or tri, which append two or three vertices to their list, so the lists hold
 * whole primitives and draw can divide their counts. Texts wait in world coordinates and are
 * projected to pixels only in draw, which also makes the effect, batch and font on first use.
 */
#include "render/debug_drawing_context.h"

#include "persistence/sprite_font_proxy.h"
#include "persistence/asset_cache.h"
#include "framework/graphics_host.h"

#include <cmath>

namespace {

fna::VertexPositionColor vertex(Vec3 p, Color_s color)
{
    return {{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a}};
}

// Coinciding points have no direction. Returning zero for them lets line_fat and arrow collapse to
// a point instead of normalizing a zero vector.
Vec2 unit_or_zero(Vec2 v)
{
    return v.x == 0 && v.y == 0 ? Vec2{0, 0} : v.get_normalized();
}

}  // namespace

DebugDrawingContext::DebugDrawingContext() = default;

void DebugDrawingContext::clear_and_update()
{
    lineVertexList.clear();
    triVertexList.clear();
    textList.clear();
}

// The font is fetched by draw, so until a draw has found one each text measures zero. The size is
// the font's own, before any text scale.
Vec2 DebugDrawingContext::measure_string(const std::string& text) const
{
    if (!font || text.empty()) return {0, 0};
    const fna::Vector2 size = font->MeasureString(text);
    return {size.X, size.Y};
}

void DebugDrawingContext::line(Vec3 a, Vec3 b, Color_s color)
{
    lineVertexList.add(vertex(a, color));
    lineVertexList.add(vertex(b, color));
}

void DebugDrawingContext::tri(Vec3 a, Vec3 b, Vec3 c, Color_s color)
{
    triVertexList.add(vertex(a, color));
    triVertexList.add(vertex(b, color));
    triVertexList.add(vertex(c, color));
}

// Builds a rectangle around the segment, lengthened by half the width at both ends. The direction
// comes from x and y alone, so a segment that runs only in depth collapses. From (0,0) to (10,0)
// with width 2, e is (1,0) and d is (0,-1), giving corners (-1,1), (-1,-1), (11,-1) and (11,1).
void DebugDrawingContext::line_fat(Vec3 a, Vec3 b, Color_s color, float width)
{
    const Vec2 u = unit_or_zero({b.x - a.x, b.y - a.y});
    const Vec2 e{u.x * width / 2, u.y * width / 2};
    const Vec2 d{e.y, -e.x};
    const Vec3 k1{a.x - e.x - d.x, a.y - e.y - d.y, a.z};
    const Vec3 k2{a.x - e.x + d.x, a.y - e.y + d.y, a.z};
    const Vec3 k3{b.x + e.x + d.x, b.y + e.y + d.y, b.z};
    const Vec3 k4{b.x + e.x - d.x, b.y + e.y - d.y, b.z};
    tri(k1, k2, k3, color);
    tri(k3, k4, k1, color);
}

// The size is the reach from the centre, so each arm is twice as long.
void DebugDrawingContext::cross(Vec2 p, Color_s color, float size)
{
    line(Vec3{p.x - size, p.y, 0}, Vec3{p.x + size, p.y, 0}, color);
    line(Vec3{p.x, p.y - size, 0}, Vec3{p.x, p.y + size, 0}, color);
}

void DebugDrawingContext::cross(Vec3 p, Color_s color, float size)
{
    line(Vec3{p.x - size, p.y, p.z}, Vec3{p.x + size, p.y, p.z}, color);
    line(Vec3{p.x, p.y - size, p.z}, Vec3{p.x, p.y + size, p.z}, color);
    line(Vec3{p.x, p.y, p.z - size}, Vec3{p.x, p.y, p.z + size}, color);
}

// The head is 2 * head long and as wide at its base, and the shaft stops where it begins. From
// (0,0) to (10,0) with head 1, the shaft ends at (8,0) and the triangle is (10,0), (8,-1), (8,1).
void DebugDrawingContext::arrow(Vec2 from, Vec2 to, Color_s color, float head, float depth)
{
    const Vec2 u = unit_or_zero({to.x - from.x, to.y - from.y});
    const Vec2 o{head * u.x, head * u.y};
    line(Vec3{from.x, from.y, depth}, Vec3{to.x - 2 * o.x, to.y - 2 * o.y, depth}, color);
    tri(Vec3{to.x, to.y, depth}, Vec3{to.x - 2 * o.x + o.y, to.y - 2 * o.y - o.x, depth},
        Vec3{to.x - 2 * o.x - o.y, to.y - 2 * o.y + o.x, depth}, color);
}

void DebugDrawingContext::arrow_fat(Vec2 from, Vec2 to, Color_s color, float width, float head)
{
    const Vec2 u = Vec2{to.x - from.x, to.y - from.y}.get_normalized();
    const Vec2 o{head * u.x, head * u.y};
    line_fat(flat(from), Vec3{to.x - 2 * o.x, to.y - 2 * o.y, 0}, color, width);
    tri(flat(to), Vec3{to.x - 2 * o.x + o.y, to.y - 2 * o.y - o.x, 0}, Vec3{to.x - 2 * o.x - o.y, to.y - 2 * o.y + o.x, 0},
        color);
}

void DebugDrawingContext::rect(const BoundingBox2d_s& b, Color_s color, float depth)
{
    line(Vec3{b.min.x, b.max.y, depth}, Vec3{b.max.x, b.max.y, depth}, color);
    line(Vec3{b.max.x, b.max.y, depth}, Vec3{b.max.x, b.min.y, depth}, color);
    line(Vec3{b.max.x, b.min.y, depth}, Vec3{b.min.x, b.min.y, depth}, color);
    line(Vec3{b.min.x, b.min.y, depth}, Vec3{b.min.x, b.max.y, depth}, color);
}

void DebugDrawingContext::rect(const Rect_s& r, Color_s color)
{
    line(Vec3{r.x, r.y, 0}, Vec3{r.x + r.width, r.y, 0}, color);
    line(Vec3{r.x + r.width, r.y + r.height, 0}, Vec3{r.x + r.width, r.y, 0}, color);
    line(Vec3{r.x + r.width, r.y + r.height, 0}, Vec3{r.x, r.y + r.height, 0}, color);
    line(Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, color);
}

// The horizontal bars are drawn short because line_fat lengthens them again. For x from 0 to 10
// and width 2 they are asked for from 2 to 8 and cover 1 to 9, while the vertical bars cover -1 to
// 1 and 9 to 11. The bars thus meet without overlapping, and a translucent colour does not darken
// at the corners.
void DebugDrawingContext::rect_fat(const BoundingBox2d_s& b, Color_s color, float width, float depth)
{
    line_fat(Vec3{b.min.x + width, b.max.y, depth}, Vec3{b.max.x - width, b.max.y, depth}, color, width);
    line_fat(Vec3{b.max.x, b.max.y, depth}, Vec3{b.max.x, b.min.y, depth}, color, width);
    line_fat(Vec3{b.max.x - width, b.min.y, depth}, Vec3{b.min.x + width, b.min.y, depth}, color, width);
    line_fat(Vec3{b.min.x, b.min.y, depth}, Vec3{b.min.x, b.max.y, depth}, color, width);
}

void DebugDrawingContext::zone(const Zone_s& zone, FixVec2 offset, FixVec2 scale, Color_s color, float normalLength)
{
    if (zone.pointArray.is_null()) return;
    const int32_t n = zone.pointArray.Length();
    // One negative scale mirrors the outline and reverses its winding. Swapping the ends of each
    // edge restores it, so the normals stay on the same side of the shape; two negative scales
    // amount to a rotation and need no swap.
    const bool mirrored = scale.x * scale.y < Fix();
    // Fix takes its raw value here, with 65536 to one unit.
    const Fix normal(static_cast<int32_t>(normalLength * 65536.0f));
    for (int32_t i = 0; i < n; ++i) {
        FixVec2 start = zone.pointArray[i];
        // The modulo joins the last point back to the first.
        FixVec2 end = zone.pointArray[(i + 1) % n];
        if (mirrored) std::swap(start, end);
        start = {offset.x + start.x * scale.x, offset.y + start.y * scale.y};
        end = {offset.x + end.x * scale.x, offset.y + end.y * scale.y};
        line(start, end, color);
        if (normalLength == 0 || start == end) continue;
        const FixVec2 delta = end - start;
        const Fix length = delta.get_magnitude();
        // An edge too short for its length to show in fixed point has no direction.
        if (length == Fix()) continue;
        const FixVec2 mid = (start + end) / Fix::from_int(2);
        const FixVec2 u{delta.x / length, delta.y / length};
        line(mid, FixVec2{mid.x + normal * u.y, mid.y - normal * u.x}, color);
    }
}

// Takes a list of separate triangles, not an outline. Leftover points are ignored: seven points
// give two triangles.
void DebugDrawingContext::poly(const Array<Vec2>& points, Color_s color)
{
    if (points.is_null()) return;
    for (int32_t i = 0; i + 2 < points.Length(); i += 3) tri(points[i], points[i + 1], points[i + 2], color);
}

void DebugDrawingContext::poly(const Array<FixVec2>& points, Color_s color)
{
    if (points.is_null()) return;
    for (int32_t i = 0; i + 2 < points.Length(); i += 3)
        tri(flat(points[i]), flat(points[i + 1]), flat(points[i + 2]), color);
}

void DebugDrawingContext::line_list(const ListOfStruct<FixLineSegment2d_s>& segments)
{
    for (int32_t i = 0; i < segments.Count(); ++i) {
        const FixLineSegment2d_s& s = segments.Array()[i];
        const Color_s color = (s.IsVertical() ? Color_s::green : Color_s::yellow) * 0.25f;
        line(s.v1, s.v2, color);
        // Each end is halved before adding, so the sum of two large coordinates cannot leave the
        // fixed-point range.
        const FixVec2 mid = s.v1 / Fix::from_int(2) + s.v2 / Fix::from_int(2);
        line(mid, mid + s.n, color);
    }
}

// Visits 21 chords, passing both ends of each. The step is 2 * pi / 21, about 17.1 degrees, so
// with both radii 10 the first chord goes from (0,10) to about (2.95,9.56) around the centre. The
// last one ends at a full turn, which closes the outline.
template <class Visit>
void DebugDrawingContext::walk_ellipse(Vec2 center, Vec2 radii, Visit visit)
{
    Vec2 previous{center.x, center.y + radii.y};
    for (int32_t i = 1; i <= 21; ++i) {
        const float t = static_cast<float>(2 * i) * 3.14159265f / 21.0f;
        const Vec2 next{center.x + radii.x * std::sin(t), center.y + radii.y * std::cos(t)};
        visit(previous, next);
        previous = next;
    }
}

void DebugDrawingContext::ellipse(Vec2 center, Vec2 radii, Color_s color)
{
    walk_ellipse(center, radii, [&](Vec2 a, Vec2 b) { line(flat(a), flat(b), color); });
}

// Each chord forms a triangle with the centre, a fan of 21.
void DebugDrawingContext::ellipse_filled(Vec2 center, Vec2 radii, Color_s color)
{
    walk_ellipse(center, radii, [&](Vec2 a, Vec2 b) { tri(flat(center), flat(a), flat(b), color); });
}

void DebugDrawingContext::quad(const Rect_s& r, Color_s color, float depth)
{
    tri(Vec3{r.x, r.y, depth}, Vec3{r.x + r.width, r.y, depth}, Vec3{r.x, r.y + r.height, depth}, color);
    tri(Vec3{r.x + r.width, r.y, depth}, Vec3{r.x + r.width, r.y + r.height, depth}, Vec3{r.x, r.y + r.height, depth},
        color);
}

// An absent text is ignored. The string is copied into the queue, so the caller's need not last
// until draw.
void DebugDrawingContext::text(const std::optional<std::string>& text, Vec3 pos, Color_s color, float scale,
                               TextFlagEnum flags)
{
    if (!text) return;
    textList.add(Text_s{{pos.x, pos.y, pos.z}, {color.r, color.g, color.b, color.a}, scale, *text, flags});
}

void DebugDrawingContext::draw(const fna::Matrix& viewProjection)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    graphics::set_states();
    if (!effect) {
        effect = std::make_shared<fna::BasicEffect>(device);
        effect->set_VertexColorEnabled(true);
    }
    if (!spriteBatch) spriteBatch = std::make_shared<fna::SpriteBatch>(device);
    // While no font is found this is tried again at each draw; lines and triangles do not depend
    // on it.
    if (!font) {
        const std::shared_ptr<SpriteFontProxy> proxy = asset_cache::get_default<SpriteFontProxy>();
        font = proxy ? proxy->spriteFont : nullptr;
    }
    // The combined matrix goes in as the view, with world and projection left at their initial
    // identity. It must be set before Apply, which sends the parameters to the device.
    effect->set_View(viewProjection);
    effect->CurrentTechnique().pass(0).Apply();
    if (triVertexList.Count() > 0)
        device.DrawUserPrimitives(fna::PrimitiveType::TriangleList, triVertexList.Array().data(), 0, triVertexList.Count() / 3);
    if (lineVertexList.Count() > 0)
        device.DrawUserPrimitives(fna::PrimitiveType::LineList, lineVertexList.Array().data(), 0, lineVertexList.Count() / 2);
    // Leaves before Begin, so no batch stays open.
    if (textList.Count() == 0 || !font) return;
    spriteBatch->Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                       fna::DepthStencilState::None(), fna::RasterizerState::CullNone(), nullptr, fna::Matrix::Identity());
    const fna::Matrix identity = fna::Matrix::Identity();
    for (int32_t i = 0; i < textList.Count(); ++i) {
        const Text_s& t = textList.Array()[i];
        // The batch works in pixels with an identity transform, so the projection happens here.
        const fna::Vector3 s = device.Viewport().Project(t.pos, viewProjection, identity, identity);
        float f = 1;
        if ((t.flag & scaleNone) == 0) {
            // Projecting a point one unit away gives the pixels per world unit at this depth. At
            // 80 pixels the factor is 0.8; at 200 it would be 2 and is held to 1.5. With scaleNone
            // it stays 1, whatever the zoom.
            const fna::Vector3 beside =
                device.Viewport().Project({t.pos.X + 1, t.pos.Y + 1, t.pos.Z}, viewProjection, identity, identity);
            f = std::min((beside.X - s.X) * 0.01f, 1.5f);
        }
        // Right wins over centre and bottom over middle when both bits are set. The origin is in
        // unscaled text units: a 40 by 10 text with Default gets (20,5).
        const float ox = (t.flag & alignRight) != 0 ? 1.0f : (t.flag & alignCenter) != 0 ? 0.5f : 0.0f;
        const float oy = (t.flag & alignBottom) != 0 ? 1.0f : (t.flag & alignMiddle) != 0 ? 0.5f : 0.0f;
        const fna::Vector2 size = font->MeasureString(t.text);
        const fna::Vector2 origin{ox * size.X, oy * size.Y};
        const fna::Vector2 scale{f * t.scale, f * t.scale};
        const auto at = [&](float dx, float dy) {
            spriteBatch->DrawString(*font, t.text, {s.X + dx, s.Y + dy}, t.color, 0, origin, scale,
                                    fna::SpriteEffects::None, 0);
        };
        // Bold is four copies shifted diagonally, with none in the middle. The shift follows the
        // zoom factor but not the text's own scale.
        if ((t.flag & bolden) != 0) {
            const float b = 2.5f * f;
            at(b, b);
            at(b, -b);
            at(-b, -b);
            at(-b, b);
        } else {
            at(0, 0);
        }
    }
    spriteBatch->End();
}
