/*
 * Writes an object as "path: value" lines and applies such lines to an existing object, using
 * run-time type information instead of code per record. rec_serialize walks the value recursively
 * and extends the path at each step; serialize collects the lines in memory and then replaces the
 * file. Reading goes through decode_text and split_lines, and rec_deserialize then peels one path
 * step off a line at a time until apply_leaf converts the value. The path forms that the writer
 * builds and the reader splits must change together. Nothing is kept between calls.
 */
#include "persistence/settings_text.h"

#include "core/exceptions.h"
#include "core/fix_vec2.h"
#include "core/number_text.h"
#include "core/regular_file.h"
#include "core/utils_files.h"
#include "persistence/type_of.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

namespace simple_serializer {

namespace {

#ifdef _WIN32
constexpr std::string_view lineEnd = "\r\n";
#else
constexpr std::string_view lineEnd = "\n";
#endif

// The public fields of a type: declared fields (never properties), the
// type's own before its base's, each in declaration order.
std::vector<const MemberInfo*> public_fields(const Type* type)
{
    std::vector<const MemberInfo*> fields;
    // Walking from the type itself towards its base fixes the order of the written lines. It also
    // makes find_public_field return the derived type's field when a base declares the same name.
    for (const Type* t = type; t; t = t->baseType)
        for (const MemberInfo& member : t->ownMembers)
            if (!member.isProperty) fields.push_back(&member);
    return fields;
}

const MemberInfo* find_public_field(const Type* type, std::string_view name)
{
    for (const MemberInfo* field : public_fields(type))
        if (field->name.view_or_empty() == name) return field;
    return nullptr;
}

Object get_field(const Object& owner, const MemberInfo* field)
{
    // The field may be declared by a base, so the owner is first viewed as the declaring type.
    return field->get_value(owner.as(field->declaringType()));
}

void set_field(const Object& owner, const MemberInfo* field, const Object& value)
{
    field->set_value(owner.as(field->declaringType()), value);
}

void write_line(std::string& output, const std::string& path, std::string_view value)
{
    output.append(path).append(": ").append(value).append(lineEnd);
}

// Returns one piece more than there are separators, empty ones included: "P[3]f: 5" cut at "[]"
// gives "P", "3" and "f: 5", and an empty text gives one empty piece. The pieces are views into
// text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The end test comes first, so text[i] is not read at i == text.size(); that last round
        // adds the final piece.
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string_view trim(std::string_view text)
{
    constexpr std::string_view space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For " 42 " first is 1 and the last kept index is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    // Both end iterators are passed, so texts of different length compare unequal instead of
    // reading past the shorter one. Only ASCII letters are folded, whatever the locale.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Group separators are accepted in the integer part of a Single.
std::string without_group_separators(std::string_view text)
{
    std::string result;
    bool inIntegerPart = true;
    for (char c : text) {
        if (c == '.' || c == 'e' || c == 'E') inIntegerPart = false;
        // A comma is dropped only straight after a digit and before any point or exponent:
        // "1,234.5" becomes "1234.5", while the comma in ",5" or "1.5,2" stays for the number
        // parser to judge.
        if (c == ',' && inIntegerPart && !result.empty() && result.back() >= '0' && result.back() <= '9') continue;
        result.push_back(c);
    }
    return result;
}

// The value of text as a value of type; a null Object when it does not
// convert or the type has no text form here. A malformed FixVec2 raises.
Object convert(const Type* type, std::string_view text)
{
    try {
        if (type == type_of<int32_t>()) return box(number_text::parse_int32(text));
        if (type == type_of<float>()) return box(number_text::parse_single(without_group_separators(text)));
    } catch (const FormatException&) {
        // A null Object makes apply_leaf leave the field as it is, so one bad number does not end
        // the read.
        return {};
    } catch (const OverflowException&) {
        return {};
    }
    if (type == type_of<bool>()) {
        if (equals_ignoring_case(text, "True")) return box(true);
        if (equals_ignoring_case(text, "False")) return box(false);
        return {};
    }
    if (type == type_of<String>()) return box(String(text));
    if (type == type_of<FixVec2>()) return box(FixVec2::parse(text));
    if (type->kind == TypeKind::Enum) {
        // An enumeration is read through the Int32 rule, matching the integer that rec_serialize
        // writes.
        const Object number = convert(type_of<int32_t>(), text);
        if (number.is_null()) return {};
        const int64_t value = unbox<int32_t>(number);
        // A value the enumeration does not declare would later make the
        // protobuf writer refuse the whole record.
        const bool declared = std::any_of(type->enumValues.begin(), type->enumValues.end(),
                                          [&](const EnumValue& v) { return v.value == value; });
        return declared ? type->ops.from_integer(value) : Object();
    }
    return {};
}

void apply_leaf(Object& target, std::string_view key, std::string_view valueText)
{
    const MemberInfo* field = find_public_field(target.type(), key);
    // An unknown name is ignored, but an empty key passes: it means the target itself, as in ":
    // 5", the rest of "P[3]: 5" after the index is cut off.
    if (!field && !key.empty()) return;
    const Type* valueType = field ? field->declaredType() : target.type();
    // The split at the colon leaves the writer's space in front of the value, so it is trimmed
    // before conversion. A String therefore loses its outer white space too.
    const Object value = convert(valueType, trim(valueText));
    if (value.is_null()) return;
    if (field) set_field(target, field, value);
    else target = value;
}

void apply_array_element(const Object& target, const std::vector<std::string_view>& pieces)
{
    // rec_deserialize passes exactly three pieces: array name, index text and the rest of the
    // line. "P[3]f: 5" arrives as "P", "3", "f: 5".
    const MemberInfo* field = find_public_field(target.type(), pieces[0]);
    if (!field || field->declaredType()->kind != TypeKind::Array) return;
    int32_t index;
    try {
        index = number_text::parse_int32(pieces[1]);
    } catch (const Exception&) {
        return;
    }
    const Object array = get_field(target, field);
    // The array keeps its length: an index from a longer array saved earlier is skipped, not
    // appended.
    if (array.is_null() || index < 0 || index >= array.type()->ops.count(array.data())) return;
    Object element = array.type()->ops.get_at(array.data(), index);
    rec_deserialize(element, pieces[2]);
    // Needed because apply_leaf may have replaced the local element with a new value, which the
    // array would not see otherwise.
    array.type()->ops.set_at(array.data(), index, element);
}

void apply_member(const Object& target, std::string_view line, std::string_view memberName)
{
    const MemberInfo* field = find_public_field(target.type(), memberName);
    if (!field || field->declaredType()->kind != TypeKind::Class) return;
    Object member = get_field(target, field);
    if (member.is_null()) return;
    // Cuts up to the first dot, which lies in the key because the caller found at least two key
    // parts: "A.B.f: 1" goes on as "B.f: 1". Nothing is stored back, since the member is an object
    // that is changed in place.
    rec_deserialize(member, line.substr(line.find('.') + 1));
}

// Splits the code point into groups of six bits behind a lead byte: 0x20AC takes the three-byte
// branch and gives E2 82 AC. The caller passes at most 0x10FFFF, the highest value a surrogate
// pair can reach.
void append_utf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 text (after its byte-order mark) as UTF-8; an unpaired surrogate
// becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    const auto unit = [&](size_t i) {
        // The casts stop a signed char of 0x80 or more from spreading its sign bit into the
        // combined unit.
        const auto b0 = static_cast<uint8_t>(bytes[i]), b1 = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    // Steps over whole two-byte units; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // The size test must come before unit(i + 2) is read. The pair D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips the second half.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Only this one unit is used up, so the next one is still decoded on its own.
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

// The file's text as UTF-8: a byte-order mark selects UTF-8 or UTF-16.
std::string decode_text(const std::string& bytes)
{
    const std::string_view view = bytes;
    if (view.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (view.starts_with("\xFF\xFE")) return utf16_to_utf8(view.substr(2), false);
    if (view.starts_with("\xFE\xFF")) return utf16_to_utf8(view.substr(2), true);
    // Without a mark the bytes pass unchanged and are taken as UTF-8.
    return bytes;
}

// Line feed, carriage return, or both, end a line.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A carriage return followed by a line feed counts as one end: in "a\r\nb" end is 1 and
        // the next line starts at 3. A line end at the very end of the text adds no empty line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

void rec_serialize(std::string& output, const Object& value, const std::string& path)
{
    if (value.is_null()) throw NullReferenceException();
    const Type* type = value.type();
    if (type == type_of<int32_t>()) {
        write_line(output, path, utils::to_string(unbox<int32_t>(value)));
    } else if (type == type_of<bool>()) {
        write_line(output, path, unbox<bool>(value) ? "True" : "False");
    } else if (type == type_of<float>()) {
        write_line(output, path, utils::to_string(unbox<float>(value)));
    } else if (type == type_of<String>()) {
        write_line(output, path, unbox<String>(value).str());
    } else if (type->kind == TypeKind::Enum) {
        // The integer is written instead of the name because convert accepts only a declared
        // integer value.
        write_line(output, path, std::to_string(type->ops.to_integer(value.data())));
    } else if (type == type_of<FixVec2>()) {
        // FixVec2 has to be tested before the last branch, which would otherwise write its public
        // fields as separate lines.
        write_line(output, path, unbox<FixVec2>(value).ToString());
    } else if (type->kind == TypeKind::Array) {
        const int32_t count = type->ops.count(value.data());
        for (int32_t i = 0; i < count; ++i)
            rec_serialize(output, type->ops.get_at(value.data(), i), path + "[" + std::to_string(i) + "]");
    } else {
        // Only a field after a name gets a dot: path "P" gives "P.f", but "P[2]" gives "P[2]f",
        // the form in which rec_deserialize expects an array element's field.
        const std::string prefix = path.empty() || path.ends_with(']') ? path : path + ".";
        for (const MemberInfo* field : public_fields(type)) rec_serialize(output, get_field(value, field), prefix + field->name.str());
    }
}

void serialize(const Object& obj, const std::string& path, bool rethrow)
{
    try {
        std::string text;
        // A missing value found by the walk raises here, before the file is touched.
        rec_serialize(text, obj, "");
        utils::replace_file_atomically(path, text);
    } catch (const std::exception& error) {
        if (rethrow) throw;
        std::cout << "Could not write to file: " << path << ". " << error.what() << std::endl;
    }
}

void rec_deserialize(Object& target, std::string_view line)
{
    if (target.is_null()) return;
    const std::vector<std::string_view> keyAndValue = split(line, ":");
    // Exactly one colon is accepted; a blank line yields a single piece and ends here.
    if (keyAndValue.size() != 2) return;
    const std::string_view key = keyAndValue[0];
    // Only the key is cut at dots, so the point in "Speed: 1.5" does not look like a path step.
    const std::vector<std::string_view> keyParts = split(key, ".");
    const std::vector<std::string_view> bracketParts = split(line, "[]");
    if (bracketParts.size() == 1 && keyParts.size() == 1) {
        apply_leaf(target, key, keyAndValue[1]);
    } else if (bracketParts.size() == 3 && bracketParts[0].size() < keyParts[0].size()) {
        // Tested before the member branch because "P[0]Q.f: 5" has a dot as well. The size test
        // asks whether the bracket comes before the first dot: in "A.P[0]: 5" the piece "A.P" is
        // longer than "A", so A is entered first and the rest comes back as "P[0]: 5".
        apply_array_element(target, bracketParts);
    } else if (keyParts.size() >= 2) {
        apply_member(target, line, keyParts[0]);
    }
}

void deserialize_bytes(const Object& obj, const std::string& bytes)
{
    // Must stay a named variable: the lines are views into it.
    const std::string text = decode_text(bytes);
    for (std::string_view line : split_lines(text)) {
        // rec_deserialize may replace its target, so each line gets its own handle and obj keeps
        // referring to the caller's object.
        Object target = obj;
        rec_deserialize(target, line);
    }
}

bool deserialize(const Object& obj, const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        std::cout << "File does not exist: " << path << "." << std::endl;
        // A missing file is no failure: obj keeps its present values and the caller has no file to
        // rescue.
        return true;
    }
    try {
        deserialize_bytes(obj, utils::read_regular_file(path, maxFileBytes));
        return true;
    } catch (const std::exception& error) {
        std::cout << "Could not read file: " << path << ". " << error.what() << std::endl;
        return false;
    }
}

}  // namespace simple_serializer
