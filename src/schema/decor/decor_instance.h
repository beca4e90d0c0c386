#pragma once
// The run-time decor of a shown level, as game dumps carry it: DecorInstance
// (the decor's dynamic lists of lights, sprites, animated sprites and sprite
// animations, whose elements are the decor's own data records, and one
// instance per top object), DecorObjectInstance (one per decor object) and
// DecorComponentInstance (one per modifier of a group, always stored as an
// empty message, whatever run-time class the modifier made). Only ever written by the system; reading one gives
// records linked to no decor data. Main thread, owned by the gameplay view.

#include "core/array.h"
#include "core/exact_cast.h"
#include "core/list.h"
#include "core/utils_checks.h"
#include "core/vec4.h"
#include "core/record.h"
#include "schema/decor/decor_modifiers.h"
#include "schema/decor/decor_object.h"
#include "schema/decor/decor_sprite_animations.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

class DecorComponentInstance {
public:
    class BlinkSmoothColor;

    DecorModifier* _data = nullptr;  // the modifier the component belongs to

    virtual ~DecorComponentInstance() = default;
};
KEX_CLASS(DecorComponentInstance)

// The colour a smooth colour blink is fading between on one instance of its
// group. Run-time state only: the class has no kind number under
// DecorComponentInstance and Vec4 no stored form, so the object instance
// stores it as a plain component (see DecorObjectInstance::componentArray).
class DecorComponentInstance::BlinkSmoothColor final : public DecorComponentInstance {
public:
    float timer = 0;
    Vec4 colorNext;
    Vec4 colorLast;
    float onOff = 0;
};

class DecorObjectInstance {
public:
    class Sprite;

    Array<std::shared_ptr<DecorObjectInstance>> childArray;     // one per child of the object
    Array<std::shared_ptr<DecorComponentInstance>> components;  // one per modifier of a group
    DecorObject* _data = nullptr;
    utils::BoolOverrideEnum visibleOverride = utils::BoolOverrideEnum::none;

    // The components as records see them (stored, copied, compared): a
    // component of a run-time class is a plain one, since none of them has a
    // stored form and a game dump must still be written while one exists.
    // Allocates only when such a component is present.
    Array<std::shared_ptr<DecorComponentInstance>> componentArray() const;
    void set_componentArray(Array<std::shared_ptr<DecorComponentInstance>> value) { components = std::move(value); }

    virtual ~DecorObjectInstance() = default;
};
KEX_CLASS(DecorObjectInstance,
    KEX_FIELD(1, childArray),
    KEX_PROPERTY(2, componentArray),
    KEX_FIELD(3, visibleOverride))

inline Array<std::shared_ptr<DecorComponentInstance>> DecorObjectInstance::componentArray() const
{
    const auto plain = [](const std::shared_ptr<DecorComponentInstance>& component) {
        return !component || dynamic_type(*component) == typeid(DecorComponentInstance);
    };
    if (components.is_null() || std::all_of(components.begin(), components.end(), plain)) return components;
    Array<std::shared_ptr<DecorComponentInstance>> stored(components.Length());
    for (int32_t i = 0; i < components.Length(); ++i)
        stored[i] = plain(components[i]) ? components[i] : std::make_shared<DecorComponentInstance>();
    return stored;
}

// Never made by the decor itself; stored as an empty part under 4.
class DecorObjectInstance::Sprite final : public DecorObjectInstance {};
KEX_SUBCLASS(DecorObjectInstance::Sprite, DecorObjectInstance, 4)

class DecorData;

class DecorInstance {
public:
    DecorInstance() = default;
    // For the decor: each dynamic list a copy of the decor's matching array,
    // one instance per top object.
    explicit DecorInstance(std::shared_ptr<DecorData> data);

    List<std::shared_ptr<DecorObject::Light>> dynLightList;
    List<std::shared_ptr<DecorObject::Sprite>> dynSpriteList;
    List<std::shared_ptr<DecorObject::SpriteAnimation>> dynSprAnimsList;
    List<std::shared_ptr<DecorSpriteAnimation>> dynAnimationList;
    Array<std::shared_ptr<DecorObjectInstance>> objectArray;  // one per top object of the decor
    float quakeAmount = 0;
    std::shared_ptr<DecorData> _data;  // the decor the instance was made from
    int32_t _generation = 0;           // its generation then

    // Every override of the tree back to none.
    void clear_visible_overrides();
};
KEX_CLASS(DecorInstance,
    KEX_FIELD(1, dynLightList),
    KEX_FIELD(2, dynSpriteList),
    KEX_FIELD(3, dynSprAnimsList),
    KEX_FIELD(4, dynAnimationList),
    KEX_FIELD(6, objectArray),
    KEX_FIELD(5, quakeAmount))
