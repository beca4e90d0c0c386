/*
 * Checks the entry points that write and read records in memory, in files and as save games, with
 * a fake serializer behind them. The cases cover which argument is reported as null, what a failed
 * write leaves on disk, and how damaged input reaches the caller. Save-game cases redirect
 * XDG_DATA_HOME, a setting of the whole process, so these tests must not run side by side in
 * threads.
 */
#include "persistence/serialization_entry_points.h"

#include "support/fake_file_environment.h"
#include "support/fake_serializer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Turns the outcome into text so that a test can compare the argument name directly. Exceptions
// other than ArgumentNullException pass through, and a call that returns normally gives a marker
// no argument is named like.
std::string name_of_null_argument(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ArgumentNullException& error) {
        return error.ParamName();
    }
    return "(no error)";
}

std::shared_ptr<SaveRecord> make_record(int32_t first, int32_t second)
{
    auto record = std::make_shared<SaveRecord>();
    record->first = first;
    record->second = second;
    return record;
}

// Points the save folder at a temporary folder for the life of the object.
class TempSaveFolder {
public:
    TempSaveFolder()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied before setenv, which may invalidate the pointer getenv returned. An optional is
        // needed because an unset variable and an empty one are restored differently.
        if (old) _saved = old;
        setenv("XDG_DATA_HOME", _folder.path().c_str(), 1);
        std::filesystem::create_directories(saveFolder());
    }
    // The body runs before the members are destroyed, so the variable is restored while the
    // temporary folder still exists.
    ~TempSaveFolder()
    {
        if (_saved) setenv("XDG_DATA_HOME", _saved->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    // The last part must match the folder name the code under test appends to XDG_DATA_HOME, or
    // the report would be looked for in the wrong place.
    std::filesystem::path saveFolder() const { return _folder.path() / "Kexorin 4 Save and Config"; }

private:
    TempFolder _folder;
    std::optional<std::string> _saved;
};

TEST(EntryPoints, NullArgumentsAreNamedInArgumentOrder)
{
    FakeSerializer fake;
    std::ostringstream out;
    // Both arguments are null here, so the answer "stream" shows which one is checked first.
    EXPECT_EQ(name_of_null_argument([] { reflection::bin_serialize(nullptr, Object()); }), "stream");
    EXPECT_EQ(name_of_null_argument([&] { reflection::bin_serialize(&out, Object()); }), "obj");
    EXPECT_EQ(name_of_null_argument([] { reflection::bin_serialize_to_file(std::nullopt, Object()); }), "filePath");
    EXPECT_EQ(name_of_null_argument([] { reflection::bin_serialize_to_file("x.bin", Object()); }), "obj");
    // The in-memory variant differs: a null object gives a null array instead of an exception.
    EXPECT_TRUE(reflection::bin_serialize_to_memory(Object()).is_null());
}

TEST(EntryPoints, MemoryRoundTripAndEmptyMessage)
{
    FakeSerializer fake;
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(make_record(5, -1)));
    // Field 1 takes a tag byte and one byte for 5. Field 2 takes a tag byte and ten more, since a
    // negative int32 is written as a 64-bit varint: 2 + 11 = 13.
    ASSERT_EQ(bytes.Length(), 13);
    const auto read = unbox<std::shared_ptr<SaveRecord>>(reflection::bin_deserialize(bytes, type_of<SaveRecord>()));
    EXPECT_EQ(read->first, 5);
    EXPECT_EQ(read->second, -1);

    // Zeros are not written, so the message is empty, yet the array is not null.
    const Array<uint8_t> empty = reflection::bin_serialize_to_memory(box(make_record(0, 0)));
    ASSERT_FALSE(empty.is_null());
    EXPECT_EQ(empty.Length(), 0);
    // Reading no bytes leaves a new record at its initial values, 1 and 2, not at the zeros that
    // were serialized.
    const auto fresh = reflection::bin_deserialize<std::shared_ptr<SaveRecord>>(std::make_shared<MemoryStream>(empty));
    EXPECT_EQ(fresh->first, 1);
    EXPECT_EQ(fresh->second, 2);

    const auto clone = reflection::protobuf_deep_clone(make_record(7, 8));
    EXPECT_EQ(clone->first, 7);
    EXPECT_EQ(clone->second, 8);
}

TEST(EntryPoints, FileWriteCutsTheOldTailAndReadsBack)
{
    FakeSerializer fake;
    TempFolder folder;
    const std::string path = folder / "Save.bin";
    write_text_file(path, std::string(100, 'x'));
    reflection::bin_serialize_to_file(path, box(make_record(3, 4)));
    // The length is given explicitly: four bytes remain of the former hundred, with 3 after the
    // tag of field 1 and 4 after the tag of field 2.
    EXPECT_EQ(read_text_file(path), std::string("\x08\x03\x10\x04", 4));

    const auto read = unbox<std::shared_ptr<SaveRecord>>(reflection::bin_deserialize_from_file(path, type_of<SaveRecord>()));
    EXPECT_EQ(read->first, 3);
    EXPECT_EQ(read->second, 4);
    EXPECT_THROW(reflection::bin_deserialize_from_file(folder / "absent.bin", type_of<SaveRecord>()), FileNotFoundException);
}

TEST(EntryPoints, AFailedFileWriteLeavesThePreviousFile)
{
    FakeSerializer fake;
    TempFolder folder;
    const std::string path = folder / "Save.bin";
    write_text_file(path, "previous");
    EXPECT_THROW(reflection::bin_serialize_to_file(folder / "absent/Save.bin", box(make_record(3, 4))), IOException);
    // Some output is produced before the error, so the check below fails if serialized bytes reach
    // the target file before serialization has succeeded.
    reflection::delegate_serialize = [](std::ostream& stream, const Object&) {
        stream << "part";
        throw FormatException("cannot write");
    };
    EXPECT_THROW(reflection::bin_serialize_to_file(path, box(make_record(3, 4))), FormatException);
    EXPECT_EQ(read_text_file(path), "previous");
}

TEST(EntryPoints, NoThrowReadTurnsReadingErrorsIntoText)
{
    FakeSerializer fake;
    TempFolder folder;
    const std::string path = folder / "bad.bin";
    write_text_file(path, std::string("\x08\x09\x17", 3));  // field 2 with wire type 7
    auto record = make_record(0, 0);
    const std::optional<std::string> error = reflection::bin_deserialize_from_file_to_object_no_throw_deserialize_error(path, box(record));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("FormatException "), std::string::npos) << *error;
    // The first field was read before the bad tag, so the caller's record is left partly changed
    // even though the call returned an error text.
    EXPECT_EQ(record->first, 9);

    write_text_file(path, std::string("\x08\x06", 2));
    EXPECT_EQ(reflection::bin_deserialize_from_file_to_object_no_throw_deserialize_error(path, box(record)), std::nullopt);
    EXPECT_EQ(record->first, 6);
    // The no-throw promise covers reading errors alone; a file that is not there still raises.
    EXPECT_THROW(reflection::bin_deserialize_from_file_to_object_no_throw_deserialize_error(folder / "absent.bin", box(record)),
                 FileNotFoundException);
}

// A damaged save game leaves a dated report beside it and is reported to the
// caller, which must not mistake the partly read record for the save game.
TEST(EntryPoints, DamagedSaveGameIsReportedAndRaised)
{
    FakeSerializer fake;
    // A fixed time makes the report's file name predictable; month 12 appears in it as Dec.
    FakeFileEnvironment clock({2026, 12, 15, 21, 10, 50});
    TempSaveFolder saveFolder;
    auto record = make_record(0, 2);

    try {
        reflection::bin_deserialize_save_game_from_bytes_to_object(std::string("\x08\x09\x17", 3), box(record));
        FAIL() << "the damaged save game was taken as read";
    } catch (const FormatException& error) {
        // Asserted before the element is used. The same text must appear in three places: the
        // raised exception, the reported error and the report file.
        ASSERT_EQ(fake.reportedErrors.size(), 1u);
        EXPECT_EQ(error.what(), fake.reportedErrors[0]);
    }
    EXPECT_EQ(record->first, 9);   // read before the damage
    EXPECT_EQ(record->second, 2);  // kept
    const auto report = saveFolder.saveFolder() / "save_game_load_error_2026_Dec15_21h10m50s.txt";
    ASSERT_TRUE(std::filesystem::exists(report));
    EXPECT_EQ(read_text_file(report.string()), fake.reportedErrors[0]);
}

TEST(EntryPoints, SaveGameReadPassesOtherOutcomesThrough)
{
    FakeSerializer fake;
    TempSaveFolder saveFolder;
    auto record = make_record(0, 0);
    // Ends inside field 2.
    EXPECT_THROW(reflection::bin_deserialize_save_game_from_bytes_to_object(std::string("\x08\x09\x10", 3), box(record)),
                 EndOfStreamException);

    reflection::bin_deserialize_save_game_from_bytes_to_object(std::string("\x08\x04", 2), box(record));
    EXPECT_EQ(record->first, 4);
    // Neither the cut-off read nor the good one has left a report behind.
    EXPECT_TRUE(std::filesystem::is_empty(saveFolder.saveFolder()));
}

TEST(EntryPoints, ReportThatCannotBeWrittenIsSwallowed)
{
    TempFolder folder;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // The folder is named but not created, so the report has nowhere to go.
    setenv("XDG_DATA_HOME", (folder / "missing").c_str(), 1);
    // A non-fatal check, so the lines that restore the variable run even when it fails.
    EXPECT_NO_THROW(reflection::deserialize_silent_exception("text"));
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST(EntryPoints, MissingInstalledFunctionsAndInstantiate)
{
    // The installed function is global state shared with other tests, so it is kept and put back
    // after the check.
    const auto saved = reflection::delegate_deserialize;
    reflection::delegate_deserialize = nullptr;
    EXPECT_THROW(reflection::bin_deserialize(Array<uint8_t>(0), type_of<SaveRecord>()), InvalidOperationException);
    reflection::delegate_deserialize = saved;
    EXPECT_THROW(reflection::bin_instantiate<std::shared_ptr<SaveRecord>>("uid", true), NotImplementedException);
}

}  // namespace
