#pragma once
// Private to the content reader: the little-endian primitives of a framework
// content file, read from a stream within a byte budget (the file size the
// header declares), with every error prefixed by the asset's name.
//
// Reading past the budget or past the end of the stream raises IOException;
// a malformed value (a 7-bit integer longer than 5 bytes, a negative count, a
// bad UTF-8 character) raises Exception. A byte block's room is made once
// when the stream may still hold the whole block (Stream::max_remaining);
// otherwise it grows as its bytes arrive (at most 1 MiB ahead), so a hostile
// count never allocates more than the stream could hold. One thread at a
// time.

#include "core/stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fna {

class ContentPrimitiveReader {
public:
    ContentPrimitiveReader(Stream& stream, std::string assetName) : _stream(stream), _assetName(std::move(assetName)) {}

    // Bytes the declared file size still allows; unlimited until set.
    void set_budget(int64_t bytes) { _budget = bytes; }
    int64_t budget() const { return _budget; }

    uint8_t read_byte();
    bool read_boolean();
    int32_t read_int32();
    uint32_t read_uint32();
    float read_single();
    // The framework's 7-bit encoded integer: low groups first, at most 5 bytes.
    int32_t read_7bit_encoded_int();
    // A 7-bit encoded count that must not be negative.
    int32_t read_7bit_encoded_count(const char* what);
    std::string read_string();
    // One UTF-8 encoded character.
    char32_t read_char();
    std::vector<uint8_t> read_bytes(uint32_t count);

    [[noreturn]] void fail_malformed(const std::string& cause) const;
    [[noreturn]] void fail_not_supported(const std::string& cause) const;
    [[noreturn]] void fail_truncated() const;

private:
    void read_into(uint8_t* buffer, int32_t count);
    std::string prefixed(const std::string& cause) const;

    Stream& _stream;
    std::string _assetName;
    int64_t _budget = INT64_MAX;
};

}  // namespace fna
