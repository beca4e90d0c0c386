/*
 * Checks the common stream behaviour of MemoryStream over an array and FileStream over a path:
 * reading, seeking, end of data and closing. Both move a position forward as they read and refuse
 * further use once closed. Constructor failures are told apart by exception type and message.
 */
#include "core/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

TEST(MemoryStream, ReadsSeeksAndRefusesUseAfterClose)
{
    MemoryStream stream(Array<uint8_t>{1, 2, 3, 4, 5});
    uint8_t buffer[8] = {};
    // The second argument is an offset into the buffer, so the bytes land in slots 1 to 3 and slot
    // 0 is untouched.
    EXPECT_EQ(stream.Read(buffer, 1, 3), 3);
    EXPECT_EQ(buffer[1], 1);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.max_remaining(), 2);
    EXPECT_EQ(stream.Read(buffer, 0, 8), 2);  // short read only at the end
    EXPECT_EQ(stream.Read(buffer, 0, 8), 0);
    EXPECT_EQ(stream.ReadByte(), -1);
    stream.set_Position(4);
    EXPECT_EQ(stream.ReadByte(), 5);
    EXPECT_THROW(stream.set_Position(6), ArgumentOutOfRangeException);
    EXPECT_THROW(stream.Read(nullptr, 0, 1), ArgumentNullException);

    stream.set_Position(0);
    // The buffer has room for 6, so it is the stream's 5 bytes that fall short. Read would return
    // 5 here, but read_exactly raises.
    EXPECT_THROW(stream.read_exactly(buffer, 6), IOException);

    stream.Close();
    // A second Close has no effect and does not raise.
    stream.Close();
    EXPECT_FALSE(stream.CanRead());
    EXPECT_THROW(stream.Read(buffer, 0, 1), InvalidOperationException);
    EXPECT_THROW(MemoryStream(Array<uint8_t>()), ArgumentNullException);
}

TEST(FileStream, ReadsAFileAndNamesWhatIsMissing)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kex_stream_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.bin").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened below.
    std::ofstream(path, std::ios::binary) << "hello";

    FileStream stream(path);
    EXPECT_EQ(stream.Length(), 5);
    uint8_t buffer[5] = {};
    stream.set_Position(1);
    stream.read_exactly(buffer, 4);
    EXPECT_EQ(buffer[0], 'e');
    EXPECT_EQ(stream.Position(), 5);
    stream.Close();
    EXPECT_FALSE(stream.CanSeek());
    EXPECT_THROW(stream.Length(), InvalidOperationException);

    try {
        FileStream missing((folder / "absent.bin").string());
        // Reached only if the constructor did not throw.
        FAIL();
    } catch (const FileNotFoundException& e) {
        EXPECT_EQ(e.message(), "Could not find file '" + (folder / "absent.bin").string() + "'.");
    }
    try {
        FileStream missing((folder / "absent" / "x.bin").string());
        FAIL();
    } catch (const DirectoryNotFoundException& e) {
        EXPECT_EQ(e.message(), "Could not find a part of the path '" + (folder / "absent" / "x.bin").string() + "'.");
    }
    EXPECT_THROW(FileStream(folder.string()), IOException);
    std::filesystem::remove_all(folder);
}
