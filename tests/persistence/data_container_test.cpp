/*
 * Follows packed data from raw deflate bytes to the entries and texture blobs read out of them,
 * together with the path checks that guard file access. Most tests build their bytes in memory,
 * compress them with raw_deflate and read them back through a RawInflateStream with or without an
 * output limit. The container tests write into a temporary data folder and pin it before reading,
 * because the readers look up their files in the platform's current data folder. Broken input must
 * end in an exception, often compared by its full text, so rewording a message in the library
 * breaks tests here.
 */
#include "core/binary_writer.h"
#include "framework/data_folders.h"
#include "persistence/asset_path.h"
#include "persistence/data_container.h"
#include "persistence/data_container_deflater.h"
#include "persistence/data_container_inflater.h"
#include "persistence/data_container_reader.h"
#include "persistence/texture_container.h"
#include "persistence/texture_container_writer.h"

#include "support/data_folder_builder.h"
#include "support/thrown_message.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

std::shared_ptr<MemoryStream> stream_of(const Bytes& bytes)
{
    return memory_stream(bytes);
}

// Repeatable test data: the same size always gives the same bytes, so a test can call it again for
// the expected value. The shifted part changes every 32 bytes; byte 32 is 224 ^ 1 = 225.
Bytes pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    return bytes;
}

// Reads in pieces of at most 1000 bytes until Read returns 0. An error inside the stream passes
// through as its exception, and the bytes gathered so far are dropped.
Bytes read_all(Stream& stream)
{
    Bytes out;
    uint8_t buffer[1000];
    for (int32_t n; (n = stream.Read(buffer, 0, 1000)) > 0;) out.insert(out.end(), buffer, buffer + n);
    return out;
}

Bytes inflate(const Bytes& blob, int64_t maxOutput = RawInflateStream::unlimited)
{
    RawInflateStream stream(memory_stream(blob), maxOutput);
    return read_all(stream);
}

// Takes the array form that read_blob returns and inflates it without a limit.
Bytes inflate(const Array<uint8_t>& blob)
{
    return inflate(Bytes(blob.begin(), blob.end()));
}

}  // namespace

TEST(ContainerReader, StringsCountTheirBytesInSevenBitGroups)
{
    // 200 does not fit in seven bits, so its length takes two bytes: 72 with the top bit set
    // (0xC8), then 1. The last string shows that bytes are counted, not letters, since é is two
    // bytes in UTF-8.
    const std::string text(200, 'x');
    BinaryWriter w;
    w.string(text).string("").string("é");
    ASSERT_EQ(w.bytes[0], 0xC8);
    ASSERT_EQ(w.bytes[1], 0x01);
    auto stream = stream_of(w.bytes);
    ContainerReader reader(*stream);
    EXPECT_EQ(reader.read_string(), text);
    EXPECT_EQ(reader.read_string(), "");
    EXPECT_EQ(reader.read_string(), "é");
    EXPECT_TRUE(reader.at_end());
}

TEST(ContainerReader, RefusesBadCountsBeforeAllocating)
{
    // A length has at most five bytes, and the fifth may add only the four bits left of 32. The
    // first row goes on to a sixth byte, the second has 0x1F, five bits, in its fifth, and the
    // last promises another byte that never comes.
    const struct {
        Bytes bytes;
        std::string error;
    } cases[] = {
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "Too many bytes in what should have been a 7 bit encoded Int32."},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, "Too many bytes in what should have been a 7 bit encoded Int32."},
        // Claims 2^31-1 bytes with three present: refused before any buffer is made.
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c'}, "Unable to read beyond the end of the stream."},
        {{0x85}, "Unable to read beyond the end of the stream."},
    };
    for (const auto& c : cases) {
        auto stream = stream_of(c.bytes);
        ContainerReader reader(*stream);
        EXPECT_EQ(message_of<Exception>([&] { reader.read_string(); }), c.error);
    }
    // Two bytes are present, so asking for three fails, and a negative length gets an error of its
    // own.
    auto stream = stream_of({1, 2});
    ContainerReader reader(*stream);
    EXPECT_EQ(message_of<IOException>([&] { reader.read_bytes(-1); }), "Negative length in data container.");
    EXPECT_EQ(message_of<IOException>([&] { reader.read_bytes(3); }), "Unable to read beyond the end of the stream.");
}

TEST(RawInflate, InflatesWhatTheToolDeflatedAndIgnoresTrailingBytes)
{
    const Bytes data = pattern(100000);
    Bytes blob = raw_deflate(data);
    blob.push_back(0xAB);
    EXPECT_EQ(inflate(blob), data);
    // Empty data still deflates to a valid stream, which inflates to nothing without an error.
    EXPECT_EQ(inflate(raw_deflate(Bytes{})), Bytes{});
}

TEST(RawDeflate, EveryLevelInflatesBackAndABadLevelIsRefused)
{
    const Bytes data = pattern(20000);
    for (int level : {0, 1, 9}) EXPECT_EQ(inflate(raw_deflate(data, level)), data) << level;
    // Finding the prefix at position 0 means the message starts with it; the detail after it is
    // left open.
    EXPECT_EQ(message_of<IOException>([&] { raw_deflate(data, 10); }).rfind("Could not compress: ", 0), 0u);
}

TEST(RawInflate, RefusesMoreThanTheDeclaredSizeTruncatedAndCorruptData)
{
    const Bytes data = pattern(50000);
    const Bytes blob = raw_deflate(data);
    // A limit equal to the size is enough: reaching the end exactly is no error, and one byte less
    // is.
    EXPECT_EQ(inflate(blob, 50000), data);
    EXPECT_EQ(message_of<IOException>([&] { inflate(blob, 49999); }), "Inflated data exceeds its declared size.");
    // Cutting the compressed bytes in half removes the end mark of the deflate data, so the stream
    // must report the loss and not pass it off as a normal end.
    const Bytes truncated(blob.begin(), blob.begin() + static_cast<long>(blob.size() / 2));
    EXPECT_EQ(message_of<IOException>([&] { inflate(truncated); }), "Unexpected end of compressed data.");
    // The first bits of 0xFF announce a block type that deflate reserves, so the data fails at
    // once.
    EXPECT_EQ(message_of<IOException>([&] { inflate(Bytes{0xFF, 0xFF, 0xFF}); }).rfind("Invalid compressed data: ", 0), 0u);
}

TEST(RawInflate, AContentFileStreamIsLimitedToItsDeclaredSizeAndTellsWhatItMayStillGive)
{
    // What the stream gives, and what it said it might give before the first read.
    const auto opened = [](const Bytes& content) {
        const auto stream = raw_inflate::open_content_file(to_array(raw_deflate(content)));
        // This has to be asked before reading, because the figure shrinks as bytes are handed out.
        const int64_t mayGive = stream->max_remaining().value();
        // The capacity worked out from the compressed bytes alone must agree with the limit the
        // open stream reports.
        EXPECT_EQ(raw_inflate::content_file_capacity(to_array(raw_deflate(content))), mayGive);
        return std::make_pair(read_all(*stream), mayGive);
    };
    const Bytes xnb = fna::texture_content_file(fna::SurfaceFormat::Alpha8, 64, 64, {Bytes(64 * 64, 3)});
    EXPECT_EQ(opened(xnb), std::make_pair(xnb, static_cast<int64_t>(xnb.size())));

    Bytes bomb = xnb;  // claims its own size but carries a megabyte more, or one byte more
    // Growing the content leaves the size in its header as it was, so the stream's limit stays at
    // the original size.
    bomb.resize(xnb.size() + 1000000, 0);
    EXPECT_EQ(message_of<IOException>([&] { opened(bomb); }), "Inflated data exceeds its declared size.");
    bomb.resize(xnb.size() + 1);
    EXPECT_EQ(message_of<IOException>([&] { opened(bomb); }), "Inflated data exceeds its declared size.");

    Bytes cut = xnb;  // ends early: the limit stays its declared size
    cut.resize(xnb.size() / 2);
    EXPECT_EQ(opened(cut), std::make_pair(cut, static_cast<int64_t>(xnb.size())));
    // Two bytes are too few to hold a declared size, so the limit becomes the length actually
    // present.
    EXPECT_EQ(opened({'X', 'N'}), std::make_pair(Bytes{'X', 'N'}, int64_t{2}));
}

TEST(RawInflate, WhatAStreamMayStillGiveIsItsLimitLessWhatItHandedOut)
{
    // The data is 50000 bytes shorter than the limit, so the two ends can be told apart.
    const Bytes data = pattern(200000);
    RawInflateStream limited(memory_stream(raw_deflate(data)), 250000);
    RawInflateStream unlimited(memory_stream(raw_deflate(data)));
    uint8_t buffer[100000];
    // Small reads are served from the stream's own buffer, large ones go
    // straight to the caller's: both count only what was handed out.
    const struct {
        int32_t read;
        int64_t mayGive;
    } steps[] = {{0, 250000}, {1, 249999}, {10, 249989}, {99989, 150000}, {100000, 50000}};
    // The steps add up: after 1, 10 and 99989 bytes, 100000 are gone and 150000 of the 250000
    // remain. The inner loop is needed because one Read may return less than it was asked for.
    for (const auto& step : steps) {
        for (int32_t done = 0; done < step.read;) done += limited.Read(buffer, done, step.read - done);
        EXPECT_EQ(limited.max_remaining(), step.mayGive) << step.read;
    }
    // What remains is an upper bound, not a promise: at the end of the data it still says 50000.
    EXPECT_EQ(limited.Read(buffer, 0, 100), 0);  // the data ends before the limit
    EXPECT_EQ(limited.max_remaining(), 50000);
    EXPECT_EQ(unlimited.max_remaining(), std::nullopt);
}

TEST(RawInflate, ADeclarationOverTheMaximumIsRefusedBeforeInflating)
{
    // Only the header matters here, so the file is cut to its first ten bytes, the last four of
    // which hold the declared size.
    Bytes header = xnb_file({}, {}, {.declaredSize = raw_inflate::maxContentFileSize});
    header.resize(10);
    EXPECT_EQ(raw_inflate::content_file_capacity(to_array(raw_deflate(header))), raw_inflate::maxContentFileSize);
    // Byte 6 is the lowest byte of the size. It is 0 at the maximum of 268435456, so adding 1
    // needs no carry and gives the smallest size that is refused.
    header[6] += 1;
    const std::string refused = "The content file declares 268435457 bytes, more than the 268435456 a texture may hold.";
    EXPECT_EQ(message_of<IOException>([&] { raw_inflate::open_content_file(to_array(raw_deflate(header))); }), refused);
    EXPECT_EQ(message_of<IOException>([&] { raw_inflate::content_file_capacity(to_array(raw_deflate(header))); }), refused);
}

TEST(AssetPath, RefusesPathsThatLeaveTheDataFolder)
{
    // Dots are refused only as a whole path part "..": names that merely contain or start with
    // them, and the part "...", pass.
    for (const char* good : {"Characters/hero", "a..b/c", "..x", "GUI/Menus/gui_main_menu_screen", "x/.../y"}) {
        EXPECT_NO_THROW(asset_path::validate_relative_path(good)) << good;
    }
    // Backslashes count as separators on every platform, and rooted paths and drive letters are
    // refused. The last entry needs its explicit length of 3, or the string would end at the zero
    // byte.
    for (const std::string& bad : std::vector<std::string>{"..", "../x", "a/../b", "a/..", "a\\..\\b", "/etc/passwd", "\\x", "C:/x",
                                  std::string("a\0b", 3)}) {
        EXPECT_THROW(asset_path::validate_relative_path(bad), ArgumentException) << bad;
    }
    // The message shows the zero byte as a visible backslash and 0, so the text is not cut short
    // there.
    EXPECT_EQ(message_of<ArgumentException>([] { asset_path::join_data_path("/d", std::string("a\0b", 3)); }),
              "Invalid asset path: a\\0b");
    // A slash is put in only where the folder does not already end with one.
    EXPECT_EQ(asset_path::join_data_path("/d", "a/b.xnb"), "/d/a/b.xnb");
    EXPECT_EQ(asset_path::join_data_path("/d/", "a"), "/d/a");
}

TEST(DataAssetContainer, HandsOverEntriesInFileOrderAndIgnoresTrailingBytes)
{
    Bytes content =
        data_container::data_asset_container_content({{"CharacterData", "Characters/hero", {1, 2, 3}}, {"LevelData", "Levels/a", {}}});
    // The content begins with its entry count, so reading stops after two entries and never
    // interprets this extra byte.
    content.push_back(0x99);
    DataFolder folder;
    folder.write_file("bigfile", raw_deflate(content));
    // The read call below takes no path, so the folder has to be pinned first.
    folder.pin();
    std::vector<data_container::Entry> entries;
    data_container::read_data_asset_container([&](data_container::Entry& e) { entries.push_back(e); });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].typeName, "CharacterData");
    EXPECT_EQ(entries[0].assetPath, "Characters/hero");
    EXPECT_EQ(Bytes(entries[0].payload.begin(), entries[0].payload.end()), (Bytes{1, 2, 3}));
    EXPECT_EQ(entries[1].payload.Length(), 0);
}

TEST(DataAssetContainer, AnEarlyEndKeepsWhatWasHandedOver)
{
    // The count of a million is false as well, but the first entry is complete and has to reach
    // the callback before the second one fails.
    BinaryWriter huge;  // one good entry, then one claiming 2^31-1 payload bytes
    huge.int32(1000000).string("A").string("a").int32(1).raw({7}).string("B").string("b").int32(0x7FFFFFFF).raw({1, 2});
    BinaryWriter negative;
    negative.int32(1).string("A").string("a").int32(-5);
    for (const auto& [content, error] : {std::pair{huge.bytes, "Unable to read beyond the end of the stream."},
                                         std::pair{negative.bytes, "Negative length in data container."}}) {
        auto stream = std::make_shared<RawInflateStream>(stream_of(raw_deflate(content)));
        int handed = 0;
        EXPECT_EQ(message_of<IOException>([&] { data_container::read_entries(*stream, [&](auto&) { ++handed; }); }), error);
        // The negative length stands in the very first entry, so nothing is handed over in that
        // case.
        EXPECT_EQ(handed, content == huge.bytes ? 1 : 0);
    }
}

TEST(TextureBigFile, ReadsItsTableAndBlobs)
{
    DataFolder folder;
    // The last argument is where the first blob starts; it comes back as position 16 for
    // "Sprites/a" below.
    folder.write_texture_container(1, {{"Sprites/a", {1, 2, 3}}, {"Sprites/b", pattern(3000)}}, 16);
    folder.write_file("texture_table", {});
    folder.pin();

    // Index 0 uses the names without a number, while index 1 leads to "textures02".
    asset_cache::TextureBigFile empty(0);
    EXPECT_TRUE(empty.lengthAndPosByAssetPath.empty());

    asset_cache::TextureBigFile container(1);
    EXPECT_EQ(container.bigFilePath, folder.path() + "/textures02");
    asset_cache::LengthAndPos_s entry;
    ASSERT_TRUE(container.try_get_length_and_pos("Sprites/b", entry));
    EXPECT_FALSE(container.try_get_length_and_pos("Sprites/c", entry));
    // The second blob is read before the first, so reads must go by the stored position and not by
    // file order.
    EXPECT_EQ(inflate(container.read_blob("Sprites/b", entry)), pattern(3000));
    ASSERT_TRUE(container.try_get_length_and_pos("Sprites/a", entry));
    EXPECT_EQ(entry.position, 16);
    EXPECT_EQ(inflate(container.read_blob("Sprites/a", entry)), (Bytes{1, 2, 3}));

    // Closed streams are reopened on the next read.
    container.close();
    EXPECT_EQ(inflate(container.read_blob("Sprites/a", entry)), (Bytes{1, 2, 3}));
    container.close();
}

TEST(TextureContainerWriter, RefusesWhatTheReaderWouldRefuse)
{
    // The error names the repeated key in the same words the reader uses for a table that holds a
    // path twice.
    EXPECT_EQ(message_of<ArgumentException>([] { asset_cache::texture_container_files({{"a", {1}}, {"b", {2}}, {"a", {3}}}); }),
              "An item with the same key has already been added. Key: a");
    EXPECT_THROW(asset_cache::texture_container_files_of_blobs({}, -1), ArgumentOutOfRangeException);
}

TEST(TextureBigFile, RefusesBrokenTablesAndBlobsOutsideTheContainer)
{
    DataFolder folder;
    folder.pin();
    // A table row is a path, a 64-bit position and a 32-bit length. This one ends before its
    // length.
    BinaryWriter cut;
    cut.string("a").int64(0);
    folder.write_file("texture_table", cut.bytes);
    EXPECT_EQ(message_of<IOException>([] { asset_cache::TextureBigFile t(0); }), "Unable to read beyond the end of the stream.");

    BinaryWriter twice;
    twice.string("a").int64(0).int32(1).string("a").int64(1).int32(1);
    folder.write_file("texture_table", twice.bytes);
    EXPECT_EQ(message_of<ArgumentException>([] { asset_cache::TextureBigFile t(0); }),
              "An item with the same key has already been added. Key: a");

    // Entries reaching past the container are refused with the table.
    folder.write_file("textures", Bytes(20, 0));
    struct Outside {
        const char* path;
        int64_t position;
        int32_t length;
    };
    // The container has 20 bytes. The "ok" row fills it exactly and passes, while "end" needs 11 +
    // 10 = 21 and is one byte too long. The error has to name the bad row, not the good one before
    // it.
    for (const Outside o : {Outside{"far", 1000, 10}, Outside{"long", 0, 0x7FFFFFFF}, Outside{"neg", -1, 1}, Outside{"end", 11, 10}}) {
        BinaryWriter outside;
        outside.string("ok").int64(0).int32(20).string(o.path).int64(o.position).int32(o.length);
        folder.write_file("texture_table", outside.bytes);
        EXPECT_EQ(message_of<IOException>([] { asset_cache::TextureBigFile t(0); }),
                  std::string("Texture blob outside its container: ") + o.path);
    }

    // A table emptied beside its container's textures, and the two empty.
    folder.write_file("texture_table", Bytes());
    // The message holds full paths, so the expected text is built from the folder in use.
    const std::string data = platform::get_data_folder();
    EXPECT_EQ(message_of<IOException>([] { asset_cache::TextureBigFile t(0); }),
              "The texture table " + data + "/texture_table is empty, but its container " + data + "/textures is not.");
    // With both files empty there is nothing the table fails to list, so the container opens.
    folder.write_file("textures", Bytes());
    EXPECT_NO_THROW(asset_cache::TextureBigFile(0));

    // A container cut after the start: the read refuses the blob.
    BinaryWriter whole;
    // The blob ends at byte 20, which fits while the table is loaded. The file then shrinks to 15
    // bytes, so the check made at opening no longer covers it and read_blob has to check again.
    whole.string("late").int64(10).int32(10);
    folder.write_file("texture_table", whole.bytes);
    folder.write_file("textures", Bytes(20, 0));
    asset_cache::TextureBigFile container(0);
    folder.write_file("textures", Bytes(15, 0));
    asset_cache::LengthAndPos_s entry;
    ASSERT_TRUE(container.try_get_length_and_pos("late", entry));
    EXPECT_EQ(message_of<IOException>([&] { container.read_blob("late", entry); }), "Texture blob outside its container: late");
    container.close();
}
