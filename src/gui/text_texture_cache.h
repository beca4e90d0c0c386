#pragma once
// text_texture_cache: the rendered textures of the GUI's TrueType texts
// (platform/text_rendering.h). A request is keyed by its text, face, flags
// and a coarse size: each side of the pixel size divided by the point size
// then halved, and the square root of the point size, so a text whose box
// or size changes a little gets the texture already rendered (the caller
// stretches it). The language is not in the key: a text shared by two
// languages keeps the shaping of the first that rendered it.
//
// Requests: an odd width grows by one; a point size beyond 1..64 renders at
// the nearest bound into a proportionally sized texture; a side beyond the
// device's maximum is clamped keeping the aspect. A point size that is not
// a positive number, or a side that ends below one pixel, gives no texture.
// A texture idle for maxLifeTime ticks may be recycled for another text of
// the same pixel size; one idle beyond maxReuseLifeTime is disposed (checked
// at most once a tick); the texture memory held stays within maxMemory
// bytes, the oldest texts going first (a newly added one never evicts
// itself). A render that fails
// (a font that cannot be opened) leaves nothing cached and gives no texture.
// Texts are kept in the shared pages of gui/text_atlas.h, each at its own
// rectangle of a page; one too large for a page gets a texture of its own.
// The memory counted (cacheMemory) is what the cache holds: each page whole,
// however few texts are left on it, and the texts' own textures; a page goes
// only with its last text, so eviction goes on until enough pages are
// emptied. Recycling reuses a place of the same size.
// Ticks are 1/60 s of the local wall clock (`clock`, 100-ns units,
// replaceable for tests).
//
// A request through a caller's Request whose text alone changed, the entry
// that answered it held by the cache and that caller only, is drawn again
// into the entry's own place (its size is the same) under the new text's
// key, unless an entry holds the new text already: a number counting up
// every tick keeps one place and allocates nothing.
//
// Main thread only; no locks. A hit allocates nothing; nor does a miss once
// the texts' atlas places, shelves and sizes have been met: a new text takes
// a proxy given back by an earlier one or made at the first use (see
// keptRoom), until more than keptRoom texts are cached at once.

#include "core/dictionary.h"
#include "core/int_vec.h"
#include "core/list.h"
#include "core/string.h"
#include "core/vec3.h"
#include "framework/font_definition.h"
#include "framework/framework_texture.h"
#include "gui/text_atlas.h"
#include "platform/text_flags.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace text_texture_cache {

struct TextureKey_s {
    String text;
    platform::FontDefinition_s fontDef;
    IntVec2 textureSize;
    int32_t pointSize = 0;
    TextFlagEnum flags = TextFlagEnum::left;

    friend bool operator==(const TextureKey_s& a, const TextureKey_s& b)
    {
        return a.text == b.text && a.fontDef == b.fontDef && a.textureSize.x == b.textureSize.x &&
               a.textureSize.y == b.textureSize.y && a.pointSize == b.pointSize && a.flags == b.flags;
    }
    // hash(text) + 13 (hash(path) + 17 subFont) + 27 (size x + size y) +
    // 41 pointSize + 55 flags, wrapping.
    uint32_t hash() const;
};

class TextureProxy {
public:
    // The page holding the text, or the text's own texture.
    std::shared_ptr<fna::Texture2D> texture;
    // The text's pixels in it (the whole of an own texture).
    fna::Rectangle source;
    std::optional<text_atlas::Place> place;  // none for an own texture
    int64_t lastTimeUsed = 0;
    int64_t serial = 0;     // raised by every render into it
    bool released = false;  // given back (evicted, flushed or replaced)

    int32_t Width() const { return source.Width; }
    int32_t Height() const { return source.Height; }
    // Whether what the text was drawn from is gone: given back, or its
    // texture disposed elsewhere.
    bool IsDisposed() const { return released || texture->IsDisposed(); }
};

// The room made at the first use: the table's entries, the proxies waiting
// for a text (spareProxies of them made at once), the eviction's lists.
constexpr int32_t keptRoom = 256;
constexpr int32_t spareProxies = 64;

extern int32_t maxLifeTime;
extern int32_t maxReuseLifeTime;
extern int32_t maxTextureCount;
extern int64_t maxMemory;
extern bool flushNow;
extern Dictionary<TextureKey_s, std::shared_ptr<TextureProxy>> cache;
extern int64_t lastCacheCheck;
extern int64_t cacheMemory;
constexpr uint32_t BYTEPERPIXEL = 1;

// The local wall clock in 100-ns ticks.
extern std::function<int64_t()> clock;
// The clock's time in ticks of 1/60 s.
int64_t now_tick();

// The texture and rectangle showing the text, or null when nothing can be
// drawn. Renders only on a miss, writing the image locations then.
std::shared_ptr<TextureProxy> get_rendered_text(const String& text, const platform::FontDefinition_s& fontDef,
                                                  const String& language, float pointSize, IntVec2 size,
                                                  TextFlagEnum flags, const List<Vec3>& imageLocations);
// What a caller drawing the same text frame after frame keeps between its
// requests: its last request and the entry that answered it, so that an
// unchanged request finds its entry without building and hashing a key.
struct Request {
    String text;
    platform::FontDefinition_s fontDef;
    float pointSize = 0.0f;
    IntVec2 size;
    TextFlagEnum flags = TextFlagEnum::left;
    std::shared_ptr<TextureProxy> answer;
    int64_t serial = 0;  // the answer's render it saw
};
// The same as above, answered from `last` when it still holds; the answer
// is `last.answer`.
const std::shared_ptr<TextureProxy>& get_rendered_text(const String& text, const platform::FontDefinition_s& fontDef,
                                                const String& language, float pointSize, IntVec2 size,
                                                TextFlagEnum flags, const List<Vec3>& imageLocations, Request& last);
void update_cache(int64_t now, const TextureProxy* added);
void remove_texture(const TextureKey_s& key);
void flush();

}  // namespace text_texture_cache

template <>
struct std::hash<text_texture_cache::TextureKey_s> {
    size_t operator()(const text_texture_cache::TextureKey_s& key) const noexcept { return key.hash(); }
};
