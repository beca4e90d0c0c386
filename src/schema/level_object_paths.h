#pragma once
// Resolving a LevelObjectRef_s path against a level's object tree.
//
// Grammar, from the context object's group (its parent; a group without a
// parent starts from itself; otherwise from "none", the level's list of
// root groups): parts separated by ","; in a part, "<" climbs to the parent
// group, "." separates tokens, a token that reads as a decimal integer
// takes the current group's direct children of kind T with that id and ends
// the part, any other token enters the first child group of that exact
// Name (none matching: the group stays). A part that ends without an id
// takes every object of kind T below the current group, depth first. An
// object may come twice when two parts name it.
//
// Pure functions of the immutable tree; the per-thread scratch list makes
// a resolution allocate only its result.

#include "core/array.h"
#include "core/string.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace level_object_paths {

using Roots = Array<std::shared_ptr<LevelObject::Group>>;

// The integer a token spells (blanks around it and a sign allowed), or none.
std::optional<int32_t> read_id(std::string_view token);
// The first child group of `group` (a root group when `group` is none) named `name`, or none.
const LevelObject::Group* find_child_group(const LevelObject::Group* group, const Roots& roots, std::string_view name);

template <class T>
bool is_of_kind(const LevelObject& object)
{
    if constexpr (std::is_same_v<T, LevelObject>) return true;
    else return typeid(object) == typeid(T);
}

// Appends every object of kind T below `group` (below every root group when
// `group` is none): children in order, a child group's content right after it.
template <class T>
void rec_add_objects_to_list(const LevelObject::Group* group, const Roots& roots, std::vector<std::shared_ptr<T>>& list)
{
    if (group == nullptr) {
        if (roots.is_null()) return;
        for (const std::shared_ptr<LevelObject::Group>& root : roots)
            if (root) rec_add_objects_to_list<T>(root.get(), roots, list);
        return;
    }
    if (group->childArray.is_null()) return;
    for (const std::shared_ptr<LevelObject>& child : group->childArray) {
        if (!child) continue;
        if (is_of_kind<T>(*child)) list.push_back(std::static_pointer_cast<T>(child));
        if (auto* childGroup = dynamic_cast<const LevelObject::Group*>(child.get()))
            rec_add_objects_to_list<T>(childGroup, roots, list);
    }
}

template <class T>
void add_part(std::string_view part, const LevelObject::Group* start, const Roots& roots,
              std::vector<std::shared_ptr<T>>& list)
{
    const LevelObject::Group* group = start;
    size_t i = 0;
    while (i < part.size()) {
        const char c = part[i];
        if (c == '<') {
            group = group != nullptr ? group->_parentGroup : nullptr;
            ++i;
            continue;
        }
        if (c == '.') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < part.size() && part[end] != '<' && part[end] != '.') ++end;
        const std::string_view token = part.substr(i, end - i);
        i = end;
        if (const std::optional<int32_t> id = read_id(token)) {
            if (group == nullptr || group->childArray.is_null()) return;
            for (const std::shared_ptr<LevelObject>& child : group->childArray)
                if (child && child->id == *id && is_of_kind<T>(*child)) list.push_back(std::static_pointer_cast<T>(child));
            return;
        }
        if (const LevelObject::Group* named = find_child_group(group, roots, token)) group = named;
    }
    rec_add_objects_to_list<T>(group, roots, list);
}

// The objects `path` names from `context` in the level whose root groups are `roots`.
template <class T>
Array<std::shared_ptr<T>> resolve(const String& path, const LevelObject& context, const Roots& roots)
{
    thread_local std::vector<std::shared_ptr<T>> list;
    list.clear();
    const LevelObject::Group* start = context._parentGroup;
    if (start == nullptr) start = dynamic_cast<const LevelObject::Group*>(&context);
    const std::string_view text = path.view_or_empty();
    size_t begin = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        std::string_view part = text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        add_part<T>(part, start, roots, list);
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    Array<std::shared_ptr<T>> result(static_cast<int32_t>(list.size()));
    for (size_t k = 0; k < list.size(); ++k) result[static_cast<int32_t>(k)] = list[k];
    list.clear();
    return result;
}

// The reference's objects: resolved and published on first use, then reused.
template <class T>
const Array<std::shared_ptr<T>>& get_array(LevelObjectRef_s<T>& ref, const LevelObject& context, const Roots& roots)
{
    if (const Array<std::shared_ptr<T>>* resolved = ref._array.get()) return *resolved;
    return ref._array.publish(resolve<T>(ref.path, context, roots));
}

// The first object of the reference, or none.
template <class T>
std::shared_ptr<T> try_get_first(LevelObjectRef_s<T>& ref, const LevelObject& context, const Roots& roots)
{
    const Array<std::shared_ptr<T>>& objects = get_array(ref, context, roots);
    return objects.Length() > 0 ? objects[0] : nullptr;
}

}  // namespace level_object_paths
