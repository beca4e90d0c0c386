/*
 * Reduces many overloads to a few float operations. Fixed-point and box or ellipse arguments are
 * converted inline and forwarded, and the float versions break their shape into line and tri
 * calls. Those two fill the vertex lists that draw reads, while text fills its own list. Since
 * draw keeps the queues, a caller that wants fresh geometry each frame has to call
 * clear_and_update before queuing again.
 */
#pragma once
// DebugDrawingContext: an immediate-mode collector of diagnostic geometry.
// Callers queue coloured lines, triangles and texts in world coordinates;
// draw(viewProjection) draws everything queued (triangles, then lines over
// them, then the texts) and keeps it; clear_and_update empties the queues.
// Points given in fixed point are converted to floats first; 2D points lie
// at depth 0 unless an operation takes a depth.
//
// At most one context exists, in the per-thread slot graphics::debugDraw;
// nothing installs one in normal running, so callers that test the slot
// draw nothing. The queues keep their storage (1024 entries to start), so
// steady use allocates nothing. Main thread only.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/ellipse.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_ellipse.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/framework_math.h"
#include "core/list_of_struct.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/zone.h"
#include "framework/framework_basic_effect.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_sprite_font.h"
#include "framework/framework_vertices.h"

#include <cstdint>
#include <memory>
#include <string>

class DebugDrawingContext {
public:
    // Bits combined by or, one group each for horizontal place, vertical place and scaling. The
    // zero values cannot be tested with a mask; draw takes them as what remains when no other bit
    // of the group is set. Default is alignCenter with alignMiddle, 2 + 4.
    enum TextFlagEnum : int32_t {
        alignLeft = 0,
        alignRight = 1,
        alignCenter = 2,
        alignTop = 0,
        alignMiddle = 4,
        alignBottom = 8,
        scaleNone = 16,
        scaleFull = 32,
        scaleLimited = 0,
        bolden = 64,
        Default = 6,
        TopLeft = 0,
    };

    // One queued text. Its position is still in world coordinates, and its flags are read only
    // when drawn.
    struct Text_s {
        fna::Vector3 pos;
        fna::Color color;
        float scale = 1;
        std::string text;
        TextFlagEnum flag = Default;
    };

    DebugDrawingContext();

    void clear_and_update();
    // Gives zero until a draw has loaded the font.
    Vec2 measure_string(const std::string& text) const;
    void draw(const fna::Matrix& viewProjection);

    void line(Vec3 a, Vec3 b, Color_s color);
    void line(FixVec2 a, FixVec2 b, Color_s color) { line(flat(a), flat(b), color); }
    void line(FixVec3 a, FixVec3 b, Color_s color) { line(a.obsolete_float(), b.obsolete_float(), color); }
    void line_fat(Vec3 a, Vec3 b, Color_s color, float width);
    void line_fat(FixVec3 a, FixVec3 b, Color_s color, float width)
    {
        line_fat(a.obsolete_float(), b.obsolete_float(), color, width);
    }
    void cross(Vec2 p, Color_s color, float size);
    void cross(FixVec2 p, Color_s color, float size) { cross(p.obsolete_float(), color, size); }
    void cross(Vec3 p, Color_s color, float size);
    void arrow(Vec2 from, Vec2 to, Color_s color, float head, float depth);
    void arrow(FixVec2 from, FixVec2 to, Color_s color, float head)
    {
        arrow(from.obsolete_float(), to.obsolete_float(), color, head, 0);
    }
    void arrow_fat(Vec2 from, Vec2 to, Color_s color, float width, float head);
    void rect(const BoundingBox2d_s& box, Color_s color, float depth);
    void rect(const FixBoundingBox2d_s& box, Color_s color, float depth) { rect(BoundingBox2d_s(box), color, depth); }
    void rect(const Rect_s& r, Color_s color);
    void rect_fat(const BoundingBox2d_s& box, Color_s color, float width, float depth);
    void zone(const Zone_s& zone, FixVec2 offset, FixVec2 scale, Color_s color, float normalLength);
    void zone(const Zone_s& zone, Color_s color, float normalLength)
    {
        // The parameter hides the method of the same name, hence the explicit this.
        this->zone(zone, FixVec2::zero, FixVec2::one, color, normalLength);
    }
    // Both overloads read the points in threes, each three a triangle of its own.
    void poly(const Array<Vec2>& points, Color_s color);
    void poly(const Array<FixVec2>& points, Color_s color);
    void line_list(const ListOfStruct<FixLineSegment2d_s>& segments);
    void circle(Vec2 center, float radius, Color_s color) { ellipse(center, {radius, radius}, color); }
    void circle(FixVec2 center, Fix radius, Color_s color) { circle(center.obsolete_float(), radius.obsolete_float(), color); }
    void ellipse(Vec2 center, Vec2 radii, Color_s color);
    void ellipse(const FixEllipse_s& e, Color_s color) { ellipse(e.position.obsolete_float(), e.radius.obsolete_float(), color); }
    void ellipse(FixVec2 center, FixVec2 radii, Color_s color) { ellipse(center.obsolete_float(), radii.obsolete_float(), color); }
    void ellipse(const Ellipse_s& e, Color_s color) { ellipse(e.position, e.radius, color); }
    void ellipse_filled(Vec2 center, Vec2 radii, Color_s color);
    void ellipse_filled(const FixEllipse_s& e, Color_s color)
    {
        ellipse_filled(e.position.obsolete_float(), e.radius.obsolete_float(), color);
    }
    void ellipse_filled(FixVec2 center, FixVec2 radii, Color_s color)
    {
        ellipse_filled(center.obsolete_float(), radii.obsolete_float(), color);
    }
    void ellipse_filled(const Ellipse_s& e, Color_s color) { ellipse_filled(e.position, e.radius, color); }
    void circle_filled(Vec2 center, float radius, Color_s color) { ellipse_filled(center, {radius, radius}, color); }
    void quad(const Rect_s& r, Color_s color, float depth);
    void quad(const BoundingBox2d_s& box, Color_s color, float depth)
    {
        // A rectangle is a corner and a size, so a box from (2,1) to (5,7) becomes x 2, y 1, width
        // 3, height 6.
        quad(Rect_s{box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y}, color, depth);
    }
    void tri(Vec3 a, Vec3 b, Vec3 c, Color_s color);
    void tri(Vec2 a, Vec2 b, Vec2 c, Color_s color) { tri(flat(a), flat(b), flat(c), color); }
    void text(const std::optional<std::string>& text, Vec3 pos, Color_s color, float scale, TextFlagEnum flags);

    // These three stay null until draw first needs them, because the effect and the batch must be
    // made on a live graphics device.
    std::shared_ptr<fna::BasicEffect> effect;
    std::shared_ptr<fna::SpriteBatch> spriteBatch;
    std::shared_ptr<fna::SpriteFont> font;
    // Two consecutive vertices make a line. Adding a single vertex directly would shift the
    // pairing of all later ones.
    ListOfStruct<fna::VertexPositionColor> lineVertexList{1024};
    // Three consecutive vertices make a triangle, with the same need to add them whole.
    ListOfStruct<fna::VertexPositionColor> triVertexList{1024};
    ListOfStruct<Text_s> textList{1024};

private:
    // Puts a 2D point at depth 0; the fixed-point overload converts and then comes through here.
    static Vec3 flat(Vec2 p) { return {p.x, p.y, 0}; }
    static Vec3 flat(FixVec2 p) { return flat(p.obsolete_float()); }
    // The 22 outline points of an ellipse, clockwise from the top.
    template <class Visit>
    static void walk_ellipse(Vec2 center, Vec2 radii, Visit visit);
};
