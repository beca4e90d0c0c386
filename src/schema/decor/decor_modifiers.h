#pragma once
// Decor modifiers: records in a decor group that change the group and its
// children while the level runs (visibility by decor state step, survival
// backgrounds and layers, displacements, elevators, scroller speeds,
// music-synchronised showing and hiding, self visibility, smooth colour
// blinking). An abstract family: a stored modifier is its kind's sub-message
// under the kind's number (the tag of each declaration) and nothing else.
// Data, read with the decor; the members a modifier keeps while it runs are
// never stored, copied or compared.

#include "core/array.h"
#include "core/color.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/decor/decor_condition.h"

#include <cstdint>
#include <memory>

class DecorObject;
class DecorComponentInstance;

class DecorModifier {
public:
    class Visibilty;
    class Survival;
    class Displacement;
    class Elevator;
    class ScrollerSpeed;
    class MusicSyncEvent;
    class SelfVisibilty;
    class BlinkSmoothColor;

    DecorObject* _decorObject = nullptr;  // the group that holds the modifier

    virtual ~DecorModifier() = 0;
    // The modifier's component in an instance of its group.
    virtual std::shared_ptr<DecorComponentInstance> new_instance();
};
inline DecorModifier::~DecorModifier() = default;
KEX_CLASS(DecorModifier, KEX_PROTO_ROOT)

// Shows, of the group's children, the ones named for the decor state step.
class DecorModifier::Visibilty final : public DecorModifier {
public:
    struct NameAndStep_s {
        String name;
        int32_t step = 0;
    };

    Array<NameAndStep_s> childToShowArray = Array<NameAndStep_s>(0);
};
KEX_STRUCT(DecorModifier::Visibilty::NameAndStep_s,
    KEX_FIELD(1, name),
    KEX_FIELD(2, step))
KEX_SUBCLASS(DecorModifier::Visibilty, DecorModifier, 1,
    KEX_FIELD(2, childToShowArray))

class DecorModifier::Survival final : public DecorModifier {
public:
    // Names that are never shown together.
    class ExclusionGroup {
    public:
        Array<String> exclusionArray;
    };

    static constexpr int32_t activeLayerCount = 5;

    Array<String> backgroundArray = Array<String>{String("1"), String("2"), String("3")};
    int32_t levelPerBackground = 10;
    Array<String> layerArray = Array<String>{String("1"), String("2"), String("3")};
    Array<std::shared_ptr<ExclusionGroup>> exclusionGroupArray = default_exclusion_groups();
    Array<String> activeLayerArray = Array<String>(activeLayerCount);
    int32_t lastStateStep = -1;

private:
    static Array<std::shared_ptr<ExclusionGroup>> default_exclusion_groups()
    {
        auto group = std::make_shared<ExclusionGroup>();
        group->exclusionArray = Array<String>{String("autel"), String("lance")};
        return Array<std::shared_ptr<ExclusionGroup>>{group};
    }
};
KEX_CLASS(DecorModifier::Survival::ExclusionGroup,
    KEX_FIELD(1, exclusionArray))
KEX_SUBCLASS(DecorModifier::Survival, DecorModifier, 2,
    KEX_FIELD(1, backgroundArray),
    KEX_FIELD(2, levelPerBackground),
    KEX_FIELD(3, layerArray),
    KEX_FIELD(4, exclusionGroupArray))

class DecorModifier::Displacement final : public DecorModifier {
public:
    class MotionData {
    public:
        int32_t time = 60;
        int32_t associatedStep = 0;
        bool reverse = false;
        Vec2 displacement;
        Vec2 accelerationFactor{1.0f, 1.0f};
    };

    Array<std::shared_ptr<MotionData>> motions = Array<std::shared_ptr<MotionData>>(0);
    float totalTime = 0;
    int32_t lastStep = 0;
    Vec2 displacement;
};
KEX_CLASS(DecorModifier::Displacement::MotionData,
    KEX_FIELD(2, time),
    KEX_FIELD(4, associatedStep),
    KEX_FIELD(5, reverse),
    KEX_FIELD(1, displacement),
    KEX_FIELD(3, accelerationFactor))
KEX_SUBCLASS(DecorModifier::Displacement, DecorModifier, 3,
    KEX_FIELD(1, motions))

class DecorModifier::Elevator final : public DecorModifier {
public:
    String scroller;
    Array<String> toppers;
    Vec2 distance{0.0f, 1200.0f};
    Vec2 speed;
    int32_t associatedStep = 0;
    int32_t stateStep = -1;
    float timer = 0;
    Vec2 displacement;
};
KEX_SUBCLASS(DecorModifier::Elevator, DecorModifier, 4,
    KEX_FIELD(1, scroller),
    KEX_FIELD(2, toppers),
    KEX_FIELD(3, distance),
    KEX_FIELD(4, speed),
    KEX_FIELD(5, associatedStep))

class DecorModifier::ScrollerSpeed final : public DecorModifier {
public:
    float speedFactor = 1.0f;
    int32_t step = 0;
    float transitionTime = 0.5f;
    float currentSpeedFactor = 1.0f;
};
KEX_SUBCLASS(DecorModifier::ScrollerSpeed, DecorModifier, 5,
    KEX_FIELD(1, speedFactor),
    KEX_FIELD(2, step),
    KEX_FIELD(3, transitionTime))

class DecorModifier::MusicSyncEvent final : public DecorModifier {
public:
    int32_t show = 0;
    int32_t hide = 0;
};
KEX_SUBCLASS(DecorModifier::MusicSyncEvent, DecorModifier, 6,
    KEX_FIELD(1, show),
    KEX_FIELD(2, hide))

class DecorModifier::SelfVisibilty final : public DecorModifier {
public:
    std::shared_ptr<DecorCondition> condition;
};
KEX_SUBCLASS(DecorModifier::SelfVisibilty, DecorModifier, 7,
    KEX_FIELD(1, condition))

class DecorModifier::BlinkSmoothColor final : public DecorModifier {
public:
    std::shared_ptr<DecorCondition> activeCondition;
    float frequency = 1.0f;
    float smoothness = 1.0f;
    float randomness = 0.5f;
    Color_s colorA{255, 255, 255, 255};
    Color_s colorB{255, 0, 0, 255};

    // Its blink state, one per instance of the group.
    std::shared_ptr<DecorComponentInstance> new_instance() override;
};
KEX_SUBCLASS(DecorModifier::BlinkSmoothColor, DecorModifier, 8,
    KEX_FIELD(6, activeCondition),
    KEX_FIELD(1, frequency),
    KEX_FIELD(4, smoothness),
    KEX_FIELD(5, randomness),
    KEX_FIELD(2, colorA),
    KEX_FIELD(3, colorB))
