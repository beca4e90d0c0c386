// libFuzzer target of the video reader. For any bytes taken as an ".ogv"
// file: opening either succeeds or raises FormatException or IOException;
// an opened video decodes frame after frame, each converted to RGBA, until
// its data ends or a frame raises FormatException. Any crash, sanitizer
// report, other exception or picture outside the reader's limits is a
// finding.

#include "core/exceptions.h"
#include "framework/theora_reader.h"
#include "framework/ycbcr_to_rgba.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Array<uint8_t> bytes(static_cast<int32_t>(size));
    if (size > 0) std::memcpy(bytes.data(), data, size);
    try {
        TheoraReader reader(std::make_shared<MemoryStream>(bytes));
        check(reader.picture_width() > 0 && reader.picture_height() > 0);
        check(static_cast<uint32_t>(reader.picture_width()) <= TheoraReader::maxFrameSide);
        check(static_cast<uint32_t>(reader.picture_height()) <= TheoraReader::maxFrameSide);
        check(reader.frame_count() > 0);
        std::vector<uint8_t> rgba(static_cast<size_t>(reader.picture_width()) * reader.picture_height() * 4);
        for (int frames = 0; frames < 1000 && reader.next_frame(); ++frames) ycbcr_to_rgba(reader.frame(), reader.info(), rgba);
    } catch (const FormatException&) {
    } catch (const IOException&) {
    }
    return 0;
}
