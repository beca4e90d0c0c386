/*
 * Registers a type with the type model after its chain of parent levels, root first, and enters
 * each subclass in two tables of its direct parent: one sorted by tag, one indexed by tag.
 */
#include "persistence/proto_registration.h"

#include "persistence/standalone_type_model.h"

#include <algorithm>

namespace proto_registration {

namespace {

const Type* root_level(const Type* level)
{
    while (level->wire.parentLevel) level = level->wire.parentLevel;
    return level;
}

void join_parent_level(const Type* subclass)
{
    const Type* parent = subclass->wire.parentLevel;
    // Recurses up to the level without a parent, so the ancestors are in the model before this
    // subclass.
    register_type(parent);
    std::vector<const Type*>& list = parent->wire.subclasses;
    const auto same_tag = [&](const Type* s) { return s->subclassTag == subclass->subclassTag; };
    // The first entry for a tag stays, which makes repeated registration harmless to both tables.
    if (std::find_if(list.begin(), list.end(), same_tag) != list.end()) return;
    list.insert(std::upper_bound(list.begin(), list.end(), subclass->subclassTag,
                                 [](int32_t tag, const Type* s) { return tag < s->subclassTag; }),
                subclass);
    std::vector<const Type*>& byTag = parent->wire.subclassByTag;
    // Tag 5 on an empty table gives six slots, with 0 to 4 left null.
    if (byTag.size() <= static_cast<size_t>(subclass->subclassTag)) byTag.resize(static_cast<size_t>(subclass->subclassTag) + 1);
    byTag[static_cast<size_t>(subclass->subclassTag)] = subclass;
}

}  // namespace

void register_type(const Type* type)
{
    if (type->kind == TypeKind::Class && !type->wire.isLevel)
        throw InvalidOperationException("Only a family root or a registered subclass has a message of its own: " +
                                        type->fullName.str());
    if (type->wire.parentLevel) {
        join_parent_level(type);
        // The model is given the topmost level, not the direct parent.
        StandaloneTypeModel::add_subclass(type, root_level(type));
    } else {
        StandaloneTypeModel::add_root(type);
    }
}

}  // namespace proto_registration
