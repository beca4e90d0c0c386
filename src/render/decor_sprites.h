#pragma once
// What the view does with the decor's objects: visibility (the parent chain,
// the run-time override in the instance, a sprite's condition), colours
// (group colour blinks, a sprite's smooth blinks), a sprite's placement
// (parallax render scale, group displacements and quakes), its box, its
// culling against the frame's projection and its draw in each style.
// DecorSpriteDrawable is the sprite in the view's sorted lists.
//
// Every call takes the instance the object belongs to (the caller got it
// from the view's get_decor_instance). A sprite whose image does not
// resolve has the unit box, counts as culled and is never drawn; an unknown
// blend value draws with the device's default blend state. Main thread,
// inside the frame draw; no allocation.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/framework_math.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "render/placed_layer.h"
#include "schema/decor/decor_instance.h"
#include "sprites/sorted_drawable.h"

#include <array>
#include <cstdint>
#include <vector>

class GameDrawer;
class SpriteData;
class SpriteQuadRun;

namespace decor_sprites {

// The camera's distance to the gameplay plane, through double.
float camera_distance();
bool is_visible(const DecorObject& object, DecorInstance& instance);
// is_visible through one hand-off of the sprites to the view, which changes
// no visibility: each group's answer is worked out once for all the sprites
// below it (the first 64 groups met; any further one as is_visible does).
class ShownPass {
public:
    explicit ShownPass(DecorInstance& instance) : _instance(instance) {}
    bool shown(const DecorObject& object);

private:
    struct Group {
        const DecorObject::Group* group = nullptr;
        bool shown = false;
    };
    bool shown_group(const DecorObject::Group& group);
    DecorInstance& _instance;
    Group _last;
    std::array<Group, 64> _groups{};
};
// The object as a sprite (a plain sprite, an animated one or a scroller),
// or null: an exact type test, as these kinds are final and the test runs
// for every sprite and its parents every frame (a dynamic cast there was a
// quarter of the frame).
const DecorObject::Sprite* as_sprite(const DecorObject& object);
Color_s draw_color(const DecorObject& object, DecorInstance& instance);
// The parallax scale of the sprite's plane times the decor's scale and the
// sprite's multiplier.
Vec2 render_scale(const DecorObject::Sprite& sprite, float decorScale);
// Gathers the group's own modifiers' displacement, speed factor and colour
// override for this frame (after the modifiers' update).
void gather_group_effects(DecorObject::Group& group, DecorInstance& instance);
// The sum of the groups' gathered displacements above the sprite.
Vec2 displacement(const DecorObject::Sprite& sprite);
// The product of the groups' gathered speed factors above the sprite.
float speed_modifier(const DecorObject::Sprite& sprite);
Vec3 draw_position(const DecorObject::Sprite& sprite);
// The image, or none when the reference is blank or does not resolve.
SpriteData* image_of(AssetRef_s<SpriteData>& reference);
// The images (image_of spriteDataRef) of the sprites the hand-offs walk, by
// their place in the dynamic sprite list, each kept while the asset cache's
// version and the path text hold, so culling every sprite every frame takes
// no lock. Main thread; the slots grow to the longest list seen and are kept.
class KeptImages {
public:
    SpriteData* image(size_t index, DecorObject::Sprite& sprite);

private:
    struct Slot {
        String path;
        uint32_t version = 0;
        SpriteData* image = nullptr;
    };
    std::vector<Slot> _slots;
};
// The sprite's own image (spriteDataRef), kept in the sprite while the
// asset cache's version and the path hold, so culling and drawing it every
// frame takes no lock.
SpriteData* image_of(DecorObject::Sprite& sprite);
BoundingBox2d_s bounds(DecorObject::Sprite& sprite, float decorScale);
bool culled(DecorObject::Sprite& sprite, const fna::Matrix& viewProj, float decorScale);
// The same with the sprite's image already resolved.
bool culled(const DecorObject::Sprite& sprite, const SpriteData* image, const fna::Matrix& viewProj, float decorScale);
// All culling reads of a sprite and its image: the box's sides before the
// turn (the image's size, the extend added on the far sides), the turn's
// cosine and sine, the render scale and the place after the groups'
// displacements, in world units. Plain floats, compared by their bits.
struct CullPlacement {
    float left = 0, right = 0, bottom = 0, top = 0;
    float cosine = 1, sine = 0;
    Vec2 scale;
    Vec3 at;
};
static_assert(sizeof(CullPlacement) == 11 * sizeof(float), "compared by its bytes: no padding");
CullPlacement cull_placement(const DecorObject::Sprite& sprite, const SpriteData& image, float decorScale);
bool culled(const CullPlacement& placed, const fna::Matrix& viewProj);
// The cull answers of the sprites the hand-offs walk, by their place in the
// dynamic sprite list, each kept with the placement it was worked out from
// and the projection it was seen through: the same placement through the
// same projection gives the same answer, so a sprite that did not move
// under a camera that did not move costs its placement and a comparison
// instead of four projected corners. Which sprites are culled is exactly
// culled()'s. Main thread; the slots grow to the longest list seen and are
// kept.
class KeptCulls {
public:
    // Starts a hand-off through viewProj.
    void begin(const fna::Matrix& viewProj);
    // culled(sprite, image, viewProj of the last begin, decorScale).
    bool culled(size_t index, const DecorObject::Sprite& sprite, const SpriteData* image, float decorScale);

private:
    struct Slot {
        CullPlacement placed;
        uint64_t view = 0;
        bool culled = false;
    };
    std::vector<Slot> _slots;
    fna::Matrix _viewProj;
    uint64_t _view = 0;  // counts the projections begun with; 0: none yet
};
// Sets the device's blend state for the sprite's blend and gives the colour
// to draw with: c premultiplied, or for `add` its rgb times own's alpha with
// alpha 0.
Color_s blended_color(const DecorObject& sprite, Color_s own, Color_s c);
// How draw places a sprite in a style: its image (the reflection's image
// when reflected), its place, scale, turn and blended colour, its texture
// offset, and whether it is drawn plain (no texture offset or growth, not
// lit, not the reflective floor: the quad run's kind of draw). False when
// the style draws nothing of it. Touches no device state.
struct Placement {
    SpriteData* image = nullptr;
    PlacedLayer placed;
    Vec2 textureOffset;
    bool plain = false;
};
bool place(DecorObject::Sprite& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style, SpriteData* image,
           Placement& out);
// `image`: the sprite's image when the caller holds it (none: resolved here).
// In the normal style, quads the hidden-quad pass found painted over by
// later opaque decor (decor_overdraw.h) are left out or cut to what shows.
// With `run`, a sprite drawn in the plain style without texture offset or
// growth (no scroll, no extend, not lit, not the reflective floor) sends its
// quads to that run, placed and tinted on the CPU, so consecutive sprites
// drawn with the same states go as one draw; the device's states are set
// only where they differ, which keeps the run held. Without it, or for any
// other sprite, each quad is drawn on its own through the sprite drawer.
// The picture is the same either way (corners to float rounding, colours
// exact).
void draw(DecorObject::Sprite& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style,
          SpriteData* image = nullptr, SpriteQuadRun* run = nullptr);

}  // namespace decor_sprites

class DecorSpriteDrawable final : public ISortedDrawable {
public:
    // `image`: the sprite's image resolved at the asset cache's version
    // `imageVersion`, drawn with while that version holds.
    DecorSpriteDrawable(DecorObject::Sprite& sprite, DecorInstance& instance, const GameDrawer& view,
                        SpriteData* image = nullptr, uint32_t imageVersion = 0)
        : _sprite(&sprite), _instance(&instance), _view(&view), _image(image), _imageVersion(imageVersion)
    {
    }

    DecorObject::Sprite& sprite() const { return *_sprite; }
    DecorInstance& instance() const { return *_instance; }
    const GameDrawer& view() const { return *_view; }
    // The image it was handed while the asset cache's version holds (none: resolved when drawn).
    SpriteData* image() const;
    void draw(RenderStyleEnum style, bool flag) override;
    float DrawOrder() const override { return static_cast<float>(_sprite->position.z) * 0.01f; }
    float GameplayPlaneDrawOrder() const override
    {
        return static_cast<float>(-_sprite->position.y - _sprite->position.z) * 0.01f;
    }
    float Slope() const override { return _sprite->Slope(); }
    BoundingBox2d_s Bounds() const override;
    DetailEnum IsDetail() const override { return _sprite->detail; }

private:
    DecorObject::Sprite* _sprite;
    DecorInstance* _instance;
    const GameDrawer* _view;
    SpriteData* _image;
    uint32_t _imageVersion;
};
