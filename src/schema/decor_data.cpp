/*
 * Links each decor object to its parent and gathers the tree's zones into _zoneArray when the
 * asset is modified.
 */
#include "schema/decor_data.h"

#include <vector>

namespace {

void collect_zones(const Array<std::shared_ptr<DecorObject>>& objects, DecorObject* parent,
                   std::vector<std::shared_ptr<DecorObject::Zone>>& zones)
{
    if (objects.is_null()) return;
    for (const std::shared_ptr<DecorObject>& object : objects) {
        if (!object) continue;
        object->_parent = parent;
        if (auto zone = std::dynamic_pointer_cast<DecorObject::Zone>(object)) {
            // The count before the push is the slot the zone is about to take, so the first zone
            // gets 0 and a zone nested in it gets 1.
            zone->_globalIndex = static_cast<int32_t>(zones.size());
            zones.push_back(std::move(zone));
        }
        collect_zones(object->childArray, object.get(), zones);
    }
}

}  // namespace

void DecorData::on_root_asset_modified(const String& /*path*/)
{
    std::vector<std::shared_ptr<DecorObject::Zone>> zones;
    collect_zones(objectArray, nullptr, zones);
    _zoneArray = Array<std::shared_ptr<DecorObject::Zone>>::from(zones);
}
