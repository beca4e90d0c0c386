#pragma once
// SpriteData: a still sprite, a size and the textured quads that make it up.
// AnimatedSpriteData: the named animations of a character, object or particle,
// each a list of frames that draw sprites and carry frame commands, grab and
// weapon anchors and collision boxes. Both are data assets, read once
// through the asset cache and never changed after reading; the look-ups an
// animated sprite plays from are built after loading and never persisted.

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
#include "persistence/record.h"
#include "persistence/texture_proxy.h"
#include "schema/collision_box_enum.h"
#include "schema/function_data.h"
#include "schema/sprite_effect_enum.h"

#include <cstdint>
#include <memory>
#include <utility>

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

class AnimatedSpriteData {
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

        String name{""};
        Array<RuntimeFrame_s> runtimeFrameArray;
        Array<Box_s> boxArray;
        int32_t effectTrailDuration = 0;
    };

    Array<std::shared_ptr<Animation>> animationArray;
    Fix ellipseRadiusX = Fix::from_int(1);
    AssetRef_s<TextureProxy> paletteRef;
    AssetRef_s<AnimatedSpriteData> baseSprite;  // animations this one lacks are looked up there
    Array<SpriteReplace_s> spriteReplaceArray;
    Fix referenceWalkSpeed = Fix::from_int(-1);
    bool interleaveWeaponDummyDrawing = false;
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
