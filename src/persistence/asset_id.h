#pragma once
// AssetId_s: the identity of one asset in the asset cache, a path and a type
// (the record model's type descriptor of the asset's record or proxy). The
// same path may name assets of several types; they are different identities.
// Paths compare ordinally (a missing path equals only a missing path), types
// by identity.
//
// ToString is path + ": " + the type's simple name ("Characters/hero:
// CharacterData"; a missing path gives ": CharacterData"). An identity with a
// missing path cannot be hashed: GetHashCode (and so any use as a map key)
// raises NullReferenceException.
//
// A record type without persisted members: it is never written, only held.
// A plain value: free to copy and share between threads.

#include "core/string.h"
#include "core/record.h"
#include "persistence/type.h"

#include <cstddef>
#include <functional>
#include <string>

struct AssetId_s {
    String assetPath;
    const Type* type = nullptr;

    AssetId_s() = default;
    AssetId_s(String path, const Type* assetType) : assetPath(std::move(path)), type(assetType) {}

    bool Equals(const AssetId_s& other) const { return assetPath == other.assetPath && type == other.type; }
    // False for anything that is not an identity.
    bool Equals(const Object& other) const;
    friend bool operator==(const AssetId_s& a, const AssetId_s& b) { return a.Equals(b); }
    size_t GetHashCode() const;
    std::string ToString() const;
    // The path, a missing one read as the empty text.
    std::string_view path_or_empty() const { return assetPath.view_or_empty(); }
};
KEX_STRUCT(AssetId_s)

template <>
struct std::hash<AssetId_s> {
    size_t operator()(const AssetId_s& id) const { return id.GetHashCode(); }
};
