/*
 * Decodes fields in sequence from a borrowed stream. Fixed-width values and blocks go through
 * read_exactly, which either fills the buffer or throws; counts are read byte by byte.
 * Variable-length fields first pass check_available, which can judge only seekable streams, so
 * read_string and read_bytes otherwise grow their buffers in steps. After an exception the stream
 * stays where reading stopped.
 */
#include "persistence/data_container_reader.h"

#include "core/exceptions.h"

#include <algorithm>
#include <vector>

namespace {

const char* const endOfStreamMessage = "Unable to read beyond the end of the stream.";
constexpr int32_t chunkSize = 1 << 16;

}  // namespace

void ContainerReader::read_exactly(uint8_t* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        // One Read may give less than asked: RawInflateStream returns only what its output buffer
        // still holds, so an Int32 can arrive in two parts. Zero means the end.
        const int32_t read = _stream.Read(buffer, done, count - done);
        if (read == 0) throw IOException(endOfStreamMessage);
        done += read;
    }
}

void ContainerReader::check_available(int64_t count) const
{
    // CanSeek comes first because Length and Position throw on a stream such as RawInflateStream.
    if (_stream.CanSeek() && count > _stream.Length() - _stream.Position()) throw IOException(endOfStreamMessage);
}

int32_t ContainerReader::read_int32()
{
    uint8_t b[4];
    read_exactly(b, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

int64_t ContainerReader::read_int64()
{
    uint8_t b[8];
    read_exactly(b, 8);
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | b[i];
    return static_cast<int64_t>(value);
}

int32_t ContainerReader::read_7bit_count()
{
    uint32_t value = 0;
    // Low groups come first: the bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
        const int32_t b = _stream.ReadByte();
        if (b < 0) throw IOException(endOfStreamMessage);
        // The fifth byte holds the top 4 bits of 32; anything beyond is not a count.
        if (shift == 28 && b > 0x0F) break;
        value |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            // Five bytes can carry 32 bits, and a value above this would turn negative in the
            // cast.
            if (value > 0x7FFFFFFFu) break;
            return static_cast<int32_t>(value);
        }
    }
    throw FormatException("Too many bytes in what should have been a 7 bit encoded Int32.");
}

std::string ContainerReader::read_string()
{
    const int32_t count = read_7bit_count();
    check_available(count);
    std::string text;
    // Grow with the bytes that arrive, never to a size the data only claims.
    while (static_cast<int32_t>(text.size()) < count) {
        const size_t done = text.size();
        const int32_t step = std::min(count - static_cast<int32_t>(done), chunkSize);
        text.resize(done + static_cast<size_t>(step));
        read_exactly(reinterpret_cast<uint8_t*>(text.data()) + done, step);
    }
    return text;
}

Array<uint8_t> ContainerReader::read_bytes(int32_t length)
{
    if (length < 0) throw IOException("Negative length in data container.");
    check_available(length);
    if (length <= chunkSize || _stream.CanSeek()) {
        Array<uint8_t> bytes(length);
        read_exactly(bytes.data(), length);
        return bytes;
    }
    std::vector<uint8_t> staged;
    while (static_cast<int32_t>(staged.size()) < length) {
        const size_t done = staged.size();
        // Each step at most doubles what has arrived: a length of 200000 is read as 65536, 65536
        // and 68928 bytes.
        const int32_t step = std::min(length - static_cast<int32_t>(done), std::max(chunkSize, static_cast<int32_t>(done)));
        staged.resize(done + static_cast<size_t>(step));
        read_exactly(staged.data() + done, step);
    }
    return Array<uint8_t>::from(staged);
}

bool ContainerReader::at_end() const
{
    return _stream.Position() >= _stream.Length();
}
