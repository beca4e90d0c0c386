/*
 * Turns boxed values into indented text and compares the whole output, so spacing, field order and
 * line ends all count. The records declared here describe their fields through macros, and the
 * dumper walks those descriptions from a boxed root. Most tests capture the text in a string
 * through the local helper, while two go through the function that writes a file.
 */
#include "persistence/text_dump.h"

#include "core/dictionary.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "persistence/type_of.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include "persistence/type_definition.h"


class R {
public:
    int32_t count = 3;
    String label;
    List<int32_t> items = List<int32_t>::make();
    List<FixVec2> points = List<FixVec2>::make();
    bool on = true;
};
KEX_CLASS(R,
    KEX_FIELD(1, count),
    KEX_FIELD(2, label),
    KEX_FIELD(3, items),
    KEX_FIELD(4, points),
    KEX_FIELD(5, on))

enum class DumpModeEnum : int32_t { idle, running };
KEX_ENUM(DumpModeEnum, idle, running)

struct DumpValues {
    DumpModeEnum mode = DumpModeEnum::running;
    // No enumerator has the value 7, so the dump falls back to the number where mode prints its
    // name.
    DumpModeEnum undeclared = static_cast<DumpModeEnum>(7);
    float speed = 0.1f;
    double ratio = -2.5e-7;
    String text = "a: b";
    Dictionary<String, int32_t> scores = Dictionary<String, int32_t>::make();
    // Unlike the dictionary above, this list is not created here; the test assigns one before
    // adding to it.
    List<List<int32_t>> nested;
    int32_t hidden = 4;
    int64_t big = -9000000000;
};
KEX_STRUCT(DumpValues,
    KEX_FIELD(1, mode),
    KEX_FIELD(2, undeclared),
    KEX_FIELD(3, speed),
    KEX_FIELD(4, ratio).label("ratio of things"),
    KEX_FIELD(5, text),
    KEX_FIELD(6, scores),
    KEX_FIELD(7, nested),
    KEX_FIELD(8, hidden).yaml(false),
    KEX_FIELD(9, big))

namespace {

std::string dump(const Object& obj)
{
    std::ostringstream out;
    reflection::internal_text_serialize_to_file(out, obj, String(), "", true);
    return out.str();
}

TEST(TextDump, RecordWithNestedValueRecordsToFile)
{
    TempFolder folder;
    auto record = std::make_shared<R>();
    // The raw integers in the expected text have 16 fraction bits, so 1 appears as 1 * 65536 =
    // 65536.
    record->points.Add(FixVec2(Fix::from_int(1), Fix::from_int(0)));
    reflection::text_serialize_to_file(folder / "dump.txt", box(record), false);
    EXPECT_EQ(read_text_file(folder / "dump.txt"),
              "!R\n"
              "  count: 3\n"
              "  label: null\n"
              "  items: empty\n"
              "  points: \n"
              "    - !FixVec2\n"
              "        x: !Fix\n"
              "          raw: 65536\n"
              "        y: !Fix\n"
              "          raw: 0\n"
              "  on: True\n");
}

TEST(TextDump, ScalarTextsLabelsAndNestedLists)
{
    DumpValues values;
    values.scores.Add("a", 1);
    values.nested = List<List<int32_t>>::make();
    values.nested.Add(List<int32_t>::make());
    values.nested.Add(List<int32_t>::make());
    values.nested[1].Add(5);
    using Scores = Dictionary<String, int32_t>;
    // A dictionary is written as its type's full name and its entries are left out, so the pair
    // added above does not appear. Asking the type for the name keeps the expectation independent
    // of its spelling.
    const std::string scoresText = type_of<Scores>()->fullName.str();
    EXPECT_EQ(dump(box(values)),
              "!DumpValues\n"
              "  mode: running\n"
              "  undeclared: 7\n"
              "  speed: 0.1\n"
              "  ratio of things: -2.5E-07\n"
              "  text: a: b\n"
              "  scores: " + scoresText + "\n"
              "  nested: \n"
              "    - empty\n"
              "    - \n"
              "        - 5\n"
              "  hidden: 4\n"
              "  big: -9000000000\n");
}

TEST(TextDump, RootsThatAreNoRecord)
{
    EXPECT_EQ(dump(Object()), "null\n");
    List<int32_t> list = List<int32_t>::make();
    list.Add(1);
    list.Add(2);
    // The list starts on a new line even as root, just as it does after a field name, which
    // explains the leading line break. An empty array stays on one line as "empty".
    EXPECT_EQ(dump(box(list)), std::string("\n  - 1\n  - 2\n"));
    EXPECT_EQ(dump(box(Array<int32_t>(0))), "empty\n");
}

TEST(TextDump, FileThatCannotBeCreatedIsAnError)
{
    TempFolder folder;
    // The folder "no" was never created inside the new temporary folder, so opening the file
    // fails.
    EXPECT_THROW(reflection::text_serialize_to_file(folder / "no/dump.txt", box(std::make_shared<R>()), true), IOException);
}

}  // namespace

KEX_DEFINE_TYPES(R, DumpModeEnum, DumpValues)
