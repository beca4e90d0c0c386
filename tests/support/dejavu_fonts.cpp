/*
 * Finds installed DejaVu files, copies them, and joins two of them into one TrueType collection.
 * Fonts store their numbers big-endian, hence read32 and write32. Each font is placed whole behind
 * a small header, and the table offsets inside it are moved by its position, because in a
 * collection they count from the start of the file.
 */
#include "support/dejavu_fonts.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace dejavu {

namespace {

std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void write32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The font's bytes with each table's offset moved by `shift`, as it sits
// `shift` bytes into the collection.
std::vector<uint8_t> shifted(std::vector<uint8_t> font, uint32_t shift)
{
    // The table count is a 16-bit number at byte 4. Table records of 16 bytes follow from byte 12,
    // each with its offset at byte 8, so the second record starts at 28 and its offset is at 36.
    const uint32_t tables = uint32_t{font[4]} << 8 | font[5];
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * size_t{i};
        write32(font, record + 8, read32(font, record + 8) + shift);
    }
    return font;
}

}  // namespace

std::optional<std::string> installed(const std::string& fileName)
{
    // The first folder that has the file wins.
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/"}) {
        const std::string path = folder + fileName;
        if (std::filesystem::exists(path)) return path;
    }
    return std::nullopt;
}

bool copy_into(const std::string& folder, const std::string& fileName)
{
    const std::optional<std::string> source = installed(fileName);
    if (!source) return false;
    // Without overwrite_existing, copying onto a file that is already there would be an error.
    std::filesystem::copy_file(*source, std::filesystem::path(folder) / fileName,
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

bool write_collection(const std::string& path, const std::string& first, const std::string& second)
{
    const std::optional<std::string> a = installed(first);
    const std::optional<std::string> b = installed(second);
    if (!a || !b) return false;
    const std::vector<uint8_t> fontA = read_all(*a);
    const std::vector<uint8_t> fontB = read_all(*b);
    // The header takes 20 bytes: tag, version, face count and two face offsets, four bytes each.
    const uint32_t offsetA = 20;
    // Rounded up to a multiple of four to keep the second font aligned: with a first font of 1001
    // bytes, (20 + 1001 + 3) & ~3 gives 1024.
    const uint32_t offsetB = (offsetA + static_cast<uint32_t>(fontA.size()) + 3) & ~3u;
    std::vector<uint8_t> collection(20, 0);
    collection[0] = 't';
    collection[1] = 't';
    collection[2] = 'c';
    collection[3] = 'f';
    write32(collection, 4, 0x00010000);
    write32(collection, 8, 2);
    write32(collection, 12, offsetA);
    write32(collection, 16, offsetB);
    const std::vector<uint8_t> movedA = shifted(fontA, offsetA);
    collection.insert(collection.end(), movedA.begin(), movedA.end());
    // Fills the gap before the second font with zeros, so that it starts exactly at the offset
    // written in the header.
    collection.resize(offsetB, 0);
    const std::vector<uint8_t> movedB = shifted(fontB, offsetB);
    collection.insert(collection.end(), movedB.begin(), movedB.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(collection.data()), static_cast<std::streamsize>(collection.size()));
    // A path that cannot be opened for writing gives false as well.
    return static_cast<bool>(out);
}

}  // namespace dejavu
