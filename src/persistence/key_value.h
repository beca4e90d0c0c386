#pragma once
// KeyValue_s<K,V>: a key and value pair, the element of DicoList<K,V>. A plain
// value; equality compares the keys first, then the values, each under the
// default equality of its type (default_equals: content for String, identity
// for class records held by std::shared_ptr, not-a-number equal to itself). Its name (INamed) is
// "key: value" with the value's display name (reflection::get_display_name).
// Safe to copy between threads; not synchronised.

#include "core/default_equality.h"
#include "core/named.h"
#include "core/string.h"
#include "core/record.h"
#include "persistence/reflection.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace key_value_detail {

template <class T>
struct is_shared_ptr : std::false_type {};
template <class C>
struct is_shared_ptr<std::shared_ptr<C>> : std::true_type {};

// The default hashing of a value, as the pair's hash code combines it.
template <class T>
int32_t default_hash(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        const auto wide = static_cast<uint64_t>(static_cast<int64_t>(value));
        return static_cast<int32_t>(static_cast<uint32_t>(wide) ^ static_cast<uint32_t>(wide >> 32));
    } else if constexpr (std::is_same_v<T, float>) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<int32_t>(bits);
    } else if constexpr (std::is_same_v<T, String>) {
        uint32_t hash = 2166136261u;  // FNV-1a over the UTF-8 bytes: the same on every run
        if (value.is_null()) return 0;
        for (unsigned char c : value.view_or_empty()) hash = (hash ^ c) * 16777619u;
        return static_cast<int32_t>(hash);
    } else if constexpr (is_shared_ptr<T>::value) {
        return static_cast<int32_t>(std::hash<const void*>()(value.get()));
    } else if constexpr (requires { value.GetHashCode(); }) {
        return value.GetHashCode();
    } else {
        return static_cast<int32_t>(std::hash<T>()(value));
    }
}

// The key as text: empty for a missing key.
template <class K>
std::string key_text(const K& key)
{
    if constexpr (std::is_same_v<K, String>) return std::string(key.view_or_empty());
    else if constexpr (std::is_integral_v<K>) return std::to_string(key);
    else return key.ToString();
}

}  // namespace key_value_detail

template <class K, class V>
struct KeyValue_s : INamed {
    K key{};
    V value{};

    KeyValue_s() = default;
    KeyValue_s(K key, V value) : key(std::move(key)), value(std::move(value)) {}
    KeyValue_s(const KeyValue_s&) = default;
    KeyValue_s& operator=(const KeyValue_s&) = default;

    bool Equals(const KeyValue_s& other) const { return default_equals(key, other.key) && default_equals(value, other.value); }
    // The untyped form: false for a missing object or one of another type.
    bool Equals(const Object& other) const
    {
        const auto* pair = static_cast<const KeyValue_s*>(other.as(type_of<KeyValue_s>()));
        return pair != nullptr && Equals(*pair);
    }
    friend bool operator==(const KeyValue_s& a, const KeyValue_s& b) { return a.Equals(b); }

    int32_t GetHashCode() const
    {
        const uint32_t hash = static_cast<uint32_t>(key_value_detail::default_hash(value)) -
                              1521134295u * static_cast<uint32_t>(key_value_detail::default_hash(key)) - 975280778u;
        return static_cast<int32_t>(hash);
    }

    String ToString() const
    {
        return key_value_detail::key_text(key) + ": " + std::string(reflection::get_display_name(box(value)).view_or_empty());
    }
    String Name() const override { return ToString(); }
    void set_Name(const String&) {}  // a pair's name is derived; writing it does nothing
};

template <class K, class V>
KEX_GENERIC_STRUCT(KeyValue_s, (K, V),
    KEX_FIELD(1, key),
    KEX_FIELD(2, value))

