/*
 * Packs text bitmaps into shared textures of one byte per pixel. A page is cut from the top into
 * horizontal shelves, and each shelf keeps a sorted list of its free spans. A caller gets a spot
 * from place, uploads its pixels with store and returns it with free; the page's count of places
 * decides when its texture is disposed. A place has a border of one pixel on every side, so
 * reserved sizes are two larger than the text. The page list is one static shared by all calls,
 * with no lock around it.
 */
#include "gui/text_atlas.h"

#include "framework/framework_graphics_device.h"

#include <algorithm>
#include <vector>

namespace text_atlas {

namespace {

struct Span {
    int32_t x;
    int32_t width;
};

// Position and height are fixed once the shelf is made; freed room returns to `free`, not to the
// page's `top`.
struct Shelf {
    int32_t y = 0;
    int32_t height = 0;
    std::vector<Span> free;  // by ascending x, never touching
};

struct Page {
    std::shared_ptr<fna::Texture2D> texture;
    std::vector<Shelf> shelves;
    std::vector<std::vector<Span>> spanRooms;  // made with the page, for its next shelves
    int32_t top = 0;     // where the next shelf starts
    int32_t places = 0;  // places handed out and not freed
};

// Room made with the list of pages and with each page (its shelves, and the
// free spans of each shelf to come), so that texts coming and going
// allocate nothing until a page is added.
constexpr size_t pageRoom = 8;
constexpr size_t shelfRoom = 64;
constexpr size_t spanRoom = 16;

std::vector<Page>& pages()
{
    static std::vector<Page> all = [] {
        std::vector<Page> room;
        room.reserve(pageRoom);
        return room;
    }();
    return all;
}

// A shelf may be up to half again as high as what it holds.
bool shelf_suits(const Shelf& shelf, int32_t height)
{
    // For a height of 20, shelves from 20 to 30 suit; a taller one is passed over.
    return shelf.height >= height && shelf.height <= height + height / 2;
}

std::optional<int32_t> take_span(Shelf& shelf, int32_t width)
{
    for (size_t i = 0; i < shelf.free.size(); ++i) {
        Span& span = shelf.free[i];
        if (span.width < width) continue;
        // Copied first, since the erase below ends the reference. The text takes the left end, so
        // the span keeps its order in the list.
        const int32_t x = span.x;
        span.x += width;
        span.width -= width;
        if (span.width == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
        return x;
    }
    return std::nullopt;
}

Place made(Page& page, int32_t shelf, int32_t x)
{
    ++page.places;
    const Shelf& row = page.shelves[static_cast<size_t>(shelf)];
    // The offset by 1 skips the border; the zero width and height are filled in by place.
    return {page.texture, {x + 1, row.y + 1, 0, 0}, shelf};
}

std::optional<Place> place_in(Page& page, int32_t width, int32_t height)
{
    for (size_t s = 0; s < page.shelves.size(); ++s) {
        Shelf& shelf = page.shelves[s];
        if (!shelf_suits(shelf, height)) continue;
        if (const std::optional<int32_t> x = take_span(shelf, width)) return made(page, static_cast<int32_t>(s), *x);
    }
    if (page.top + height > pageHeight) return std::nullopt;
    Shelf shelf;
    shelf.y = page.top;
    shelf.height = height;
    if (!page.spanRooms.empty()) {
        shelf.free = std::move(page.spanRooms.back());
        page.spanRooms.pop_back();
    }
    // A text as wide as the page leaves a span of width 0, which no request fits, as each is at
    // least 3 wide.
    shelf.free.push_back({width, pageWidth - width});
    page.top += height;
    page.shelves.push_back(std::move(shelf));
    return made(page, static_cast<int32_t>(page.shelves.size() - 1), 0);
}

}  // namespace

std::optional<Place> place(IntVec2 size)
{
    const int32_t width = size.x + 2;
    const int32_t height = size.y + 2;
    if (size.x < 1 || size.y < 1 || width > pageWidth || height > maxPlaceHeight) return std::nullopt;
    // A page disposed elsewhere takes no more texts.
    std::erase_if(pages(), [](const Page& page) { return page.texture->IsDisposed(); });
    std::optional<Place> found;
    for (Page& page : pages())
        if ((found = place_in(page, width, height))) break;
    if (!found) {
        Page page;
        page.shelves.reserve(shelfRoom);
        page.spanRooms.resize(shelfRoom);
        for (std::vector<Span>& room : page.spanRooms) room.reserve(spanRoom);
        page.texture = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), pageWidth, pageHeight, false,
                                                        fna::SurfaceFormat::Alpha8);
        pages().push_back(std::move(page));
        found = place_in(pages().back(), width, height);
    }
    found->text.Width = size.x;
    found->text.Height = size.y;
    return found;
}

void store(const Place& place, std::span<const uint8_t> pixels)
{
    // The text and its border as one block: each row with its first and last
    // pixel repeated, the first and last row repeated above and below.
    static std::vector<uint8_t> block;
    const int32_t w = place.text.Width;
    const int32_t h = place.text.Height;
    const size_t pitch = static_cast<size_t>(w) + 2;
    block.resize(pitch * (static_cast<size_t>(h) + 2));
    for (int32_t y = 0; y < h; ++y) {
        // `pixels` needs width times height bytes, its rows packed without padding.
        const uint8_t* source = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        uint8_t* target = block.data() + (static_cast<size_t>(y) + 1) * pitch;
        target[0] = source[0];
        std::copy_n(source, w, target + 1);
        target[pitch - 1] = source[w - 1];
    }
    // Has to follow the loop, as it copies finished rows; their repeated end pixels fill the
    // corners.
    std::copy_n(block.data() + pitch, pitch, block.data());
    std::copy_n(block.data() + static_cast<size_t>(h) * pitch, pitch, block.data() + (static_cast<size_t>(h) + 1) * pitch);
    place.page->SetData(0, fna::Rectangle{place.text.X - 1, place.text.Y - 1, w + 2, h + 2}, block);
}

void free(const Place& place)
{
    std::vector<Page>& all = pages();
    const auto page = std::find_if(all.begin(), all.end(), [&](const Page& p) { return p.texture == place.page; });
    // A place whose page was cleared or dropped as disposed is ignored.
    if (page == all.end()) return;
    // The last place takes the whole page with it, so its spans need no merging.
    if (--page->places == 0) {
        page->texture->Dispose();
        all.erase(page);
        return;
    }
    Shelf& shelf = page->shelves[static_cast<size_t>(place.shelf)];
    // Undoes the offset from made: text.X 11 and width 20 give back x 10, width 22.
    Span freed{place.text.X - 1, place.text.Width + 2};
    auto after = std::lower_bound(shelf.free.begin(), shelf.free.end(), freed.x,
                                  [](const Span& span, int32_t x) { return span.x < x; });
    // Merges right first, then left, so a gap between two free spans becomes one: {0,10} and
    // {32,5} with {10,22} between them give {0,37}.
    if (after != shelf.free.end() && freed.x + freed.width == after->x) {
        freed.width += after->width;
        after = shelf.free.erase(after);
    }
    if (after != shelf.free.begin()) {
        Span& before = *(after - 1);
        if (before.x + before.width == freed.x) {
            before.width += freed.width;
            return;
        }
    }
    shelf.free.insert(after, freed);
}

void clear()
{
    for (Page& page : pages())
        if (!page.texture->IsDisposed()) page.texture->Dispose();
    pages().clear();
}

int32_t page_count()
{
    return static_cast<int32_t>(pages().size());
}

int64_t held_bytes()
{
    // Counts whole pages at one byte per pixel, however little of each is in use.
    int64_t held = 0;
    for (const Page& page : pages())
        if (!page.texture->IsDisposed()) held += int64_t{pageWidth} * pageHeight;
    return held;
}

}  // namespace text_atlas
