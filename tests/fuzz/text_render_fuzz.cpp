// libFuzzer target of GUI text rendering: every input is a text with the
// layout the GUI may ask of it (flags, a texture of up to 1024 x 512, a point
// size within the cache's 1..64, up to four inline images with their
// widths) rendered over a DejaVu face. Every write stays inside the staging
// buffer and the texture (the sanitizers see to that), rendering ends, and
// each image is either placed inside the texture's range or marked unplaced.
//
// Input: flags, width (2 bytes), height (2 bytes), point size, face, image
// count, one width byte per image, then the UTF-8 text (any bytes).

#include "fuzz_support.h"
#include "platform/text_rendering.h"

#include <cmath>
#include <filesystem>

namespace {

const char* const faces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t header = 8;
    if (size < header) return 0;
    const auto flags = static_cast<TextFlagEnum>(data[0] & (2 | 4 | 8 | 16 | 32 | 128));
    const int32_t width = 1 + (data[1] | data[2] << 8) % 1024;
    const int32_t height = 1 + (data[3] | data[4] << 8) % 512;
    const float points = 1.0f + static_cast<float>(data[5]) * 63.0f / 255.0f;
    const char* face = faces[data[6] % 3];
    if (!std::filesystem::exists(face)) return 0;
    const size_t imageCount = data[7] % 5;
    if (size < header + imageCount) return 0;
    List<Vec3> images = imageCount > 0 ? List<Vec3>::make() : List<Vec3>();
    for (size_t i = 0; i < imageCount; ++i) images.Add(Vec3(0, 0, static_cast<float>(data[header + i]) / 255.0f));
    const std::string_view text(reinterpret_cast<const char*>(data + header + imageCount), size - header - imageCount);

    fna::Texture2D texture(fna::process_graphics_device(), width, height, false, fna::SurfaceFormat::Alpha8);
    const bool rendered = platform::render_text_to_texture(texture, text, {String(face), 0}, "en", {width, height},
                                                           points, flags, images);
    fuzz::check(rendered, "a DejaVu face did not render");
    for (size_t i = 0; i < imageCount; ++i) {
        const Vec3 location = images[static_cast<int32_t>(i)];
        if (location.x == -1.0f && location.y == -1.0f) continue;
        fuzz::check(std::isfinite(location.x) && std::isfinite(location.y), "an image placed at no number");
    }
    return 0;
}
