/*
 * Checks how message text is wrapped for the error box: by comparing exact results, and by
 * measuring that no line is wider than boxColumns.
 */
#include "framework/message_box_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

size_t longest_line(const std::string& text)
{
    std::istringstream lines(text);
    size_t longest = 0;
    for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
    return longest;
}

}  // namespace

TEST(MessageBoxText, LinesAreBrokenAtSpacesOrCutWithinTheBoxsWidth)
{
    const std::string word(30, 'w');
    const std::string path = "/home/player/" + std::string(100, 'p') + "/Save.bin";
    struct Case {
        std::string text;
        std::string shown;
    };
    // Two 30-letter words and a space take 61 columns; a third would need 92, so it moves down. In
    // the quoted path the quote uses one of the 78 columns, leaving 77 for the path.
    const Case cases[] = {
        {"short\r\nlines\r\n\r\nstay", "short\nlines\n\nstay"},
        {word + " " + word + " " + word, word + " " + word + "\n" + word},
        {path, path.substr(0, 78) + "\n" + path.substr(78)},
        {"at \"" + path + "\"", "at\n\"" + path.substr(0, 77) + "\n" + path.substr(77) + "\""},
        {"", ""},
        {"ends with a break\n", "ends with a break\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xna::box_text(c.text), c.shown) << c.text;
        EXPECT_LE(longest_line(xna::box_text(c.text)), xna::boxColumns) << c.text;
    }
    // A cut never splits a character: 39 two-byte letters are 78 bytes, 40 are cut after 39.
    std::string letters;
    for (int i = 0; i < 40; ++i) letters += "\xC3\xA9";
    // After the x, 38 letters reach 77 bytes; one more would need 79, so the line ends one byte
    // short.
    EXPECT_EQ(xna::box_text("x" + letters), "x" + letters.substr(0, 76) + "\n" + letters.substr(76));
}
