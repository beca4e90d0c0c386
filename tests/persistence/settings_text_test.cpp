/*
 * Checks the settings text format, one "path: value" line per field, in both directions. lines_of
 * writes a record through rec_serialize, while read_lines puts text into a file and applies it to
 * a fresh record with deserialize, so fields without a usable line keep their defaults. The tests
 * cover the exact output, the line forms the reader accepts or skips, and file errors, which are
 * printed to standard output or thrown. Whatever fails, the values already read and the file
 * already on disk have to stay as they were.
 */
#include "persistence/settings_text.h"

#include "persistence/type_definition.h"
#include "persistence/type_of.h"
#include "support/temp_folder.h"
#include "support/test_settings_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

std::string lines_of(const Object& value)
{
    // The serializer appends to the text, and the empty third argument means that paths start at
    // the record itself.
    std::string text;
    simple_serializer::rec_serialize(text, value, "");
    return text;
}

// Applies the lines of text to a fresh record and returns it.
std::shared_ptr<TestSettings> read_lines(const std::string& text)
{
    TempFolder folder;
    write_text_file(folder / "Config.txt", text);
    auto settings = std::make_shared<TestSettings>();
    simple_serializer::deserialize(box(settings), folder / "Config.txt");
    return settings;
}

}  // namespace

// Declared outside the unnamed namespaces, at the same level as the KEX_STRUCT and
// KEX_DEFINE_TYPES lines that name it.
struct ArrayOnly {
    Array<int32_t> arr;
};
KEX_STRUCT(ArrayOnly, KEX_FIELD(1, arr))

namespace {

TEST(SettingsText, WritesPublicFieldsInDeclarationOrderWithTheirPaths)
{
    auto settings = std::make_shared<TestSettings>();
    // Enumerations are written as numbers, so this appears as "jump: 3". A field of an array
    // element follows the bracket directly, while a field of a nested record is joined with a dot.
    settings->gamePadConfigArray[1]->jump = PadButtonEnum::x;
    // Has to come out as 0.1 and not as the longer decimal expansion of the nearest float.
    settings->gamma = 0.1f;
    // A FixVec2 is one value on one line, its two numbers separated by a space, not two lines with
    // paths as windowPosition has.
    settings->trainingConfig->spawnerLocationArray[0] = FixVec2(Fix::from_float(1.5f), Fix::from_int(-2));
    settings->windowPosition = {3, -4};

    EXPECT_EQ(lines_of(box(settings)),
              "gamePadConfigArray[0]ctrlOptionLegacyMode: False\n"
              "gamePadConfigArray[0]rumbleAmount: 100\n"
              "gamePadConfigArray[0]jump: 1\n"
              "gamePadConfigArray[1]ctrlOptionLegacyMode: False\n"
              "gamePadConfigArray[1]rumbleAmount: 100\n"
              "gamePadConfigArray[1]jump: 3\n"
              "keyboardConfig.ctrlOptionLegacyMode: False\n"
              "isFullScreen: True\n"
              "graphicsQuality: 2\n"
              "gfx.shadowBlobEnabled: True\n"
              "musicVolume: 100\n"
              "gamma: 0.1\n"
              "currentLanguage: en\n"
              "windowPosition.x: 3\n"
              "windowPosition.y: -4\n"
              "trainingConfig.spawnerLocationArray[0]: 1.5 -2\n"
              "trainingConfig.spawnerLocationArray[1]: 0 0\n"
              "trainingConfig.spawnerTeamIdArray[0]: 1\n"
              "trainingConfig.spawnerTeamIdArray[1]: 0\n");
}

TEST(SettingsText, WrittenFileReadsBackIntoDefaults)
{
    TempFolder folder;
    auto written = std::make_shared<TestSettings>();
    written->gamePadConfigArray[0]->rumbleAmount = -7;
    written->gamePadConfigArray[1]->ctrlOptionLegacyMode = true;
    written->keyboardConfig->ctrlOptionLegacyMode = true;
    written->isFullScreen = false;
    written->graphicsQuality = QualityEnum::ultra;
    written->gfx->shadowBlobEnabled = false;
    written->gamma = 1e20f;
    written->currentLanguage = "fr";
    // Odd raw values, compared raw below: the decimal text must carry enough digits to bring back
    // -1 and 19660805 exactly.
    written->trainingConfig->spawnerLocationArray[1] = FixVec2(Fix(-1), Fix(65536 * 300 + 5));
    written->trainingConfig->spawnerTeamIdArray[0] = 9;
    simple_serializer::serialize(box(written), folder / "Config.txt", true);

    // A second record with default values, so the changed values found in it below must come from
    // the file. windowPosition is not among them: its lines are written, but the reader ignores
    // them.
    auto read = std::make_shared<TestSettings>();
    simple_serializer::deserialize(box(read), folder / "Config.txt");
    EXPECT_EQ(read->gamePadConfigArray[0]->rumbleAmount, -7);
    EXPECT_TRUE(read->gamePadConfigArray[1]->ctrlOptionLegacyMode);
    EXPECT_TRUE(read->keyboardConfig->ctrlOptionLegacyMode);
    EXPECT_FALSE(read->isFullScreen);
    EXPECT_EQ(read->graphicsQuality, QualityEnum::ultra);
    EXPECT_FALSE(read->gfx->shadowBlobEnabled);
    EXPECT_EQ(read->gamma, 1e20f);
    EXPECT_EQ(read->currentLanguage, "fr");
    EXPECT_EQ(read->trainingConfig->spawnerLocationArray[1].x.raw, -1);
    EXPECT_EQ(read->trainingConfig->spawnerLocationArray[1].y.raw, 65536 * 300 + 5);
    EXPECT_EQ(read->trainingConfig->spawnerTeamIdArray[0], 9);
    // A successful write must not leave its temporary file next to the result.
    EXPECT_FALSE(std::filesystem::exists(folder / "Config.txt.tmp"));
}

TEST(SettingsText, PlainArrayElementsAreIndexedAndNeverGrown)
{
    ArrayOnly written{{5, 7}};
    EXPECT_EQ(lines_of(box(written)), "arr[0]: 5\narr[1]: 7\n");

    // The parentheses give a length, so this array has one element, whereas the braces above
    // listed the values 5 and 7.
    Object target = box(ArrayOnly{Array<int32_t>(1)});
    // Just the first line fits. Index 1 is past the end, -1 is negative and x is no number; these
    // are skipped without an error, and the array keeps its length.
    for (const char* line : {"arr[0]: 5", "arr[1]: 7", "arr[-1]: 3", "arr[x]: 3"}) simple_serializer::rec_deserialize(target, line);
    // ArrayOnly is a value type, so the result is taken out of target, the box that the reader
    // worked on.
    const ArrayOnly read = unbox<ArrayOnly>(target);
    ASSERT_EQ(read.arr.Length(), 1);
    EXPECT_EQ(read.arr[0], 5);
}

TEST(SettingsText, AcceptedLineForms)
{
    EXPECT_FALSE(read_lines("isFullScreen:False\n")->isFullScreen);
    EXPECT_FALSE(read_lines("isFullScreen: fAlSe\n")->isFullScreen);
    EXPECT_EQ(read_lines("musicVolume:   -12  \n")->musicVolume, -12);
    // A comma is accepted as a thousands separator in a float, not as a decimal point.
    EXPECT_EQ(read_lines("gamma: 1,234.5\n")->gamma, 1234.5f);
    EXPECT_EQ(read_lines("gamma: -2.5E-3\n")->gamma, -0.0025f);
    EXPECT_EQ(read_lines("currentLanguage:  pt-BR \n")->currentLanguage, "pt-BR");
    // Enumerations are read by number as well: 4 is y, next to the 3 that is written for x.
    EXPECT_EQ(read_lines("gamePadConfigArray[1]jump: 4\n")->gamePadConfigArray[1]->jump, PadButtonEnum::y);
    EXPECT_EQ(read_lines("trainingConfig.spawnerTeamIdArray[1]: 8\n")->trainingConfig->spawnerTeamIdArray[1], 8);
}

TEST(SettingsText, LineEndsAndByteOrderMarks)
{
    // One text with a UTF-8 mark and all three line ends: a lone carriage return, the pair, and a
    // lone line feed. The last line has no end at all and must still count.
    auto settings = read_lines("\xEF\xBB\xBFmusicVolume: 1\risFullScreen: False\r\ngamma: 2\ncurrentLanguage: de");
    EXPECT_EQ(settings->musicVolume, 1);
    EXPECT_FALSE(settings->isFullScreen);
    EXPECT_EQ(settings->gamma, 2.0f);
    EXPECT_EQ(settings->currentLanguage, "de");

    // The length is given because the zero bytes would otherwise end the string early: 2 bytes of
    // mark and 14 characters of 2 bytes make 30, which stops right after the digit. The digit is
    // written as \x34 because \0 followed by a plain 4 would be read as one octal escape.
    const std::string utf16le("\xFF\xFEm\0u\0s\0i\0c\0V\0o\0l\0u\0m\0e\0:\0 \0\x34\0\n\0", 30);
    EXPECT_EQ(read_lines(utf16le)->musicVolume, 4);
}

// Lines the reader must ignore leave every value as it was.
TEST(SettingsText, IgnoredLinesChangeNothing)
{
    const char* lines[] = {
        "",
        "no colon here",
        " isFullScreen: False",          // something before the key
        "currentLanguage: a:b",           // two colons
        "musicVolume: abc",
        "musicVolume: 1.5",               // not an Int32
        "musicVolume: 99999999999",      // out of range
        "unknownField: 3",
        "windowPosition.x: 9",            // field of a structure-typed member
        "recentStages[0]: 1",             // not an array
        "Volume: 3",                      // a property, not a field
        "gamePadConfigArray[2]jump: 1",   // past the end
        "gamePadConfigArray[0]nothing: 1",
        "gamePadConfigArray[0][1]: 1",
        "keyboardConfig.missing: True",
        "graphicsQuality: 9",             // undeclared enumeration value
        "graphicsQuality: -1",
        "isFullScreen: yes",
        ": 5",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        auto settings = std::make_shared<TestSettings>();
        // Comparing the whole text form also reveals a line that changed some other written field
        // than the one it names.
        const std::string before = lines_of(box(settings));
        Object target = box(settings);
        simple_serializer::rec_deserialize(target, line);
        // The reader takes the object by reference and could put another one in its place; for an
        // ignored line it must remain the same instance.
        EXPECT_TRUE(target.same_instance(box(settings)));
        EXPECT_EQ(lines_of(box(settings)), before);
    }
}

TEST(SettingsText, MissingFileIsReportedAndChangesNothing)
{
    TempFolder folder;
    auto settings = std::make_shared<TestSettings>();
    // Without an error flag to pass, deserialize reports a missing file on standard output and
    // returns normally, so the message is the one sign of it.
    testing::internal::CaptureStdout();
    simple_serializer::deserialize(box(settings), folder / "absent.txt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File does not exist: " + (folder / "absent.txt") + ".\n");
    EXPECT_EQ(settings->musicVolume, 100);
}

TEST(SettingsText, MalformedFixVec2EndsTheReadKeepingEarlierLines)
{
    TempFolder folder;
    const std::string path = folder / "Config.txt";
    // The third line has a FixVec2 that cannot be parsed. Unlike a bad number in musicVolume,
    // which is skipped, this ends the read, so gamma in the fourth line is never reached.
    write_text_file(path, "musicVolume: 5\nisFullScreen: False\ntrainingConfig.spawnerLocationArray[0]: 1.x 2\ngamma: 3\n");
    auto settings = std::make_shared<TestSettings>();
    testing::internal::CaptureStdout();
    simple_serializer::deserialize(box(settings), path);
    const std::string console = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests for a prefix; the reason that follows the path is left open.
    EXPECT_EQ(console.rfind("Could not read file: " + path + ". ", 0), 0u) << console;
    EXPECT_EQ(settings->musicVolume, 5);
    EXPECT_FALSE(settings->isFullScreen);
    EXPECT_EQ(settings->gamma, 1.0f);
}

TEST(SettingsText, FailedWriteKeepsThePreviousFile)
{
    TempFolder folder;
    const std::string path = folder / "Config.txt";
    write_text_file(path, "musicVolume: 42\n");
    auto settings = std::make_shared<TestSettings>();
    // A null string makes the serializer fail partway, after the fields declared before
    // currentLanguage have been handled. Writing straight into Config.txt could by then have cost
    // the old content.
    settings->currentLanguage = nullptr;

    testing::internal::CaptureStdout();
    // With false the error is printed and the call returns; with true, as further down, the same
    // error reaches the caller. The old file has to survive both.
    simple_serializer::serialize(box(settings), path, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not write to file: " + path + ". Object reference not set to an instance of an object.\n");
    EXPECT_EQ(read_text_file(path), "musicVolume: 42\n");
    // Counts the entries of the folder: Config.txt and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);  // no temporary left

    EXPECT_THROW(simple_serializer::serialize(box(settings), path, true), NullReferenceException);
    EXPECT_EQ(read_text_file(path), "musicVolume: 42\n");
}

TEST(SettingsText, UnwritableFolderIsAWriteError)
{
    TempFolder folder;
    // The writer does not create a missing folder, so the file cannot be opened there, and with
    // true as the last argument this surfaces as an IOException.
    const std::string path = folder / "missing_folder/Config.txt";
    EXPECT_THROW(simple_serializer::serialize(box(std::make_shared<TestSettings>()), path, true), IOException);
}

}  // namespace

KEX_DEFINE_TYPES(ArrayOnly)
