/*
 * Prepares message text for a box that does not wrap: the text is split at its newlines, and each
 * line is wrapped on its own.
 */
#include "framework/message_box_text.h"

namespace xna {

namespace {

bool continues_utf8(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void append_wrapped(std::string& out, std::string_view line)
{
    while (line.size() > boxColumns) {
        // The search includes index 78, so a space right after 78 bytes still allows a full line.
        // That space is dropped.
        size_t cut = line.rfind(' ', boxColumns);
        size_t next = cut + 1;
        if (cut == std::string_view::npos || cut == 0) {
            // A space at index 0 is no use either, as it would give an empty line. This cut drops
            // no bytes.
            cut = boxColumns;
            while (cut > 0 && continues_utf8(line[cut])) --cut;
            next = cut;
        }
        out.append(line.substr(0, cut));
        out += '\n';
        line.remove_prefix(next);
    }
    out.append(line);
}

}  // namespace

std::string box_text(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / boxColumns);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        append_wrapped(out, line);
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace xna
