#pragma once
// ContainerReader: the encodings shared by the data containers, read from a
// stream: little-endian Int32 and Int64, strings as a 7-bit-group byte count
// (at most 5 bytes) then UTF-8 bytes, and byte blocks.
//
// Hostile data stays cheap: no buffer is sized from a count before the bytes
// it counts are known to exist. On a seekable stream a count is checked
// against the bytes that remain; on any other stream a block is read in
// chunks that grow only as bytes arrive. A stream that ends early raises
// IOException "Unable to read beyond the end of the stream."; a count of more
// than 5 bytes or one that does not fit an Int32 raises FormatException "Too
// many bytes in what should have been a 7 bit encoded Int32."; a negative
// length raises IOException "Negative length in data container.".
//
// The reader does not own the stream. One thread at a time.

#include "core/array.h"
#include "core/stream.h"

#include <cstdint>
#include <string>

class ContainerReader {
public:
    explicit ContainerReader(Stream& stream) : _stream(stream) {}

    int32_t read_int32();
    int64_t read_int64();
    int32_t read_7bit_count();
    std::string read_string();
    // Exactly `length` bytes.
    Array<uint8_t> read_bytes(int32_t length);
    // Whether the stream is at its end (seekable streams only).
    bool at_end() const;

private:
    void read_exactly(uint8_t* buffer, int32_t count);
    void check_available(int64_t count) const;

    Stream& _stream;
};
