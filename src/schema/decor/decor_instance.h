#pragma once
// The run-time decor of a shown level, as game dumps carry it: DecorInstance
// (the decor's dynamic lists of lights, sprites, animated sprites and sprite
// animations, whose elements are the decor's own data records, and one
// instance per top object), DecorObjectInstance (one per decor object) and
// DecorComponentInstance (one per modifier of a group, always stored as an
// empty message). Only ever written by the system; reading one gives
// records linked to no decor data. Main thread, owned by the gameplay view.

#include "core/array.h"
#include "core/list.h"
#include "core/utils_checks.h"
#include "persistence/record.h"
#include "schema/decor/decor_modifiers.h"
#include "schema/decor/decor_object.h"
#include "schema/decor/decor_sprite_animations.h"

#include <memory>

class DecorComponentInstance {
public:
    DecorModifier* _data = nullptr;  // the modifier the component belongs to

    virtual ~DecorComponentInstance() = default;
};
KEX_CLASS(DecorComponentInstance)

class DecorObjectInstance {
public:
    class Sprite;

    Array<std::shared_ptr<DecorObjectInstance>> childArray;         // one per child of the object
    Array<std::shared_ptr<DecorComponentInstance>> componentArray;  // one per modifier of a group
    DecorObject* _data = nullptr;
    utils::BoolOverrideEnum visibleOverride = utils::BoolOverrideEnum::none;

    virtual ~DecorObjectInstance() = default;
};
KEX_CLASS(DecorObjectInstance,
    KEX_FIELD(1, childArray),
    KEX_FIELD(2, componentArray),
    KEX_FIELD(3, visibleOverride))

// Never made by the decor itself; stored as an empty part under 4.
class DecorObjectInstance::Sprite final : public DecorObjectInstance {};
KEX_SUBCLASS(DecorObjectInstance::Sprite, DecorObjectInstance, 4)

class DecorInstance {
public:
    List<std::shared_ptr<DecorObject::Light>> dynLightList;
    List<std::shared_ptr<DecorObject::Sprite>> dynSpriteList;
    List<std::shared_ptr<DecorObject::SpriteAnimation>> dynSprAnimsList;
    List<std::shared_ptr<DecorSpriteAnimation>> dynAnimationList;
    Array<std::shared_ptr<DecorObjectInstance>> objectArray;  // one per top object of the decor
    float quakeAmount = 0;
};
KEX_CLASS(DecorInstance,
    KEX_FIELD(1, dynLightList),
    KEX_FIELD(2, dynSpriteList),
    KEX_FIELD(3, dynSprAnimsList),
    KEX_FIELD(4, dynAnimationList),
    KEX_FIELD(6, objectArray),
    KEX_FIELD(5, quakeAmount))
