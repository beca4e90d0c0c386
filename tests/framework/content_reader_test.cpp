/*
 * Builds content files in memory, reads them back as textures, effects and sprite fonts, and
 * compares the objects or the errors with what went in. Good files go through ReadContext, which
 * also collects the objects reported for disposal, while damaged files go through failure_of,
 * which turns the exception into a kind and a message. TrickleStream and an allocation counter
 * check how much memory a read takes when a length field claims more than the stream holds. Every
 * error message checked in full starts with the asset name, which is fixed to Sprites/hero
 * throughout.
 */
#include "framework/content_reader.h"

#include "core/binary_writer.h"

#include "support/alloc_counter.h"
#include "support/thrown_message.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace test_support;
using fna::SurfaceFormat;

namespace {

// Keeps what a read needs alive beside its result. The callback captures this, so a copied or
// moved context would still record into the old object. The recorded pointers own nothing: they
// are good for comparing while the asset lives.
struct ReadContext {
    fna::GraphicsDevice device;
    std::vector<fna::IDisposable*> recorded;
    fna::RecordDisposableAction record = [this](fna::IDisposable& d) { recorded.push_back(&d); };

    template <class T>
    std::shared_ptr<T> read(const std::vector<uint8_t>& bytes)
    {
        MemoryStream stream(to_array(bytes));
        return fna::read_content<T>(stream, "Sprites/hero", device, record);
    }
};

// Reads bytes as a texture and returns the error's kind and message.
template <class T = fna::Texture2D>
std::pair<std::string, std::string> failure_of(const std::vector<uint8_t>& bytes)
{
    ReadContext context;
    // The handlers run in order, so the specific exceptions must stand before Exception, which
    // would otherwise take them and report every fault as malformed. Something thrown that is not
    // an Exception passes through and fails the calling test.
    try {
        context.read<T>(bytes);
    } catch (const NotSupportedException& e) {
        return {"not supported", e.message()};
    } catch (const IOException& e) {
        return {"truncated", e.message()};
    } catch (const Exception& e) {
        return {"malformed", e.message()};
    }
    return {"none", ""};
}

// A stream that cannot seek, as an inflating one: it gives at most 1000 bytes
// a read and, when asked, says how much it may still give.
class TrickleStream final : public Stream {
public:
    TrickleStream(std::vector<uint8_t> bytes, bool tellsBound) : _bytes(std::move(bytes)), _tellsBound(tellsBound) {}

    bool CanRead() const override { return true; }
    bool CanSeek() const override { return false; }
    // Length and position throw instead of returning a made-up number, so a reader that relies on
    // seeking fails the test at once.
    int64_t Length() const override { throw NotSupportedException(); }
    int64_t Position() const override { throw NotSupportedException(); }
    void set_Position(int64_t) override { throw NotSupportedException(); }
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override
    {
        // Gives the smallest of the request, 1000 and what is left. With 2500 bytes and requests
        // of 4096, the reads return 1000, 1000, 500 and then 0, which marks the end, so a reader
        // must loop until it has its full count.
        const size_t n = std::min({static_cast<size_t>(count), size_t{1000}, _bytes.size() - _at});
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), n, buffer + offset);
        _at += n;
        return static_cast<int32_t>(n);
    }
    void Close() override {}
    std::optional<int64_t> max_remaining() const override
    {
        // No value means the bound is unknown, which differs from 0, the answer once all bytes are
        // given.
        if (!_tellsBound) return std::nullopt;
        return static_cast<int64_t>(_bytes.size() - _at);
    }

private:
    std::vector<uint8_t> _bytes;
    size_t _at = 0;
    bool _tellsBound;
};

std::vector<uint8_t> texture_content(const std::vector<uint8_t>& data)
{
    // The leading 1 is the index of the type reader, counted from one: with a single reader in the
    // file, 0 stands for no object and 2 is already out of range.
    BinaryWriter content;
    return content.seven_bit(1).raw(data).bytes;
}

}  // namespace

TEST(ContentReaderTexture, ReadsEveryLevelOfEachFormatLayout)
{
    struct Case {
        SurfaceFormat format;
        int32_t width, height, levels;
        std::vector<int64_t> levelBytes;
    };
    // Plain formats take width times height times pixel size, so Color at 4x2 gives 32 bytes, then
    // 8 for 2x1 and 4 for 1x1. Dxt formats count 4x4 blocks, rounded up: Dxt1 at 8x8 has four
    // blocks of 8 bytes, and Dxt5 at 6x4 has two blocks of 16.
    const Case cases[] = {
        {SurfaceFormat::Color, 4, 2, 3, {32, 8, 4}},
        {SurfaceFormat::Alpha8, 3, 5, 1, {15}},
        {SurfaceFormat::Bgr565, 2, 2, 2, {8, 2}},
        {SurfaceFormat::Dxt1, 8, 8, 4, {32, 8, 8, 8}},  // blocks never go below one
        {SurfaceFormat::Dxt5, 6, 4, 1, {32}},
        {SurfaceFormat::Vector4, 1, 1, 1, {16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        std::vector<std::vector<uint8_t>> levels;
        for (int32_t level = 0; level < c.levels; ++level) {
            // Each level halves the size but stops at 1: a 4x2 texture has height 2 >> 2 = 0 at
            // level 2, which must count as 1. The level number seeds the pattern, so that levels
            // swapped by the reader would show.
            levels.push_back(level_pattern(c.format, std::max(1, c.width >> level), std::max(1, c.height >> level),
                                           static_cast<uint8_t>(level)));
            EXPECT_EQ(static_cast<int64_t>(levels.back().size()), c.levelBytes[static_cast<size_t>(level)]);
        }
        ReadContext context;
        auto texture = context.read<fna::Texture2D>(fna::texture_content_file(c.format, c.width, c.height, levels));
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);
        EXPECT_EQ(texture->Format(), c.format);
        ASSERT_EQ(context.recorded.size(), 1u);
        // The cast compares the addresses of the IDisposable base, which need not equal the
        // address of the texture object itself.
        EXPECT_EQ(context.recorded[0], static_cast<fna::IDisposable*>(texture.get()));
        for (int32_t level = 0; level < c.levels; ++level) {
            std::vector<uint8_t> back(levels[static_cast<size_t>(level)].size());
            texture->GetData(level, back);
            EXPECT_EQ(back, levels[static_cast<size_t>(level)]);
        }
    }
}

TEST(ContentReaderTexture, PartialMipChainKeepsTheFullChainWithLowerLevelsZero)
{
    const auto level0 = level_pattern(SurfaceFormat::Color, 4, 4, 9);
    const auto level1 = level_pattern(SurfaceFormat::Color, 2, 2, 3);
    ReadContext context;
    // A 4x4 texture has the levels 4x4, 2x2 and 1x1, but the file holds only the first two. The
    // texture still gets three, and the last, one pixel of 4 bytes, must read as zeros and not as
    // leftover memory.
    auto texture = context.read<fna::Texture2D>(fna::texture_content_file(SurfaceFormat::Color, 4, 4, {level0, level1}));
    EXPECT_EQ(texture->LevelCount(), 3);
    std::vector<uint8_t> last(4);
    texture->GetData(2, last);
    EXPECT_EQ(last, std::vector<uint8_t>(4, 0));
}

TEST(ContentReaderTexture, ReadOffTheDeviceEachLevelFillsOneBufferThatTheTextureTakesOver)
{
    const auto level0 = level_pattern(SurfaceFormat::Color, 1024, 512, 5);
    const auto level1 = level_pattern(SurfaceFormat::Color, 512, 256, 6);
    TrickleStream stream(fna::texture_content_file(SurfaceFormat::Color, 1024, 512, {level0, level1}), true);
    // Counting starts once the stream owns the file's bytes, so only what the read itself
    // allocates is measured.
    const AllocationCounter counter;
    fna::TextureContent content = fna::read_texture_content(stream, "Sprites/hero");
    // Room for each level made once: no level grown through copies.
    EXPECT_LT(counter.bytes(), level0.size() + level1.size() + 65536);
    EXPECT_EQ(content.format, SurfaceFormat::Color);
    EXPECT_EQ(content.width, 1024);
    EXPECT_EQ(content.height, 512);
    ASSERT_EQ(content.levels, (std::vector{level0, level1}));

    // The address is taken before the content is moved away. Finding the same address inside the
    // texture proves that the buffer changed owner without a copy.
    const uint8_t* const level0Bytes = content.levels[0].data();
    ReadContext context;
    const auto texture = fna::make_texture(context.device, std::move(content), context.record);
    EXPECT_EQ(texture->level_bytes(0).data(), level0Bytes);
    ASSERT_EQ(context.recorded.size(), 1u);
    EXPECT_EQ(context.recorded[0], static_cast<fna::IDisposable*>(texture.get()));
}

TEST(ContentReaderErrors, ALevelBeyondWhatTheStreamMayGiveGrowsAsItsBytesArrive)
{
    // A 4096x4096 level claims 64 MiB and the file declares room for it, but
    // the stream holds a kilobyte of it.
    BinaryWriter content;
    // 4096 x 4096 pixels of 4 bytes are exactly 1 << 26, so the claimed size agrees with the
    // dimensions and the read gets as far as fetching the level's bytes.
    content.seven_bit(1).int32(static_cast<int32_t>(SurfaceFormat::Color)).int32(4096).int32(4096).int32(1).uint32(1u << 26);
    content.raw(std::vector<uint8_t>(1024, 0xAB));
    // With a bound the reader can learn early that the level cannot fit; without one it finds out
    // only when the bytes run out. Both ways must give the same message and stay under the same
    // memory limit.
    for (const bool tellsBound : {true, false}) {
        SCOPED_TRACE(tellsBound);
        TrickleStream stream(xnb_file({fna::texture2DReaderName}, content.bytes, {.declaredSize = 0x7FFFFFFF}), tellsBound);
        const AllocationCounter counter;
        EXPECT_EQ(message_of<IOException>([&] { fna::read_texture_content(stream, "Sprites/hero"); }),
                  "Error loading \"Sprites/hero\". The content file ends before its content does.");
        // The limit of 2 MiB is far below the 64 MiB claimed, so a buffer sized from the claim
        // alone fails here.
        EXPECT_LT(counter.bytes(), 2u << 20);
    }
}

TEST(ContentReaderErrors, HeaderAndLayoutFaultsNameTheAssetAndTheirKind)
{
    const auto goodLevel = level_pattern(SurfaceFormat::Color, 2, 2, 0);
    const auto goodContent = texture_content(fna::texture_data(SurfaceFormat::Color, 2, 2, {goodLevel}));
    // Starts from a valid header and content and changes one thing, so that the expected error can
    // come only from that change.
    auto with_header = [&](const std::function<void(XnbHeader&)>& change) {
        XnbHeader header;
        change(header);
        return xnb_file({fna::texture2DReaderName}, goodContent, header);
    };
    auto with_texture = [&](SurfaceFormat format, int32_t w, int32_t h, std::vector<std::vector<uint8_t>> levels) {
        return xnb_file({fna::texture2DReaderName}, texture_content(fna::texture_data(format, w, h, levels)));
    };
    std::vector<uint8_t> badMagic = with_header([](XnbHeader&) {});
    badMagic[2] = 'C';
    const std::vector<uint8_t> unknownFormat = with_texture(static_cast<SurfaceFormat>(20), 2, 2, {goodLevel});
    // A 32-bit value needs at most five groups of 7 bits. Here the fifth byte still has its high
    // bit set, which announces a sixth.
    BinaryWriter longSevenBit;
    longSevenBit.byte(0xFF).byte(0xFF).byte(0xFF).byte(0xFF).byte(0xFF).byte(0x01);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* kind;
        const char* message;
    };
    const std::string prefix = "Error loading \"Sprites/hero\". ";
    // Several cases sit right at a limit. The header takes 10 bytes (three of magic, platform,
    // version, flags and four of size), so a declared size of 9 is impossible. A width of 16385 is
    // one over the maximum. A 2x2 texture has at most two levels, so three do not fit, and its
    // first level needs 2 x 2 x 4 = 16 bytes, not 3.
    const Case cases[] = {
        {"bad magic", badMagic, "malformed", "The file is not a framework content file."},
        {"old version", with_header([](XnbHeader& h) { h.version = 4; }), "not supported", "Content format version 4 is not supported."},
        {"LZX compressed", with_header([](XnbHeader& h) { h.flags = 0x81; }), "not supported", "Compressed content files are not supported."},
        {"LZ4 compressed", with_header([](XnbHeader& h) { h.flags = 0x40; }), "not supported", "Compressed content files are not supported."},
        {"size below header", with_header([](XnbHeader& h) { h.declaredSize = 9; }), "malformed", "The file size in the header is too small."},
        {"size cuts content", with_header([](XnbHeader& h) { h.declaredSize = 40; }), "truncated", "The content file ends before its content does."},
        {"shared resources", with_header([](XnbHeader& h) { h.sharedResourceCount = 1; }), "not supported",
         "Content files with shared resources are not supported."},
        {"no primary object", xnb_file({fna::texture2DReaderName}, {0}), "malformed", "The content file holds no object."},
        {"reader index past list", xnb_file({fna::texture2DReaderName}, {2}), "malformed", "A type reader index is out of range."},
        {"effect read as texture", fna::effect_content_file({1, 2, 3}), "malformed",
         nullptr},
        {"7-bit count too long", xnb_file({}, longSevenBit.bytes), "malformed", "A 7-bit encoded integer is longer than 5 bytes."},
        {"undefined surface format", unknownFormat, "not supported", "Surface format 20 is not supported."},
        {"zero width", with_texture(SurfaceFormat::Color, 0, 2, {}), "malformed", "A texture size is not positive."},
        {"too large", with_texture(SurfaceFormat::Alpha8, 16385, 1, {}), "not supported",
         "Textures larger than 16384 pixels are not supported."},
        {"no levels", with_texture(SurfaceFormat::Color, 2, 2, {}), "malformed", "The texture level count 0 does not fit its size."},
        {"too many levels", with_texture(SurfaceFormat::Color, 2, 2, {goodLevel, {0, 0, 0, 0}, {0, 0, 0, 0}}), "malformed",
         "The texture level count 3 does not fit its size."},
        {"level size mismatch", with_texture(SurfaceFormat::Color, 2, 2, {{1, 2, 3}}), "malformed",
         "Texture level 0 holds 3 bytes instead of 16."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [kind, message] = failure_of(c.bytes);
        EXPECT_EQ(kind, c.kind);
        // A null message leaves the exact wording open, and the case then checks just the kind and
        // the prefix.
        if (c.message != nullptr) {
            EXPECT_EQ(message, prefix + c.message);
        }
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the prefix.
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    }
}

TEST(ContentReaderErrors, EveryTruncationOfAValidFileIsACleanError)
{
    using Read = std::function<std::string(const std::vector<uint8_t>&)>;
    const std::vector<std::pair<std::vector<uint8_t>, Read>> files = {
        {fna::texture_content_file(SurfaceFormat::Color, 2, 2,
                                   {level_pattern(SurfaceFormat::Color, 2, 2, 0), level_pattern(SurfaceFormat::Color, 1, 1, 1)}),
         [](const auto& bytes) { return failure_of<fna::Texture2D>(bytes).first; }},
        {fna::sprite_font_content_file(sample_sprite_font()), [](const auto& bytes) { return failure_of<fna::SpriteFont>(bytes).first; }},
    };
    for (const auto& [file, read] : files) {
        // The whole file must read without error first; otherwise the failures below would not
        // show that the cut caused them.
        EXPECT_EQ(read(file), "none");
        // Length 0 is included, so even an empty file counts as truncated and not as one with a
        // bad magic. The full length is left out because it is the valid file.
        for (size_t length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_EQ(read(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length))), "truncated");
        }
    }
}

TEST(ContentReaderErrors, HostileLengthsFailWithoutAllocatingWhatTheyClaim)
{
    // A 16384x16384 Vector4 level claims 4 GiB; a string claims 2 GiB; an effect 4 GiB.
    BinaryWriter hugeLevel;
    // The level size of 1 << 30 is what 16384 x 16384 pixels of 4 bytes need, so it passes the
    // size check, and the error must come from the 64 bytes that follow being too few.
    hugeLevel.seven_bit(1).int32(static_cast<int32_t>(SurfaceFormat::Color)).int32(16384).int32(16384).int32(1).uint32(1u << 30);
    hugeLevel.raw(std::vector<uint8_t>(64, 0xAB));
    BinaryWriter hugeString;
    // Written by hand, since the fault lies in the reader list: after the 10 header bytes come one
    // reader and the length of its name, 0x7FFFFFFF, with no character behind it.
    hugeString.byte('X').byte('N').byte('B').byte('w').byte(5).byte(0).uint32(0xFFFFFFFF).seven_bit(1).seven_bit(0x7FFFFFFF);
    BinaryWriter hugeEffect;
    hugeEffect.seven_bit(1).uint32(0xFFFFFFF0).raw({1, 2, 3});

    XnbHeader hugeSize;
    // The largest size the header can state, so that the declared file size is not what stops the
    // read.
    hugeSize.declaredSize = 0xFFFFFFFF;
    EXPECT_EQ(failure_of(xnb_file({fna::texture2DReaderName}, hugeLevel.bytes, hugeSize)).first, "truncated");
    EXPECT_EQ(failure_of(hugeString.bytes).first, "truncated");
    EXPECT_EQ(failure_of<fna::Effect>(xnb_file({fna::effectReaderName}, hugeEffect.bytes)).first, "truncated");
}

TEST(ContentReaderErrors, CorruptedBytesNeverEscapeAsAnythingButAnException)
{
    const auto font = fna::sprite_font_content_file(sample_sprite_font());
    int failures = 0;
    for (size_t at = 0; at < font.size(); ++at) {
        // The values aim at 7-bit numbers and lengths: 0x7F is the largest single byte, while 0x80
        // and 0xFF have the high bit set and pull the next byte into the number.
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            auto corrupted = font;
            corrupted[at] = value;
            const auto kind = failure_of<fna::SpriteFont>(corrupted).first;  // any throw other than Exception fails the test
            // Adds 1 for a failure and 0 otherwise. A changed byte can still give a valid font,
            // for instance in the pixels, so no single position is required to fail.
            failures += kind != "none";
        }
    }
    EXPECT_GT(failures, 0);
}

TEST(ContentReaderEffect, KeepsTheCompiledCodeOpaqueWithNoLayout)
{
    const std::vector<uint8_t> code = {0x01, 0x09, 0xFF, 0xFE, 0x10, 0x20};
    ReadContext context;
    auto effect = context.read<fna::Effect>(fna::effect_content_file(code));
    ASSERT_EQ(effect->effect_code().Length(), 6);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), effect->effect_code().begin()));
    // Sprites/hero is not among the known shader paths, so the effect has nothing to declare. A
    // lookup by name then gives null, while asking for the current technique throws.
    EXPECT_EQ(effect->Parameters().Count(), 0);
    EXPECT_EQ(effect->Parameters()["Palette"], nullptr);
    EXPECT_EQ(effect->Techniques().Count(), 0);
    EXPECT_THROW(effect->CurrentTechnique(), NotSupportedException);
    ASSERT_EQ(context.recorded.size(), 1u);

    EXPECT_EQ(failure_of<fna::Effect>(fna::effect_content_file({})).second,
              "Error loading \"Sprites/hero\". The effect holds no compiled code.");
    EXPECT_EQ(failure_of<fna::Effect>(fna::texture_content_file(SurfaceFormat::Alpha8, 1, 1, {{7}})).first, "malformed");
}

TEST(ContentReaderSpriteFont, ReadsEveryFieldAndRecordsTheTexture)
{
    fna::SpriteFontContent content = sample_sprite_font();
    content.characters[1] = U'\U0001F600';  // a character beyond 16 bits survives too
    ReadContext context;
    auto font = context.read<fna::SpriteFont>(fna::sprite_font_content_file(content));
    EXPECT_EQ(font->GlyphBounds(), content.glyphs);
    EXPECT_EQ(font->Cropping(), content.cropping);
    EXPECT_EQ(font->Characters(), content.characters);
    EXPECT_EQ(font->Kerning(), content.kerning);
    EXPECT_EQ(font->LineSpacing(), 6);
    EXPECT_EQ(font->Spacing(), 1.5f);
    EXPECT_EQ(font->DefaultCharacter(), std::optional<char32_t>(U'A'));
    EXPECT_EQ(font->Texture()->Width(), 4);
    ASSERT_EQ(context.recorded.size(), 1u);
    // The texture inside the font is what gets recorded, not the font, and only once.
    EXPECT_EQ(context.recorded[0], static_cast<fna::IDisposable*>(font->Texture().get()));

    content.defaultCharacter.reset();
    EXPECT_FALSE(context.read<fna::SpriteFont>(fna::sprite_font_content_file(content))->DefaultCharacter().has_value());

    // One kerning entry fewer than there are glyphs must be refused, because the four lists
    // describe the same characters by position.
    content.kerning.pop_back();
    EXPECT_EQ(failure_of<fna::SpriteFont>(fna::sprite_font_content_file(content)).second,
              "Error loading \"Sprites/hero\". The sprite font's glyph, cropping, character and kerning lists differ in length.");
    EXPECT_EQ(failure_of<fna::SpriteFont>(fna::texture_content_file(SurfaceFormat::Alpha8, 1, 1, {{7}})).first, "malformed");
}
