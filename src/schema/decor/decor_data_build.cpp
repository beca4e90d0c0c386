/*
 * Turns a loaded decor tree into the flat, typed arrays that run-time code reads.
 * on_root_asset_modified links parents and index paths first, gathers the tree through AllObjects,
 * splits it by kind in add_to_list, then stores the arrays, numbers the zones and prepares
 * triangles and condition values. The lookups and initialize read only those results and do
 * nothing while the arrays are null. The arrays share their objects with the tree, so a change to
 * an object shows in both.
 */
#include "core/exact_cast.h"
#include "schema/decor_data.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

template <class T>
Array<std::shared_ptr<T>> to_array(const List<std::shared_ptr<T>>& list)
{
    Array<std::shared_ptr<T>> array(list.Count());
    for (int32_t i = 0; i < list.Count(); ++i) array[i] = list[i];
    return array;
}

// The cast is unchecked, so the caller must have established the object's kind; a null list means
// that kind is not wanted.
template <class T>
void append(DecorData::ObjectList<T>* list, const std::shared_ptr<DecorObject>& object)
{
    if (list != nullptr) list->Add(std::static_pointer_cast<T>(object));
}

void build_conditions(DecorObject& object)
{
    if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(&object); sprite && sprite->visibleCondition)
        sprite->visibleCondition->build_tag_values();
    if (auto* group = dynamic_cast<DecorObject::Group*>(&object); group && !group->decorModifierArray.is_null())
        for (const std::shared_ptr<DecorModifier>& modifier : group->decorModifierArray) {
            if (auto* self = dynamic_cast<DecorModifier::SelfVisibilty*>(modifier.get()); self && self->condition)
                self->condition->build_tag_values();
            if (auto* blink = dynamic_cast<DecorModifier::BlinkSmoothColor*>(modifier.get()); blink && blink->activeCondition)
                blink->activeCondition->build_tag_values();
        }
}

// Every object, scrollers' templates (and the copies made of them) included.
void build_conditions_below(DecorObject& object)
{
    build_conditions(object);
    if (object.childArray.is_null()) return;
    // Goes through childArray rather than add_all_children, which a scroller overrides to add
    // nothing: its templates would be left with unsplit values.
    for (const std::shared_ptr<DecorObject>& child : object.childArray)
        if (child) build_conditions_below(*child);
}

}  // namespace

void DecorData::on_root_asset_modified(const String&)
{
    // A DecorInstance copies this number when made, so a difference between the two tells that the
    // decor was rebuilt since.
    ++_generation;
    if (!objectArray.is_null())
        for (int32_t i = 0; i < objectArray.Length(); ++i) {
            const std::shared_ptr<DecorObject>& top = objectArray[i];
            if (!top) continue;
            top->_parent = nullptr;
            top->_parentArray = &objectArray;
            // Cleared first so that a repeated run does not lengthen the path: the third top
            // object gets 2, and its first child 2, 0.
            top->_indexList.Clear();
            top->_indexList.Add(i);
            top->update_parenting();
        }

    auto groups = ObjectList<DecorObject::Group>::make();
    auto zones = ObjectList<DecorObject::Zone>::make();
    auto lights = ObjectList<DecorObject::Light>::make();
    auto sprites = ObjectList<DecorObject::Sprite>::make();
    auto sprAnims = ObjectList<DecorObject::SpriteAnimation>::make();
    auto scrollers = ObjectList<DecorObject::Scroller>::make();
    auto animations = ObjectList<DecorSpriteAnimation>::make();
    auto emitters = ObjectList<DecorObject::Emitter>::make();
    auto sounds = ObjectList<DecorObject::Sound>::make();
    add_to_list(AllObjects(), &groups, &zones, &lights, &sprites, &sprAnims, &scrollers, &animations, &emitters, &sounds,
                &_objectByName);
    // Pooled copies may stem from templates as they were before this build, so they are dropped; a
    // null pool counts as not built.
    for (const std::shared_ptr<DecorObject::Scroller>& scroller : scrollers) scroller->pool = nullptr;

    std::vector<std::shared_ptr<DecorObject::Sprite>> sorted(sprites.begin(), sprites.end());
    // Orders by ascending z, and sprites of equal z keep their tree order: 5, -10, 5 becomes -10
    // and then the two 5s as they stood. The raw position.z is compared, not ZPlane(), which is 0
    // for everything on the gameplay plane.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->position.z < b->position.z; });
    _spriteArray = Array<std::shared_ptr<DecorObject::Sprite>>::from(sorted);
    _groupArray = to_array(groups);
    _zoneArray = to_array(zones);
    _lightArray = to_array(lights);
    _sprAnimsArray = to_array(sprAnims);
    _scrollerArray = to_array(scrollers);
    _animationArray = to_array(animations);
    _emitterArray = to_array(emitters);
    _soundArray = to_array(sounds);

    for (int32_t i = 0; i < _zoneArray.Length(); ++i) {
        DecorObject::Zone& zone = *_zoneArray[i];
        // Zone::is_active looks up the level's zone records by this index, so it must equal the
        // place in _zoneArray.
        zone._globalIndex = i;
        zone.zone._triangleArray = Array<FixVec2>();
        // Built here, on the loading thread, so no reader ever builds it.
        zone.zone.get_triangulated();
    }
    if (!objectArray.is_null())
        for (const std::shared_ptr<DecorObject>& top : objectArray)
            if (top) build_conditions_below(*top);
}

List<std::shared_ptr<DecorObject>> DecorData::AllObjects() const
{
    auto all = List<std::shared_ptr<DecorObject>>::make();
    if (objectArray.is_null()) return all;
    for (const std::shared_ptr<DecorObject>& top : objectArray) {
        if (!top) continue;
        // Each object comes before its descendants, and a scroller is listed without its
        // templates.
        all.Add(top);
        top->add_all_children(all);
    }
    return all;
}

void DecorData::add_to_list(const List<std::shared_ptr<DecorObject>>& objects, ObjectList<DecorObject::Group>* groups,
                            ObjectList<DecorObject::Zone>* zones, ObjectList<DecorObject::Light>* lights,
                            ObjectList<DecorObject::Sprite>* sprites, ObjectList<DecorObject::SpriteAnimation>* sprAnims,
                            ObjectList<DecorObject::Scroller>* scrollers, ObjectList<DecorSpriteAnimation>* animations,
                            ObjectList<DecorObject::Emitter>* emitters, ObjectList<DecorObject::Sound>* sounds,
                            const Dictionary<String, std::shared_ptr<DecorObject>>* nameIndex)
{
    if (nameIndex != nullptr) nameIndex->Clear();
    if (objects.is_null()) return;
    for (const std::shared_ptr<DecorObject>& object : objects) {
        if (!object) continue;
        // When two objects share a name, the later one in the walk replaces the earlier.
        if (nameIndex != nullptr && !object->Name().is_null()) nameIndex->set_Item(object->Name(), object);
        // The exact type is compared, and Scroller has to be tested before the cast to Sprite: it
        // derives from Sprite and would otherwise land in the sprite list. An animated sprite goes
        // into both sprites and sprAnims.
        const std::type_info& kind = dynamic_type(*object);
        if (kind == typeid(DecorObject::Group)) append(groups, object);
        else if (kind == typeid(DecorObject::Zone)) append(zones, object);
        else if (kind == typeid(DecorObject::Light)) append(lights, object);
        else if (kind == typeid(DecorObject::Scroller)) append(scrollers, object);
        else if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(object.get())) {
            append(sprites, object);
            if (!sprite->animationArray.is_null() && animations != nullptr)
                for (const std::shared_ptr<DecorSpriteAnimation>& animation : sprite->animationArray)
                    if (animation) animations->Add(animation);
            if (kind == typeid(DecorObject::SpriteAnimation)) append(sprAnims, object);
        } else if (kind == typeid(DecorObject::Emitter)) append(emitters, object);
        else if (kind == typeid(DecorObject::Sound)) append(sounds, object);
    }
}

std::shared_ptr<DecorObject> DecorData::get_object_by_name(const String& name) const
{
    if (name.is_null() || _objectByName.is_null()) return nullptr;
    const std::shared_ptr<DecorObject>* found = _objectByName.find_value(name);
    return found != nullptr ? *found : nullptr;
}

void DecorData::initialize()
{
    if (_spriteArray.is_null()) return;
    // The call is virtual, so animated sprites run their own version; scrollers are not in
    // _spriteArray and are left out.
    for (const std::shared_ptr<DecorObject::Sprite>& sprite : _spriteArray) sprite->initialize();
}

DecorObject::Zone* DecorData::find_active_zone(FixVec2 point, DecorZoneEnum type,
                                               std::span<const ZoneInstance_s> zoneInstances) const
{
    if (_zoneArray.is_null()) return nullptr;
    // Where active zones of one type overlap, the first in tree order wins. The returned pointer
    // stays owned by the decor.
    for (const std::shared_ptr<DecorObject::Zone>& zone : _zoneArray)
        if (zone->type == type && zone->is_active(zoneInstances) && zone->zone.is_point_inside(point)) return zone.get();
    return nullptr;
}

Fix DecorData::get_ceiling_height(FixVec2 point, std::span<const ZoneInstance_s> zoneInstances) const
{
    const DecorObject::Zone* ceiling = find_active_zone(point, DecorZoneEnum::ceiling, zoneInstances);
    // Without a ceiling the result is the largest Fix, so no height lies above it.
    return ceiling != nullptr ? ceiling->value : Fix::MaxValue;
}
