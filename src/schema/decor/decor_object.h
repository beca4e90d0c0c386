#pragma once
// DecorObject: a node of a decor's object tree (groups, still, animated and
// scrolling sprites, lights, collision zones, particle emitters, ambient
// sounds). An abstract record: a stored decor object is its kind's
// sub-message under the kind's number (the tag of each declaration), then
// the base members; the animated sprite and the scroller derive from the
// sprite, so their part nests one level deeper, inside the sprite's, under
// 12 and 15. A message that names no kind first cannot make an object ("No
// parameterless constructor found for DecorObject").
//
// Data, read with the decor asset; the links and state that the decor builds
// and runs (parents, indexes, instances, timers) are never stored, copied or
// compared.

#include "core/array.h"
#include "core/color.h"
#include "core/fix.h"
#include "core/int_vec.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/blend_mode_enum.h"
#include "schema/character_hit.h"
#include "schema/decor/decor_condition.h"
#include "schema/decor/decor_modifiers.h"
#include "schema/decor/decor_sprite_animations.h"
#include "schema/detail_enum.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/level_runtime_records.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

// The kinds of collision zone.
enum class DecorZoneEnum : int32_t {
    walkable = 0,
    collision = 1,
    camera = 2,
    ceiling = 3,
    slope = 4,
    hole = 5,
    slippery = 6,
    shallowWater = 7,
    noShadow = 8,
    count = 9,
};
KEX_ENUM(DecorZoneEnum, walkable, collision, camera, ceiling, slope, hole, slippery, shallowWater, noShadow, count)

class DecorObject {
public:
    class Group;
    class Sprite;
    class SpriteAnimation;
    class Scroller;
    class Light;
    class Zone;
    class Emitter;
    class Sound;

    String Name() const { return _name; }
    void set_Name(String value) { _name = std::move(value); }

    bool visible = true;
    BlendModeEnum blend = BlendModeEnum::inherit;
    Color_s color{255, 255, 255, 255};
    Array<std::shared_ptr<DecorObject>> childArray = Array<std::shared_ptr<DecorObject>>(0);
    DecorObject* _parent = nullptr;

    virtual ~DecorObject() = 0;

    // The colour the object is drawn and lit with: its own times its
    // parent's (white above a top object), channel by channel.
    virtual Color_s DrawColor() const { return color * (_parent != nullptr ? _parent->DrawColor() : Color_s::white); }

private:
    String _name;
};
inline DecorObject::~DecorObject() = default;
KEX_CLASS(DecorObject,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, visible),
    KEX_FIELD(3, blend),
    KEX_FIELD(4, color),
    KEX_FIELD(5, childArray),
    KEX_PROTO_ROOT)

class DecorObject::Group final : public DecorObject {
public:
    Array<std::shared_ptr<DecorModifier>> decorModifierArray = Array<std::shared_ptr<DecorModifier>>(0);
};
KEX_SUBCLASS(DecorObject::Group, DecorObject, 10,
    KEX_FIELD(2, decorModifierArray))

class DecorObject::Sprite : public DecorObject {
public:
    enum class ReflectionStyleEnum : int32_t { still = 0, ripples = 1, interactive = 2, count = 3 };

    // The rotation in degrees, over the radians kept in `rotation`; both
    // conversions are single-precision products, so a value can move by one
    // float step on each pass.
    float Rotation() const { return rotation * 57.295776f; }
    void set_Rotation(float degrees) { rotation = degrees * 0.017453292f; }
    // The slope for the renderer's gameplay-plane sorting.
    float Slope() const { return _slope; }
    void set_Slope(float value) { _slope = value; }

    AssetRef_s<SpriteData> spriteDataRef;
    IntVec3 position;  // hundredths of a world unit; z orders and sets the parallax
    float rotation = 0;  // radians
    Vec2 scaleMultiplier{1.0f, 1.0f};
    bool isAmbiance = false;
    bool isReflection = false;
    ReflectionStyleEnum reflectionStyle = ReflectionStyleEnum::still;
    bool onGameplayPlane = false;
    bool isLit = false;
    Vec2 lightFactors{1.0f, 1.0f};
    AssetRef_s<SpriteData> reflectionSpriteData;  // a separate image for the reflection
    Vec2 reflectionOffset;
    Vec2 extend;  // added on the far side of the drawn quad and of the culling box
    Array<std::shared_ptr<DecorSpriteAnimation>> animationArray;
    bool defaultAnimationEnabled = true;
    DetailEnum detail = DetailEnum::auto_;
    std::shared_ptr<DecorCondition> visibleCondition;
    bool _animationEnabled = true;

private:
    float _slope = 0;
};
KEX_ENUM(DecorObject::Sprite::ReflectionStyleEnum, still, ripples, interactive, count)
KEX_SUBCLASS(DecorObject::Sprite, DecorObject, 11,
    KEX_FIELD(1, spriteDataRef).label("image"),
    KEX_FIELD(2, position),
    KEX_PROPERTY(11, Rotation),
    KEX_FIELD(3, scaleMultiplier).label("scale multiplier"),
    KEX_FIELD(5, isAmbiance),
    KEX_FIELD(9, isReflection),
    KEX_FIELD(10, reflectionStyle),
    KEX_FIELD(4, onGameplayPlane),
    KEX_FIELD(14, isLit),
    KEX_FIELD(16, lightFactors),
    KEX_FIELD(17, reflectionSpriteData).label("custom reflection"),
    KEX_FIELD(18, reflectionOffset),
    KEX_FIELD(6, extend),
    KEX_FIELD(7, animationArray).label("animations"),
    KEX_PROPERTY(8, Slope),
    KEX_FIELD(13, defaultAnimationEnabled),
    KEX_FIELD(19, detail),
    KEX_FIELD(20, visibleCondition))

class DecorObject::SpriteAnimation final : public DecorObject::Sprite {
public:
    AssetRef_s<AnimatedSpriteData> animatedSpriteDataRef;
    Array<String> animationNameArray;
    bool loop = true;
    bool synchronize = false;
    bool interactive = false;
    float interactiveDistance = 2.0f;
    bool interactiveFallInHoles = false;
    int32_t musicSyncId = -1;
};
KEX_SUBCLASS(DecorObject::SpriteAnimation, DecorObject::Sprite, 12,
    KEX_FIELD(2, animatedSpriteDataRef).label("Animated sprite"),
    KEX_FIELD(3, animationNameArray).label("Animation names"),
    KEX_FIELD(4, loop),
    KEX_FIELD(7, synchronize),
    KEX_FIELD(5, interactive),
    KEX_FIELD(6, interactiveDistance),
    KEX_FIELD(9, interactiveFallInHoles),
    KEX_FIELD(8, musicSyncId))

class DecorObject::Scroller final : public DecorObject::Sprite {
public:
    Vec2 size;
    Vec2 speed{0.1f, 0.0f};
    Vec2 gap;
    String animName;
};
KEX_SUBCLASS(DecorObject::Scroller, DecorObject::Sprite, 15,
    KEX_FIELD(1, size),
    KEX_FIELD(2, speed),
    KEX_FIELD(3, gap),
    KEX_FIELD(4, animName).label("Animation name"))

class DecorObject::Light final : public DecorObject {
public:
    float intensity = 1.0f;
    float radius = 7.0f;
    bool castShadows = false;
    Color_s shadowColor{0, 0, 0, 255};
    Vec3 position;
};
KEX_SUBCLASS(DecorObject::Light, DecorObject, 13,
    KEX_FIELD(1, intensity),
    KEX_FIELD(5, radius),
    KEX_FIELD(2, castShadows),
    KEX_FIELD(3, shadowColor),
    KEX_FIELD(4, position))

// A polygon of the stage that the simulation walks on or collides with.
class DecorObject::Zone final : public DecorObject {
public:
    DecorZoneEnum type = DecorZoneEnum::walkable;
    Fix value;
    Zone_s zone{Array<FixVec2>(0)};  // ground points (x, -z)
    bool defaultActive = true;
    Fix maxWallBounceHeight = Fix::MaxValue;
    std::shared_ptr<CharacterData::Hit> collisionHit;
    std::shared_ptr<FunctionData> playersHoleNoHurtFunction;
    int32_t _globalIndex = 0;  // the zone's index among the decor's zones

    // Of one of the kinds (`count` fills unused places) and not switched off
    // by the level: `instances` are the level's zone records, indexed by
    // _globalIndex; a zone outside them is active.
    bool is_active_and_of_type(const Array<ZoneInstance_s>& instances, DecorZoneEnum k1,
                               DecorZoneEnum k2 = DecorZoneEnum::count, DecorZoneEnum k3 = DecorZoneEnum::count,
                               DecorZoneEnum k4 = DecorZoneEnum::count) const
    {
        if (type != k1 && type != k2 && type != k3 && type != k4) return false;
        return instances.is_null() || _globalIndex >= instances.Length() || !instances[_globalIndex].inactive;
    }
};
KEX_SUBCLASS(DecorObject::Zone, DecorObject, 14,
    KEX_FIELD(1, type),
    KEX_FIELD(3, value),
    KEX_FIELD(2, zone),
    KEX_FIELD(4, defaultActive),
    KEX_FIELD(5, maxWallBounceHeight),
    KEX_FIELD(6, collisionHit),
    KEX_FIELD(7, playersHoleNoHurtFunction))

class DecorObject::Emitter final : public DecorObject {
public:
    Vec3 position;
    bool onGameplayPlane = false;
    std::shared_ptr<ParticleEmitterData> emitterData = std::make_shared<ParticleEmitterData>();
};
KEX_SUBCLASS(DecorObject::Emitter, DecorObject, 16,
    KEX_FIELD(1, position),
    KEX_FIELD(2, onGameplayPlane),
    KEX_FIELD(5, emitterData))

class DecorObject::Sound final : public DecorObject {
public:
    String ambientSound;  // a sound-engine event
    Vec3 position;
};
KEX_SUBCLASS(DecorObject::Sound, DecorObject, 17,
    KEX_FIELD(2, ambientSound),
    KEX_FIELD(1, position))
