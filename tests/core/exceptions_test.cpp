/*
 * Checks that a thrown exception can be caught by a reference to its base kind, with the message,
 * parameter name and what() text still readable through that reference.
 */
#include "core/exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, SubKindsAreCaughtByTheirBaseKindAndKeepTheirText)
{
    try {
        throw DivideByZeroException();
    } catch (const ArithmeticException& e) {
        EXPECT_EQ(e.message(), "Attempted to divide by zero.");
    }
    try {
        throw ArgumentNullException("title", "null or empty string");
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "title");
        EXPECT_STREQ(e.what(), "null or empty string");
    }
    EXPECT_THROW(throw FileNotFoundException("x"), Exception);
}
