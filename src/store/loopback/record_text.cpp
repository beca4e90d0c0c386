/*
 * Turns rows of words into text and back, reads size-limited files and parses decimal numbers
 * strictly. Writing escapes each word so that the separators, space and newline, cannot occur
 * inside one; reading can therefore split on them first and unescape afterwards. Parsing records
 * is all or nothing: one bad word, or a last line without its newline, rejects the whole text.
 * Nothing here keeps state or logs, so callers learn of a failure from the return value alone.
 */
#include "store/loopback/record_text.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::loopback {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

int hex_value(char c)
{
    // Lowercase digits give -1 like any other character, as escape_word writes uppercase ones
    // only.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string escape_word(std::string_view text)
{
    std::string word;
    for (const char c : text) {
        // Unsigned, so bytes from 0x80 up index the digit table as 8 to 15 in the high half. A
        // space (0x20) becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f && c != '%') {
            word.push_back(c);
        } else {
            word.push_back('%');
            word.push_back(hexDigits[byte >> 4]);
            word.push_back(hexDigits[byte & 15]);
        }
    }
    return word.empty() ? "%" : word;  // "%" alone: the empty text
}

std::optional<std::string> unescape_word(std::string_view word)
{
    // A real percent sign is written "%25", so a lone "%" can only mean the empty text.
    if (word == "%") return std::string();
    std::string text;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text.push_back(word[i]);
            continue;
        }
        // Both digits must be there: "%4" stops here (0 + 2 >= 2), "%41" goes on.
        if (i + 2 >= word.size()) return std::nullopt;
        const int high = hex_value(word[i + 1]);
        const int low = hex_value(word[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        text.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return text;
}

std::string write_records(std::string_view kind, const std::vector<RecordLine>& lines)
{
    std::string text(kind);
    text.push_back('\n');
    for (const RecordLine& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) text.push_back(' ');
            text += escape_word(line[i]);
        }
        text.push_back('\n');
    }
    return text;
}

std::optional<std::vector<RecordLine>> read_records(std::string_view kind, std::string_view text)
{
    // The size test guards the index after it; the newline test keeps a kind ending in "1" from
    // matching one ending in "10".
    if (text.substr(0, kind.size()) != kind || text.size() == kind.size() || text[kind.size()] != '\n') return std::nullopt;
    text.remove_prefix(kind.size() + 1);
    std::vector<RecordLine> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        RecordLine words;
        while (true) {
            const size_t space = line.find(' ');
            auto word = unescape_word(line.substr(0, space));
            // An empty word unescapes without complaint, so it is refused here: a blank line or a
            // doubled, leading or trailing space.
            if (!word || line.substr(0, space).empty()) return std::nullopt;
            words.push_back(std::move(*word));
            if (space == std::string_view::npos) break;
            line.remove_prefix(space + 1);
        }
        lines.push_back(std::move(words));
    }
    return lines;
}

FileReadResult read_small_file(const std::string& path, size_t maxBytes, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? FileReadResult::missing : FileReadResult::failed;
    struct stat info {};
    FileReadResult result = FileReadResult::ok;
    // Looks at the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = FileReadResult::failed;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result = FileReadResult::tooLarge;
    } else {
        text.assign(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        text.resize(done);
    }
    ::close(fd);
    return result;
}

bool parse_u64(std::string_view text, uint64_t& value)
{
    // The whole text must be the number: "12x" stores 12 in value yet returns false, so value
    // counts only on true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool parse_i32(std::string_view text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace platform::loopback
