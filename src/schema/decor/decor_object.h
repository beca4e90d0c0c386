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
//
// The tree operations that need nothing of the running game live here
// (decor_tree.cpp): links and index paths (update_parenting), planes, the
// walk of every child, the inherited blend, new run-time instances and the
// instance of an object inside a run-time tree. Visibility, colour, drawing
// and the per-frame update read the view and the game: render/decor_*.cpp.
// The walks recurse once per tree level; the reader stops trees at 300
// levels, far below any stack limit.

#include "core/array.h"
#include "core/color.h"
#include "core/color_products.h"
#include "core/fix.h"
#include "core/int_vec.h"
#include "core/list.h"
#include "core/random_generator.h"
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
#include <span>

class AnimatedSprite;
class DecorInstance;
class DecorObjectInstance;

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
    // The array holding this object: the parent's childArray, or the decor's
    // objectArray for a top object.
    const Array<std::shared_ptr<DecorObject>>* _parentArray = nullptr;
    // Indexes from the decor's objectArray down to this object.
    List<int32_t> _indexList = List<int32_t>::make();
    // The own instance of an object living outside the instance tree (a
    // scroller's copies).
    std::shared_ptr<DecorObjectInstance> _dynamicInstance;

    virtual ~DecorObject() = 0;

    // The colour the object is drawn and lit with: its own times its
    // parent's (white above a top object), channel by channel. Most lights
    // and groups are white, whose products are skipped
    // (core/color_products.h: the same colours).
    virtual Color_s DrawColor() const { return tinted(color, _parent != nullptr ? _parent->DrawColor() : Color_s::white); }

    // The depth plane: the mean of the children's planes (0 without
    // children). set_ZPlane moves the whole subtree by z - mean.
    virtual float ZPlane() const;
    virtual void set_ZPlane(float z);
    virtual std::shared_ptr<DecorObjectInstance> new_instance();
    void make_dynamic();
    // Appends every child, each followed by its own children (depth first);
    // a scroller's templates are not part of the tree's lists.
    virtual void add_all_children(const List<std::shared_ptr<DecorObject>>& into) const;
    List<std::shared_ptr<DecorObject>> AllChildren() const;
    // The first blend that is not inherit up the parents; normal without one.
    BlendModeEnum DrawBlend() const;
    // Links each child to this object (parent, array, index path), then the
    // child's own children.
    virtual void update_parenting();
    // The object's instance inside root's tree: its own dynamic instance
    // when it has one, else the one at its index path. An empty path raises
    // Exception, a path outside the tree IndexOutOfRangeException.
    DecorObjectInstance& get_instance(DecorInstance& root) const;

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
    // What the view's decor update gathers from the group's own modifiers
    // once a frame, for every sprite below to read: the summed displacement
    // (Displacement, Elevator), the scrollers' speed factor and the colour a
    // running colour blink gives. Run-time; never stored, copied or compared.
    Vec2 _displacement;
    float _speedFactor = 1.0f;
    bool _overridesColor = false;
    Color_s _overrideColor = Color_s::white;

    // The colour of the first colour modifier that runs this frame, in place
    // of the group's own times its parent's; else that product.
    Color_s DrawColor() const override { return _overridesColor ? _overrideColor : DecorObject::DrawColor(); }
    // With one component per modifier, in order.
    std::shared_ptr<DecorObjectInstance> new_instance() override;
    void update_parenting() override;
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

    // position x and y in world units; setting keeps z and truncates.
    Vec2 FloatPosition() const { return {static_cast<float>(position.x) * 0.01f, static_cast<float>(position.y) * 0.01f}; }
    void set_FloatPosition(Vec2 v);
    // 0 on the gameplay plane, else position.z in world units; setting a
    // plane of 0 puts the sprite on the gameplay plane.
    float ZPlane() const override;
    void set_ZPlane(float z) override;
    void update_parenting() override;
    // The session start: animations enabled as authored, then reset.
    virtual void initialize();
    // Resets every procedural animation.
    void reset();
    // The plain sprite's animation switch: a non-blank name enables the
    // procedural animations, a blank one freezes them.
    void play_procedural_animation(const String& name, bool resetAnimations);
    // The first procedural animation of kind T, or none.
    template <class T>
    T* first_animation() const
    {
        if (animationArray.is_null()) return nullptr;
        for (const std::shared_ptr<DecorSpriteAnimation>& animation : animationArray)
            if (auto* found = dynamic_cast<T*>(animation.get())) return found;
        return nullptr;
    }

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
    std::shared_ptr<AnimatedSprite> _instance;  // made by the decor update
    float interactiveSpriteCooldown = 0;      // seconds

    void initialize() override;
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
    List<std::shared_ptr<DecorObject>> pool;  // copies ready to be shown; none until built
    List<std::shared_ptr<DecorObject>> instanceList = List<std::shared_ptr<DecorObject>>::make();  // shown, oldest first
    Vec2 direction;
    Vec2 accumulator;
    RandomGenerator random;
    float currentTime = 0;
    // The shown copies and their children, refilled each frame in place.
    List<std::shared_ptr<DecorObject>> _dynChildren = List<std::shared_ptr<DecorObject>>::make();

    void add_all_children(const List<std::shared_ptr<DecorObject>>&) const override {}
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

    float ZPlane() const override { return 0; }
    void set_ZPlane(float) override {}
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

    float ZPlane() const override { return 0; }
    void set_ZPlane(float) override {}
    // Active unless the level has switched it off: `zoneInstances` are the
    // level's zone records, indexed by _globalIndex; a zone the level has no
    // record for counts as active.
    bool is_active(std::span<const ZoneInstance_s> zoneInstances) const
    {
        return _globalIndex < 0 || static_cast<size_t>(_globalIndex) >= zoneInstances.size() ||
               !zoneInstances[static_cast<size_t>(_globalIndex)].inactive;
    }
    // Of one of the kinds (`count` fills unused places) and active.
    bool is_active_and_of_type(std::span<const ZoneInstance_s> zoneInstances, DecorZoneEnum a,
                               DecorZoneEnum b = DecorZoneEnum::count, DecorZoneEnum c = DecorZoneEnum::count,
                               DecorZoneEnum d = DecorZoneEnum::count) const
    {
        return (type == a || type == b || type == c || type == d) && is_active(zoneInstances);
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
    float _timer = 0;
    ParticleEmitterInstance_s _emitterInstance;

    float ZPlane() const override { return onGameplayPlane ? 0.0f : position.z; }
    void set_ZPlane(float z) override
    {
        position.z = z;
        onGameplayPlane = z == 0;
    }
};
KEX_SUBCLASS(DecorObject::Emitter, DecorObject, 16,
    KEX_FIELD(1, position),
    KEX_FIELD(2, onGameplayPlane),
    KEX_FIELD(5, emitterData))

class DecorObject::Sound final : public DecorObject {
public:
    String ambientSound;  // a sound-engine event
    Vec3 position;

    float ZPlane() const override { return position.z; }
    void set_ZPlane(float z) override { position.z = z; }
};
KEX_SUBCLASS(DecorObject::Sound, DecorObject, 17,
    KEX_FIELD(2, ambientSound),
    KEX_FIELD(1, position))
