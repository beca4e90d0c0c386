// Sweeps over every registered record type: each reflected member, changed in
// turn, must be noticed by deep equality, survive a deep clone, and count for
// the text-form comparison exactly when it belongs to the text form.
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "support/proto_bytes.h"
#include "support/proto_test_records.h"
#include "support/test_records.h"
#include "support/value_changer.h"

#include <gtest/gtest.h>

namespace {

// Equal, but for a float property kept in another unit (a rotation stored in
// radians and passed in degrees): each conversion is a single-precision
// product, so a copy or a write and read, which pass the value once through
// the property, may move it by a float step. b is then a's value after one
// more such pass.
bool equal_but_for_one_pass(const Object& a, const Object& b, const reflection::Member_s& changedMember)
{
    if (reflection::deep_equals(a, b, false)) return true;
    if (!changedMember.memberInfo->isProperty || changedMember.Type() != type_of<float>()) return false;
    const Object passed = reflection::create_instance(a.type());
    changedMember.set_value(passed, changedMember.get_value(a));
    if (unbox<float>(changedMember.get_value(passed)) != unbox<float>(changedMember.get_value(b))) return false;
    for (const auto& member : reflection::get_member_array(a.type(), false))
        if (member.memberInfo != changedMember.memberInfo &&
            !reflection::deep_equals(member.get_value(a), member.get_value(b), false))
            return false;
    return true;
}

// The program's own record types, as start-up registers them.
void register_program_records()
{
    program::install_serializer_delegates();
}

TEST(RecordSweep, EveryMemberOfEveryRegisteredRecordCounts)
{
    register_program_records();
    register_test_records();
    int32_t checkedMembers = 0;
    for (const Type* type : reflection::get_all_types_array()) {
        if (!reflection::is_record(type) || type->isAbstract) continue;
        SCOPED_TRACE(type->fullName.str());
        const Object original = reflection::create_instance(type);
        ASSERT_TRUE(reflection::deep_equals(original, reflection::deep_clone(original), false));
        for (const auto& member : reflection::get_member_array(type, false)) {
            SCOPED_TRACE(member.Name().str());
            const Object changed = reflection::deep_clone(original);
            bool differs = false;
            const Object value = different_value(member.get_value(changed), member.Type(), differs);
            if (!differs) continue;
            member.set_value(changed, value);
            EXPECT_FALSE(reflection::deep_equals(original, changed, false));
            EXPECT_EQ(reflection::deep_equals(original, changed, true), !member.memberInfo->attribute.yaml);
            EXPECT_TRUE(equal_but_for_one_pass(changed, reflection::deep_clone(changed), member));
            ++checkedMembers;
        }
    }
    EXPECT_GT(checkedMembers, 30);
}

std::string written(const Object& value)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, value);
    return bytes;
}

// Missing and empty collections, and collections of missing elements only,
// have the same (empty) wire form.
bool both_empty_collections(const Object& a, const Object& b, const Type* declared)
{
    if (!reflection::is_collection(declared)) return false;
    const auto writes_nothing = [](const Object& c) {
        if (c.is_null()) return true;
        if (!c.type()->ops.get_at) return reflection::get_collection_count(c) == 0;  // a dictionary
        for (int32_t i = 0; i < reflection::get_collection_count(c); ++i)
            if (!c.type()->ops.get_at(c.data(), i).is_null()) return false;
        return true;
    };
    return writes_nothing(a) && writes_nothing(b);
}

// Whether a changed value keeps the wire form: collections as above, and a
// value record whose first member (the one different_value changes) does.
bool same_wire_form(const Object& a, const Object& b, const Type* declared)
{
    if (both_empty_collections(a, b, declared)) return true;
    if (!reflection::is_struct(declared) || a.is_null() || b.is_null()) return false;
    const auto& members = reflection::get_member_array(declared, false);
    return members.Length() > 0 &&
           same_wire_form(members[0].get_value(a), members[0].get_value(b), members[0].Type());
}

// Every member of every record in the protobuf type model, changed in turn,
// changes the written bytes and comes back equal from them.
TEST(RecordSweep, EveryMemberOfEveryPersistedRecordReachesTheWire)
{
    register_program_records();
    register_proto_test_records();
    int32_t checkedMembers = 0;
    for (const Type* type : reflection::get_all_types_array()) {
        if (!reflection::is_record(type) || type->isAbstract || StandaloneTypeModel::GetKeyImpl(type) < 0) continue;
        SCOPED_TRACE(type->fullName.str());
        const Object original = reflection::create_instance(type);
        const std::string originalBytes = written(original);
        for (const auto& member : reflection::get_member_array(type, false)) {
            SCOPED_TRACE(member.Name().str());
            const Object changed = reflection::deep_clone(original);
            bool differs = false;
            const Object before = member.get_value(changed);
            const Object value = different_value(before, member.Type(), differs);
            if (!differs || same_wire_form(before, value, member.Type())) continue;
            member.set_value(changed, value);
            const std::string bytes = written(changed);
            EXPECT_NE(bytes, originalBytes);
            // A missing value has no wire form: reading gives the constructor's value.
            if (value.is_null()) continue;
            const Object back = StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type);
            EXPECT_TRUE(equal_but_for_one_pass(changed, back, member));
            ++checkedMembers;
        }
    }
    EXPECT_GT(checkedMembers, 40);
}

}  // namespace
