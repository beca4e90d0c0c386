#include "gui/text_texture_cache.h"

#include "gui/gui_wall_clock.h"
#include "platform/text_rendering.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace text_texture_cache {

int32_t maxLifeTime = 60;
int32_t maxReuseLifeTime = 1800;
int32_t maxTextureCount = -1;
int64_t maxMemory = 8388608;
bool flushNow = false;
Dictionary<TextureKey_s, std::shared_ptr<TextureProxy>> cache =
    Dictionary<TextureKey_s, std::shared_ptr<TextureProxy>>::make(keptRoom);
int64_t lastCacheCheck = 0;
int64_t cacheMemory = 0;

namespace {

int64_t renderSerial = 0;  // the cache's renders so far
int64_t ownTextureBytes = 0;  // the texts' own textures, the pages aside

int64_t bytes_of(const TextureProxy& proxy)
{
    return int64_t{proxy.Width()} * proxy.Height() * BYTEPERPIXEL;
}

// The texture memory the cache holds: every page of the atlas whole, however
// few texts are left on it, and the texts' own textures.
void count_held_memory()
{
    cacheMemory = ownTextureBytes + text_atlas::held_bytes() * BYTEPERPIXEL;
}

// Keys picked for removal, kept between calls so eviction allocates nothing.
std::vector<TextureKey_s>& doomed()
{
    static std::vector<TextureKey_s> keys = [] {
        std::vector<TextureKey_s> room;
        room.reserve(keptRoom);
        return room;
    }();
    return keys;
}

// Proxies nobody holds any more, for the next texts: a text changing faster
// than its old textures go idle takes one of these instead of a new
// allocation. Made at the first use, given back when they leave the cache.
std::vector<std::shared_ptr<TextureProxy>>& spares()
{
    static std::vector<std::shared_ptr<TextureProxy>> kept = [] {
        std::vector<std::shared_ptr<TextureProxy>> made;
        made.reserve(keptRoom);
        for (int32_t i = 0; i < spareProxies; ++i) made.push_back(std::make_shared<TextureProxy>());
        return made;
    }();
    return kept;
}

std::shared_ptr<TextureProxy> blank_proxy()
{
    std::vector<std::shared_ptr<TextureProxy>>& kept = spares();
    if (kept.empty()) return std::make_shared<TextureProxy>();
    std::shared_ptr<TextureProxy> proxy = std::move(kept.back());
    kept.pop_back();
    *proxy = TextureProxy{};
    return proxy;
}

// A proxy that has left the cache goes back to the spares when nobody else
// holds it (a holder sees it given back, never reused under it).
void keep_if_unheld(std::shared_ptr<TextureProxy>&& proxy)
{
    std::vector<std::shared_ptr<TextureProxy>>& kept = spares();
    if (!proxy || proxy.use_count() != 1 || kept.size() >= static_cast<size_t>(keptRoom)) return;
    proxy->texture = nullptr;
    proxy->place.reset();
    kept.push_back(std::move(proxy));
}

// The cache's entries by ascending last use, ties in the cache's order.
struct AgedKey {
    int64_t lastTimeUsed;
    TextureKey_s key;
};
std::vector<AgedKey>& by_age()
{
    static std::vector<AgedKey> keys = [] {
        std::vector<AgedKey> room;
        room.reserve(keptRoom);
        return room;
    }();
    keys.clear();
    for (const auto& [key, proxy] : cache) keys.push_back({proxy->lastTimeUsed, key});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const AgedKey& a, const AgedKey& b) { return a.lastTimeUsed < b.lastTimeUsed; });
    return keys;
}

void release(TextureProxy& proxy)
{
    if (proxy.released) return;
    proxy.released = true;
    if (proxy.place) {
        text_atlas::free(*proxy.place);
    } else {
        ownTextureBytes -= bytes_of(proxy);
        proxy.texture->Dispose();
    }
    count_held_memory();
}

// A text of `size` pixels: a place in the atlas, else a texture of its own.
std::shared_ptr<TextureProxy> new_proxy(IntVec2 size)
{
    std::shared_ptr<TextureProxy> proxy = blank_proxy();
    proxy->place = text_atlas::place(size);
    if (proxy->place) {
        proxy->texture = proxy->place->page;
        proxy->source = proxy->place->text;
    } else {
        proxy->texture = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), size.x, size.y, false,
                                                          fna::SurfaceFormat::Alpha8);
        proxy->source = {0, 0, size.x, size.y};
    }
    return proxy;
}

bool render(TextureProxy& proxy, const String& text, const platform::FontDefinition_s& fontDef, const String& language,
            IntVec2 size, float pointSize, TextFlagEnum flags, const List<Vec3>& imageLocations)
{
    if (!proxy.place)
        return platform::render_text_to_texture(*proxy.texture, text.view_or_empty(), fontDef, language.view_or_empty(),
                                                size, pointSize, flags, imageLocations);
    const std::span<const uint8_t> pixels = platform::render_text(text.view_or_empty(), fontDef, language.view_or_empty(),
                                                                  size, pointSize, flags, imageLocations);
    if (pixels.empty()) return false;
    text_atlas::store(*proxy.place, pixels);
    return true;
}

// The request's pixel size and point size as rendered: odd widths grow by
// one; a point size beyond 1..64 renders at the bound into a texture scaled
// alike; sides beyond the device's maximum shrink keeping the aspect.
bool adjust(IntVec2& size, float& pointSize)
{
    if (!(pointSize > 0.0f) || !std::isfinite(pointSize)) return false;
    int64_t width = size.x;
    int64_t height = size.y;
    if (width < 1 || height < 1) return false;
    width = ((width - 1) | 1) + 1;
    if (pointSize > 64.0f || pointSize < 1.0f) {
        const float clamped = std::clamp(pointSize, 1.0f, 64.0f);
        const double factor = static_cast<double>(clamped / pointSize);
        width = static_cast<int64_t>(std::min(static_cast<double>(width) * factor, 1e15));
        height = static_cast<int64_t>(std::min(static_cast<double>(height) * factor, 1e15));
        pointSize = clamped;
    }
    const int64_t most = fna::Texture2D::MaxTextureSize;
    if (width > most || height > most) {
        if (width >= height) {
            height = height * most / width;
            width = most;
        } else {
            width = width * most / height;
            height = most;
        }
    }
    if (width < 1 || height < 1) return false;
    size = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return true;
}

bool has_unplaced_image(const List<Vec3>& imageLocations)
{
    if (imageLocations.is_null()) return false;
    for (int32_t i = 0; i < imageLocations.Count(); ++i) {
        const Vec3 location = imageLocations[i];
        if (location.x == 0.0f && location.y == 0.0f) return true;
    }
    return false;
}

// The key of a request whose size and point size are adjusted.
TextureKey_s key_of(const String& text, const platform::FontDefinition_s& fontDef, IntVec2 size, float pointSize,
                    TextFlagEnum flags)
{
    const int32_t wholePoints = static_cast<int32_t>(pointSize);
    return {text, fontDef, {size.x / wholePoints / 2, size.y / wholePoints / 2}, static_cast<int32_t>(std::sqrt(pointSize)),
            flags};
}

// A proxy with an idle texture of exactly `size`, taken out of the cache
// (still counted in its memory); disposed textures met on the way go.
std::shared_ptr<TextureProxy> take_idle_texture(int64_t now, IntVec2 size)
{
    std::shared_ptr<TextureProxy> taken;
    std::vector<TextureKey_s>& gone = doomed();
    gone.clear();
    TextureKey_s takenKey;
    for (const auto& [key, proxy] : cache) {
        if (proxy->IsDisposed()) {
            gone.push_back(key);
            continue;
        }
        if (proxy->Width() == size.x && proxy->Height() == size.y &&
            proxy->lastTimeUsed + maxLifeTime < now) {
            taken = proxy;
            takenKey = key;
            break;
        }
    }
    for (const TextureKey_s& key : gone) remove_texture(key);
    if (taken) cache.Remove(takenKey);
    return taken;
}

}  // namespace

std::function<int64_t()> clock = gui_wall_clock::local_time_ticks;

uint32_t TextureKey_s::hash() const
{
    const uint32_t textHash = static_cast<uint32_t>(std::hash<String>()(text));
    const uint32_t pathHash = static_cast<uint32_t>(std::hash<String>()(fontDef.filePath));
    return textHash + 13u * (pathHash + 17u * static_cast<uint32_t>(fontDef.subFont)) +
           27u * (static_cast<uint32_t>(textureSize.x) + static_cast<uint32_t>(textureSize.y)) +
           41u * static_cast<uint32_t>(pointSize) + 55u * static_cast<uint32_t>(flags);
}

int64_t now_tick()
{
    // clock() x 60 / 10^7 in whole ticks, without overflowing (a local
    // time in 100-ns units from the year 1 times 60 is beyond 64 bits).
    const int64_t time = clock();
    constexpr int64_t second = 10'000'000;
    return time / second * 60 + time % second * 60 / second;
}

std::shared_ptr<TextureProxy> get_rendered_text(const String& text, const platform::FontDefinition_s& fontDef,
                                                  const String& language, float pointSize, IntVec2 size,
                                                  TextFlagEnum flags, const List<Vec3>& imageLocations)
{
    if (flushNow) {
        flushNow = false;
        flush();
    }
    const int64_t now = now_tick();
    if (!adjust(size, pointSize)) return nullptr;
    const TextureKey_s key = key_of(text, fontDef, size, pointSize, flags);

    std::shared_ptr<TextureProxy> found;
    if (cache.TryGetValue(key, found) && found->IsDisposed()) {
        remove_texture(key);
        found = nullptr;
    }
    if (found && has_unplaced_image(imageLocations)) {
        found->lastTimeUsed = 0;  // first to be recycled: the render below replaces it
        found = nullptr;
    }
    if (found) {
        found->lastTimeUsed = now;
        update_cache(now, nullptr);
        return found;
    }

    std::shared_ptr<TextureProxy> proxy = take_idle_texture(now, size);
    if (!proxy) {
        proxy = new_proxy(size);
        update_cache(now, proxy.get());
    }
    std::shared_ptr<TextureProxy> previous;
    if (cache.TryGetValue(key, previous) && previous != proxy) release(*previous);
    cache.set_Item(key, proxy);
    if (previous != proxy) keep_if_unheld(std::move(previous));

    bool rendered = false;
    try {
        rendered = render(*proxy, text, fontDef, language, size, pointSize, flags, imageLocations);
    } catch (...) {
        remove_texture(key);
        throw;
    }
    if (!rendered) {
        remove_texture(key);
        return nullptr;
    }
    proxy->lastTimeUsed = now;
    proxy->serial = ++renderSerial;
    return proxy;
}

namespace {

// The caller's last answer drawn again with the new text, in its own place:
// when only the text changed, the answer's entry is held by the cache and
// the caller alone, and no entry holds the new text yet. The entry takes the
// new text's key; the old text leaves the cache. False when it does not
// apply (nothing is changed then).
bool refill_in_place(const String& text, const String& language, const List<Vec3>& imageLocations, Request& last)
{
    TextureProxy* held = last.answer.get();
    if (!held || held->serial != last.serial || held->IsDisposed() || last.answer.use_count() != 2 ||
        last.text.is_null() || text.is_null() || has_unplaced_image(imageLocations))
        return false;
    IntVec2 size = last.size;
    float pointSize = last.pointSize;
    if (!adjust(size, pointSize)) return false;
    const TextureKey_s oldKey = key_of(last.text, last.fontDef, size, pointSize, last.flags);
    const TextureKey_s newKey = key_of(text, last.fontDef, size, pointSize, last.flags);
    std::shared_ptr<TextureProxy> entry;
    if (!cache.TryGetValue(oldKey, entry) || entry != last.answer || cache.ContainsKey(newKey)) return false;
    entry = nullptr;
    cache.Remove(oldKey);
    cache.set_Item(newKey, last.answer);
    last.text = text;
    bool rendered = false;
    try {
        rendered = render(*held, text, last.fontDef, language, size, pointSize, last.flags, imageLocations);
    } catch (...) {
        last = {};
        remove_texture(newKey);
        throw;
    }
    if (!rendered) {
        last = {};
        remove_texture(newKey);
        return true;
    }
    held->lastTimeUsed = now_tick();
    held->serial = ++renderSerial;
    last.serial = held->serial;
    return true;
}

}  // namespace

const std::shared_ptr<TextureProxy>& get_rendered_text(const String& text, const platform::FontDefinition_s& fontDef,
                                                       const String& language, float pointSize, IntVec2 size,
                                                       TextFlagEnum flags, const List<Vec3>& imageLocations,
                                                       Request& last)
{
    TextureProxy* held = last.answer.get();
    if (held && held->serial == last.serial && !held->IsDisposed() && !flushNow && last.pointSize == pointSize &&
        last.size.x == size.x && last.size.y == size.y && last.flags == flags && last.text == text &&
        last.fontDef == fontDef && !has_unplaced_image(imageLocations)) {
        const int64_t now = now_tick();
        held->lastTimeUsed = now;
        if (now != lastCacheCheck) update_cache(now, nullptr);  // nothing more to do within a tick
        return last.answer;
    }
    if (held && !flushNow && last.pointSize == pointSize && last.size.x == size.x && last.size.y == size.y &&
        last.flags == flags && last.fontDef == fontDef && refill_in_place(text, language, imageLocations, last)) {
        if (last.answer) update_cache(last.answer->lastTimeUsed, nullptr);
        return last.answer;
    }
    std::shared_ptr<TextureProxy> answer =
        get_rendered_text(text, fontDef, language, pointSize, size, flags, imageLocations);
    const int64_t serial = answer ? answer->serial : 0;
    last = {text, fontDef, pointSize, size, flags, std::move(answer), serial};
    return last.answer;
}

void update_cache(int64_t now, const TextureProxy* added)
{
    if (maxReuseLifeTime >= 1 && now != lastCacheCheck) {
        lastCacheCheck = now;
        std::vector<TextureKey_s>& old = doomed();
        old.clear();
        for (const auto& [key, proxy] : cache)
            if (proxy->lastTimeUsed + maxReuseLifeTime < now) old.push_back(key);
        for (const TextureKey_s& key : old) remove_texture(key);
    }
    if (!added) return;
    if (maxTextureCount > 0 && cache.Count() > maxTextureCount) {
        const int32_t beyond = cache.Count() - maxTextureCount;
        const std::vector<AgedKey>& aged = by_age();
        for (int32_t i = 0; i < beyond; ++i) remove_texture(aged[static_cast<size_t>(i)].key);
    }
    if (!added->place) ownTextureBytes += bytes_of(*added);
    count_held_memory();
    if (maxMemory > 0 && cacheMemory > maxMemory) {
        const std::vector<AgedKey>& aged = by_age();
        for (size_t i = 0; i < aged.size() && cacheMemory > maxMemory; ++i) remove_texture(aged[i].key);
    }
}

void remove_texture(const TextureKey_s& key)
{
    std::shared_ptr<TextureProxy> proxy;
    if (!cache.TryGetValue(key, proxy)) return;
    release(*proxy);
    cache.Remove(key);
    keep_if_unheld(std::move(proxy));
}

void flush()
{
    std::vector<std::shared_ptr<TextureProxy>>& kept = spares();
    for (const auto& [key, proxy] : cache) {
        proxy->released = true;
        if (!proxy->place && !proxy->texture->IsDisposed()) proxy->texture->Dispose();
        // Held by the table alone: back to the spares once the table lets go.
        if (proxy.use_count() == 1 && kept.size() < static_cast<size_t>(keptRoom)) kept.push_back(proxy);
    }
    cache.Clear();
    for (const std::shared_ptr<TextureProxy>& proxy : kept) {
        proxy->texture = nullptr;
        proxy->place.reset();
    }
    text_atlas::clear();
    ownTextureBytes = 0;
    cacheMemory = 0;
}

}  // namespace text_texture_cache
