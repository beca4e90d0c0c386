#pragma once
// Little-endian primitives as .NET's BinaryWriter lays them out (integers and
// singles little-endian, texts after a 7-bit-encoded length), for tests that
// build containers and content files byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

class BinaryWriter {
public:
    BinaryWriter& byte(uint8_t value);
    BinaryWriter& boolean(bool value) { return byte(value ? 1 : 0); }
    BinaryWriter& int32(int32_t value);
    BinaryWriter& uint32(uint32_t value);
    BinaryWriter& int64(int64_t value);
    BinaryWriter& single(float value);
    BinaryWriter& seven_bit(uint32_t value);
    BinaryWriter& string(const std::string& value);
    BinaryWriter& utf8_char(char32_t value);
    BinaryWriter& raw(const std::vector<uint8_t>& value);

    std::vector<uint8_t> bytes;
};

}  // namespace test_support
