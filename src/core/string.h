#pragma once
// String: the program's text value. Like the design's strings it may be
// missing (null), which is observably different from the empty text; copies
// share one immutable buffer, so copying a String never copies characters and
// identity (same_instance) is observable as the design's reference strings.
//
// Reading the characters of a missing String raises NullReferenceException;
// comparisons treat two missing Strings as equal and a missing one as unequal
// to every text. Immutable after construction: safe to share between threads.

#include "core/exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class String {
public:
    String() = default;
    String(std::nullptr_t) {}
    String(const char* text)
        : _text(text ? std::make_shared<const std::string>(text) : nullptr) {}
    String(std::string text) : _text(std::make_shared<const std::string>(std::move(text))) {}
    String(std::string_view text) : _text(std::make_shared<const std::string>(text)) {}

    static bool IsNullOrEmpty(const String& s) { return !s._text || s._text->empty(); }

    bool is_null() const { return !_text; }
    // The characters; a missing String raises NullReferenceException.
    const std::string& str() const
    {
        if (!_text) throw NullReferenceException();
        return *_text;
    }
    // The characters, a missing String reading as the empty text.
    std::string_view view_or_empty() const { return _text ? std::string_view(*_text) : std::string_view(); }
    int32_t Length() const { return static_cast<int32_t>(str().size()); }

    bool same_instance(const String& other) const { return _text == other._text; }

    friend bool operator==(const String& a, const String& b)
    {
        if (!a._text || !b._text) return !a._text && !b._text;
        return a._text == b._text || *a._text == *b._text;
    }
    friend bool operator==(const String& a, std::nullptr_t) { return a.is_null(); }
    friend bool operator==(const String& a, const char* b) { return a == String(b); }
    friend std::ostream& operator<<(std::ostream& out, const String& s) { return out << s.view_or_empty(); }

private:
    std::shared_ptr<const std::string> _text;
};

template <>
struct std::hash<String> {
    size_t operator()(const String& s) const noexcept
    {
        return s.is_null() ? 0 : std::hash<std::string_view>()(s.view_or_empty());
    }
};
