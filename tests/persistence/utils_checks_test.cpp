/*
 * Checks small helper functions by calling them directly with boundary values: comparisons, flag
 * tests, assertions, run-time type queries, time conversions and the record of script lines. The
 * enumerations that choose a comparison or an override are also checked through their type
 * descriptions, where names and numbers must both match. Except for the line record, which lives
 * in a namespace-level table, the tests share no state.
 */
#include "core/utils_checks.h"

#include "core/fix.h"
#include "persistence/type_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using utils::BoolOverrideEnum;
using utils::ComparisonEnum;

TEST(Checks, CompareFollowsTheComparisonTable)
{
    struct Case {
        int32_t a;
        int32_t b;
        ComparisonEnum comparison;
        // Decides the result for none alone. In the other rows it is the opposite of expected, so
        // a comparison that wrongly returned it would fail.
        bool resultForNone;
        bool expected;
    };
    const Case cases[] = {
        {3, 3, ComparisonEnum::greaterOrEqual, false, true},
        {1, 2, ComparisonEnum::none, true, true},
        {1, 2, ComparisonEnum::none, false, false},
        {2, 1, ComparisonEnum::lesser, true, false},
        {1, 2, ComparisonEnum::lesser, false, true},
        {2, 1, ComparisonEnum::greater, false, true},
        {2, 2, ComparisonEnum::greater, true, false},
        {2, 2, ComparisonEnum::lesserOrEqual, false, true},
        {3, 2, ComparisonEnum::lesserOrEqual, true, false},
        {-1, -1, ComparisonEnum::equal, false, true},
        {-1, 1, ComparisonEnum::equal, true, false},
        {-1, 1, ComparisonEnum::notEqual, false, true},
        {INT32_MIN, INT32_MAX, ComparisonEnum::lesser, false, true},
    };
    // The last row guards against comparing by subtraction: INT32_MIN - INT32_MAX wraps to 1 in 32
    // bits, which would make the smaller value look greater.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << static_cast<int>(c.comparison) << " " << c.b);
        EXPECT_EQ(utils::compare(c.a, c.b, c.comparison, c.resultForNone), c.expected);
    }
}

TEST(Checks, CompareTakesFixValuesByTheirRawIntegers)
{
    // The constructor takes the raw integer, so Fix(1) is the smallest step above zero, 1/65536,
    // while Fix(0x10000) equals Fix::One.
    EXPECT_TRUE(utils::compare(Fix(1), Fix(0), ComparisonEnum::greater, false));
    EXPECT_TRUE(utils::compare(Fix::MinValue, Fix(-1), ComparisonEnum::lesser, false));
    EXPECT_TRUE(utils::compare(Fix(0x10000), Fix::One, ComparisonEnum::equal, false));
    EXPECT_FALSE(utils::compare(Fix(0x10000), Fix::One, ComparisonEnum::notEqual, true));
    EXPECT_FALSE(utils::compare(Fix(2), Fix(3), ComparisonEnum::none, false));
}

TEST(Checks, TheEnumerationsOfContentDataDeclareTheirValues)
{
    // Flattens the described values into pairs in their stored order, so the comparisons below
    // check order as well as names and numbers.
    const auto declared = [](const Type* type) {
        std::vector<std::pair<int64_t, std::string>> values;
        for (const EnumValue& v : type->enumValues) values.emplace_back(v.value, v.name.str());
        return values;
    };
    const Type* comparison = type_of<ComparisonEnum>();
    EXPECT_EQ(comparison->fullName, "ComparisonEnum");
    EXPECT_EQ(declared(comparison), (std::vector<std::pair<int64_t, std::string>>{
                                        {0, "none"}, {1, "greater"}, {2, "lesser"}, {3, "greaterOrEqual"},
                                        {4, "lesserOrEqual"}, {5, "equal"}, {6, "notEqual"}}));
    const Type* boolOverride = type_of<BoolOverrideEnum>();
    EXPECT_EQ(boolOverride->fullName, "BoolOverrideEnum");
    EXPECT_EQ(declared(boolOverride), (std::vector<std::pair<int64_t, std::string>>{{0, "none"}, {1, "forceTrue"}, {2, "forceFalse"}}));
}

TEST(Checks, ValuesOutsideTheEnumerationsRaiseAGeneralErrorWithoutMessage)
{
    try {
        // 7 is one past notEqual, the last declared value. The handler catches by base reference,
        // so the typeid check is needed to reject a derived exception type.
        utils::compare(1, 1, static_cast<ComparisonEnum>(7), true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(typeid(e), typeid(Exception));
        EXPECT_EQ(e.message(), "");
    }
    try {
        utils::apply_override(true, static_cast<BoolOverrideEnum>(-1));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(typeid(e), typeid(Exception));
        EXPECT_EQ(e.message(), "");
    }
}

TEST(Checks, ApplyOverrideAndHasFlag)
{
    EXPECT_TRUE(utils::apply_override(false, BoolOverrideEnum::forceTrue));
    EXPECT_TRUE(utils::apply_override(true, BoolOverrideEnum::none));
    EXPECT_FALSE(utils::apply_override(false, BoolOverrideEnum::none));
    EXPECT_FALSE(utils::apply_override(true, BoolOverrideEnum::forceFalse));

    EXPECT_TRUE(utils::has_flag(6, 4));
    // 6 is binary 0110 and 9 is 1001, so they share no bit; 4 is 0100 and lies wholly within 6.
    EXPECT_FALSE(utils::has_flag(6, 9));
    EXPECT_TRUE(utils::has_flag(-1, INT32_MIN));
    // A zero flag counts as present in every number tried, even 0. Testing whether n & flag is
    // nonzero would return false here.
    for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX}) EXPECT_TRUE(utils::has_flag(n, 0)) << n;
}

TEST(Checks, AssertionsRaiseInvalidOperationWithTheMessage)
{
    EXPECT_NO_THROW(utils::assert_(true, "fine"));
    try {
        utils::assert_(false, "x is negative");
        FAIL() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_EQ(e.message(), "Assert failed: x is negative");
    }

    int value = 0;
    // The call passes for a pointer that is set and throws for a null one. The pointee being 0
    // does not matter, since the pointer itself is tested.
    EXPECT_NO_THROW(utils::assert_null(&value, "present"));
    EXPECT_NO_THROW(utils::assert_null(std::make_shared<int>(1), "present"));
    EXPECT_THROW(utils::assert_null(static_cast<int*>(nullptr), "missing"), InvalidOperationException);
    EXPECT_THROW(utils::assert_null(std::shared_ptr<int>(), "missing"), InvalidOperationException);
}

namespace {
// The virtual destructor makes the type polymorphic, which typeid needs to report the run-time
// type behind a base pointer or reference.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
} // namespace

TEST(Checks, TypeEqualsComparesExactRunTimeTypes)
{
    Base base;
    Base otherBase;
    Derived derived;
    const Base* derivedAsBase = &derived;
    // Two nulls count as equal although their static types differ, while a null never equals an
    // object, on either side.
    EXPECT_TRUE(utils::type_equals(static_cast<Base*>(nullptr), static_cast<Derived*>(nullptr)));
    EXPECT_FALSE(utils::type_equals(static_cast<Base*>(nullptr), &base));
    EXPECT_FALSE(utils::type_equals(&base, static_cast<Base*>(nullptr)));
    EXPECT_TRUE(utils::type_equals(&base, &otherBase));
    EXPECT_FALSE(utils::type_equals(&base, derivedAsBase));
    // A raw pointer and a shared pointer can be mixed. The static types are Base and Derived, but
    // both objects are Derived.
    EXPECT_TRUE(utils::type_equals(derivedAsBase, std::make_shared<Derived>()));
}

TEST(Checks, ElementTypeOfAnArraysRunTimeType)
{
    EXPECT_EQ(utils::get_element_type(box(Array<int32_t>{1, 2})), type_of<int32_t>());
    // The element type comes from the array's type, not from its contents, so an array of length 0
    // still has one.
    EXPECT_EQ(utils::get_element_type(box(Array<Array<bool>>(0))), type_of<Array<bool>>());
    EXPECT_EQ(utils::get_element_type(box(Array<String>(1))), string_type());
    // A list is no array, nor is a number.
    EXPECT_EQ(utils::get_element_type(box(List<int32_t>::make())), nullptr);
    EXPECT_EQ(utils::get_element_type(box(int32_t{3})), nullptr);
    // A default-constructed array is a null reference, unlike the array of length 0 above, and
    // raises an error where a non-array gives nullptr.
    EXPECT_THROW(utils::get_element_type(box(Array<int32_t>())), NullReferenceException);
}

TEST(Checks, TimeConversions)
{
    EXPECT_EQ(utils::minutes(1.5f), 90.0f);
    EXPECT_EQ(utils::minutes(int32_t{-2}), -120.0f);
    // 2^31 / 60 rounded up: the 32-bit product wraps before the conversion.
    EXPECT_EQ(utils::minutes(int32_t{35791395}), -2147483596.0f);
    // Unsigned input gives an unsigned result: (2^32 - 1) * 60 wraps to 2^32 - 60 = 4294967236.
    EXPECT_EQ(utils::minutes(std::numeric_limits<uint32_t>::max()), 4294967236u);
    // Sixty frames make one second, so 30 frames are 0.5; the division must not be done in
    // integers.
    EXPECT_EQ(utils::frames(30), 0.5f);
    EXPECT_EQ(utils::frames(-90), -1.5f);
}

TEST(Checks, RecLineNumberReplacesTheEarlierEntryAndKeepsTheOrderOfFirstRecording)
{
    utils::rec_line_number("intro_script", 10);
    utils::rec_line_number("boss_script", 7);
    utils::rec_line_number("intro_script", 42);
    utils::rec_line_number("a_script", 1);
    std::vector<std::pair<std::string, int32_t>> listed;
    for (const auto& [file, line] : utils::lineNumberByFile) listed.emplace_back(file, line);
    // The whole table is compared, so nothing else may have recorded a line earlier in the same
    // process. The name a_script comes last, which shows that entries are not sorted by name.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int32_t>>{{"intro_script", 42}, {"boss_script", 7}, {"a_script", 1}}));
}
