/*
 * Gives the decor tree its links, its run-time mirror and its sprite state. update_parenting sets
 * parents and index paths from the top down. new_instance builds a tree of instances of the same
 * shape, and get_instance follows an object's path through such a tree unless the object holds a
 * dynamic instance. DrawBlend climbs _parent, so it depends on the links being set. Sprite
 * start-up sets the animation switch before it resets the animations, because Blink::reset reads
 * that switch through its _parent.
 */
#include "core/exceptions.h"
#include "core/utils_text.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor/decor_object.h"
#include "schema/decor/decor_random.h"

#include "core/float_math.h"

#include <cmath>
#include <limits>

std::shared_ptr<DecorComponentInstance> DecorModifier::new_instance()
{
    auto component = std::make_shared<DecorComponentInstance>();
    // A plain pointer back to the modifier, which therefore has to outlive its component.
    component->_data = this;
    return component;
}

std::shared_ptr<DecorComponentInstance> DecorModifier::BlinkSmoothColor::new_instance()
{
    auto component = std::make_shared<DecorComponentInstance::BlinkSmoothColor>();
    component->_data = this;
    return component;
}

float DecorObject::ZPlane() const
{
    // A childless object has no plane of its own: 0, the gameplay plane.
    if (childArray.is_null() || childArray.Length() == 0) return 0;
    float sum = 0;
    for (const std::shared_ptr<DecorObject>& child : childArray)
        if (child) sum += child->ZPlane();
    return sum / static_cast<float>(childArray.Length());
}

void DecorObject::set_ZPlane(float z)
{
    // Taken once, before any child moves, since each move changes the mean. Children at 1 and 3
    // have mean 2, so z = 5 shifts both by 3, to 4 and 6, and keeps their spacing.
    const float mean = ZPlane();
    if (childArray.is_null()) return;
    for (const std::shared_ptr<DecorObject>& child : childArray)
        if (child) child->set_ZPlane(z - mean + child->ZPlane());
}

std::shared_ptr<DecorObjectInstance> DecorObject::new_instance()
{
    auto instance = std::make_shared<DecorObjectInstance>();
    instance->_data = this;
    const int32_t count = childArray.is_null() ? 0 : childArray.Length();
    instance->childArray = Array<std::shared_ptr<DecorObjectInstance>>(count);
    // A null child still gets an empty instance, so positions match childArray and index paths
    // lead to the right slot.
    for (int32_t i = 0; i < count; ++i)
        instance->childArray[i] = childArray[i] ? childArray[i]->new_instance() : std::make_shared<DecorObjectInstance>();
    return instance;
}

std::shared_ptr<DecorObjectInstance> DecorObject::Group::new_instance()
{
    std::shared_ptr<DecorObjectInstance> instance = DecorObject::new_instance();
    const int32_t count = decorModifierArray.is_null() ? 0 : decorModifierArray.Length();
    // Slots line up with decorModifierArray; a null modifier leaves its slot null.
    instance->components = Array<std::shared_ptr<DecorComponentInstance>>(count);
    for (int32_t i = 0; i < count; ++i)
        if (decorModifierArray[i]) instance->components[i] = decorModifierArray[i]->new_instance();
    return instance;
}

void DecorObject::make_dynamic()
{
    // Once this is set, get_instance returns it and no longer looks in the root it is given.
    _dynamicInstance = new_instance();
    if (childArray.is_null()) return;
    for (const std::shared_ptr<DecorObject>& child : childArray)
        if (child) child->make_dynamic();
}

void DecorObject::add_all_children(const List<std::shared_ptr<DecorObject>>& into) const
{
    if (childArray.is_null()) return;
    for (const std::shared_ptr<DecorObject>& child : childArray) {
        if (!child) continue;
        into.Add(child);
        child->add_all_children(into);
    }
}

List<std::shared_ptr<DecorObject>> DecorObject::AllChildren() const
{
    auto children = List<std::shared_ptr<DecorObject>>::make();
    add_all_children(children);
    return children;
}

BlendModeEnum DecorObject::DrawBlend() const
{
    for (const DecorObject* object = this; object != nullptr; object = object->_parent)
        if (object->blend != BlendModeEnum::inherit) return object->blend;
    return BlendModeEnum::normal;
}

void DecorObject::update_parenting()
{
    if (childArray.is_null()) return;
    for (int32_t i = 0; i < childArray.Length(); ++i) {
        const std::shared_ptr<DecorObject>& child = childArray[i];
        if (!child) continue;
        child->_parent = this;
        child->_parentArray = &childArray;
        // Cleared first so that a second call rebuilds the path instead of lengthening it. A
        // parent with path 2 gives its child at position 1 the path 2, 1, so the parent's own path
        // must be complete by then. Null entries are skipped but still count as positions.
        child->_indexList.Clear();
        for (const int32_t index : _indexList) child->_indexList.Add(index);
        child->_indexList.Add(i);
        child->update_parenting();
    }
}

void DecorObject::Group::update_parenting()
{
    DecorObject::update_parenting();
    if (decorModifierArray.is_null()) return;
    for (const std::shared_ptr<DecorModifier>& modifier : decorModifierArray)
        if (modifier) modifier->_decorObject = this;
}

DecorObjectInstance& DecorObject::get_instance(DecorInstance& root) const
{
    if (_dynamicInstance) return *_dynamicInstance;
    if (_indexList.Count() == 0) throw Exception("The decor object has no index path.");
    const auto out_of_range = [] { return IndexOutOfRangeException("Index was outside the bounds of the array."); };
    const Array<std::shared_ptr<DecorObjectInstance>>* level = &root.objectArray;
    DecorObjectInstance* instance = nullptr;
    // Path 2, 1 reads root.objectArray[2], then that instance's childArray[1]. A bad index or a
    // null slot throws. The empty-path check above means the loop runs at least once, so instance
    // is set at the return.
    for (const int32_t index : _indexList) {
        if (level->is_null() || index < 0 || index >= level->Length() || !(*level)[index]) throw out_of_range();
        instance = (*level)[index].get();
        level = &instance->childArray;
    }
    return *instance;
}

void DecorObject::Sprite::set_FloatPosition(Vec2 v)
{
    // Positions are kept in hundredths: 2.5 becomes 250.
    position.x = float_math::truncate_to_int32(v.x * 100.0f);
    position.y = float_math::truncate_to_int32(v.y * 100.0f);
}

float DecorObject::Sprite::ZPlane() const { return onGameplayPlane ? 0.0f : static_cast<float>(position.z) * 0.01f; }

void DecorObject::Sprite::set_ZPlane(float z)
{
    position.z = float_math::truncate_to_int32(z * 100.0f);
    // Tests z itself, not the stored value: 0.004 is stored as 0 yet leaves the flag false. While
    // the flag is true, ZPlane ignores position.z.
    onGameplayPlane = z == 0;
}

void DecorObject::Sprite::update_parenting()
{
    if (!animationArray.is_null())
        for (const std::shared_ptr<DecorSpriteAnimation>& animation : animationArray)
            if (animation) animation->_parent = this;
    DecorObject::update_parenting();
}

void DecorObject::Sprite::initialize()
{
    _animationEnabled = defaultAnimationEnabled;
    reset();
}

void DecorObject::SpriteAnimation::initialize()
{
    Sprite::initialize();
    _instance = nullptr;
}

void DecorObject::Sprite::reset()
{
    if (animationArray.is_null()) return;
    for (const std::shared_ptr<DecorSpriteAnimation>& animation : animationArray)
        if (animation) animation->reset();
}

void DecorObject::Sprite::play_procedural_animation(const String& name, bool resetAnimations)
{
    // The name only acts as a switch here: null or blank turns the animations off, other text
    // turns them on.
    _animationEnabled = !utils::is_null_or_whitespace(name.is_null() ? std::nullopt : std::optional(name.view_or_empty()));
    if (resetAnimations) reset();
}

void DecorSpriteAnimation::Blink::reset()
{
    const auto* sprite = dynamic_cast<const DecorObject::Sprite*>(_parent);
    if (sprite != nullptr && !sprite->_animationEnabled) {
        _timer = 0;
        _visible = true;
        return;
    }
    switch (type) {
    case BlinkTypeEnum::loop:
        // Half of the generator's 2^31 range, so the odds of starting off or on are about even.
        // The second draw sets the timer to a random part of the phase, so loops reset together
        // need not blink in step: a draw of 0.25 with offDuration 2 gives 0.5.
        if (utils::random.InternalSample() < (1 << 30)) {
            _visible = false;
            _timer = decor_unit_draw(utils::random) * offDuration;
        } else {
            _visible = true;
            _timer = decor_unit_draw(utils::random) * onDuration;
        }
        break;
    case BlinkTypeEnum::oneShotStartWithOn:
        _timer = onDuration;
        _visible = true;
        break;
    case BlinkTypeEnum::oneShotStartWithOff:
        _timer = offDuration;
        _visible = false;
        break;
    }
}
