#include "render/decor_overdraw.h"

#include "core/exact_cast.h"
#include "framework/framework_render_target.h"
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/decor_sprites.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/image_run_quads.h"
#include "render/opaque_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace decor_overdraw {

namespace {

struct Looked {
    const DecorObject::Sprite* sprite = nullptr;
    size_t firstQuad = 0;
};

struct Found {
    std::vector<Looked> sprites;  // by address once found
    std::vector<hidden_quads::OnTarget> quads;
    std::vector<hidden_quads::Shown> shown;
    std::vector<hidden_quads::Pixels> covers;
    bool active = false;
};

Found& found()
{
    static Found& kept = *new Found();
    return kept;
}

// Whether the projection keeps a flat box a box on the screen, x and y
// growing the way the sprite's corners are written (so the quads face the
// rasteriser's kept side), dividing by a w that depends on depth alone.
bool keeps_boxes(const fna::Matrix& m)
{
    return m.M12 == 0 && m.M21 == 0 && m.M14 == 0 && m.M24 == 0 && m.M11 > 0 && m.M22 > 0;
}

bool blends_normally(const DecorObject& sprite)
{
    const BlendModeEnum blend = sprite.DrawBlend();
    return blend == BlendModeEnum::normal || blend == BlendModeEnum::inherit;
}

// The quad as the run places it (unturned), in the target's pixels through
// the viewport; `opaque` as given, unless a corner lies outside the depth
// range (clipped away, it would paint nothing there).
hidden_quads::OnTarget on_target(const BoundingBox2d_s& box, const PlacedLayer& placed, const fna::Matrix& m,
                                 const fna::Viewport& viewport, bool opaque)
{
    const Vec3 at = placed.position;
    const float left = placed.scale.x * box.min.x + at.x;
    const float right = placed.scale.x * box.max.x + at.x;
    const float top = placed.scale.y * box.max.y + at.y;
    const float bottom = placed.scale.y * box.min.y + at.y;
    const float w = at.z * m.M34 + m.M44;
    hidden_quads::OnTarget q;
    if (!(w > 0)) return q;  // an empty box: it hides nothing and nothing is cut
    const auto pixel_x = [&](float x) {
        return static_cast<float>(viewport.X) + ((x * m.M11 + at.z * m.M31 + m.M41) / w + 1) * 0.5f * static_cast<float>(viewport.Width);
    };
    const auto pixel_y = [&](float y) {
        return static_cast<float>(viewport.Y) + (1 - (y * m.M22 + at.z * m.M32 + m.M42) / w) * 0.5f * static_cast<float>(viewport.Height);
    };
    q.left = pixel_x(left);
    q.right = pixel_x(right);
    q.top = pixel_y(top);
    q.bottom = pixel_y(bottom);
    bool inDepth = true;
    for (const float x : {left, right})
        for (const float y : {top, bottom}) {
            const float z = (x * m.M13 + y * m.M23 + at.z * m.M33 + m.M43) / w;
            inDepth = inDepth && z >= 0 && z <= 1;
        }
    q.opaque = opaque && inDepth;
    return q;
}

}  // namespace

void find(const SortedDrawableList& list)
{
    forget();
    Found& f = found();
    const std::shared_ptr<fna::RenderTarget2D>& target = graphics::currentRenderTarget;
    const GameDrawer* view = com::View();
    if (!target || target->DepthStencilFormat() != fna::DepthFormat::None || view == nullptr || !keeps_boxes(view->viewProj))
        return;
    const fna::Viewport& viewport = graphics::get_Device().Viewport();
    const hidden_quads::Pixels clip{std::max(viewport.X, 0), std::max(viewport.Y, 0),
                                    std::min(viewport.X + viewport.Width, target->Width()),
                                    std::min(viewport.Y + viewport.Height, target->Height())};
    bool assetsAsked = false;
    for (ISortedDrawable* drawable : list) {
        const auto* decor = dynamic_cast<const DecorSpriteDrawable*>(drawable);
        if (decor == nullptr) continue;
        // Asked at the first decor: a frame without decor draws nothing with
        // the plain style, which may then not be loaded at all.
        if (!assetsAsked && (frame_assets::sprite_drawer() == nullptr || frame_assets::simple_effect() == nullptr)) return;
        assetsAsked = true;
        if (is_exactly<DecorObject::SpriteAnimation>(decor->sprite())) continue;
        DecorObject::Sprite& sprite = decor->sprite();
        decor_sprites::Placement placement;
        if (!decor_sprites::place(sprite, decor->instance(), decor->view(), RenderStyleEnum::normal, decor->image(), placement) ||
            !placement.plain)
            continue;
        const PlacedLayer& placed = placement.placed;
        if (placed.rotation != 0 || !(placed.scale.x > 0) || !(placed.scale.y > 0)) continue;
        const bool paints = blends_normally(sprite) && placed.color.a == 255;
        f.sprites.push_back({&sprite, f.quads.size()});
        for (const SpriteQuadRun::Quad& quad : image_run_quads::of(*placement.image))
            f.quads.push_back(on_target(quad.box, placed, view->viewProj, viewport, paints && opaque_textures::is_opaque(quad.texture)));
    }
    f.shown.resize(f.quads.size());
    f.covers.resize(f.quads.size());
    hidden_quads::find(f.quads, clip, f.shown, f.covers);
    std::sort(f.sprites.begin(), f.sprites.end(),
              [](const Looked& a, const Looked& b) { return std::less<>()(a.sprite, b.sprite); });
    f.active = !f.sprites.empty();
}

void forget()
{
    Found& f = found();
    f.sprites.clear();
    f.quads.clear();
    f.shown.clear();
    f.covers.clear();
    f.active = false;
}

const hidden_quads::Shown* shown_quads(const DecorObject::Sprite& sprite)
{
    const Found& f = found();
    if (!f.active) return nullptr;
    const auto at = std::lower_bound(f.sprites.begin(), f.sprites.end(), &sprite,
                                     [](const Looked& a, const DecorObject::Sprite* s) { return std::less<>()(a.sprite, s); });
    if (at == f.sprites.end() || at->sprite != &sprite) return nullptr;
    return f.shown.data() + at->firstQuad;
}

}  // namespace decor_overdraw
