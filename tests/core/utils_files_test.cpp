/*
 * Runs the file helpers against the real file system: dated names, atomic writes, removal of
 * left-over temporaries, deletion and creation with retries, copying and numbers in file names.
 * Files are written inside a TempFolder that belongs to the case. FakeFileEnvironment supplies the
 * clock and records waits and releases, so it has to be made before the helper under test is
 * called. Cases that change the locale or a resource limit run in a fresh process, because those
 * settings apply to the whole process.
 */
#include "core/utils_files.h"

#include "core/exceptions.h"
#include "support/fake_file_environment.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <locale>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::message_of;

// A file that exists and that nobody, not even root, may delete.
const std::string lockedFile = "/proc/self/status";
// Has to stay below lockedFile, since constants in one file are initialised in the order of their
// definition.
const std::string lockedReason = "Operation not permitted: '" + lockedFile + "'";

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so sorting is what makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DatedFileName, EveryMonthHasItsEnglishAbbreviationAndFieldsArePadded)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    const char* const expected[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Day, hour, minute and second have one digit each, so the expected names show the padding to
    // two. Months count from 1, hence month - 1 as the index.
    for (int32_t month = 1; month <= 12; ++month) {
        environment.now = {2027, month, 5, 9, 4, 7};
        EXPECT_EQ(utils::get_file_path_with_current_date(folder / "crash", ".txt"),
                  folder / ("crash_2027_" + std::string(expected[month - 1]) + "05_09h04m07s.txt"));
    }
    // Fields of two digits stay as they are, and an empty extension adds no dot.
    environment.now = {2026, 12, 15, 20, 50, 25};
    EXPECT_EQ(utils::get_file_path_with_current_date(folder / "dump", ""), folder / "dump_2026_Dec15_20h50m25s");
}

TEST(DatedFileName, MonthNamesStayEnglishUnderAnotherLocale)
{
    run_in_fresh_process([] {
        // The same locale goes by different names on different systems, so the first one that
        // setlocale accepts is used.
        const char* const germanLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
        const char* chosen = nullptr;
        for (const char* name : germanLocales)
            if (std::setlocale(LC_ALL, name)) {
                chosen = name;
                break;
            }
        if (!chosen) GTEST_SKIP() << "no German locale is installed";
        // setlocale changes only the C library, and this makes the locale the default for C++
        // streams too.
        std::locale::global(std::locale(chosen));
        TempFolder folder;
        FakeFileEnvironment environment({2027, 3, 5, 9, 4, 7});  // "Mär" in German
        EXPECT_EQ(utils::get_file_path_with_current_date(folder / "crash", ".txt"),
                  folder / "crash_2027_Mar05_09h04m07s.txt");
    });
}

TEST(DatedFileName, RelativePrefixBecomesFullPath)
{
    FakeFileEnvironment environment({2027, 3, 5, 9, 4, 7});
    EXPECT_EQ(utils::get_file_path_with_current_date("crash", ".txt"),
              (fs::current_path() / "crash_2027_Mar05_09h04m07s.txt").string());
    // A prefix ending in a separator names the folder of a file named by the date alone.
    EXPECT_EQ(utils::get_file_path_with_current_date("dumps/../reports/", ".bin"),
              (fs::current_path() / "reports/_2027_Mar05_09h04m07s.bin").string());
}

TEST(DatedFileName, TwoReportsInTheSameSecondKeepBothFiles)
{
    TempFolder folder;
    FakeFileEnvironment environment({2027, 3, 5, 9, 4, 7});
    const std::string first = utils::get_file_path_with_current_date(folder / "crash", ".txt");
    // A name counts as taken only once its file exists, so each report is written before the next
    // name is asked for. That way the second gets _2 and the third _3.
    write_text_file(first, "first report");
    const std::string second = utils::get_file_path_with_current_date(folder / "crash", ".txt");
    write_text_file(second, "second report");
    const std::string third = utils::get_file_path_with_current_date(folder / "crash", ".txt");

    EXPECT_EQ(second, folder / "crash_2027_Mar05_09h04m07s_2.txt");
    EXPECT_EQ(third, folder / "crash_2027_Mar05_09h04m07s_3.txt");
    EXPECT_EQ(read_text_file(first), "first report");
}

TEST(DatedFileName, FailureNamesTheArgumentsAndTheCause)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    // Linux file systems commonly allow 255 bytes for one name, so 300 characters make the system
    // refuse the path.
    const std::string prefix = folder / std::string(300, 'x');
    EXPECT_EQ(message_of([&] { utils::get_file_path_with_current_date(prefix, ".txt"); }).substr(0, 200),
              ("Failed get_file_path_with_current_date(" + prefix + ", .txt).\nFile name too long: '").substr(0, 200));
}

TEST(ReplaceFileAtomically, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    TempFolder folder;
    const std::string path = folder / "Save.bin";
    // The length is given because the leading zero byte would otherwise end the text at once: 1 +
    // 5 + 1 bytes make 7.
    utils::replace_file_atomically(path, std::string_view("\0first\xff", 7));
    EXPECT_EQ(read_text_file(path), std::string("\0first\xff", 7));

    // An unusual set of permissions, so finding it again after the replacement shows that it was
    // taken over from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    utils::replace_file_atomically(path, "2");
    EXPECT_EQ(read_text_file(path), "2");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Empty content leaves an empty file and does not remove it.
    utils::replace_file_atomically(path, "");
    EXPECT_EQ(read_text_file(path), "");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"Save.bin"});  // no temporary left
}

TEST(CreateFileAtomically, WritesANewFileButNeverReplacesOne)
{
    TempFolder folder;
    const std::string path = folder / "1.savebackup.bin";
    utils::create_file_atomically(path, "backup");
    EXPECT_EQ(read_text_file(path), "backup");
    EXPECT_EQ(message_of<IOException>([&] { utils::create_file_atomically(path, "other"); }), "File exists: '" + path + "'");
    EXPECT_EQ(read_text_file(path), "backup");
    // The refused second call must not leave a temporary behind either.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"1.savebackup.bin"});
}

TEST(ReplaceFileAtomically, AFailedWriteKeepsTheOldFileRemovesItsTemporaryAndIsAnIOException)
{
    // A file size limit makes the write itself fail (EFBIG) part-way.
    run_in_fresh_process([] {
        TempFolder folder;
        const std::string path = folder / "Config.txt";
        write_text_file(path, "old");
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns the error that the helper has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes for both the soft and the hard limit, far less than the 4096 written below.
        const rlimit limit{100, 100};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the reason, 15 characters long, is compared, and not the path after it.
        EXPECT_EQ(message_of<IOException>([&] { utils::replace_file_atomically(path, std::string(4096, 'n')); }).substr(0, 15),
                  "File too large:");
        EXPECT_EQ(read_text_file(path), "old");
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"Config.txt"});
    });

    // A folder in the way, and a missing folder.
    TempFolder folder;
    // The folder has content, and both have to survive the failed replacement.
    fs::create_directories(folder / "taken/inside");
    EXPECT_THROW(utils::replace_file_atomically(folder / "taken", "x"), IOException);
    EXPECT_TRUE(fs::is_directory(folder / "taken/inside"));
    // The parent folder is not created here, unlike in create_file and file_copy.
    EXPECT_EQ(message_of<IOException>([&] { utils::replace_file_atomically(folder / "absent/Config.txt", "x"); }).substr(0, 27),
              "No such file or directory: ");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"taken"});
}

TEST(ReplaceFileAtomically, WritersReplacingOneFileAtOnceNeverFailAndLeaveOneWholeContent)
{
    TempFolder folder;
    const std::string path = folder / "Config.txt";
    std::vector<std::thread> writers;
    // Atomic because the four threads may add to it at the same time.
    std::atomic<int> failures{0};
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 25; ++i) {
                try {
                    // Each writer has its own length and letter: writer 2 writes 1002 times c. The
                    // length found at the end therefore tells which letter must fill the whole
                    // file, and a mix of two writers would not match.
                    utils::replace_file_atomically(path, std::string(1000 + w, static_cast<char>('a' + w)));
                } catch (const std::exception&) {
                    // An exception that left the thread function would end the whole process, so
                    // failures are counted and checked after the join.
                    ++failures;
                }
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    const std::string content = read_text_file(path);
    // Stops the test before a shorter length would make w negative.
    ASSERT_GE(content.size(), 1000u);
    const int w = static_cast<int>(content.size()) - 1000;
    EXPECT_EQ(content, std::string(1000 + w, static_cast<char>('a' + w)));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"Config.txt"});
}

TEST(RemoveStrayTemporaries, OnlyTemporariesOfWritersThatNoLongerRunGo)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Leaves without running exit handlers or flushing the buffers copied from the parent.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process number as a zombie. Only
    // after this does the number stand for a writer that is gone.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string running = std::to_string(getpid());

    TempFolder folder;
    // Each name misses one condition for removal: the first has a running process and the others
    // lack a number or the name before it, have a letter in the process number, or go on after
    // .tmp.
    const std::vector<std::string> kept = {
        "Save.bin", "Config.txt." + running + "-0.tmp", "notes.tmp", "." + dead + "-4.tmp", "Save.bin." + dead + "a-3.tmp",
        "Save.bin." + dead + "-.tmp", "Save.bin.tmp", "Save.bin." + dead + "-3.tmp.old",
    };
    for (const std::string& name : kept) std::ofstream(folder / name) << "x";
    // Only these two files fit in full and name the ended process, which gives the count of 2
    // below.
    for (const std::string& name : {"Save.bin." + dead + "-3.tmp", "replay_1frames.ReplayData." + dead + "-12.tmp"})
        std::ofstream(folder / name) << "cut";
    // The name fits, but it is a folder, so it has to stay and is added to the expected names.
    fs::create_directory(folder / ("Replays." + dead + "-1.tmp"));

    EXPECT_EQ(utils::remove_stray_temporaries(folder.path()), 2);
    std::vector<std::string> expected = kept;
    expected.push_back("Replays." + dead + "-1.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(folder.path()), expected);
    // A missing folder counts as having nothing to remove and does not throw.
    EXPECT_EQ(utils::remove_stray_temporaries(folder / "missing"), 0);
}

TEST(DeleteFile, DeletesAnExistingFileAndIgnoresAMissingOne)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    write_text_file(folder / "a.txt", "x");
    const LogLinesSince logged;
    utils::delete_file(folder / "a.txt", 3);
    // A missing file counts as success at once, so nothing is logged and no retry is waited for.
    utils::delete_file(folder / "missing.txt", 3);
    EXPECT_TRUE(logged.lines().empty());
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_TRUE(environment.waits.empty());
}

TEST(DeleteFile, LockedFileIsRetriedLoggedAsErrorsAndReported)
{
    run_in_fresh_process([] {
        const LogListenerRecorder listener;
        FakeFileEnvironment environment;
        const LogLinesSince stored;

        const std::string message = message_of([] { utils::delete_file(lockedFile, 3); });

        // The final message carries one such line for each failed attempt, so three attempts give
        // three lines after the headline.
        const std::string attempt = " try deleting " + lockedReason + "\n";
        EXPECT_EQ(message,
                  "Could not delete file " + lockedFile + " after 3 attempts.\n" + attempt + attempt + attempt);
        const LoggedCall call{"", "Could not delete file " + lockedFile + ". " + lockedReason, utils::LogImportanceEnum::error};
        EXPECT_EQ(listener.calls(), (std::vector<LoggedCall>{call, call, call}));
        EXPECT_EQ(stored.lines(), std::vector<std::string>(3, "[] " + call.message));
        // A wait and a release follow each failed attempt, the last one included.
        EXPECT_EQ(environment.waits, (std::vector<int32_t>{1000, 1000, 1000}));
        EXPECT_EQ(environment.releases, 3);
    });
}

TEST(DeleteFile, NoAttemptsFailsAtOnce)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    write_text_file(folder / "a.txt", "x");
    // With no attempts there is no reason to list, so the message ends after its headline and the
    // file stays.
    EXPECT_EQ(message_of([&] { utils::delete_file(folder / "a.txt", 0); }),
              "Could not delete file " + (folder / "a.txt") + " after 0 attempts.\n");
    EXPECT_TRUE(fs::exists(folder / "a.txt"));
    EXPECT_TRUE(environment.waits.empty());
}

TEST(CreateFile, CreatesFoldersReplacesOldFileAndOpensForReadAndWrite)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    const std::string path = folder / "saves/slot1/game.sav";
    // Made by hand only because the old file needs a place. The creation of folders is covered by
    // the deep/er path below.
    fs::create_directories(folder / "saves/slot1");
    // Longer than the new content, so remains of it would show if the file were only written over.
    write_text_file(path, "old content that must go");
    {
        // The inner block closes the stream, so its content is on disk before the file is read
        // again.
        std::fstream file = utils::create_file(path, 2);
        file << "new";
        // A file stream needs a seek between writing and reading, and this one also goes back to
        // the start.
        file.seekg(0);
        std::string back;
        file >> back;
        EXPECT_EQ(back, "new");
    }
    EXPECT_EQ(read_text_file(path), "new");

    std::fstream fresh = utils::create_file(folder / "deep/er/x.bin", 1);
    EXPECT_TRUE(fresh.is_open());
    EXPECT_TRUE(fs::is_regular_file(folder / "deep/er/x.bin"));
    EXPECT_TRUE(environment.waits.empty());
}

TEST(CreateFile, NoAttemptsCreatesTheFolderThenFails)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    const std::string path = folder / "new/x.txt";
    // The folder is made before the first attempt, so it appears even though no attempt is allowed
    // and no file is created.
    EXPECT_EQ(message_of([&] { utils::create_file(path, 0); }),
              "Could not create file " + path + " after 0 attempts.\n");
    EXPECT_TRUE(fs::is_directory(folder / "new"));
    EXPECT_FALSE(fs::exists(path));
}

TEST(CreateFile, FailedAttemptsAreRecordedForDeletionAndForCreation)
{
    TempFolder folder;
    FakeFileEnvironment environment;
    const LogLinesSince stored;
    // The old file cannot be deleted, so both attempts end there, and the reasons speak of
    // deleting although the call was to create.
    const std::string locked = message_of([] { utils::create_file(lockedFile, 2); });
    // A folder in the way: there is nothing to delete, but the file cannot be created.
    fs::create_directories(folder / "busy/inner");
    const std::string blocked = message_of([&] { utils::create_file(folder / "busy", 1); });

    const std::string attempt = " try deleting " + lockedReason + "\n";
    EXPECT_EQ(locked, "Could not create file " + lockedFile + " after 2 attempts.\n" + attempt + attempt);
    const std::string busyReason = "Is a directory: '" + (folder / "busy") + "'";
    // The reason stands without the words about deleting, which tells a failure to create from a
    // failure to delete.
    EXPECT_EQ(blocked, "Could not create file " + (folder / "busy") + " after 1 attempts.\n" + busyReason + "\n");
    const std::string line = "[] Could not create file " + lockedFile + ". " + lockedReason;
    EXPECT_EQ(stored.lines(),
              (std::vector<std::string>{line, line, "[] Could not create file " + (folder / "busy") + ". " + busyReason}));
    // Two attempts on the locked file and one on the folder make three.
    EXPECT_EQ(environment.waits.size(), 3u);
    EXPECT_EQ(environment.releases, 3);
}

TEST(FileCopy, CreatesTheDestinationFolderAndOverwritesOnlyWhenAsked)
{
    TempFolder folder;
    write_text_file(folder / "a.txt", "A");
    write_text_file(folder / "b.txt", "B");
    utils::file_copy(folder / "a.txt", folder / "out/sub/a.txt", false);
    EXPECT_EQ(read_text_file(folder / "out/sub/a.txt"), "A");

    // The target exists by now, so the same call that worked above is refused and the old content
    // stays.
    EXPECT_THROW(utils::file_copy(folder / "b.txt", folder / "out/sub/a.txt", false), IOException);
    EXPECT_EQ(read_text_file(folder / "out/sub/a.txt"), "A");
    utils::file_copy(folder / "b.txt", folder / "out/sub/a.txt", true);
    EXPECT_EQ(read_text_file(folder / "out/sub/a.txt"), "B");
    // Overwriting is allowed here, so the missing source is what makes it fail.
    EXPECT_THROW(utils::file_copy(folder / "missing.txt", folder / "c.txt", true), IOException);
}

TEST(CopyWholeDirectory, CopiesTreeWithEmptyFoldersAndSkipsExcludedEndings)
{
    TempFolder folder;
    fs::create_directories(folder / "src/sub");
    fs::create_directories(folder / "src/empty/deeper");
    write_text_file(folder / "src/a.txt", "a");
    write_text_file(folder / "src/sub/b.txt", "b");
    write_text_file(folder / "src/c.tmp", "c");
    fs::create_directories(folder / "dst");
    // Already in the destination, to show that the copy overwrites files there without being
    // asked.
    write_text_file(folder / "dst/a.txt", "stale");

    // The slash at the end of the source must not change where the files land.
    utils::copy_whole_directory(folder / "src/", folder / "dst", Array<std::string>{".tmp"});

    EXPECT_EQ(read_text_file(folder / "dst/a.txt"), "a");
    EXPECT_EQ(read_text_file(folder / "dst/sub/b.txt"), "b");
    EXPECT_FALSE(fs::exists(folder / "dst/c.tmp"));
    EXPECT_TRUE(fs::is_directory(folder / "dst/empty/deeper"));

    // A missing list of endings excludes nothing, so the .tmp file is copied this time.
    utils::copy_whole_directory(folder / "src", folder / "all", Array<std::string>());
    EXPECT_TRUE(fs::exists(folder / "all/c.tmp"));
}

TEST(CopyWholeDirectory, OnlyTheLeadingSourceFolderIsReplaced)
{
    // A sub-folder chain that spells the source path again must keep its name.
    TempFolder folder;
    const fs::path source = folder.path() / "src";
    // relative_path drops the leading slash so that the path can be appended. If the source were
    // /t/src, this would be /t/src/mirror/t/src, and replacing each occurrence of the source path
    // would lose the inner one.
    const fs::path echo = source / "mirror" / source.relative_path();
    fs::create_directories(echo);
    write_text_file((echo / "f.txt").string(), "f");

    utils::copy_whole_directory(source.string(), folder / "dst", Array<std::string>());

    EXPECT_EQ(read_text_file((folder.path() / "dst/mirror" / source.relative_path() / "f.txt").string()), "f");
}

TEST(DeleteWholeDirectory, DeletesTreeAndIgnoresMissingFolder)
{
    TempFolder folder;
    fs::create_directories(folder / "gone/a/b");
    write_text_file(folder / "gone/a/b/f.txt", "f");
    utils::delete_whole_directory(folder / "gone");
    EXPECT_FALSE(fs::exists(folder / "gone"));
    EXPECT_NO_THROW(utils::delete_whole_directory(folder / "never"));
}

TEST(CopyWholeDirectory, DestinationInsideTheSourceIsCopiedIntoOnce)
{
    TempFolder folder;
    fs::create_directories(folder / "src/sub");
    write_text_file(folder / "src/a.txt", "a");
    write_text_file(folder / "src/sub/b.txt", "b");

    // The copy writes into the tree it reads from, so it must not pick up its own output and go on
    // without end.
    utils::copy_whole_directory(folder / "src", folder / "src/backup", Array<std::string>());

    EXPECT_EQ(read_text_file(folder / "src/backup/a.txt"), "a");
    EXPECT_EQ(read_text_file(folder / "src/backup/sub/b.txt"), "b");
    // An empty backup folder inside the copy is tolerated, but neither a further level nor a file
    // in it.
    EXPECT_FALSE(fs::exists(folder / "src/backup/backup/backup"));
    EXPECT_FALSE(fs::exists(folder / "src/backup/backup/a.txt"));
}

TEST(DeleteWholeDirectory, AFailedDeletionIsTriedOnceMoreAfterAShortWait)
{
    // Entries of the process file system cannot be removed, not even by root.
    FakeFileEnvironment environment;
    // The second failure is the one reported: a single wait of 100 lies between the two tries, and
    // nothing is released, unlike in delete_file.
    EXPECT_THROW(utils::delete_whole_directory("/proc/self/fdinfo"), IOException);
    EXPECT_EQ(environment.waits, (std::vector<int32_t>{100}));
    EXPECT_EQ(environment.releases, 0);
}

TEST(FileNumber, TrailingDigitsOfTheNameWithoutFolderAndExtension)
{
    // Only the digits that close the name count: a1b22 gives 22, and the 7 of a folder is ignored.
    // Without such digits the answer is -1, as it is above 2147483647, the largest int32_t. The
    // limit concerns the value and not the number of digits, so a long run of zeros before a 5
    // still gives 5.
    const struct {
        const char* path;
        int32_t number;
    } cases[] = {
        {"frames/run_0042.png", 42},  {"12.png", 12},          {"abc.png", -1},
        {"img99999999999.png", -1},   {"img2147483647.png", 2147483647},
        {"img2147483648.png", -1},    {"x/7/frame.png", -1},   {"a1b22", 22},
        {"000000000000000005.png", 5}, {"dir/", -1},           {"", -1},
    };
    // The path is added to the failure message to tell which row went wrong.
    for (const auto& c : cases) EXPECT_EQ(utils::get_file_number(c.path), c.number) << c.path;
}

TEST(FileNumber, ArrayKeepsOrderAndMissingGivesEmpty)
{
    // A name without a number keeps its place as -1, so positions in the result match those in the
    // input.
    const Array<int32_t> numbers = utils::file_array_to_image_id_array(Array<std::string>{"a/1.png", "b.png", "c3.png"});
    EXPECT_EQ(std::vector<int32_t>(numbers.begin(), numbers.end()), (std::vector<int32_t>{1, -1, 3}));
    EXPECT_EQ(utils::file_array_to_image_id_array(Array<std::string>()).Length(), 0);
    EXPECT_EQ(utils::file_array_to_image_id_array(Array<std::string>(0)).Length(), 0);
}
