#pragma once
// The loopback store's small text files: one record per line, words
// separated by one space, each word percent-escaped (bytes outside "!" to
// "~", and "%", as %XX), so any key or value fits in one word. The first
// line names the file kind and version. Files are read only up to a size
// limit; anything else (a missing kind line, a bad escape, an oversized
// file) makes the whole file unreadable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::loopback {

using RecordLine = std::vector<std::string>;

std::string escape_word(std::string_view text);
std::optional<std::string> unescape_word(std::string_view word);

std::string write_records(std::string_view kind, const std::vector<RecordLine>& lines);
// The lines after the kind line; nothing when the kind differs or a line is
// malformed.
std::optional<std::vector<RecordLine>> read_records(std::string_view kind, std::string_view text);

enum class FileReadResult { ok, missing, tooLarge, failed };
// Reads a whole regular file of at most maxBytes bytes (checked before
// reading); a link is not followed, and opening a FIFO never waits.
FileReadResult read_small_file(const std::string& path, size_t maxBytes, std::string& text);

bool parse_u64(std::string_view text, uint64_t& value);
bool parse_i32(std::string_view text, int32_t& value);

}  // namespace platform::loopback
