#pragma once
// SpriteData: a still sprite, a size and the textured quads that make it up.
// AnimatedSpriteData: the named animations of a character, object or particle,
// each a list of frames that draw sprites and carry frame commands, grab and
// weapon anchors and collision boxes. Both are data assets, read once
// through the asset cache and never changed after reading; the look-ups an
// animated sprite plays from are built after loading and never persisted.
//
// Bounds and look-ups are defined beside the records (sprite_data.cpp,
// animated_sprite_data.cpp); drawing belongs to the render layer
// (render/sprite_data_drawing.cpp), which defines the drawing members.
// Indexes are built on the loading thread before the asset is handed out;
// everything else runs on the main thread.

#include "core/array.h"
#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/int_vec.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/dictionary.h"
#include "core/fix_bounding_box2d.h"
#include "core/framework_math.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"
#include "persistence/texture_proxy.h"
#include "schema/animation_enum.h"
#include "schema/collision_box_enum.h"
#include "schema/function_data.h"
#include "schema/sprite_effect_enum.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace fna {
class EffectPass;
class SpriteBatch;
}  // namespace fna
struct EffectParameterRef_s;

class SpriteData {
public:
    enum class PixelStyleEnum : int32_t { smooth = 0, pixelArt = 1, imperfectPixelArt = 2 };

    // A rectangle of a texture drawn into a rectangle of the sprite.
    struct Quad_s {
        AssetRef_s<TextureProxy> texture;
        IntRect_s sourceRect;
        IntRect_s destinationRect;
    };

    IntVec2 size;
    Array<Quad_s> quadArray;
    PixelStyleEnum pixelStyle = PixelStyleEnum::smooth;

    // Pixels, centred on the frame, y up, around what the quads cover;
    // BoundingBox2d_s::invalidInfinite without quads.
    BoundingBox2d_s InnerBounds() const;
    // The whole frame in world units with the pivot (a fraction of the size,
    // (0, 0) the bottom-left corner) at the origin.
    BoundingBox2d_s get_world_space_bounds(Vec2 pivot) const;
    BoundingBox2d_s WorldSpaceBounds() const { return get_world_space_bounds({0.5f, 0.5f}); }

    // Draws every quad in world space through the pass the caller chose,
    // each quad's texture set through textureParameter; quads whose corners
    // projected through transform miss the clip square are skipped. A
    // texture offset or size growth (world units) wraps the texture.
    void draw_in_world_space(fna::EffectPass& pass, EffectParameterRef_s& textureParameter, const fna::Matrix& transform,
                             Vec2 textureOffset, Vec2 sizeGrowth);
    // One quad of the shared four-vertex buffer through the applied pass.
    static void internal_draw_quad(const BoundingBox2d_s& textureBox, const BoundingBox2d_s& positionBox);
    static void setup_vbo();

    // GUI draws inside a begun batch, left begun.
    void gui_draw(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color);
    void gui_draw(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, Vec2 origin, float rotation,
                  bool subPixel, TextureProxy* palette);
    void gui_draw_skew(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float fillMin, float fillMax,
                       float skew);
    void gui_draw_rotatingAlpha(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float angle,
                                bool subPixel);
    void gui_draw_slice(fna::SpriteBatch& batch, Vec2 position, Vec2 scale, Color_s color, float sliceX, float amount);
};
KEX_ENUM(SpriteData::PixelStyleEnum, smooth, pixelArt, imperfectPixelArt)
KEX_STRUCT(SpriteData::Quad_s,
    KEX_FIELD(1, texture),
    KEX_FIELD(2, sourceRect),
    KEX_FIELD(3, destinationRect))
KEX_CLASS(SpriteData,
    KEX_FIELD(1, size),
    KEX_FIELD(2, quadArray),
    KEX_FIELD(4, pixelStyle),
    KEX_PROTO_ROOT)

class AnimatedSpriteData : public IRootAssetEvents {
public:
    // One sprite layer of a frame.
    struct SpriteDrawingCommand_s {
        AssetRef_s<SpriteData> data;
        Vec2 position;
        SpriteEffectEnum spriteEffect = SpriteEffectEnum::solid;
        float rotation = 0.0f;
        Vec2 scale;
        Color_s color;
        bool onlyDisplayInEditionWindow = false;
        bool isXmasEgg = false;
        bool useSpriteSortedWeaponRendering = false;

        // Neither an editor-only layer nor one without a sprite.
        bool is_drawable() const { return !onlyDisplayInEditionWindow && !data.IsNull(); }
        // Drawable; a Christmas layer only on 25 December (local date).
        bool ShouldBeDrawn() const;
    };

    // Where a grabbed character is held during a frame.
    struct GrabDummy_s {
        FixVec2 offset;
        int32_t angleFrame = 0;
        bool backFromSource = false;
        bool overSource = false;
    };

    // Where a held weapon is drawn during a frame.
    struct WeaponDummy_s {
        FixVec2 offset;
        Fix rotation;
        int32_t frame = 0;
    };

    struct RuntimeFrame_s {
        Array<SpriteDrawingCommand_s> drawingCommandArray;
        Vec2 displacement;
        std::shared_ptr<FunctionData> function;  // run when the frame is reached; none for most frames
        Array<GrabDummy_s> grabDummyArray;
        Array<WeaponDummy_s> weaponDummyArray;
    };

    // A collision box live from `time` for `duration` frames of its animation.
    struct Box_s {
        BoundingBox2d_s box;
        CollisionBoxEnum type = CollisionBoxEnum::hit;
        int32_t time = 0;
        int32_t duration = 0;

        // The debug colour of a box kind.
        Color_s Color() const { return get_color_by_type(type); }
        static Color_s get_color_by_type(CollisionBoxEnum type);
        // Live at frame t: time <= t < time + duration.
        bool is_active(float t) const;
    };

    // Draws `spriteRef` wherever a frame draws the sprite at `path`.
    struct SpriteReplace_s {
        String path;
        AssetRef_s<SpriteData> spriteRef;
    };

    class Animation {
    public:
        String Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }

        int32_t Length() const { return runtimeFrameArray.is_null() ? 0 : runtimeFrameArray.Length(); }
        std::string ToString() const { return std::string(name.view_or_empty()); }

        String name{""};
        Array<RuntimeFrame_s> runtimeFrameArray;
        Array<Box_s> boxArray;
        int32_t effectTrailDuration = 0;  // frames at the end shown only as the trail of a finished one-shot
        AnimationEnum _enum = AnimationEnum::Stand;  // the slot this animation fills, set by the indexes
    };

    // "Missing": one frame drawing one empty layer, played for any animation
    // an asset lacks.
    static const std::shared_ptr<Animation>& defaultMissingAnimation();

    // The animations of the first asset of the base chain that is no proxy;
    // empty when the chain loops or ends in a missing asset.
    Array<std::shared_ptr<Animation>> RuntimeAnimArray();
    bool HasProxy() const { return baseSprite.IsNotNull(); }
    // The asset's own values, or for a proxy those of its direct base.
    Fix EllipseRadiusX();
    Fix ReferenceWalkSpeed();
    FixBoundingBox2d_s MainHurtBox();

    // The animation id filling a slot, or -1 (logged unless silent).
    int32_t get_animation_id(AnimationEnum slot, bool silent);
    // The id of the animation of that name, or -1.
    int32_t get_animation_id(const String& name);
    // The animation of a slot or name in RuntimeAnimArray, else "Missing".
    std::shared_ptr<Animation> get_animation(AnimationEnum slot);
    std::shared_ptr<Animation> get_animation(const String& name);
    // The sprite reference a layer draws: a proxy's swap for its path, else
    // its own. The caller resolves it (once), through the reference's cache.
    AssetRef_s<SpriteData>& get_spriteRef(SpriteDrawingCommand_s& command);
    // The first hurt override box of the named animation, made symmetric and
    // standing on y = 0, into _mainHurtBox; false for none.
    bool try_get_hurt_override_box(const String& name);

    // Builds the look-ups once the asset is read.
    void on_root_asset_modified(const String& path) override;

    Array<std::shared_ptr<Animation>> animationArray;
    Fix ellipseRadiusX = Fix::from_int(1);
    AssetRef_s<TextureProxy> paletteRef;
    AssetRef_s<AnimatedSpriteData> baseSprite;  // animations this one lacks are looked up there
    Array<SpriteReplace_s> spriteReplaceArray;
    Fix referenceWalkSpeed = Fix::from_int(-1);
    bool interleaveWeaponDummyDrawing = false;

    // Look-ups built by on_root_asset_modified, never stored.
    Dictionary<String, int32_t> _spriteReplaceByPath;  // normalised sprite path to a swap entry
    Dictionary<String, int32_t> _animationIdByName;
    Array<int32_t> _animationIdByEnum;  // per slot, -1 for none
    FixBoundingBox2d_s _mainHurtBox;
};
KEX_STRUCT(AnimatedSpriteData::SpriteDrawingCommand_s,
    KEX_FIELD(1, data),
    KEX_FIELD(2, position),
    KEX_FIELD(3, spriteEffect),
    KEX_FIELD(4, rotation),
    KEX_FIELD(5, scale),
    KEX_FIELD(6, color),
    KEX_FIELD(7, onlyDisplayInEditionWindow),
    KEX_FIELD(8, isXmasEgg),
    KEX_FIELD(9, useSpriteSortedWeaponRendering))
KEX_STRUCT(AnimatedSpriteData::GrabDummy_s,
    KEX_FIELD(1, offset),
    KEX_FIELD(3, angleFrame),
    KEX_FIELD(4, backFromSource),
    KEX_FIELD(5, overSource))
KEX_STRUCT(AnimatedSpriteData::WeaponDummy_s,
    KEX_FIELD(1, offset),
    KEX_FIELD(2, rotation),
    KEX_FIELD(3, frame))
KEX_STRUCT(AnimatedSpriteData::RuntimeFrame_s,
    KEX_FIELD(1, drawingCommandArray),
    KEX_FIELD(2, displacement),
    KEX_FIELD(3, function),
    KEX_FIELD(4, grabDummyArray),
    KEX_FIELD(5, weaponDummyArray))
KEX_STRUCT(AnimatedSpriteData::Box_s,
    KEX_FIELD(1, box),
    KEX_FIELD(2, type),
    KEX_FIELD(3, time),
    KEX_FIELD(4, duration))
KEX_STRUCT(AnimatedSpriteData::SpriteReplace_s,
    KEX_FIELD(1, path),
    KEX_FIELD(2, spriteRef))
KEX_CLASS(AnimatedSpriteData::Animation,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(3, runtimeFrameArray).yaml(false),
    KEX_FIELD(4, boxArray).yaml(false),
    KEX_FIELD(5, effectTrailDuration).label("Trail Duration"))
KEX_CLASS(AnimatedSpriteData,
    KEX_FIELD(1, animationArray),
    KEX_FIELD(2, ellipseRadiusX),
    KEX_FIELD(3, paletteRef),
    KEX_FIELD(4, baseSprite),
    KEX_FIELD(5, spriteReplaceArray),
    KEX_FIELD(6, referenceWalkSpeed),
    KEX_FIELD(7, interleaveWeaponDummyDrawing),
    KEX_PROTO_ROOT)
