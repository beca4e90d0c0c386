/*
 * Exercises the text helpers: blank tests, prefix search, splitting, change of case, and cutting
 * by count, extension or line. Many accept a missing value, passed as std::nullopt, and the tests
 * fix what it gives: it counts as blank, matches no prefix and turns into an empty string when its
 * case is changed. Other checks cover text outside ASCII and positions out of range, which either
 * wrap, return what there is, or throw, depending on the function.
 */
#include "core/utils_text.h"

#include <gtest/gtest.h>

#include <vector>

TEST(UtilsText, BlankTests)
{
    EXPECT_TRUE(utils::is_null_or_empty(std::nullopt));
    EXPECT_TRUE(utils::is_null_or_empty(""));
    EXPECT_FALSE(utils::is_null_or_empty(" "));
    EXPECT_TRUE(utils::is_not_null_or_empty(std::string("x")));
    EXPECT_TRUE(utils::is_null_or_whitespace(std::nullopt));
    // Whitespace goes beyond ASCII: the no-break, em and ideographic spaces count too, though each
    // takes several bytes in UTF-8.
    EXPECT_TRUE(utils::is_null_or_whitespace(" \t\r\n\u00A0\u2003\u3000"));
    EXPECT_FALSE(utils::is_null_or_whitespace(" x "));
    EXPECT_TRUE(utils::is_not_null_or_whitespace("\u00E9"));
    const std::optional<std::string> missing;
    EXPECT_TRUE(utils::is_null_or_empty(missing));
}

TEST(UtilsText, StartsWithAndContains)
{
    EXPECT_TRUE(utils::starts_with("abc", "ab"));
    EXPECT_TRUE(utils::starts_with("abc", ""));
    EXPECT_FALSE(utils::starts_with("abc", "Ab"));
    EXPECT_FALSE(utils::starts_with("ab", "abc"));
    // A missing value on either side gives false, even with the empty prefix that any present text
    // starts with.
    EXPECT_FALSE(utils::starts_with(std::nullopt, ""));
    EXPECT_FALSE(utils::starts_with("abc", std::nullopt));
    EXPECT_TRUE(utils::contains("a/b", '/'));
    EXPECT_FALSE(utils::contains("ab", '/'));
}

TEST(UtilsText, Splitting)
{
    struct Case {
        const char* text;
        int32_t index;
        const char* piece;
    };
    // Indexes past the end wrap round: with three pieces, 3 gives piece 0 and 4 gives piece 1.
    // Negative ones count from the end, so -1 is the last and -3 the first. Text without the
    // separator comes back whole, even for 17 or -40, and two separators in a row enclose an empty
    // piece.
    for (const Case& c : {Case{"a/b/c", 1, "b"}, Case{"a/b/c", -1, "c"}, Case{"a/b/c", 3, "a"}, Case{"a/b/c", 4, "b"},
                          Case{"a/b/c", -3, "a"}, Case{"abc", 17, "abc"}, Case{"abc", -40, "abc"}, Case{"a//b", 1, ""},
                          Case{"/x", 0, ""}}) {
        EXPECT_EQ(utils::split_and_get(c.text, '/', c.index), c.piece) << c.text << " " << c.index;
    }
    // Negative indexes do not wrap: with three pieces, -4 lies before the first one.
    EXPECT_THROW(utils::split_and_get("a/b/c", '/', -4), IndexOutOfRangeException);
    EXPECT_EQ(utils::split_and_get_last("Chars/Kex/kex_idle", '/'), "kex_idle");
    // The last separator stays in the result. Without a separator the whole text is the last
    // piece, so nothing remains.
    EXPECT_EQ(utils::split_and_remove_last("a/b/c", '/'), "a/b/");
    EXPECT_EQ(utils::split_and_remove_last("abc", '/'), "");

    const Array<std::string> pieces = utils::split_and_trim(" a , b ", ',');
    ASSERT_EQ(pieces.Length(), 2);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], "b");
    // Empty pieces are kept, so positions still match the input, and trimming also removes spaces
    // outside ASCII.
    const Array<std::string> blanks = utils::split_and_trim("x,,\u00A0y\u2003", ',');
    ASSERT_EQ(blanks.Length(), 3);
    EXPECT_EQ(blanks[1], "");
    EXPECT_EQ(blanks[2], "y");
}

TEST(UtilsText, Casing)
{
    // Upper and lower case change ASCII letters and leave é as it is; to_title_case below does
    // convert accented and Cyrillic letters.
    EXPECT_EQ(utils::to_upper("\u00E9-x"), "\u00E9-X");
    EXPECT_EQ(utils::to_lower("\u00C9-X"), "\u00C9-x");
    EXPECT_EQ(utils::to_lower(std::nullopt), "");
    EXPECT_EQ(utils::to_upper(std::nullopt), "");
    EXPECT_EQ(utils::to_sentence_case("hELLO wORLD"), "Hello world");
    EXPECT_EQ(utils::to_sentence_case(""), "");
    EXPECT_EQ(utils::to_sentence_case(std::nullopt), "");

    struct Case {
        const char* text;
        const char* title;
    };
    // A space, hyphen or underscore starts a new word, an apostrophe does not. A digit leaves the
    // capital to the first letter after it, so "1st" becomes "1St", but once a word has had its
    // letter a digit does not start another: "a1b" becomes "A1b".
    for (const Case& c : {Case{"hELLO wORLD", "Hello World"}, Case{"it's a-b c_d", "It's A-B C_D"},
                          Case{"1st place", "1St Place"}, Case{"a1b", "A1b"}, Case{"\u00E9COLE \u00E0 PARIS", "\u00C9cole \u00C0 Paris"},
                          Case{"\u0436\u0418\u0417\u041D\u042C", "\u0416\u0438\u0437\u043D\u044C"}, Case{"", ""},
                          Case{"  x  ", "  X  "}}) {
        EXPECT_EQ(utils::to_title_case(c.text), c.title) << c.text;
    }
    EXPECT_EQ(utils::to_title_case(std::nullopt), "");

    EXPECT_EQ(utils::set_char("abc", 1, 'X'), "aXc");
    // Valid positions are 0 to 2 here; the length itself is already out of range.
    EXPECT_THROW(utils::set_char("abc", 3, 'X'), IndexOutOfRangeException);
    EXPECT_THROW(utils::set_char("abc", -1, 'X'), IndexOutOfRangeException);
}

TEST(UtilsText, Cutting)
{
    struct Case {
        const char* path;
        const char* without;
    };
    // Just the last dot counts, and only when it follows the last slash or backslash, so "a.d/b"
    // stays whole. A dot with nothing after it is kept.
    for (const Case& c : {Case{"a/b.png", "a/b"}, Case{"a.d/b", "a.d/b"}, Case{"b.tar.gz", "b.tar"}, Case{"a/b.", "a/b."},
                          Case{"a\\c.d\\e", "a\\c.d\\e"}, Case{"noext", "noext"}}) {
        EXPECT_EQ(utils::remove_extension(c.path), c.without) << c.path;
    }
    EXPECT_EQ(utils::remove_from_end("abcdef", 2), "abcd");
    // Removing exactly the full length is allowed and leaves an empty string; one more throws.
    EXPECT_EQ(utils::remove_from_end("abc", 3), "");
    EXPECT_THROW(utils::remove_from_end("abc", 4), ArgumentOutOfRangeException);
    EXPECT_THROW(utils::remove_from_end("abc", -1), ArgumentOutOfRangeException);
    // The number is how many characters to keep at the end, not how many to drop. A number above
    // the length returns the whole text instead of throwing.
    EXPECT_EQ(utils::shorten_from_beginning("abcdef", 2), "ef");
    EXPECT_EQ(utils::shorten_from_beginning("abcdef", 6), "abcdef");
    EXPECT_EQ(utils::shorten_from_beginning("abcdef", 60), "abcdef");
    EXPECT_THROW(utils::shorten_from_beginning("abc", -1), ArgumentOutOfRangeException);

    // Lines end at "\n" alone, so the "\r" of a Windows line end stays in the result.
    EXPECT_EQ(utils::get_first_line("ab\r\ncd"), "ab\r");
    EXPECT_EQ(utils::get_first_line("ab"), "ab");
    // Lines are numbered from 0, and the rest of the text comes along with its line ends. A number
    // past the last line gives an empty string, not an exception.
    EXPECT_EQ(utils::get_from_line("ab\ncd\nef", 1), "cd\nef");
    EXPECT_EQ(utils::get_from_line("ab\ncd\nef", 2), "ef");
    EXPECT_EQ(utils::get_from_line("ab\ncd\nef", 0), "ab\ncd\nef");
    EXPECT_EQ(utils::get_from_line("ab\ncd\nef", 3), "");
}
