/*
 * Checks a whole-file reader that takes a path and the largest size allowed. It looks at what the
 * path leads to before reading: a regular file within the bound is returned byte for byte, and
 * anything else raises an exception whose message names the path. Missing files, missing folders,
 * oversized files and things that are not regular files each have their own message.
 */
#include "core/regular_file.h"

#include "core/exceptions.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"
#include "support/thrown_message.h"
#include "support/unreadable_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

using test_support::message_of;

TEST(RegularFile, ReadsARegularFileWithinItsBoundWhole)
{
    TempFolder folder;
    const std::string path = folder / "file";
    // The explicit length keeps the embedded zero byte, where a plain literal would end at "a".
    // Three bytes against a bound of 3 also shows that the bound is inclusive.
    write_text_file(path, std::string("a\0b", 3));
    EXPECT_EQ(utils::read_regular_file(path, 3), std::string("a\0b", 3));
    write_text_file(path, "");
    EXPECT_EQ(utils::read_regular_file(path, 0), "");
    // Through a link to a regular file, too.
    write_text_file(folder / "target", "linked");
    std::filesystem::create_symlink(folder / "target", folder / "link");
    EXPECT_EQ(utils::read_regular_file(folder / "link", 100), "linked");
}

TEST(RegularFile, RefusesAFilePastItsBoundAMissingOneAndAFolder)
{
    TempFolder folder;
    const std::string path = folder / "file";
    write_text_file(path, "1234");
    EXPECT_EQ(message_of<IOException>([&] { utils::read_regular_file(path, 3); }),
              "4 bytes, more than a file of its kind can hold (3): '" + path + "'");
    EXPECT_EQ(message_of<FileNotFoundException>([&] { utils::read_regular_file(folder / "absent", 3); }),
              "Could not find file '" + folder / "absent" + "'.");
    // Here the parent folder is missing too, which is reported with a different exception type
    // than a missing last part.
    EXPECT_EQ(message_of<DirectoryNotFoundException>([&] { utils::read_regular_file(folder / "absent/file", 3); }),
              "Could not find a part of the path '" + folder / "absent/file" + "'.");
    EXPECT_EQ(message_of<IOException>([&] { utils::read_regular_file(folder.path().string(), 3); }),
              "Not a regular file: '" + folder.path().string() + "'");
}

// Each kind would cost gigabytes, never end or block: refused at once, in a
// process that the alarm ends should one hang.
TEST(RegularFile, RefusesEveryUnreadableKindAtOnceAndOpensEachWithoutWaiting)
{
    run_in_fresh_process([] {
        // SIGALRM ends a process that does not handle it, so a blocked open or read becomes a
        // failure after 60 seconds. The separate process keeps the alarm away from the other
        // tests.
        alarm(60);
        TempFolder folder;
        // 3 << 30 is 3221225472, too large for a 32-bit int, hence the int64_t.
        for (const auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) {
            SCOPED_TRACE(kind.name);
            const std::string path = folder / "file";
            kind.make(path);
            EXPECT_EQ(message_of<IOException>([&] { utils::read_regular_file(path, 1 << 20); }),
                      kind.regular ? "3221225472 bytes, more than a file of its kind can hold (1048576): '" + path + "'"
                                   : "Not a regular file: '" + path + "'");
            EXPECT_NO_THROW(utils::open_and_close_for_reading(path));
            // Frees the path, as the next kind is made under the same name.
            std::filesystem::remove(path);
        }
    });
}

}  // namespace
