/*
 * Compresses in a single zlib pass: the output buffer gets zlib's worst-case size up front, so one
 * deflate call with Z_FINISH can complete the stream without a loop.
 */
#include "persistence/data_container_deflater.h"

#include "core/exceptions.h"

#include <zlib.h>

#include <limits>
#include <string>

namespace {

[[noreturn]] void fail(const z_stream& z, int result)
{
    throw IOException(std::string("Could not compress: ") + (z.msg != nullptr ? z.msg : zError(result)));
}

}  // namespace

std::vector<uint8_t> raw_deflate(const std::vector<uint8_t>& data, int level)
{
    // avail_in is a uInt, so a larger size would be cut short by the cast below.
    if (data.size() > std::numeric_limits<uInt>::max())
        throw IOException("Could not compress more than " + std::to_string(std::numeric_limits<uInt>::max()) + " bytes at once.");
    z_stream z{};
    if (const int result = deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY); result != Z_OK) fail(z, result);
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    // The counters and message are copied first because deflateEnd runs before the check, which
    // lets fail throw with the compressor already released.
    const z_stream finished = z;
    deflateEnd(&z);
    if (result != Z_STREAM_END) fail(finished, result);
    out.resize(finished.total_out);
    return out;
}
