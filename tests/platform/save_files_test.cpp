/*
 * Exercises saving and loading of the save game and the settings in a temporary folder whose clock
 * the tests set. A save writes "Save.temp.bin" and "Save.bin", plus a dated backup when the newest
 * one is more than a day old. A load reads into a live record; if "Save.bin" does not read, a
 * message box offers the other copies, newest first, until one reads or the player exits. Tests
 * script that loop by listing the buttons to press, then check the files and the record. Settings
 * have no such box: bad lines are skipped and an unreadable file is set aside.
 */
#include "platform/save_files.h"

#include "core/exceptions.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "schema/configuration.h"
#include "schema/save_game.h"
#include "framework/xna_fatal_box.h"
#include "support/asset_test_records.h"
#include "support/log_capture.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/fresh_process.h"
#include "support/unreadable_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// gtest builds a new fixture for each test, so the folder and its clock start over every time, and
// SetUp puts default settings in the global that the loads are given.
class SaveFiles : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        program::config = std::make_shared<Configuration>();
    }
    void TearDown() override { program::config = nullptr; }

    // Sorted by name because a directory iterator gives its entries in no set order. The suffix
    // must end the name, so "x.savebackup.bin.tmp-1" is not listed.
    std::vector<std::string> backups() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path("")))
            if (entry.path().filename().string().ends_with(".savebackup.bin")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A file in the save folder whose last write time is `age` before now.
    void write_aged(const std::string& name, const std::string& bytes, std::chrono::system_clock::duration age) const
    {
        write_text_file(folder.path(name), bytes);
        // The time is set after the bytes, as writing them would stamp the file with the real
        // present. It counts back from folder.now, and from_sys converts it because the filesystem
        // library keeps its times on file_clock.
        fs::last_write_time(folder.path(name), std::chrono::file_clock::from_sys(folder.now - age));
    }

    // Gives the bytes a save of this record should put on disk, for comparing with files or for
    // planting a good copy. It works on a copy because box needs a shared pointer and the argument
    // is a plain reference.
    static std::string saved_bytes(const SaveGame& save)
    {
        const auto copy = std::make_shared<SaveGame>(save);
        const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(copy));
        // The length is passed along because the bytes may hold zeros, at which a plain C string
        // would end.
        return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.Length()));
    }

    TestSaveFolder folder;
};

const std::string corrupt = "\x0A\x05\x01";  // a field cut short

TEST_F(SaveFiles, TheFirstSaveOfAProcessMakesABackupNamedByItsFileTime)
{
    folder.now = std::chrono::system_clock::time_point{};  // 1970-01-01 00:00 UTC
    const auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = 12;
    platform::save_save_game(box(save));
    // The name counts steps of 100 nanoseconds from the start of 1601. 1970 began 11644473600
    // seconds later, and times 10000000 that is the number here.
    EXPECT_EQ(backups(), (std::vector<std::string>{"116444736000000000.savebackup.bin"}));
    const std::string bytes = saved_bytes(*save);
    EXPECT_EQ(read_text_file(folder.path("Save.bin")), bytes);
    EXPECT_EQ(read_text_file(folder.path("Save.temp.bin")), bytes);
    EXPECT_EQ(read_text_file(folder.path("116444736000000000.savebackup.bin")), bytes);

    // The backup is one hour old at this save, so none is added. The 24 hours added further down
    // make it 25 hours old, past the limit of a day.
    folder.now += 1h;
    platform::save_save_game(box(save));
    EXPECT_EQ(backups().size(), 1u);
    folder.now += 24h;
    platform::save_save_game(box(save));
    EXPECT_EQ(backups().size(), 2u);
    // No temporary is left behind.
    for (const auto& entry : fs::directory_iterator(folder.path("")))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(SaveFiles, ABackupIsMadeOnlyWhenTheNewestIsMoreThanADayOld)
{
    const auto save = std::make_shared<SaveGame>();
    const std::string bytes = saved_bytes(*save);
    write_text_file(folder.path("Save.bin"), bytes);
    for (const bool recentToo : {true, false}) {
        SCOPED_TRACE(recentToo);
        // The first round leaves a backup of 10 hours behind, which would keep the second round
        // from making a new one.
        for (const std::string& name : backups()) fs::remove(folder.path(name));
        write_aged("1.savebackup.bin", bytes, 30h);
        if (recentToo) write_aged("2.savebackup.bin", bytes, 10h);
        platform::initial_load_config_and_optionaly_save(box(save), box(program::config));
        platform::save_save_game(box(save));
        const std::vector<std::string> found = backups();
        // Both rounds end with two backups. With ages of 30 and 10 hours the newest is recent and
        // nothing is added; with the one of 30 hours alone, the save adds a new one.
        ASSERT_EQ(found.size(), 2u);
        // A new backup's long number cannot sort before this one, because a dot comes before the
        // digits in the sort order.
        EXPECT_EQ(found[0], "1.savebackup.bin");
        EXPECT_EQ(found[1] == "2.savebackup.bin", recentToo);
    }
}

TEST_F(SaveFiles, AFailedBackupIsLoggedCountsTheSaveAndIsTriedAgain)
{
    folder.now = std::chrono::system_clock::time_point{};
    // A directory under the name the backup will get makes writing that file fail, while
    // "Save.bin" and "Save.temp.bin" can still be written.
    fs::create_directory(folder.path("116444736000000000.savebackup.bin"));  // the name is taken
    const auto save = std::make_shared<SaveGame>();
    const LogLinesSince logged;
    EXPECT_NO_THROW(platform::save_save_game(box(save)));
    EXPECT_TRUE(fs::exists(folder.path("Save.bin")));
    ASSERT_FALSE(logged.lines().empty());
    EXPECT_NE(logged.lines().back().find("Could not create a save backup: "), std::string::npos);
    // The clock must move, or the next backup would want the same taken name. One minute is
    // 600000000 steps, which turns 116444736000000000 into the name expected below. A minute is
    // also far less than a day, so the backup appears because the failed one was not counted as
    // made.
    folder.now += 1min;
    platform::save_save_game(box(save));
    EXPECT_TRUE(fs::is_regular_file(folder.path("116444736600000000.savebackup.bin")));
}

TEST_F(SaveFiles, AFailedWriteOfTheSaveGameRaisesAndKeepsTheOldFile)
{
    const auto save = std::make_shared<SaveGame>();
    // An empty object is refused outright, before there is any file to compare.
    EXPECT_THROW(platform::save_save_game(Object()), ArgumentNullException);
    platform::save_save_game(box(save));
    const std::string before = read_text_file(folder.path("Save.bin"));
    fs::remove(folder.path("Save.temp.bin"));
    // A directory in place of the temporary makes its writing fail. "Save.bin" must then still
    // hold the earlier bytes, so a failed save costs the new progress but not the old.
    fs::create_directory(folder.path("Save.temp.bin"));
    save->accumulatedXp = 99;
    EXPECT_THROW(platform::save_save_game(box(save)), IOException);
    EXPECT_EQ(read_text_file(folder.path("Save.bin")), before);
}

TEST_F(SaveFiles, AReadMergesIntoTheLiveRecord)
{
    const auto live = std::make_shared<SaveGame>();
    live->accumulatedXp = 5;
    live->biggestComboDamage = 77;
    // Only field 10 (didShowTovinUnlocked) in the file.
    write_text_file(folder.path("Save.bin"), std::string("\x50\x01", 2));
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    // The field in the file is taken over and the two it lacks keep their live values, 5 and 77,
    // and do not fall back to defaults. A caller that wants just the file's contents has to pass a
    // new record.
    EXPECT_TRUE(live->didShowTovinUnlocked);
    EXPECT_EQ(live->accumulatedXp, 5);
    EXPECT_EQ(live->biggestComboDamage, 77);
}

TEST_F(SaveFiles, AMissingSaveGameIsLoggedAndKeepsTheDefaults)
{
    const auto live = std::make_shared<SaveGame>();
    const LogLinesSince logged;
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    // The test writes no "Config.txt" either, and that adds no line of its own: the one line is
    // about the save game.
    ASSERT_EQ(logged.lines().size(), 1u);
    EXPECT_EQ(logged.lines()[0], "[] Save file does not exist: " + folder.path("Save.bin"));
}

TEST_F(SaveFiles, ACorruptSaveGameLeavesTheLiveRecordUntouchedUntilABackupReads)
{
    const auto good = std::make_shared<SaveGame>();
    good->accumulatedXp = 40;
    // A valid field 7 first, so that a reader into the live record would
    // have changed it before the cut field.
    write_text_file(folder.path("Save.bin"), std::string("\x38\x09", 2) + corrupt);
    write_aged("1.savebackup.bin", corrupt, 3h);
    // The newer backup is damaged and the older one is good, so the recovery has to get past the
    // first to succeed.
    write_aged("2.savebackup.bin", saved_bytes(*good), 5h);
    const auto live = std::make_shared<SaveGame>();
    live->accumulatedXp = 1;
    MessageBoxRecorder boxes;
    // The first press tries the backup of 3 hours, which fails. "Retry" reads the same backup
    // again and fails again. The last press moves on to the one of 5 hours, which reads.
    boxes.choose({"Load Backup", "Retry", "Load Backup"});
    std::vector<int32_t> liveXpAtEachBox;
    const auto recorderHandler = xna::buttonMessageBoxHandler;
    // Wraps the recorder's handler to note the live record at the moment a box opens, since a look
    // after the load would miss a change made in between.
    xna::buttonMessageBoxHandler = [&](const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons) {
        liveXpAtEachBox.push_back(live->accumulatedXp);
        return recorderHandler(title, message, buttons);
    };
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    // The lambda refers to locals of this test, so it must not stay installed after they are gone.
    xna::buttonMessageBoxHandler = recorderHandler;
    // Still 1 at each box, although the damaged file sets the same field before its cut: a read
    // that fails partway must leave nothing in the live record.
    EXPECT_EQ(liveXpAtEachBox, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(live->accumulatedXp, 40);

    const auto shown = boxes.button_boxes();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown) EXPECT_EQ(box.title, "Error reading game save");
    EXPECT_TRUE(shown[0].message.starts_with("An error occured while reading the save data file \"" +
                                             folder.path("Save.bin") + "\", it may be corrupted.\r\n\r\nA backup exists from "))
        << shown[0].message;
    EXPECT_NE(shown[0].message.find("\r\nException type: "), std::string::npos);
    EXPECT_TRUE(shown[0].message.ends_with("\r\nException stack trace: \r\n\r\n"));
    // After the newest backup failed, "Retry" retries that backup.
    EXPECT_NE(shown[1].message.find("\"" + folder.path("1.savebackup.bin") + "\""), std::string::npos);
    EXPECT_NE(shown[2].message.find("\"" + folder.path("1.savebackup.bin") + "\""), std::string::npos);
    // "Load Backup" is still offered on the third box because the older backup has not been tried
    // yet.
    EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Retry", "Load Backup", "Exit"}));
}

// A hand-edited survival run whose level is beyond its 16 bits is an
// overflow the recovery offers to mend from a backup.
TEST_F(SaveFiles, ASurvivalRunOutOfRangeIsRecoveredFromABackup)
{
    // accumulatedXp 9, then a run whose levelIdAttained is 65536.
    write_text_file(folder.path("Save.bin"), std::string("\x38\x09\x6A\x04\x10\x80\x80\x04", 8));
    const auto good = std::make_shared<SaveGame>();
    // The good run has the level 12, which tells it apart from both a default run and the damaged
    // one.
    good->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{std::make_shared<SurvivalResult>()};
    good->survivalResultArray[0]->levelIdAttained = 12;
    write_aged("1.savebackup.bin", saved_bytes(*good), 1h);
    const auto live = std::make_shared<SaveGame>();
    MessageBoxRecorder boxes;
    boxes.choose({"Load Backup"});
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    const auto shown = boxes.button_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error reading game save");
    // 65536 is one more than 16 bits can hold. It is reported as an overflow and not cut down to
    // 0, which would pass for a valid level.
    EXPECT_NE(shown[0].message.find("\r\nException type: OverflowException"), std::string::npos) << shown[0].message;
    // One run, the backup's: the run of the damaged file was neither kept nor put beside it.
    ASSERT_EQ(live->survivalResultArray.Length(), 1);
    EXPECT_EQ(live->survivalResultArray[0]->levelIdAttained, 12);
    EXPECT_EQ(live->accumulatedXp, 0);  // nothing of the damaged file
}

// Only "Save.bin" damaged after several saves: the backup of the first one
// is old, while "Save.temp.bin" holds the last; recovering must lose neither.
TEST_F(SaveFiles, ADamagedSaveBinAfterSeveralSavesRecoversTheLatestProgressAndLosesNoCopy)
{
    const auto save = std::make_shared<SaveGame>();
    // The clock stands still, so just the first save makes a backup. It holds 10, while
    // "Save.temp.bin" ends up with 30.
    for (const int32_t xp : {10, 20, 30}) {
        save->accumulatedXp = xp;
        platform::save_save_game(box(save));
    }
    ASSERT_EQ(backups().size(), 1u) << "the first save's backup only";
    write_text_file(folder.path("Save.bin"), corrupt);

    const auto live = std::make_shared<SaveGame>();
    MessageBoxRecorder boxes;
    boxes.choose({"Load Backup"});
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    ASSERT_EQ(boxes.button_boxes().size(), 1u);
    EXPECT_EQ(boxes.button_boxes()[0].buttons, (std::vector<std::string>{"Retry", "Load Backup", "Exit"}));
    EXPECT_NE(boxes.button_boxes()[0].message.find("A backup exists from "), std::string::npos);
    // 30 and not 10 shows that "Load Backup" chose the temporary over the older dated backup.
    EXPECT_EQ(live->accumulatedXp, 30);
    live->accumulatedXp = 31;
    // Saving after a recovery must put a good "Save.bin" back. The load that follows gets 31 from
    // it, so the damaged bytes are gone.
    platform::save_save_game(box(live));
    const auto reread = std::make_shared<SaveGame>();
    platform::initial_load_config_and_optionaly_save(box(reread), box(program::config));
    EXPECT_EQ(reread->accumulatedXp, 31);
}

// What a crash on a delayed-allocation file system, a full disk or a bad
// sector leaves of "Save.bin" after several saves: none of it is taken for
// the save game. The recovery opens with "Save.temp.bin", the last save,
// first, and nothing readable is written over before the player chose.
TEST_F(SaveFiles, AnEmptyCutOrFlippedSaveBinOpensTheRecoveryWithTheLastSaveFirst)
{
    const auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = 10;
    platform::save_save_game(box(save));  // the day's backup
    save->accumulatedXp = 30;
    save->biggestComboDamage = 5;
    platform::save_save_game(box(save));
    const std::string last = saved_bytes(*save);
    // The shortest start that reads as a save game ends with its first field.
    size_t firstField = 1;
    // Tells whether some bytes read as a save game, using a record that is thrown away. An
    // exception of any standard kind counts as no.
    const auto reads = [](const std::string& bytes) {
        try {
            reflection::bin_deserialize_save_game_from_bytes_to_object(bytes, box(std::make_shared<SaveGame>()));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    while (firstField < last.size() && !reads(last.substr(0, firstField))) ++firstField;
    // These two checks keep the cases below honest should the record's layout change: there must
    // be a second field, and one byte of it must not read.
    ASSERT_LT(firstField + 1, last.size());
    ASSERT_FALSE(reads(last.substr(0, firstField + 1)));
    std::string flipped = last;
    // Sets the low three bits, where a field's tag holds its wire type, and leaves the field
    // number above them alone.
    flipped[0] |= 0x07;  // the first field's wire type 7, which no field has
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The second case reads without an error, as a save game that is merely short. A parse failure
    // alone is therefore not enough to detect damage, and the box has to open for that case too.
    const Case cases[] = {
        {"empty", ""},
        {"cut between two fields", last.substr(0, firstField)},
        {"cut inside a field", last.substr(0, firstField + 1)},
        {"flipped", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text_file(folder.path("Save.bin"), c.bytes);
        const auto live = std::make_shared<SaveGame>();
        MessageBoxRecorder boxes;
        boxes.choose({"Load Backup"});
        std::vector<std::string> temporaryAtEachBox;
        const auto recorderHandler = xna::buttonMessageBoxHandler;
        // Notes the temporary's bytes as each box opens, to show that the last good save is still
        // whole while the player has yet to choose.
        xna::buttonMessageBoxHandler = [&](const std::string& title, const std::string& message,
                                           const std::vector<std::string>& buttons) {
            temporaryAtEachBox.push_back(read_text_file(folder.path("Save.temp.bin")));
            return recorderHandler(title, message, buttons);
        };
        platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
        xna::buttonMessageBoxHandler = recorderHandler;
        const auto shown = boxes.button_boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].message.starts_with("An error occured while reading the save data file \"" +
                                                 folder.path("Save.bin") + "\""))
            << shown[0].message;
        EXPECT_EQ(temporaryAtEachBox, std::vector<std::string>{last});
        EXPECT_EQ(live->accumulatedXp, 30);
        // Just the second save had this value, so it rules out the day's backup as the source.
        EXPECT_EQ(live->biggestComboDamage, 5);
        // The recovery leaves the temporary as it was, which also lets the next case start from
        // the same good copy.
        EXPECT_EQ(read_text_file(folder.path("Save.temp.bin")), last);
    }
}

// A "Save.bin" in place of which the folder holds what no save game can be:
// refused unread, at once, with the recovery box; in a fresh process that
// the alarm ends should a read hang.
TEST_F(SaveFiles, WhatNoSaveGameCanBeIsRefusedUnreadWithTheRecovery)
{
    const auto save = std::make_shared<SaveGame>();
    save->accumulatedXp = 30;
    // Leaves the readable copies that the recovery in the loop below returns to, with 30 in them.
    platform::save_save_game(box(save));
    run_in_fresh_process([&] {
        // Its signal ends the process by default, so a read that blocks, as opening a FIFO without
        // a writer can, becomes a failure after 60 seconds and not an endless run.
        alarm(60);
        // Three times 2 to the 30th is 3221225472 bytes, the size quoted in the expected message
        // and well above the limit of 67108864.
        for (const auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) {
            SCOPED_TRACE(kind.name);
            // Clears the name for the next kind: the real save in the first round, the refused
            // item later on.
            fs::remove(folder.path("Save.bin"));
            kind.make(folder.path("Save.bin"));
            const auto live = std::make_shared<SaveGame>();
            MessageBoxRecorder boxes;
            boxes.choose({"Load Backup"});
            platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
            const auto shown = boxes.button_boxes();
            ASSERT_EQ(shown.size(), 1u);
            // A regular file is refused for its size and anything else for its type. Both come out
            // as an IOException that names the path.
            const std::string refusal = kind.regular ? "3221225472 bytes, more than a file of its kind can hold (67108864): '"
                                                     : "Not a regular file: '";
            EXPECT_NE(shown[0].message.find("\r\nException type: IOException\r\nException message: " + refusal +
                                            folder.path("Save.bin") + "'\r\n"),
                      std::string::npos)
                << shown[0].message;
            EXPECT_EQ(live->accumulatedXp, 30);
        }
    });
}

TEST_F(SaveFiles, ARecoveryFromABackupKeepsAReadableTemporaryItDidNotRead)
{
    const auto older = std::make_shared<SaveGame>();
    older->accumulatedXp = 30;
    const auto newer = std::make_shared<SaveGame>();
    newer->accumulatedXp = 50;
    write_text_file(folder.path("Save.bin"), corrupt);
    // At 2 hours the temporary is older than the backup of 1 hour, so newest first picks the
    // backup and its 50. The temporary with 30 is readable but is passed over.
    write_aged("Save.temp.bin", saved_bytes(*older), 2h);
    write_aged("1.savebackup.bin", saved_bytes(*newer), 1h);
    const auto live = std::make_shared<SaveGame>();
    MessageBoxRecorder boxes;
    boxes.choose({"Load Backup"});
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    EXPECT_EQ(live->accumulatedXp, 50);
    platform::save_save_game(box(live));  // replaces "Save.temp.bin"

    // The temporary's bytes live on as a backup of its own time, offered in
    // its place by the next recovery.
    std::vector<std::string> kept;
    // Found by content, as the test does not fix the name the kept copy gets.
    for (const std::string& name : backups())
        if (read_text_file(folder.path(name)) == saved_bytes(*older)) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    // The copy keeps its place in the order of age. Were it stamped with the present, the next
    // recovery would offer the older progress first.
    EXPECT_LT(fs::last_write_time(folder.path(kept[0])), fs::last_write_time(folder.path("1.savebackup.bin")));
}

TEST_F(SaveFiles, ExitFromTheRecoveryBoxEndsTheProcessWithAFailure)
{
    write_text_file(folder.path("Save.bin"), corrupt);
    const auto read_and_exit = [] {
        // The child's ending skips destructors: its own folder goes first.
        xna::endProcess = exit_removing_held_temp_folders;
        MessageBoxRecorder boxes;
        boxes.choose({"Exit"});
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(program::config));
    };
    // This style starts the test program again for the child and does not go on from a bare fork,
    // which matters once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(read_and_exit(), testing::ExitedWithCode(1), "");
}

TEST_F(SaveFiles, UnreadableBackupsAreOfferedNewestFirstThenNone)
{
    write_text_file(folder.path("Save.bin"), corrupt);
    // Names and ages disagree on purpose: by age the order is a, c, b. The fourth file is the
    // newest of all but does not end in the backup suffix, so it must not be offered.
    write_aged("a.savebackup.bin", corrupt, 1h);
    write_aged("b.savebackup.bin", corrupt, 3h);
    write_aged("c.savebackup.bin", corrupt, 2h);
    write_aged("d.savebackup.bin.tmp-123456", corrupt, 1min);  // no backup
    const auto good = std::make_shared<SaveGame>();
    MessageBoxRecorder boxes;
    // Three presses go through a, c and b. Nothing is left after b, so the button turns into "No
    // Backup." and pressing it just brings the box for b back. The sixth answer reads b once more.
    boxes.choose({"Load Backup", "Load Backup", "Load Backup", "No Backup.", "No Backup.", "Retry"});
    const auto live = std::make_shared<SaveGame>();
    // The last "Retry" reads the last backup chosen, mended meanwhile.
    const auto mend = [&] { write_text_file(folder.path("b.savebackup.bin"), saved_bytes(*good)); };
    int shownCount = 0;
    const auto recorderHandler = xna::buttonMessageBoxHandler;
    xna::buttonMessageBoxHandler = [&](const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons) {
        // Mends the file while the sixth box is open, so the "Retry" it returns finds good bytes
        // and the loop ends.
        if (++shownCount == 6) mend();
        return recorderHandler(title, message, buttons);
    };
    platform::initial_load_config_and_optionaly_save(box(live), box(program::config));
    xna::buttonMessageBoxHandler = recorderHandler;
    const auto shown = boxes.button_boxes();
    ASSERT_EQ(shown.size(), 6u);
    // The file each box complains about: first the save itself, then the backups by age, then the
    // last of them until it reads.
    const std::string order[] = {"Save.bin", "a.savebackup.bin", "c.savebackup.bin", "b.savebackup.bin",
                                 "b.savebackup.bin", "b.savebackup.bin"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(shown[i].message.find("\"" + folder.path(order[i]) + "\""), std::string::npos);
        // Boxes 0 to 2 still have an untried backup ahead of them; from box 3 on there is none,
        // and the sentence about one is gone as well.
        EXPECT_EQ(shown[i].buttons[1], i < 3 ? "Load Backup" : "No Backup.");
        EXPECT_EQ(shown[i].message.find("A backup exists from ") != std::string::npos, i < 3);
    }
}

TEST_F(SaveFiles, SettingsSurviveConfigTxtAndBadLinesAreLost)
{
    const auto settings = std::make_shared<Configuration>();
    settings->musicVolume = 40;
    // The changes cover an enum inside an array of records, a pair of fixed-point numbers with a
    // negative part, a flag in an array and a string, so nested keys and several value forms go
    // through the text.
    settings->gamePadConfigArray[2]->starMove = GamePadButtonEnum::count;
    settings->trainingConfig->spawnerLocationArray[3] = FixVec2{Fix(65536), Fix(-32768)};
    settings->trainingConfig->spawnerFlipXArray[9] = true;
    settings->currentLanguage = "ko";
    platform::save_config(box(settings));

    const auto back = std::make_shared<Configuration>();
    platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(back));
    // The whole record is compared, so a setting lost in the text form fails the test even if it
    // is not among those changed above.
    EXPECT_TRUE(reflection::deep_equals(back, settings));

    // A hand-edited file: a missing key keeps its default, bad lines are skipped.
    write_text_file(folder.path("Config.txt"), "musicVolume: loud\nvSync: False\ngraphicsQuality: 9\nnoSuchKey: 1\n"
                                               "gamePadConfigArray[7]jump: 2\neffectsVolume: 30\n");
    // Four of the six lines are refused: a word for a number, a quality of 9, an unknown key and a
    // gamepad index of 7. The last good line comes after all of them, so one bad line does not
    // stop the reading.
    const auto edited = std::make_shared<Configuration>();
    platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(edited));
    const auto expected = std::make_shared<Configuration>();
    expected->vSync = false;
    expected->effectsVolume = 30;
    EXPECT_TRUE(reflection::deep_equals(edited, expected));
}

TEST_F(SaveFiles, AConfigTxtThatDoesNotReadIsKeptBesideBeforeItIsWrittenAgain)
{
    const std::string config = folder.path("Config.txt");
    const std::string bad = config + ".bad";
    write_text_file(config, "musicVolume: 40\n");
    platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(std::make_shared<Configuration>()));
    EXPECT_FALSE(fs::exists(bad));  // a file that reads is nobody's loss

    // Two rounds with different text: the first creates the ".bad" file and the second has to
    // replace it. In both, a location has parts that are not numbers.
    for (const std::string text : {"musicVolume: 5\ntrainingConfig.spawnerLocationArray[0]: 1.x 2\nvSync: False\n",
                                   "trainingConfig.spawnerLocationArray[1]: ? ?\n"}) {
        write_text_file(config, text);
        // Begun anew in each round, so the count of 1 below is for this load alone.
        const LogLinesSince since;
        const auto read = std::make_shared<Configuration>();
        // Captured and dropped to keep the console text out of the test's output; the log is what
        // gets checked.
        testing::internal::CaptureStdout();
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(read));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read_text_file(bad), text);  // the newest replaces an older one
        const auto lines = since.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find("kept as " + bad) != std::string::npos; }),
                  1);
    }
}

// A "Config.txt" that no settings can be: the defaults, and it is moved
// aside whole (a copy would cost what the refusal saved) for the next
// write to put a settings file in its place.
TEST_F(SaveFiles, WhatNoSettingsFileCanBeIsMovedAsideUnreadAndTheDefaultsStay)
{
    run_in_fresh_process([&] {
        alarm(60);
        const std::string config = folder.path("Config.txt");
        for (const auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) {
            SCOPED_TRACE(kind.name);
            kind.make(config);
            const auto read = std::make_shared<Configuration>();
            const LogLinesSince since;
            testing::internal::CaptureStdout();
            platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(read));
            const std::string console = testing::internal::GetCapturedStdout();
            EXPECT_NE(console.find("Could not read file: " + config + ". "), std::string::npos) << console;
            EXPECT_TRUE(reflection::deep_equals(read, std::make_shared<Configuration>()));
            // symlink_status looks at the link itself. Following it would report a dangling link
            // as missing even if it had been left in place.
            EXPECT_FALSE(fs::exists(fs::symlink_status(config)));
            const fs::file_status kept = fs::symlink_status(config + ".bad");
            // The item set aside is still of its own type, a FIFO or a link included, which shows
            // that it was moved and not read into a new file.
            EXPECT_EQ(kept.type(), kind.regular ? fs::file_type::regular
                                   : kind.name == "FIFO" ? fs::file_type::fifo : fs::file_type::symlink);
            const auto lines = since.lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(config + " could not be read; kept as " + config + ".bad") != std::string::npos;
            }));
            // With the name free again an ordinary save of the settings works, and it leaves a
            // regular file there.
            platform::save_config(box(read));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(config)));
            // Frees the name for the next kind. The ".bad" item stays, so the next round also has
            // to replace one that exists.
            fs::remove(config);
        }
    });
}

TEST_F(SaveFiles, BackupsSortNewestFirst)
{
    write_aged("old", "", 2h);
    write_aged("new", "", 1h);
    // The newer file compares as smaller, which puts it first in an ascending sort; the same file
    // against itself gives 0.
    EXPECT_EQ(platform::file_path_most_recent_first_comparer(folder.path("new"), folder.path("old")), -1);
    EXPECT_EQ(platform::file_path_most_recent_first_comparer(folder.path("old"), folder.path("new")), 1);
    EXPECT_EQ(platform::file_path_most_recent_first_comparer(folder.path("old"), folder.path("old")), 0);
    // Empty objects raise InvalidOperationException here, unlike in save_save_game, which answers
    // one with ArgumentNullException.
    EXPECT_THROW(platform::start_load_save_and_config(Object(), Object()), InvalidOperationException);
    EXPECT_THROW(platform::load_save_and_config_is_finished(), InvalidOperationException);
}

}  // namespace
