#include "platform/text_shaping.h"

#include "framework/language_codes.h"

#include <hb-ft.h>

#include <string>
#include <unordered_map>

namespace platform {

namespace {

constexpr char16_t replacement = 0xFFFD;

// The code point of the sequence at `at`, moving `at` past it; -1 for a bad one.
int32_t next_code_point(std::string_view text, size_t& at)
{
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    int32_t extra = 0;
    int32_t value = 0;
    int32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1; value = lead & 0x1F; smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2; value = lead & 0x0F; smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3; value = lead & 0x07; smallest = 0x10000;
    } else {
        return -1;
    }
    for (int32_t i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) return -1;
        value = (value << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

// What shaping keeps between texts on this thread: one HarfBuzz font per
// face, so the face's tables and the shape plans HarfBuzz keeps with them
// (one per script, language and direction) outlive a text, one buffer, and
// the tag of the language shaped last.
class ShapingState {
public:
    ShapingState() { hb_buffer_pre_allocate(_buffer, 256); }
    ShapingState(const ShapingState&) = delete;
    ShapingState& operator=(const ShapingState&) = delete;
    ~ShapingState()
    {
        for (const auto& [face, font] : _fonts) hb_font_destroy(font);
        hb_buffer_destroy(_buffer);
    }

    // The face's font at the size set on the face now.
    hb_font_t* font_for(FT_Face face)
    {
        const auto found = _fonts.find(face);
        if (found == _fonts.end()) return _fonts.emplace(face, hb_ft_font_create_referenced(face)).first->second;
        hb_ft_font_changed(found->second);
        return found->second;
    }
    // The buffer, empty and as newly made.
    hb_buffer_t* buffer()
    {
        hb_buffer_reset(_buffer);
        return _buffer;
    }
    hb_language_t tag(std::string_view language)
    {
        if (!_tagged || language != _taggedLanguage) {
            _taggedLanguage = language;
            _tag = language_tag(language);
            _tagged = true;
        }
        return _tag;
    }

private:
    // Faces live as long as the process (platform/text_faces.h), so their
    // addresses are never reused; looked up by key only.
    std::unordered_map<FT_Face, hb_font_t*> _fonts;
    hb_buffer_t* _buffer = hb_buffer_create();
    bool _tagged = false;
    std::string _taggedLanguage;
    hb_language_t _tag = HB_LANGUAGE_INVALID;
};

ShapingState& shaping_state()
{
    thread_local ShapingState state;
    return state;
}

}  // namespace

void utf8_to_utf16(std::string_view text, std::u16string& utf16)
{
    utf16.clear();
    size_t at = 0;
    while (at < text.size()) {
        const int32_t c = next_code_point(text, at);
        if (c < 0) {
            utf16.push_back(replacement);
        } else if (c < 0x10000) {
            utf16.push_back(static_cast<char16_t>(c));
        } else {
            utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
}

hb_script_t script_for_language(std::string_view language)
{
    if (language == "ja" || language == "zh" || language == "zt" || language == "zhpc") return HB_SCRIPT_HAN;
    if (language == "ko") return HB_SCRIPT_HANGUL;
    if (language == "ru") return HB_SCRIPT_CYRILLIC;
    return HB_SCRIPT_LATIN;
}

hb_language_t language_tag(std::string_view language)
{
    const std::string iso = get_iso_code(language);
    return hb_language_from_string(iso.c_str(), static_cast<int>(iso.size()));
}

void shape_text(FT_Face face, std::string_view language, std::u16string_view text, ShapedText& shaped)
{
    ShapingState& state = shaping_state();
    hb_buffer_t* buffer = state.buffer();
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script_for_language(language));
    hb_buffer_set_language(buffer, state.tag(language));
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_shape(state.font_for(face), buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    shaped.infos.assign(infos, infos + count);
    shaped.positions.assign(positions, positions + count);
}

}  // namespace platform
