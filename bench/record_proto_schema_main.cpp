// Writes the proto2 schema of a persisted root and every record it reaches,
// as the record model stores them, so that a benchmark can set libprotobuf's
// generated parser against the type model on the same bytes without a
// hand-kept copy of hundreds of members. Kind parts are optional
// sub-messages under their numbers, enumerations plain int32, dictionaries
// repeated entries {1: key, 2: value}.
// Usage: kex_record_proto_schema <root type name> <package> <output .proto>

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "persistence/reflection.h"
#include "persistence/type.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string message_name(const Type* type)
{
    std::string name;
    for (char c : type->fullName.str()) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// A class member is stored in the form of its family's top level.
const Type* stored_form(const Type* type)
{
    while (type->kind == TypeKind::Class && type->wire.parentLevel) type = type->wire.parentLevel;
    return type;
}

class SchemaWriter {
public:
    std::string scalar(const Type* type)
    {
        static const std::map<std::string, std::string> names = {
            {"Boolean", "bool"},    {"Char", "uint32"},   {"SByte", "int32"},   {"Byte", "uint32"},
            {"Int16", "int32"},     {"UInt16", "uint32"}, {"Int32", "int32"},   {"UInt32", "uint32"},
            {"Int64", "int64"},     {"UInt64", "uint64"}, {"Single", "float"},  {"Double", "double"}};
        return names.at(type->name.str());
    }

    // The field type of a value of `type` (not a collection).
    std::string field_type(const Type* type)
    {
        switch (type->kind) {
        case TypeKind::Scalar:
            return scalar(type);
        case TypeKind::String:
            return "string";
        case TypeKind::Enum:
            return "int32";
        default:
            return message(stored_form(type));
        }
    }

    void field(std::ostringstream& out, const Type* type, const std::string& name, int32_t tag)
    {
        if (type->kind == TypeKind::Array || type->kind == TypeKind::List) {
            out << "  repeated " << field_type(type->elementType) << " " << name << " = " << tag << ";\n";
        } else if (type->kind == TypeKind::Dictionary) {
            const std::string entry = message_name(type) + "_Entry";
            if (_done.insert(entry).second) {
                std::ostringstream e;
                e << "message " << entry << " {\n  optional " << field_type(type->keyType) << " key = 1;\n  optional "
                  << field_type(type->elementType) << " value = 2;\n}\n\n";
                _text += e.str();
            }
            out << "  repeated " << entry << " " << name << " = " << tag << ";\n";
        } else {
            out << "  optional " << field_type(type) << " " << name << " = " << tag << ";\n";
        }
    }

    std::string message(const Type* type)
    {
        const std::string name = message_name(type);
        if (!_done.insert(name).second) return name;
        std::ostringstream out;
        std::set<std::string> used;
        std::vector<std::pair<int32_t, std::string>> fields;
        // The level's own members and those of bases that are no level of their own.
        for (const Type* t = type; t; t = t->baseType) {
            if (t != type && t->isLevel) break;
            for (const MemberInfo& member : t->ownMembers) {
                std::string fieldName = "m_" + member.name.str();
                while (!used.insert(fieldName).second) fieldName += "_";
                std::ostringstream line;
                field(line, member.declaredType(), fieldName, member.attribute.tag);
                fields.emplace_back(member.attribute.tag, line.str());
            }
        }
        if (type->kind == TypeKind::Class)
            for (const Type* kind : type->wire.subclasses)
                fields.emplace_back(kind->subclassTag, "  optional " + message(kind) + " kind_" +
                                                           std::to_string(kind->subclassTag) + " = " +
                                                           std::to_string(kind->subclassTag) + ";\n");
        out << "message " << name << " {\n";
        for (const auto& f : fields) out << f.second;
        out << "}\n\n";
        _text += out.str();
        return name;
    }

    const std::string& text() const { return _text; }

private:
    std::set<std::string> _done;
    std::string _text;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kex_record_proto_schema <root type name> <package> <output .proto>\n");
        return 2;
    }
    program::install_serializer_delegates();
    const Type* root = reflection::get_type_by_full_name(String(argv[1]));
    if (!root) {
        std::fprintf(stderr, "no type named %s\n", argv[1]);
        return 1;
    }
    SchemaWriter writer;
    writer.message(stored_form(root));
    std::ofstream file(argv[3], std::ios::trunc);
    file << "// Generated by kex_record_proto_schema from the record declarations.\nsyntax = \"proto2\";\n\npackage "
         << argv[2] << ";\n\n"
         << writer.text();
    return file ? 0 : 1;
}
