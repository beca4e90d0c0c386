#pragma once
// Protobuf bytes nested `depth` levels deep, for the readers' nesting limits.

#include "support/proto_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// `depth` levels around `innermost`, built from the inside out: each level
// wraps what it holds in `headers` (field headers as hex, innermost first,
// each followed by the length) and puts `prefix` before the outermost one.
// Built back to front, so the cost stays linear in the size.
inline std::string nested_messages(int32_t depth, const std::string& innermost, const std::vector<std::string>& headers,
                                     const std::string& prefix = "")
{
    std::string reversed(innermost.rbegin(), innermost.rend());
    const auto append_reversed = [&](const std::string& bytes) { reversed.append(bytes.rbegin(), bytes.rend()); };
    for (int32_t level = 0; level < depth; ++level) {
        for (const std::string& header : headers) {
            std::string length;
            for (size_t value = reversed.size(); ; value >>= 7) {
                length.push_back(static_cast<char>(value >= 0x80 ? (value & 0x7F) | 0x80 : value));
                if (value < 0x80) break;
            }
            append_reversed(length);
            append_reversed(hex_bytes(header));
        }
        append_reversed(hex_bytes(prefix));
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace test_support
