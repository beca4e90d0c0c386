/*
 * Builds the run-time counterpart of a decor: separate lists whose elements are still the decor's
 * own records, and a parallel tree of instances that holds the state of one shown level.
 */
#include "schema/decor/decor_instance.h"

#include "schema/decor_data.h"

namespace {

template <class T>
List<std::shared_ptr<T>> list_of(const Array<std::shared_ptr<T>>& array)
{
    const int32_t count = array.is_null() ? 0 : array.Length();
    auto list = List<std::shared_ptr<T>>::make(count);
    for (int32_t i = 0; i < count; ++i) list.Add(array[i]);
    return list;
}

void clear_overrides(const Array<std::shared_ptr<DecorObjectInstance>>& instances)
{
    if (instances.is_null()) return;
    for (const std::shared_ptr<DecorObjectInstance>& instance : instances) {
        if (!instance) continue;
        instance->visibleOverride = utils::BoolOverrideEnum::none;
        clear_overrides(instance->childArray);
    }
}

}  // namespace

DecorInstance::DecorInstance(std::shared_ptr<DecorData> data) : _data(std::move(data))
{
    // Read through _data, since the parameter has been moved from and is empty by now. The decor
    // must not be null.
    _generation = _data->_generation;
    dynLightList = list_of(_data->_lightArray);
    dynSpriteList = list_of(_data->_spriteArray);
    dynSprAnimsList = list_of(_data->_sprAnimsArray);
    dynAnimationList = list_of(_data->_animationArray);
    const Array<std::shared_ptr<DecorObject>>& top = _data->objectArray;
    const int32_t count = top.is_null() ? 0 : top.Length();
    objectArray = Array<std::shared_ptr<DecorObjectInstance>>(count);
    // A null top object still gets a plain instance, so that indexes into objectArray stay aligned
    // with the decor's.
    for (int32_t i = 0; i < count; ++i)
        objectArray[i] = top[i] ? top[i]->new_instance() : std::make_shared<DecorObjectInstance>();
}

void DecorInstance::clear_visible_overrides() { clear_overrides(objectArray); }
