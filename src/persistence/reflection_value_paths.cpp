// Value access by field number, by member name or list index, and by path.
#include "persistence/reflection.h"

#include "core/exceptions.h"
#include "core/utils_log.h"

#include <cctype>
#include <limits>
#include <string>

namespace reflection {
namespace {

// A list index as the design reads it: surrounding white space, an optional
// sign, decimal digits. Anything else is a format error; too large a number
// an overflow.
int32_t parse_index(const String& text)
{
    // Malformed text and values out of range both end in an exception, so a caller never receives
    // a substitute index.
    const std::string_view s = text.view_or_empty();
    size_t i = 0;
    size_t end = s.size();
    while (i < end && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    bool negative = false;
    // Either sign is consumed here. White space after it is not skipped, so "- 5" is a format
    // error.
    if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Catches text with no digits at all: empty, null, only white space, or a lone sign.
    if (i == end) throw FormatException();
    int64_t value = 0;
    for (; i < end; ++i) {
        if (s[i] < '0' || s[i] > '9') throw FormatException();
        value = value * 10 + (s[i] - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing on long input. The bound
        // is one above the int32 maximum so that "-2147483648" gets through. An unsigned
        // 2147483648 passes here too and is refused after the sign has been applied.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) throw OverflowException();
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) throw OverflowException();
    return static_cast<int32_t>(value);
}

// The steps of a path; empty steps are kept ("a..b" has three).
std::vector<String> split_path(const String& path)
{
    std::vector<String> steps;
    const std::string_view s = path.view_or_empty();
    size_t start = 0;
    // Each pass adds one step, so the result is never empty: "" gives one empty step and "a."
    // gives "a" and "".
    for (;;) {
        const size_t dot = s.find('.', start);
        steps.emplace_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return steps;
        start = dot + 1;
    }
}

// Callers must have ruled out null and checked is_list first, because the type's own count
// operation is called directly.
int32_t count_of(const Object& list) { return list.type()->ops.count(list.data()); }

}  // namespace

// On a list the tag is the element index, otherwise it is a field number. A null object, an index
// out of range and an unknown field number all yield null, so a caller can't tell them from a
// stored null.
Object get_value_at_tag(const Object& obj, int32_t tag)
{
    if (obj.is_null()) return {};
    const Type* t = obj.type();
    if (is_list(t)) return tag < 0 || tag >= count_of(obj) ? Object() : t->ops.get_at(obj.data(), tag);
    const Member_s member = get_member_by_tag(t, tag);
    return member.IsNull() ? Object() : member.get_value(obj);
}

// Returns obj once the value has been handed to the list or member, and null when there was no
// place to write it.
Object set_value_at_tag(const Object& obj, int32_t tag, const Object& value)
{
    if (obj.is_null()) return {};
    const Type* t = obj.type();
    if (is_list(t)) {
        if (tag < 0 || tag >= count_of(obj)) return {};
        t->ops.set_at(obj.data(), tag, value);
        return obj;
    }
    const Member_s member = get_member_by_tag(t, tag);
    if (member.IsNull()) return {};
    member.set_value(obj, value);
    return obj;
}

// An empty id means the object itself, which lets empty path steps pass through. List indices are
// clamped rather than refused: with 3 elements, "7" reads element 2 and "-1" reads element 0.
Object get_value_at_id(const Object& obj, const String& valueId)
{
    if (String::IsNullOrEmpty(valueId)) return obj;
    if (obj.is_null()) return {};
    const Type* t = obj.type();
    if (is_list(t)) {
        const int32_t count = count_of(obj);
        // Must come before the clamping, which would turn any index into -1 for a count of 0. The
        // id is not parsed in this case, so malformed text raises no error on an empty list.
        if (count == 0) return {};
        int32_t index = parse_index(valueId);
        if (index < 0) index = 0;
        if (index >= count) index = count - 1;
        return t->ops.get_at(obj.data(), index);
    }
    const Member_s member = get_member_by_name(t, valueId);
    return member.IsNull() ? Object() : member.get_value(obj);
}

Object set_value_at_id(const Object& obj, const String& id, const Object& value)
{
    if (obj.is_null()) return {};
    const Type* t = obj.type();
    if (!is_list(t)) {
        const Member_s member = get_member_by_name(t, id);
        if (member.IsNull()) return {};
        member.set_value(obj, value);
        return obj;
    }
    // A null id addresses element 0, while an empty string reaches parse_index and throws. Unlike
    // the read in get_value_at_id, the index is not clamped.
    const int32_t index = id.is_null() ? 0 : parse_index(id);
    if (index < count_of(obj)) {
        t->ops.set_at(obj.data(), index, value);  // a negative index raises the collection's error
    } else {
        // The write never grows the list.
        utils::log_write_line("reflection",
                              "Trying to write item outside of list: " + get_display_name(obj).str() + ">" + std::to_string(index),
                              utils::LogImportanceEnum::error);
    }
    return obj;
}

// Moves obj and type one step along a path, both in place. The run-time type is preferred while
// there is an object; once the value is null, the walk goes on with declared types alone. An
// unknown member sets type to null, and later steps then leave it so.
void get_object_and_type_at_id(Object& obj, const Type*& type, const String& valueId)
{
    if (!obj.is_null()) type = obj.type();
    if (String::IsNullOrEmpty(valueId) || !type) return;
    if (!obj.is_null()) obj = get_value_at_id(obj, valueId);
    if (!obj.is_null()) {
        type = obj.type();
        return;
    }
    // Only a null value gets here, such as an element of an empty list or an unset member. The
    // declared element or member type still describes what could be there.
    if (is_list(type)) {
        type = type->elementType;
    } else {
        const Member_s member = get_member_by_name(type, valueId);
        type = member.IsNull() ? nullptr : member.Type();
    }
}

Object get_value_at_path(const Object& obj, const String& valuePath)
{
    if (String::IsNullOrEmpty(valuePath)) return obj;
    Object current = obj;
    // After a step yields null, the remaining steps keep it null, so a broken path gives null
    // instead of an error.
    for (const String& step : split_path(valuePath)) current = get_value_at_id(current, step);
    return current;
}

const Type* get_type_at_path(const Object& root, const Type* rootType, const String& valuePath)
{
    if (String::IsNullOrEmpty(valuePath)) return rootType;
    Object obj = root;
    const Type* type = rootType;
    for (const String& step : split_path(valuePath)) get_object_and_type_at_id(obj, type, step);
    return type;
}

Object set_value_at_path(const Object& obj, const String& path, const Object& value)
{
    // An empty path addresses the root itself, which can't be replaced in place. Callers therefore
    // have to use the returned object.
    if (String::IsNullOrEmpty(path)) return value;
    const std::vector<String> steps = split_path(path);
    // Gather the chain downwards, then write upwards: writing each parent back
    // into its own parent carries the change through value records, which the
    // chain holds as copies.
    std::vector<Object> chain{obj};
    // chain[k] is the object that steps[k] is applied to, so the last step is not read. For "a.b"
    // the chain is obj and obj's a; the loop below writes value into b of that a, then a back into
    // obj.
    for (size_t k = 0; k + 1 < steps.size(); ++k) chain.push_back(get_value_at_id(chain[k], steps[k]));
    Object written = value;
    for (size_t k = steps.size(); k-- > 0;) {
        set_value_at_id(chain[k], steps[k], written);
        written = chain[k];
    }
    return obj;
}

// Pairs each step with the value reached after it, so "a.b" gives a with its value and b with the
// value inside it. There is one pair per step even when the walk hits null; the pairs from there
// on hold null values.
Array<IdValuePair_s> get_id_value_pair_array(const Object& root, const String& valuePath)
{
    if (String::IsNullOrEmpty(valuePath) || root.is_null()) return Array<IdValuePair_s>(0);
    const std::vector<String> steps = split_path(valuePath);
    Array<IdValuePair_s> pairs(static_cast<int32_t>(steps.size()));
    Object current = root;
    for (int32_t i = 0; i < pairs.Length(); ++i) {
        current = get_value_at_id(current, steps[static_cast<size_t>(i)]);
        pairs[i] = IdValuePair_s{steps[static_cast<size_t>(i)], current};
    }
    return pairs;
}

Object get_value_at_tag_enumerable(const Object& obj, const std::vector<int32_t>& tags)
{
    Object current = obj;
    for (int32_t tag : tags) current = get_value_at_tag(current, tag);
    return current;
}

Object set_value(const Object& obj, const std::vector<int32_t>& tagList, const Object& value)
{
    // With no tags nothing is written and obj comes back, whereas set_value_at_path returns the
    // value for an empty path.
    if (tagList.empty()) return obj;
    std::vector<Object> chain{obj};
    for (size_t k = 0; k + 1 < tagList.size(); ++k) chain.push_back(get_value_at_tag(chain[k], tagList[k]));
    Object written = value;
    for (size_t k = tagList.size(); k-- > 0;) {
        set_value_at_tag(chain[k], tagList[k], written);
        written = chain[k];
    }
    return obj;
}

String get_path_from_tag_enumerable(const Type* type, const std::vector<int32_t>& tags)
{
    // The member names (list indices on lists) joined by ".", as the other
    // value paths; the walk stops at a field number the type does not have.
    std::string path;
    // Only types are followed, without an object, so a list index goes into the path without any
    // range check.
    for (int32_t tag : tags) {
        if (!type) break;
        std::string step;
        if (is_list(type)) {
            step = std::to_string(tag);
            type = type->elementType;
        } else {
            const Member_s member = get_member_by_tag(type, tag);
            if (member.IsNull()) break;
            step = member.Name().str();
            type = member.Type();
        }
        path += path.empty() ? step : "." + step;
    }
    return path;
}

// Searches depth first and returns the path of the first match, or null if there is none.
// valuePath is the tail put after the match: with "name", an object at index 2 of member items
// gives "items.2.name". It must not be null, since a null result means "not found" to the
// recursive callers.
String find_object_and_get_value_path(const Object& root, const Object& objToFind, const String& valuePath)
{
    if (root.same_instance(objToFind)) return valuePath;
    if (root.is_null()) return {};
    const Type* t = root.type();
    if (is_list(t)) {
        const int32_t count = count_of(root);
        for (int32_t i = 0; i < count; ++i) {
            const String found = find_object_and_get_value_path(t->ops.get_at(root.data(), i), objToFind, valuePath);
            if (!found.is_null()) return append_value_path(std::to_string(i), found);
        }
        return {};
    }
    for (const Member_s& member : get_member_array(t, false)) {
        const String found = find_object_and_get_value_path(member.get_value(root), objToFind, valuePath);
        if (!found.is_null()) return append_value_path(member.Name(), found);
    }
    return {};
}

// An empty part adds no dot, and two empty or null parts give "" rather than null. The null that
// find_object_and_get_value_path uses for "not found" thus can't arise here.
String append_value_path(const String& part1, const String& part2)
{
    if (String::IsNullOrEmpty(part1)) return part2.is_null() ? String("") : part2;
    if (String::IsNullOrEmpty(part2)) return part1;
    return part1.str() + "." + part2.str();
}

namespace {

// Joins the first Count() + lastIndexDif ids, so lastIndexDif must be zero or negative to stay
// inside the list. For a, b, c, a value of -1 gives "a.b".
template <class Item, class IdOf>
String join_ids(const List<Item>& list, int32_t lastIndexDif, IdOf id_of)
{
    if (list.is_null() || list.Count() == 0) return "";
    const int32_t count = list.Count() + lastIndexDif;
    // The first id is returned even when the difference leaves no ids: for a, b, c both -2 and -3
    // give "a".
    if (count <= 1) return id_of(list[0]);
    std::string path;
    for (int32_t i = 0; i < count; ++i) {
        if (i) path += ".";
        path += id_of(list[i]).view_or_empty();
    }
    return path;
}

}  // namespace

String get_value_path(const List<String>& valueIdList, int32_t lastIndexDif)
{
    return join_ids(valueIdList, lastIndexDif, [](const String& id) { return id; });
}

String get_value_path(const List<IdValuePair_s>& valueIdList, int32_t lastIndexDif)
{
    return join_ids(valueIdList, lastIndexDif, [](const IdValuePair_s& pair) { return pair.id; });
}

}  // namespace reflection
