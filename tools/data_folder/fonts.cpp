#include "data_folder/fonts.h"

#include "schema/global_assets_data.h"
#include "schema/meta_font.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fonts {
namespace {

constexpr const char* installedFolder = "/usr/share/fonts/truetype/dejavu";

std::shared_ptr<MetaFont> font(const char* fileName, float pointSize)
{
    auto entry = std::make_shared<MetaFont::LocalFont_s>();
    entry->ttfPath = std::string("Fonts/") + fileName;
    entry->ttfPointSize = pointSize;
    auto record = std::make_shared<MetaFont>();
    record->fontArray = {entry};
    return record;
}

// The installed font file, or nothing when the package is missing.
void add_font_file(data_folder::FolderContents& contents, const char* fileName)
{
    const std::filesystem::path installed = std::filesystem::path(installedFolder) / fileName;
    std::ifstream in(installed, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s is not installed (fonts-dejavu-core): its texts will draw nothing\n",
                     installed.string().c_str());
        return;
    }
    contents.files.emplace_back(fileName, data_folder::Bytes(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

void add_fonts(data_folder::FolderContents& contents)
{
    contents.add<MetaFont>(titleFontPath, font("DejaVuSans.ttf", 32.0f));
    add_font_file(contents, "DejaVuSans.ttf");
    contents.add<MetaFont>(monoFontPath, font("DejaVuSansMono.ttf", 28.0f));
    // The key caps' font the global assets name: bold, so a key's name
    // small enough for its cap still reads.
    contents.add<MetaFont>(GlobalAssetsData().guiKeyFont.Path().str(), font("DejaVuSans-Bold.ttf", 24.0f));
    add_font_file(contents, "DejaVuSans-Bold.ttf");
    add_font_file(contents, "DejaVuSansMono.ttf");
}

}  // namespace fonts
