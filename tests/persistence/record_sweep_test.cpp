// Sweeps over every registered record type: each reflected member, changed in
// turn, must be noticed by deep equality, survive a deep clone, and count for
// the text-form comparison exactly when it belongs to the text form.
#include "persistence/reflection.h"
#include "support/test_records.h"
#include "support/value_changer.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordSweep, EveryMemberOfEveryRegisteredRecordCounts)
{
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
            EXPECT_TRUE(reflection::deep_equals(changed, reflection::deep_clone(changed), false));
            ++checkedMembers;
        }
    }
    EXPECT_GT(checkedMembers, 30);
}

}  // namespace
