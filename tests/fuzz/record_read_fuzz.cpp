// libFuzzer target of the generated record readers. For any bytes, reading
// them as each root of the test family (AllKinds holds every member kind and
// members of the three-level Shape family; Tool has a level that takes
// members from a class that is no level) and as every persisted root the
// program registers (data assets, settings and saves, family roots such as
// commands, level objects, decor objects, GUI nodes, components and their
// run-time instances, and the run-time records of the running game) ends
// either with a record or with one of the documented exceptions; a record
// read is written and read again until its bytes settle, which must take one
// round. As each record family registers its roots, they join this target
// by themselves.
// Any crash, sanitizer report, other exception or mismatch is a finding.

#include "../support/proto_test_records.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "core/exceptions.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

std::string write(const Object& value)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, value);
    return bytes;
}

Object read(std::span<const uint8_t> bytes, const Type* type)
{
    const Object record = StandaloneTypeModel::deserialize(bytes, Object(), type);
    fuzz::forget_rotation_drift(record);
    return record;
}

std::span<const uint8_t> span_of(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

void read_as(std::span<const uint8_t> input, const Type* type)
{
    Object record;
    try {
        record = read(input, type);
    } catch (const FormatException&) {
        return;
    } catch (const OverflowException&) {
        return;
    } catch (const EndOfStreamException&) {
        return;
    } catch (const ArgumentException&) {  // a repeated or missing dictionary key
        return;
    } catch (const InvalidCastException&) {  // a member's class not the declared one (a kind-typed command)
        return;
    }
    // An empty collection has no wire form, so the first rewrite may bring back
    // a constructor's collection; from then on the bytes must stay the same.
    const std::string once = write(read(span_of(write(record)), type));
    const std::string twice = write(read(span_of(once), type));
    if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<const Type*> roots = [] {
        program::install_serializer_delegates();
        register_proto_test_family();
        std::vector<const Type*> found;
        for (const Type* type : reflection::get_all_types_array())
            if (type->protoRoot) found.push_back(type);
        for (const Type* test : {type_of<AllKinds>(), type_of<Shape>(), type_of<Tool>()})
            if (std::find(found.begin(), found.end(), test) == found.end()) found.push_back(test);
        return found;
    }();
    const std::span<const uint8_t> input(data, size);
    for (const Type* root : roots) read_as(input, root);
    return 0;
}
