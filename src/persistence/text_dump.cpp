/*
 * Renders an object graph as indented text by recursion. internal_text_serialize_to_file tries
 * null first, then a list, then reflected members, and leaves whatever remains to text_form. Each
 * value starts its own line through write_start, and nested values receive a longer indent.
 * text_serialize_to_file collects the whole dump in memory before it touches the target, so an
 * exception during the walk leaves the old file as it was.
 */
#include "persistence/text_dump.h"

#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_files.h"
#include "persistence/reflection.h"

#include <algorithm>
#include <sstream>

namespace reflection {

namespace {

void append_utf8(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits: U+00E9 gives C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F
        // is 0x29.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Three bytes carry 4, 6 and 6 bits, enough for any 16-bit unit: U+20AC gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Picks the conversion by exact type, since unbox needs the type that was boxed. The value must be
// a scalar: the last return is reached without a test, when int8_t is the only scalar type left.
std::string scalar_text(const Object& value)
{
    const ::Type* type = value.type();
    if (type == type_of<bool>()) return unbox<bool>(value) ? "True" : "False";
    if (type == type_of<float>()) return utils::to_string(unbox<float>(value));
    if (type == type_of<double>()) return utils::to_string(unbox<double>(value));
    if (type == type_of<char16_t>()) {
        std::string text;
        append_utf8(text, unbox<char16_t>(value));
        return text;
    }
    if (type == type_of<uint64_t>()) return std::to_string(unbox<uint64_t>(value));
    if (type == type_of<int64_t>()) return std::to_string(unbox<int64_t>(value));
    if (type == type_of<uint32_t>()) return std::to_string(unbox<uint32_t>(value));
    if (type == type_of<int32_t>()) return std::to_string(unbox<int32_t>(value));
    if (type == type_of<uint16_t>()) return std::to_string(unbox<uint16_t>(value));
    if (type == type_of<int16_t>()) return std::to_string(unbox<int16_t>(value));
    if (type == type_of<uint8_t>()) return std::to_string(unbox<uint8_t>(value));
    return std::to_string(unbox<int8_t>(value));
}

// The text form of a value without reflected members.
std::string text_form(const Object& value)
{
    const ::Type* type = value.type();
    switch (type->kind) {
    case TypeKind::Scalar:
        return scalar_text(value);
    case TypeKind::String:
        return unbox<String>(value).str();
    case TypeKind::Enum: {
        // The first listed name with this number wins when several share it. A number without a
        // name, such as a combination of flags, is written in decimal.
        const int64_t number = type->ops.to_integer(value.data());
        const auto found = std::find_if(type->enumValues.begin(), type->enumValues.end(),
                                        [&](const EnumValue& v) { return v.value == number; });
        return found != type->enumValues.end() ? found->name.str() : std::to_string(number);
    }
    default:
        return type->fullName.str();
    }
}

}  // namespace

void write_start(std::ostream& writer, const String& label, const std::string& indent)
{
    // The shortened indent puts the dash inside the element's own indent, so an indent of four
    // spaces gives two spaces and "- ", and the text still starts in column four. The size test
    // keeps the unsigned subtraction from wrapping when the indent is shorter than two.
    if (String::IsNullOrEmpty(label)) writer << indent;
    else if (label == "-") writer << indent.substr(0, indent.size() < 2 ? 0 : indent.size() - 2) << "- ";
    else writer << indent << label << ": ";
}

void internal_text_serialize_to_file(std::ostream& writer, const Object& obj, const String& label, const std::string& indent,
                                     bool displayDefaultValues)
{
    // This must come first, because the steps below use the object's type.
    if (obj.is_null()) {
        write_start(writer, label, indent);
        writer << "null\n";
        return;
    }
    if (is_list(obj)) {
        const int32_t count = get_collection_count(obj);
        write_start(writer, label, indent);
        if (count == 0) {
            writer << "empty\n";
            return;
        }
        writer << "\n";
        // With an empty indent, an element record prints its "!" line after "  - " and its members
        // six spaces in: four for the element and two more for the member level.
        for (int32_t i = 0; i < count; ++i)
            internal_text_serialize_to_file(writer, obj.type()->ops.get_at(obj.data(), i), "-", indent + "    ", displayDefaultValues);
        return;
    }
    const Array<Member_s>& members = get_member_array(obj, false);
    if (members.Length() > 0) {
        write_start(writer, label, indent);
        writer << "!" << obj.type()->name << "\n";
        for (const Member_s& member : members)
            internal_text_serialize_to_file(writer, member.get_value(obj), member.DisplayName(), indent + "  ", displayDefaultValues);
        return;
    }
    write_start(writer, label, indent);
    writer << text_form(obj) << "\n";
}

void text_serialize_to_file(const std::string& filePath, const Object& obj, bool displayDefaultValues)
{
    std::ostringstream text;
    internal_text_serialize_to_file(text, obj, String(), "", displayDefaultValues);
    utils::replace_file_atomically(filePath, text.view());
}

}  // namespace reflection
