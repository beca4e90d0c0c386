// The cache of rendered GUI texts: keys, recycling, ages, the memory budget,
// flushing and the requests that draw nothing. Renders DejaVu Sans on the
// recording device; the cache's clock is stepped by the tests.
#include "core/utils_log.h"
#include "gui/text_atlas.h"
#include "gui/text_texture_cache.h"
#include "platform/text_rendering.h"
#include "support/alloc_counter.h"
#include "support/dejavu_fonts.h"
#include "support/fresh_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace cache = text_texture_cache;

class TextTextureCache : public testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<std::string> path = dejavu::installed("DejaVuSans.ttf");
        SKIP_OR_FAIL_WITHOUT_FONTS(path.has_value());
        sans = {String(*path), 0};
        cache::flush();
        cache::lastCacheCheck = 0;
        cache::clock = [this] { return tick * 166667; };  // whole ticks of 1/60 s
    }
    void TearDown() override
    {
        cache::flush();
        cache::clock = previousClock;
    }

    std::shared_ptr<cache::TextureProxy> get(const std::string& text, float points, IntVec2 size, const List<Vec3>& images = {})
    {
        return cache::get_rendered_text(String(text), sans, String("en"), points, size, TextFlagEnum::left, images);
    }
    static int64_t renders() { return platform::textEngineCounters.shapings; }

    static constexpr int64_t pageBytes = int64_t{text_atlas::pageWidth} * text_atlas::pageHeight;
    platform::FontDefinition_s sans;
    int64_t tick = 1000;
    std::function<int64_t()> previousClock = cache::clock;
};

TEST_F(TextTextureCache, TheSameTextAtAboutTheSameSizeIsRenderedOnce)
{
    const int64_t before = renders();
    const auto first = get("Play", 30.0f, {512, 64});
    ASSERT_TRUE(first);
    EXPECT_EQ(get("Play", 30.0f, {512, 64}), first);
    // 530 x 66 at 31 points has the same key: (530/31/2, 66/31/2) = (8, 1), sqrt(31) = 5.
    EXPECT_EQ(get("Play", 31.0f, {530, 66}), first);
    EXPECT_EQ(renders(), before + 1);
    EXPECT_EQ(cache::cache.Count(), 1);
    const auto& [key, proxy] = *cache::cache.begin();
    EXPECT_EQ(key.textureSize.x, 8);
    EXPECT_EQ(key.textureSize.y, 1);
    EXPECT_EQ(key.pointSize, 5);
    // Another text, or another face, is another key.
    EXPECT_NE(get("Quit", 30.0f, {512, 64}), first);
}

TEST_F(TextTextureCache, OddWidthsGrowAndLargeSizesRenderAt64PointsIntoASmallerTexture)
{
    EXPECT_EQ(get("a", 20.0f, {257, 40})->Width(), 258);
    EXPECT_EQ(get("b", 20.0f, {256, 40})->Width(), 256);
    const auto big = get("c", 100.0f, {512, 64});
    EXPECT_EQ(big->Width(), static_cast<int32_t>(512 * (64.0f / 100.0f)));
    EXPECT_EQ(big->Height(), static_cast<int32_t>(64 * (64.0f / 100.0f)));
    // All three share one page, which the cache holds whole.
    EXPECT_EQ(text_atlas::page_count(), 1);
    EXPECT_EQ(cache::cacheMemory, pageBytes);
}

TEST_F(TextTextureCache, AnIdleTextureIsRecycledAfterASecondAndDisposedAfterThirtySeconds)
{
    const auto first = get("one", 20.0f, {128, 32});
    tick += 60;
    EXPECT_NE(get("two", 20.0f, {128, 32}), first);  // idle exactly 60 ticks: not yet
    tick += 1;
    const int64_t memory = cache::cacheMemory;
    EXPECT_EQ(get("three", 20.0f, {128, 32}), first);
    EXPECT_EQ(cache::cacheMemory, memory);
    EXPECT_EQ(cache::cache.Count(), 2);
    EXPECT_FALSE(first->IsDisposed());

    const auto kept = get("kept", 20.0f, {64, 32});
    tick += 1801;
    get("kept", 20.0f, {64, 32});
    EXPECT_EQ(cache::cache.Count(), 1);
    EXPECT_TRUE(first->IsDisposed());
    EXPECT_FALSE(kept->IsDisposed());
    EXPECT_EQ(cache::cacheMemory, pageBytes);
}

TEST_F(TextTextureCache, ATextureBeyondTheBudgetEvictsEveryOlderOneButItself)
{
    const auto older = get("older", 20.0f, {128, 32});
    ++tick;
    const auto old = get("old", 20.0f, {128, 32});
    ++tick;
    const auto huge = get("huge", 20.0f, {4096, 2048});
    EXPECT_TRUE(older->IsDisposed());
    EXPECT_TRUE(old->IsDisposed());
    EXPECT_FALSE(huge->IsDisposed());
    EXPECT_EQ(cache::cache.Count(), 1);
    EXPECT_EQ(cache::cacheMemory, 8 * 1024 * 1024);

    cache::flush();
    EXPECT_TRUE(huge->IsDisposed());
    EXPECT_EQ(cache::cache.Count(), 0);
    EXPECT_EQ(cache::cacheMemory, 0);
}

TEST_F(TextTextureCache, MoreTextsThanTheBudgetHoldsKeepTheTextureMemoryHeldWithinIt)
{
    // Ten texts fill a page; every seventh text is too high for one and gets
    // a texture of its own. Each is drawn a tick after the one before.
    std::vector<std::weak_ptr<fna::Texture2D>> textures;
    std::shared_ptr<cache::TextureProxy> last;
    for (int32_t i = 0; i < 90; ++i, ++tick) {
        const IntVec2 size = i % 7 == 6 ? IntVec2{1500, 300} : IntVec2{1000, 200};
        last = get("text " + std::to_string(i), 20.0f, size);
        ASSERT_TRUE(last);
        textures.push_back(last->texture);
        ASSERT_LE(cache::cacheMemory, cache::maxMemory) << "after text " << i;
    }
    EXPECT_FALSE(last->IsDisposed());
    // What is really held: every texture handed out and not disposed, once.
    std::vector<const fna::Texture2D*> live;
    int64_t held = 0;
    for (const std::weak_ptr<fna::Texture2D>& weak : textures) {
        const std::shared_ptr<fna::Texture2D> texture = weak.lock();
        if (!texture || texture->IsDisposed() || std::find(live.begin(), live.end(), texture.get()) != live.end()) continue;
        live.push_back(texture.get());
        held += int64_t{texture->Width()} * texture->Height();
    }
    EXPECT_LE(held, cache::maxMemory);
    EXPECT_EQ(held, cache::cacheMemory);
    EXPECT_GE(held, cache::maxMemory - 2 * pageBytes) << "the cache keeps what fits";
}

TEST_F(TextTextureCache, TextsSharePagesWhosePlacesEvictionAndFlushGiveBack)
{
    const auto one = get("one", 20.0f, {128, 32});
    const auto two = get("two", 20.0f, {128, 32});
    ASSERT_EQ(one->texture, two->texture);
    EXPECT_NE(one->source, two->source);
    EXPECT_EQ(text_atlas::page_count(), 1);
    const std::shared_ptr<fna::Texture2D> page = one->texture;
    // Too wide for a page: a texture of its own.
    const auto wide = get("wide", 20.0f, {4000, 64});
    EXPECT_NE(wide->texture, page);
    EXPECT_EQ(wide->texture->Width(), 4000);

    // Aged out, the two give their places back to the next texts.
    tick += 1801;
    get("later", 20.0f, {64, 32});
    EXPECT_TRUE(one->IsDisposed());
    EXPECT_TRUE(two->IsDisposed());
    EXPECT_TRUE(wide->texture->IsDisposed());
    const auto again = get("again", 20.0f, {128, 32});
    EXPECT_EQ(again->texture, page);
    EXPECT_EQ(again->source, one->source);
    EXPECT_EQ(cache::cacheMemory, pageBytes);

    cache::flush();
    EXPECT_EQ(text_atlas::page_count(), 0);
    EXPECT_TRUE(page->IsDisposed());
    EXPECT_TRUE(again->IsDisposed());
    EXPECT_EQ(cache::cacheMemory, 0);
}

TEST_F(TextTextureCache, ImageLocationsStillUnknownForceARenderThenHit)
{
    const List<Vec3> images{Vec3(0, 0, 0.1f)};
    const int64_t before = renders();
    const auto first = get("see [0]", 24.0f, {256, 32}, images);
    EXPECT_GT(images[0].x, 0.0f);
    images[0] = Vec3(0, 0, 0.1f);  // as after a change of the text shown
    get("see [0]", 24.0f, {256, 32}, images);
    EXPECT_EQ(renders(), before + 2);
    EXPECT_GT(images[0].x, 0.0f);
    get("see [0]", 24.0f, {256, 32}, images);
    EXPECT_EQ(renders(), before + 2);
    EXPECT_EQ(cache::cache.Count(), 1);
    EXPECT_EQ(cache::cacheMemory, pageBytes);
}

TEST_F(TextTextureCache, RequestsThatCanShowNothingGiveNoTexture)
{
    for (float points : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(get("x", points, {64, 32})) << points;
    EXPECT_FALSE(get("x", 20.0f, {0, 32}));
    EXPECT_FALSE(get("x", 20.0f, {64, -1}));
    // Sides beyond the device's maximum shrink keeping the aspect.
    const auto wide = get("x", 20.0f, {40000, 100});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Width(), fna::Texture2D::MaxTextureSize);
    EXPECT_EQ(wide->Height(), static_cast<int32_t>(int64_t{100} * fna::Texture2D::MaxTextureSize / 40000));
    EXPECT_FALSE(get("y", 20.0f, {2000000000, 1}));  // the height would end below a pixel
    EXPECT_EQ(cache::cache.Count(), 1);
}

TEST_F(TextTextureCache, AFailedRenderLeavesNothingCached)
{
    TempFolder folder;
    const platform::FontDefinition_s missing{String(folder / "missing"), 0};
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(cache::get_rendered_text(String("x"), missing, String("en"), 20.0f, {64, 32}, TextFlagEnum::left, {}));
    EXPECT_EQ(cache::cache.Count(), 0);
    EXPECT_EQ(cache::cacheMemory, 0);
}

TEST_F(TextTextureCache, ATextureDisposedElsewhereIsReplaced)
{
    const auto first = get("gone", 20.0f, {64, 32});
    first->texture->Dispose();  // its page, with every text on it
    const auto second = get("gone", 20.0f, {64, 32});
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsDisposed());
    EXPECT_EQ(cache::cacheMemory, pageBytes);  // the disposed page no longer counts
}

TEST_F(TextTextureCache, ScoresMovingOnAfterTheWarmUpAllocateNothing)
{
    // Four players' scores in boxes of one size, asked for every tick through
    // their requests as the HUD asks; a score moves on at seeded ticks, after
    // the warm-up more often than during it, so more of their old textures
    // are still in use than the warm-up ever needed. In a fresh process: the
    // proxies kept for new texts are the process's.
    run_in_fresh_process([this] {
        std::vector<String> texts;
        for (int32_t score = 0; score < 3000; ++score) texts.emplace_back(std::to_string(score * 150));
        const String english("en");
        std::array<cache::Request, 4> requests;
        std::array<size_t, 4> scores{};
        uint32_t seed = 12345;
        const auto play = [&](int32_t ticks, uint32_t oneIn) {
            for (int32_t t = 0; t < ticks; ++t, ++tick)
                for (size_t p = 0; p < scores.size(); ++p) {
                    seed = seed * 1664525u + 1013904223u;
                    if ((seed >> 16) % oneIn == 0) ++scores[p];
                    const auto& shown = cache::get_rendered_text(texts[scores[p]], sans, english, 24.0f, {192, 40},
                                                                 TextFlagEnum::right, {}, requests[p]);
                    if (!shown) FAIL() << "nothing to show at tick " << tick;
                }
        };
        play(600, 40);
        const int64_t rendered = renders();
        AllocationCounter counter;
        play(2400, 6);
        EXPECT_EQ(counter.count(), 0);
        EXPECT_GT(renders(), rendered + 500);
        // A flush gives the proxies back for the texts drawn after it.
        cache::flush();
        play(1, 1);
        AllocationCounter afterFlush;
        play(600, 6);
        EXPECT_EQ(afterFlush.count(), 0);
    });
}

// The summary counts its numbers up a step every tick: a request whose text
// alone changed, its entry held by nobody else, is drawn again into its own
// place under the new text's key, and the old text leaves the cache. An
// entry another request shows stays as it is: the change takes another.
TEST_F(TextTextureCache, ATextCountingUpIsDrawnAgainIntoItsOwnPlace)
{
    std::vector<String> texts;
    for (int32_t value = 0; value < 400; ++value) texts.emplace_back(std::to_string(value * 25));
    const String english("en");
    cache::Request counting;
    const auto show = [&](const String& text, cache::Request& request) -> const std::shared_ptr<cache::TextureProxy>& {
        return cache::get_rendered_text(text, sans, english, 24.0f, {192, 40}, TextFlagEnum::right, {}, request);
    };
    // Held by pointer: a copy of the answer would hold the entry too.
    const cache::TextureProxy* first = show(texts[0], counting).get();
    ASSERT_TRUE(first);
    const fna::Rectangle place = first->source;
    const int64_t rendered = renders();
    int64_t serial = first->serial;
    AllocationCounter counter;
    for (size_t i = 1; i < texts.size(); ++i, ++tick) {
        const auto& shown = show(texts[i], counting);
        ASSERT_EQ(shown.get(), first) << texts[i];
        ASSERT_GT(shown->serial, serial);
        serial = shown->serial;
    }
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(renders(), rendered + static_cast<int64_t>(texts.size()) - 1);
    EXPECT_EQ(first->source, place);
    EXPECT_EQ(cache::cache.Count(), 1);
    EXPECT_EQ((*cache::cache.begin()).first.text, texts.back());
    // The place shows the last text, as a render of its own gives it.
    const std::vector<uint8_t> expected = [&] {
        const std::span<const uint8_t> pixels = platform::render_text(texts.back().view_or_empty(), sans, "en", {192, 40},
                                                                      24.0f, TextFlagEnum::right, {});
        return std::vector<uint8_t>(pixels.begin(), pixels.end());
    }();
    ASSERT_EQ(expected.size(), size_t{192 * 40});
    const std::span<const uint8_t> page = first->texture->level_bytes(0);
    for (int32_t row = 0; row < place.Height; ++row)
        ASSERT_TRUE(std::equal(expected.begin() + row * 192, expected.begin() + (row + 1) * 192,
                               page.begin() + (place.Y + row) * first->texture->Width() + place.X))
            << "row " << row;

    // Another request shows the same text: the next step takes a new entry,
    // and the other request's answer stays, its pixels and serial unchanged.
    cache::Request other;
    const cache::TextureProxy* shared = show(texts.back(), other).get();
    ASSERT_EQ(shared, first);
    const int64_t sharedSerial = shared->serial;
    const auto& next = show(texts[0], counting);
    ASSERT_TRUE(next);
    EXPECT_NE(next.get(), first);
    EXPECT_EQ(shared->serial, sharedSerial);
    EXPECT_EQ(show(texts.back(), other).get(), shared);
    EXPECT_EQ(cache::cache.Count(), 2);
}

TEST(TextTextureKey, HashFollowsTheFormula)
{
    const cache::TextureKey_s key{String("Play"), {String("/data/font.ttf"), 2}, {8, 1}, 5,
                                  TextFlagEnum::center | TextFlagEnum::wrap};
    const uint32_t text = static_cast<uint32_t>(std::hash<String>()(key.text));
    const uint32_t path = static_cast<uint32_t>(std::hash<String>()(key.fontDef.filePath));
    EXPECT_EQ(key.hash(), text + 13u * (path + 17u * 2u) + 27u * 9u + 41u * 5u + 55u * 130u);
    cache::TextureKey_s other = key;
    EXPECT_TRUE(other == key);
    other.fontDef.subFont = 3;
    EXPECT_FALSE(other == key);
}

}  // namespace
