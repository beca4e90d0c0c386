/*
 * Works out whether and how each decor sprite appears, and draws it. gather_group_effects() leaves
 * each group's displacement, speed factor and colour override in the group, where draw_color(),
 * displacement() and speed_modifier() read them, so it has to come first. place() combines these
 * with the sprite's animations into one placement without touching the device; draw() then sets
 * the states and sends it to the shared quad run or to the sprite drawer. ShownPass, KeptImages
 * and KeptCulls remember earlier answers to save repeating the work for neighbouring sprites and
 * unchanged frames.
 */
#include "render/decor_sprites.h"
#include "core/exact_cast.h"

#include "core/utils_checks.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gameplay/decor_condition_extensions.h"
#include "core/color_products.h"
#include "render/decor_animated_sprites.h"
#include "render/decor_overdraw.h"
#include "render/hidden_quads.h"
#include "render/decor_sprite_animations.h"
#include "render/game_drawer.h"
#include "render/com.h"
#include "render/image_run_quads.h"
#include "render/placed_layer.h"
#include "render/sprite_quad_run.h"
#include "persistence/asset_cache.h"
#include "render/frame_assets.h"
#include "gameplay/camera.h"
#include "schema/decor_data.h"
#include "schema/sprite_drawer_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace decor_sprites {

namespace {

// The first blink whose condition holds and which has its state in the group instance decides;
// later ones are ignored. White, which tints nothing, stands for no override.
Color_s group_override_color(const DecorObject::Group& group, DecorInstance& instance)
{
    if (group.decorModifierArray.is_null()) return Color_s::white;
    for (int32_t i = 0; i < group.decorModifierArray.Length(); ++i) {
        const auto* blink = exact_cast<const DecorModifier::BlinkSmoothColor>(group.decorModifierArray[i].get());
        if (blink == nullptr || !decor_condition_extensions::evaluate(blink->activeCondition)) continue;
        const DecorObjectInstance& groupInstance = group.get_instance(instance);
        // Modifier i keeps its state in component i. The component list may be shorter or hold
        // another kind there; the search then goes on with the next modifier.
        const auto* state = i < groupInstance.components.Length()
                                ? exact_cast<const DecorComponentInstance::BlinkSmoothColor>(groupInstance.components[i].get())
                                : nullptr;
        if (state == nullptr) continue;
        // A negative smoothness means no blending, as in the sprites' own colour blink.
        if (blink->smoothness < 0) return Color_s(state->colorLast);
        const float f = decor_animations::blend_factor(state->timer, blink->frequency, blink->smoothness);
        const Vec4 a = state->colorLast;
        const Vec4 b = state->colorNext;
        return Color_s(Vec4{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f});
    }
    return Color_s::white;
}

// An exact type test (Group is final), as as_sprite.
const DecorObject::Group* as_group(const DecorObject& object)
{
    return exact_cast<const DecorObject::Group>(&object);
}

// The groups above the object, nearest first.
template <class Visit>
void for_each_group_above(const DecorObject& object, Visit visit)
{
    for (const DecorObject* above = object._parent; above != nullptr; above = above->_parent)
        if (const auto* group = as_group(*above)) visit(*group);
}

// Turns the corners about the origin, not the box's centre, so the position must be added
// afterwards. A centred box of 4 by 2 turned by a quarter becomes 2 by 4.
BoundingBox2d_s rotated_box(BoundingBox2d_s box, float angle)
{
    if (angle == 0) return box;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const std::array<Vec2, 4> corners{box.min, Vec2{box.max.x, box.min.y}, box.max, Vec2{box.min.x, box.max.y}};
    // Starts inside out, so the first corner sets all four sides.
    BoundingBox2d_s out = BoundingBox2d_s::invalidInfinite;
    for (const Vec2 p : corners) {
        const Vec2 r{p.x * c - p.y * s, p.x * s + p.y * c};
        out.min = {std::min(out.min.x, r.x), std::min(out.min.y, r.y)};
        out.max = {std::max(out.max.x, r.x), std::max(out.max.y, r.y)};
    }
    return out;
}

// Sets the device's state only where it differs: setting any state draws
// the held quad run first, and consecutive sprites drawn with the same
// states join one run.
void use_state(fna::GraphicsDevice& device, const std::shared_ptr<fna::BlendState>& state)
{
    if (device.BlendState() != state) device.set_BlendState(state);
}
void use_state(fna::GraphicsDevice& device, const std::shared_ptr<fna::DepthStencilState>& state)
{
    if (device.DepthStencilState() != state) device.set_DepthStencilState(state);
}
void use_state(fna::GraphicsDevice& device, const std::shared_ptr<fna::RasterizerState>& state)
{
    if (device.RasterizerState() != state) device.set_RasterizerState(state);
}

// The plain world draw of the sprite drawer in use (as SpriteDrawerData::draw
// with no texture offset, growth or palette, off the gameplay plane's
// projection) into the quad run: each of the image's quads placed on the CPU
// and tinted in its vertices.
// `shown`: what shows of each quad, by the image's quads (none: all of every one).
void draw_into_run(SpriteQuadRun& run, SpriteData& image, fna::Effect& effect, const PlacedLayer& placed,
                   const hidden_quads::Shown* shown)
{
    static const std::shared_ptr<fna::Texture2D> noPalette;
    run.use_view(com::View(), false);
    // The entries of `shown` follow this order, so both must come from the same image.
    const std::vector<SpriteQuadRun::Quad>& quads = image_run_quads::of(image);
    for (size_t q = 0; q < quads.size(); ++q) {
        if (shown == nullptr || shown[q].whole()) {
            run.add(quads[q], placed, -1.0f, noPalette, effect);
            continue;
        }
        // A count of 0 adds nothing: the quad is wholly painted over.
        for (int32_t p = 0; p < shown[q].count; ++p) {
            const hidden_quads::Shown::Part& part = shown[q].parts[static_cast<size_t>(p)];
            run.add_part(quads[q], placed, {part.left, part.right, part.top, part.bottom}, -1.0f, noPalette, effect);
        }
    }
}

}  // namespace

const DecorObject::Sprite* as_sprite(const DecorObject& object)
{
    // Sprite has kinds below it, but only these two.
    const std::type_info* type = &typeid(object);
    // Any other kind derived from Sprite gives null here, and with that its visibleCondition,
    // blinks and tints are passed over; a new kind has to be listed.
    return type == &typeid(DecorObject::Sprite) || type == &typeid(DecorObject::SpriteAnimation) ||
                   type == &typeid(DecorObject::Scroller)
               ? static_cast<const DecorObject::Sprite*>(&object)
               : nullptr;
}

// The raw value has 16 fractional bits: 655360 stands for 10.
float camera_distance() { return static_cast<float>(static_cast<double>(Camera::orthoDefaultDistance.raw) / 65536.0); }

namespace {

// The object's own part of its visibility: its flag under the instance's
// override, and a sprite's condition.
bool visible_itself(const DecorObject& object, DecorInstance& instance)
{
    if (!utils::apply_override(object.visible, object.get_instance(instance).visibleOverride)) return false;
    const auto* sprite = as_sprite(object);
    return sprite == nullptr || decor_condition_extensions::evaluate(sprite->visibleCondition);
}

}  // namespace

bool is_visible(const DecorObject& object, DecorInstance& instance)
{
    // Ancestors are asked first, so one hidden ancestor hides everything below it and the object's
    // own condition is then not evaluated.
    if (object._parent != nullptr && !is_visible(*object._parent, instance)) return false;
    return visible_itself(object, instance);
}

// Gives the answer of is_visible() but remembers it per group, so it holds only while flags,
// overrides and conditions stay unchanged during the pass. Objects that are not groups are worked
// out each time.
bool ShownPass::shown(const DecorObject& object)
{
    const auto* group = as_group(object);
    if (group == nullptr) {
        if (object._parent != nullptr && !shown(*object._parent)) return false;
        return visible_itself(object, _instance);
    }
    // Sprites next to each other in the list mostly share their group.
    if (group == _last.group) return _last.shown;
    // The call can come back here for a parent group and set _last to it; assigning afterwards
    // leaves the nearest group in _last, the one the next sprite probably shares.
    _last = {group, shown_group(*group)};
    return _last.shown;
}

bool ShownPass::shown_group(const DecorObject::Group& found)
{
    const DecorObject& object = found;
    const DecorObject::Group* group = &found;
    // Groups are few: a small table by address, an entry taken for good.
    const auto key = reinterpret_cast<uintptr_t>(group);
    // The shift drops low address bits that hardly differ, the product spreads the rest, and its
    // top 6 bits give a starting slot from 0 to 63, so the table needs at least 64 entries.
    size_t slot = static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 58);
    for (size_t probe = 0; probe < _groups.size(); ++probe, slot = (slot + 1) % _groups.size()) {
        Group& entry = _groups[slot];
        if (entry.group == group) return entry.shown;
        // Taken by another group: try the next slot, wrapping at the end.
        if (entry.group != nullptr) continue;
        const bool answer = (object._parent == nullptr || shown(*object._parent)) && visible_itself(object, _instance);
        // The walk above may have taken this slot for a parent.
        if (_groups[slot].group == nullptr) _groups[slot] = {group, answer};
        // If a parent took the slot, this answer is returned without being kept, and a later
        // lookup works it out again.
        return answer;
    }
    // The table is full: the answer is still right, just not remembered.
    return (object._parent == nullptr || shown(*object._parent)) && visible_itself(object, _instance);
}

Color_s draw_color(const DecorObject& object, DecorInstance& instance)
{
    // An overriding group replaces the colour outright: neither its own colour nor that of the
    // groups above it counts, and everything below is tinted by the override.
    if (const auto* group = as_group(object); group && group->_overridesColor) return group->_overrideColor;
    // Recurses to the root, so a parent sprite's blinks also reach its children.
    Color_s c = tinted(object.color, object._parent != nullptr ? draw_color(*object._parent, instance) : Color_s::white);
    const auto* sprite = as_sprite(object);
    if (sprite == nullptr || sprite->animationArray.is_null()) return c;
    if (const auto* smooth = sprite->first_animation<DecorSpriteAnimation::BlinkSmooth>()) {
        // An alpha of 200 at a blink of 0.5 gives 100. The blink's range may exceed 0 to 1, and
        // converting an out-of-range or NaN float to uint8_t is undefined, hence the clamp and the
        // NaN test.
        const float a = static_cast<float>(c.a) / 255.0f * decor_animations::alpha(*smooth) * 255.0f;
        c.a = static_cast<uint8_t>(std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 255.0f));
    }
    if (const auto* tint = sprite->first_animation<DecorSpriteAnimation::BlinkSmoothColor>()) c = c * decor_animations::color(*tint);
    return c;
}

Vec2 render_scale(const DecorObject::Sprite& sprite, float decorScale)
{
    const float d = camera_distance();
    // Size shrinks in step with the distance left to the camera, which cancels the perspective:
    // with d = 10, a ZPlane of 5 gives 0.5 and one of -10 gives 2.
    const float k = (d - sprite.ZPlane()) / d * decorScale;
    return {k * sprite.scaleMultiplier.x, k * sprite.scaleMultiplier.y};
}

void gather_group_effects(DecorObject::Group& group, DecorInstance& instance)
{
    // Reset before the early return, so nothing remains from a modifier that no longer acts.
    group._displacement = {0, 0};
    group._speedFactor = 1;
    group._overridesColor = false;
    if (group.decorModifierArray.is_null()) return;
    for (const std::shared_ptr<DecorModifier>& modifier : group.decorModifierArray) {
        // Displacements add up while speed factors multiply: factors of 2 and 0.5 leave the speed
        // as it was.
        if (const auto* d = exact_cast<const DecorModifier::Displacement>(modifier.get())) group._displacement = group._displacement + d->displacement;
        if (const auto* e = exact_cast<const DecorModifier::Elevator>(modifier.get())) group._displacement = group._displacement + e->displacement;
        if (const auto* s = exact_cast<const DecorModifier::ScrollerSpeed>(modifier.get())) group._speedFactor *= s->currentSpeedFactor;
        if (const auto* blink = exact_cast<const DecorModifier::BlinkSmoothColor>(modifier.get()))
            group._overridesColor = group._overridesColor || decor_condition_extensions::evaluate(blink->activeCondition);
    }
    // Worked out once per group here, so that draw_color() need not search the modifiers for every
    // sprite.
    if (group._overridesColor) group._overrideColor = group_override_color(group, instance);
}

Vec2 displacement(const DecorObject::Sprite& sprite)
{
    Vec2 sum{0, 0};
    // Nested groups add up: (1, 0) inside (0, 2) moves the sprite by (1, 2).
    for_each_group_above(sprite, [&](const DecorObject::Group& group) { sum = sum + group._displacement; });
    return sum;
}

float speed_modifier(const DecorObject::Sprite& sprite)
{
    float product = 1;
    for_each_group_above(sprite, [&](const DecorObject::Group& group) { product *= group._speedFactor; });
    return product;
}

Vec3 draw_position(const DecorObject::Sprite& sprite)
{
    // Converts hundredths to world units. No parent's position is added, so whoever moves a parent
    // must move its children too, as the scrollers do. A sprite on the gameplay plane is placed at
    // depth 0 whatever its z; draw() uses that z for lighting.
    Vec3 p{static_cast<float>(sprite.position.x) * 0.01f, static_cast<float>(sprite.position.y) * 0.01f,
           sprite.onGameplayPlane ? 0.0f : static_cast<float>(sprite.position.z) * 0.01f};
    const Vec2 d = displacement(sprite);
    p.x += d.x;
    p.y += d.y;
    // Only the first Quake counts. Rotate and BackAndForth need the view's clock and are added by
    // place().
    if (const auto* quake = sprite.first_animation<DecorSpriteAnimation::Quake>()) {
        const Vec2 q = decor_animations::offset(*quake);
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

SpriteData* image_of(AssetRef_s<SpriteData>& reference)
{
    if (reference.IsNull()) return nullptr;
    try {
        return reference.get().get();
    } catch (const Exception&) {
        return nullptr;  // data that names a missing image: the sprite is simply not drawn
    }
}

SpriteData* KeptImages::image(size_t index, DecorObject::Sprite& sprite)
{
    if (index >= _slots.size()) _slots.resize(index + 1);
    Slot& slot = _slots[index];
    const uint32_t version = asset_cache::get_assetByIdVersion();
    // The same path at the same version resolves to the same asset, which
    // the cache holds until the version moves on; the slot holds the path's
    // text, so no other text takes its place.
    const String& path = sprite.spriteDataRef.path;
    // Compares the text by identity instead of by content. A failed lookup is not reused: a null
    // image is looked up again on each call.
    if (slot.image != nullptr && slot.version == version && slot.path.same_instance(path) && !path.is_null()) return slot.image;
    SpriteData* found = image_of(sprite.spriteDataRef);
    slot = {path, version, found};
    return found;
}

BoundingBox2d_s bounds(DecorObject::Sprite& sprite, float decorScale)
{
    // A scroller's box comes from its size, centred on its position, not from an image.
    if (const auto* scroller = exact_cast<const DecorObject::Scroller>(&sprite)) {
        const Vec2 scale = render_scale(sprite, decorScale);
        const Vec2 half{std::fabs(scroller->size.x * scale.x) / 2, std::fabs(scroller->size.y * scale.y) / 2};
        const Vec2 at = sprite.FloatPosition();
        return BoundingBox2d_s(at - half, at + half);
    }
    const SpriteData* image = image_of(sprite.spriteDataRef);
    // Without an image the sprite still gets a box of one unit, scaled and turned like any other.
    BoundingBox2d_s box = image != nullptr ? image->WorldSpaceBounds() : BoundingBox2d_s(Vec2{-0.5f, -0.5f}, Vec2{0.5f, 0.5f});
    const Vec2 scale = render_scale(sprite, decorScale);
    const Vec2 a{box.min.x * scale.x, box.min.y * scale.y};
    const Vec2 b{box.max.x * scale.x, box.max.y * scale.y};
    // A negative scale swaps the sides: -1 to 3 at scale -1 gives 1 and -3, sorted back to -3 to
    // 1. The box must be in order before it is turned.
    box = BoundingBox2d_s(Vec2{std::min(a.x, b.x), std::min(a.y, b.y)}, Vec2{std::max(a.x, b.x), std::max(a.y, b.y)});
    box = rotated_box(box, sprite.rotation);
    const Vec2 at = sprite.FloatPosition();
    return BoundingBox2d_s(box.min + at, box.max + at);
}

bool culled(DecorObject::Sprite& sprite, const fna::Matrix& viewProj, float decorScale)
{
    return culled(sprite, image_of(sprite.spriteDataRef), viewProj, decorScale);
}

bool culled(const DecorObject::Sprite& sprite, const SpriteData* image, const fna::Matrix& viewProj, float decorScale)
{
    // A sprite without an image counts as culled, since there is nothing to draw.
    return image == nullptr || culled(cull_placement(sprite, *image, decorScale), viewProj);
}

// Collects everything the culling test depends on, which lets KeptCulls compare it with the
// previous frame's. It takes in the groups' displacement but no animation offset.
CullPlacement cull_placement(const DecorObject::Sprite& sprite, const SpriteData& image, float decorScale)
{
    const Vec3 p{static_cast<float>(sprite.position.x) * 0.01f, static_cast<float>(sprite.position.y) * 0.01f,
                 sprite.onGameplayPlane ? 0.0f : static_cast<float>(sprite.position.z) * 0.01f};
    const Vec2 d = displacement(sprite);
    const double turn = static_cast<double>(sprite.rotation);
    const Vec2 s{static_cast<float>(image.size.x) * 0.01f, static_cast<float>(image.size.y) * 0.01f};
    CullPlacement placed;
    // The image is centred, and extend grows it to the right and upwards only: 200 by 100 with an
    // extend of (0.5, 0) spans -1 to 1.5 and -0.5 to 0.5.
    placed.left = -s.x / 2;
    placed.right = s.x / 2 + sprite.extend.x;
    placed.bottom = -s.y / 2;
    placed.top = s.y / 2 + sprite.extend.y;
    placed.cosine = sprite.rotation == 0 ? 1.0f : static_cast<float>(std::cos(turn));
    placed.sine = sprite.rotation == 0 ? 0.0f : static_cast<float>(std::sin(turn));
    placed.scale = render_scale(sprite, decorScale);
    placed.at = {p.x + d.x, p.y + d.y, p.z};
    return placed;
}

bool culled(const CullPlacement& placed, const fna::Matrix& m)
{
    // Each corner turned, scaled (flat in z) and moved on its own, then
    // projected (x, y and w summed as the framework's transform sums them):
    // the same as through the product of the four matrices, without
    // building it for every sprite. Corner by corner in plain loops, which
    // the compiler runs four corners at a time.
    const float cornerX[4]{placed.left, placed.right, placed.right, placed.left};
    const float cornerY[4]{placed.bottom, placed.bottom, placed.top, placed.top};
    const Vec3 at = placed.at;
    // The sprite is flat, so the depth terms are the same for all four corners.
    const float depthX = at.z * m.M31, depthY = at.z * m.M32, depthW = at.z * m.M34;
    float px[4], py[4];
    for (int32_t k = 0; k < 4; ++k) {
        const float x = (cornerX[k] * placed.cosine - cornerY[k] * placed.sine) * placed.scale.x + at.x;
        const float y = (cornerX[k] * placed.sine + cornerY[k] * placed.cosine) * placed.scale.y + at.y;
        const float w = x * m.M14 + y * m.M24 + depthW + m.M44;
        px[k] = (x * m.M11 + y * m.M21 + depthX + m.M41) / w;
        py[k] = (x * m.M12 + y * m.M22 + depthY + m.M42) / w;
    }
    // std::min and std::max keep their first argument when the second is NaN, so a NaN corner
    // leaves the box alone; with four of them it stays inside out and counts as culled.
    BoundingBox2d_s box = BoundingBox2d_s::invalidInfinite;
    for (int32_t k = 0; k < 4; ++k) {
        box.min = {std::min(box.min.x, px[k]), std::min(box.min.y, py[k])};
        box.max = {std::max(box.max.x, px[k]), std::max(box.max.y, py[k])};
    }
    // Touching the screen's edge counts as showing; a NaN box shows nowhere.
    return !(box.max.x >= -1 && box.min.x <= 1 && box.max.y >= -1 && box.min.y <= 1);
}

void KeptCulls::begin(const fna::Matrix& viewProj)
{
    // A projection with the same bits keeps its number, and so the answers stored under it. Any
    // change takes a new number, which outdates all slots at once without visiting them. 0 means
    // no projection has been set yet, so begin() has to run before culled().
    if (_view != 0 && std::memcmp(&viewProj, &_viewProj, sizeof(fna::Matrix)) == 0) return;
    _viewProj = viewProj;
    ++_view;
}

bool KeptCulls::culled(size_t index, const DecorObject::Sprite& sprite, const SpriteData* image, float decorScale)
{
    if (image == nullptr) return true;
    const CullPlacement placed = cull_placement(sprite, *image, decorScale);
    if (index >= _slots.size()) _slots.resize(index + 1);
    Slot& slot = _slots[index];
    // The same bits through the same projection give the same answer.
    if (slot.view == _view && std::memcmp(&slot.placed, &placed, sizeof(CullPlacement)) == 0) return slot.culled;
    // The qualified name is needed because the member function hides the free one.
    slot = {placed, _view, decor_sprites::culled(placed, _viewProj)};
    return slot.culled;
}

namespace {

// The colour blended_color gives, without touching the device.
Color_s blend_color(const DecorObject& sprite, Color_s own, Color_s c)
{
    // The cases must match those in use_blend(): the colour is prepared for the blend state chosen
    // there.
    switch (sprite.DrawBlend()) {
    case BlendModeEnum::inherit:
    case BlendModeEnum::normal:
    case BlendModeEnum::multiply: return premultiplied(c);
    // Alpha 0 under premultiplied blending keeps the background whole, so the colour is purely
    // added. The sprite's own alpha scales the channels instead: 200 at alpha 128 becomes 100.
    case BlendModeEnum::add: {
        const float f = static_cast<float>(own.a) / 255.0f;
        const auto channel = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
        return Color_s{channel(c.r), channel(c.g), channel(c.b), 0};
    }
    default: return c;
    }
}

void use_blend(const DecorObject& sprite)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    switch (sprite.DrawBlend()) {
    case BlendModeEnum::inherit:
    case BlendModeEnum::normal:
    // Add shares the state of normal, so mixing the two does not break up a run.
    case BlendModeEnum::add: use_state(device, fna::BlendState::AlphaBlend()); break;
    case BlendModeEnum::multiply: use_state(device, global_content::premultipliedMultiplyBlendState()); break;
    default: use_state(device, fna::BlendState::Opaque()); break;
    }
}

}  // namespace

Color_s blended_color(const DecorObject& sprite, Color_s own, Color_s c)
{
    // Sets the device's state as a side effect; place() calls blend_color() directly to avoid
    // that.
    use_blend(sprite);
    return blend_color(sprite, own, c);
}

bool place(DecorObject::Sprite& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style, SpriteData* image,
           Placement& out)
{
    // A return of false leaves `out` untouched, so the caller must not read it.
    if (style == RenderStyleEnum::shadow || decor_animations::hidden_by_blinks(sprite)) return false;
    if (image == nullptr) image = image_of(sprite.spriteDataRef);
    if (image == nullptr) return false;
    Vec3 pos = draw_position(sprite);
    const Color_s own = draw_color(sprite, instance);
    // The alpha for an additive blend comes from the colour before darkening.
    const Color_s c = blend_color(sprite, own, tinted(own, view.post_darken_effect));

    const auto* scroll = sprite.first_animation<DecorSpriteAnimation::Scroll>();
    const Vec2 textureOffset = scroll != nullptr ? scroll->offset : Vec2{0, 0};
    float r = sprite.rotation;
    if (const auto* rotate = sprite.first_animation<DecorSpriteAnimation::Rotate>()) {
        r += decor_animations::rotation(*rotate, view.animationTime);
        // Turning about an anchor moves the centre by the turned arm minus the arm itself. With an
        // anchor of (1, 0) and a quarter turn the arm (-1, 0) becomes (0, -1), so the position
        // moves by (1, -1). r already includes the sprite's own rotation.
        if (rotate->anchor.x != 0 || rotate->anchor.y != 0) {
            const Vec2 b{-rotate->anchor.x, rotate->anchor.y};
            const float cr = std::cos(r);
            const float sr = std::sin(r);
            pos.x += b.x * cr - b.y * sr - b.x;
            pos.y += b.x * sr + b.y * cr - b.y;
        }
    }
    Vec2 sc = render_scale(sprite, instance._data ? instance._data->scale : 1.0f);
    if (const auto* motion = sprite.first_animation<DecorSpriteAnimation::BackAndForth>()) {
        Vec2 flip;
        const Vec2 offset = decor_animations::offset(*motion, view.animationTime, flip);
        // Added after the turn, so the motion runs along the world's axes however the sprite is
        // rotated.
        pos.x += offset.x;
        pos.y += offset.y;
        sc = {sc.x * flip.x, sc.y * flip.y};
    }
    if (style == RenderStyleEnum::isReflect) {
        // The picture is turned upside down as well as moved.
        sc.y = -sc.y;
        if (sprite.reflectionOffset.x == 0 && sprite.reflectionOffset.y == 0) {
            // Mirrors the height at the plane: with the plane at 1, a height of 3 becomes -1.
            pos.y = 2 * view.reflectionPlane - pos.y;
        } else {
            pos.x += sprite.reflectionOffset.x;
            // Here reflectionOffset.y plays the part of twice the plane: an offset of 4 takes a
            // height of 3 to 1.
            pos.y = sprite.reflectionOffset.y - pos.y;
        }
        // Without a reflection image of its own the sprite reflects the one it is drawn with.
        if (SpriteData* reflection = image_of(sprite.reflectionSpriteData)) image = reflection;
    }
    out.image = image;
    out.placed = PlacedLayer{pos, sc, r, c};
    out.textureOffset = textureOffset;
    // Tells whether the quad run can draw the sprite. A mirrored reflection still can; lighting,
    // the reflecting style, a texture offset or an extend need the sprite drawer.
    out.plain = style != RenderStyleEnum::hasReflect && !sprite.isLit && textureOffset.x == 0 && textureOffset.y == 0 &&
                sprite.extend.x == 0 && sprite.extend.y == 0;
    return true;
}

void draw(DecorObject::Sprite& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style, SpriteData* image,
          SpriteQuadRun* run)
{
    Placement placement;
    // Comes before any change of state, so a sprite that is not drawn doesn't interrupt the run.
    if (!place(sprite, instance, view, style, image, placement)) return;
    use_blend(sprite);
    fna::GraphicsDevice& device = graphics::get_Device();
    use_state(device, fna::DepthStencilState::Default());
    use_state(device, fna::RasterizerState::CullCounterClockwise());
    SpriteDrawerData* drawer = frame_assets::sprite_drawer();
    // Applies to the run as well: without a sprite drawer nothing is drawn by either path.
    if (drawer == nullptr) return;
    const PlacedLayer& placed = placement.placed;
    // The plain style without texture offset or growth goes into the run;
    // the rest draws quad by quad, wrapping.
    fna::Effect* effect = frame_assets::simple_effect();
    if (run != nullptr && effect != nullptr && placement.plain) {
        // The hidden parts were worked out for the normal style only; in other styles a null
        // pointer draws each quad whole.
        draw_into_run(*run, *placement.image, *effect, placed,
                      style == RenderStyleEnum::normal ? decor_overdraw::shown_quads(sprite) : nullptr);
        return;
    }
    // Setting the sampler draws the held run first, so sprites queued earlier stay beneath this
    // one.
    device.set_SamplerState(0, fna::SamplerState::LinearWrap());
    // Tested before isLit, so in this style a lit sprite is drawn reflecting and without lights.
    if (style == RenderStyleEnum::hasReflect) {
        drawer->draw_reflecting(*placement.image, placed.position, placed.scale, placed.rotation, placed.color,
                                sprite.reflectionStyle);
    } else if (!sprite.isLit) {
        drawer->draw(*placement.image, placed.position, placed.scale, placed.rotation, placed.color, -1, sprite.extend,
                     placement.textureOffset, false, nullptr);
    } else {
        const Vec3 pos = placed.position;
        // On the gameplay plane the position has depth 0, so the sprite's own z is brought back
        // for the lighting: a z of 50 lowers y by 0.5 and sets the depth to -0.5.
        const Vec3 litPosition = sprite.onGameplayPlane
                                     ? Vec3{pos.x, pos.y - static_cast<float>(sprite.position.z) * 0.01f,
                                            -static_cast<float>(sprite.position.z) * 0.01f}
                                     : pos;
        drawer->draw_lit(*placement.image, litPosition, placed.scale, placed.rotation, nullptr, placed.color, sprite.extend,
                         placement.textureOffset, sprite.onGameplayPlane, sprite.lightFactors, false, 1.0f);
    }
}

}  // namespace decor_sprites

SpriteData* DecorSpriteDrawable::image() const
{
    // The pointer is good only for the cache version it was taken at. After a change this gives
    // null, and place() looks the image up again.
    return _imageVersion == asset_cache::get_assetByIdVersion() ? _image : nullptr;
}

void DecorSpriteDrawable::draw(RenderStyleEnum style, bool flag)
{
    // An animated sprite has its own drawing path, which is given neither the kept image nor the
    // run.
    if (is_exactly<DecorObject::SpriteAnimation>(*_sprite))
        decor_animated_sprites::draw(static_cast<DecorObject::SpriteAnimation&>(*_sprite), *_instance, *_view, style, flag);
    else
        decor_sprites::draw(*_sprite, *_instance, *_view, style, image(), &sprite_quad_run());
}

BoundingBox2d_s DecorSpriteDrawable::Bounds() const
{
    // Without decor data the scale is 1, as in place().
    return decor_sprites::bounds(*_sprite, _instance->_data ? _instance->_data->scale : 1.0f);
}
