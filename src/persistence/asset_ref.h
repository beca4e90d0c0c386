#pragma once
// Asset references: how a record points at another asset. AssetRef_s<T>
// holds the target's asset path and resolves it through the asset cache,
// keeping the resolved object until the cache's version counter changes (any
// add, remove, replace or unload pass), then resolving again on next use.
// AssetRefOrInline_s<T> holds such a reference or the record itself inline.
// IAssetRef is the untyped view through which code that does not know T
// reads and replaces a reference's path.
//
// Both are value records of the record model: an AssetRef_s persists only
// its Path (field 1; reading a different path drops the cached object), an
// AssetRefOrInline_s its reference (field 1) and the inline record (field 2,
// when present). Copies, equality and the text dump see the path alone; the
// cached object and version are never copied by the record walks.
//
// A blank path (missing, empty or white space only) references nothing:
// get() gives null, while get_strict() hands the path to the cache, which
// fails with its errors ("Trying to access null asset of type ...", "Should
// not try to load ...", "Asset Stream not found ...").
//
// Threads: a reference may be resolved from the main thread and the loading
// thread at once; its cached object and version are guarded by a lock chosen
// by the reference's address (never held while the cache is asked), so both
// end holding the one cached object. Cost of a resolved reference with no
// version change: one atomic read and one uncontended lock.

#include "core/array.h"
#include "core/string.h"
#include "core/utils_text.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_id.h"
#include "core/record.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace asset_ref_detail {
// The lock guarding the cached object of the reference at this address.
std::mutex& lock_for(const void* reference);
// The one shared empty text that a reference without a path gives as Path().
const String& empty_path();
}  // namespace asset_ref_detail

template <class T>
struct AssetRef_s {
    // Lets the record model expose the path to the walks (Type::ops.asset_path).
    static constexpr bool is_asset_reference = true;

    String path;
    std::shared_ptr<T> strongRef;
    uint32_t version = 0;

    AssetRef_s() = default;
    // A new reference has nothing cached and nobody else sees it yet: no lock.
    explicit AssetRef_s(String value) : path(std::move(value)) {}

    String Path() const { return path.is_null() ? asset_ref_detail::empty_path() : path; }
    void set_Path(String value)
    {
        if (value == path) return;
        std::lock_guard lock(asset_ref_detail::lock_for(this));
        strongRef = nullptr;
        path = std::move(value);
    }
    bool IsNull() const
    {
        if (path.is_null()) return true;
        // Asked on every resolve: a path opening with a visible ASCII
        // character is not blank, and is known so without a call.
        const std::string_view text = path.view_or_empty();
        if (!text.empty() && static_cast<unsigned char>(text.front()) - 0x21u < 0x5Fu) return false;
        return utils::is_null_or_whitespace(text);
    }
    bool IsNotNull() const { return !IsNull(); }
    static const ::Type* Type() { return type_of<T>(); }
    String Name() const { return IsNull() ? String("none") : String(utils::split_and_get(path.view_or_empty(), '/', -1)); }
    void set_Name(const String&) {}
    AssetId_s AssetId() const { return AssetId_s(Path(), type_of<T>()); }
    std::string ToString() const { return std::string(path.view_or_empty()); }

    std::shared_ptr<T> get() { return IsNull() ? nullptr : get_strict(); }
    std::shared_ptr<T> get_strict() { return internal_load(); }
    void preload()
    {
        if (!IsNull()) internal_load();
    }
    // Drops the cached object when the cache changed, then asks the cache
    // when nothing is cached; returns what is cached afterwards (null when
    // the cache gave nothing, so the next call asks again).
    std::shared_ptr<T> internal_load()
    {
        const uint32_t current = asset_cache::get_assetByIdVersion();
        {
            std::lock_guard lock(asset_ref_detail::lock_for(this));
            if (current != version) {
                version = current;
                strongRef = nullptr;
            }
            if (strongRef) return strongRef;
        }
        std::shared_ptr<T> found = asset_cache::get<T>(path);
        std::lock_guard lock(asset_ref_detail::lock_for(this));
        if (!strongRef) strongRef = std::move(found);
        return strongRef;
    }
    void release()
    {
        std::lock_guard lock(asset_ref_detail::lock_for(this));
        strongRef = nullptr;
    }
    void nullify()
    {
        std::lock_guard lock(asset_ref_detail::lock_for(this));
        path = nullptr;
        strongRef = nullptr;
    }

    // The text form: the raw path; reading it does not drop the cached object.
    String yaml_serialize() const { return path; }
    void yaml_deserialize(String text) { path = std::move(text); }
};
template <class T>
KEX_GENERIC_STRUCT(AssetRef_s, (T),
    KEX_PROPERTY(1, Path))

// The untyped view of an asset reference of any kind held in an Object (a
// box of an AssetRef_s<T>); changes reach that box.
class IAssetRef {
public:
    // The view of obj, or none when obj holds no asset reference.
    static std::optional<IAssetRef> of(const Object& obj);

    String Path() const;
    void set_Path(const String& value) const;
    // The asset kind T.
    const ::Type* Type() const;

private:
    explicit IAssetRef(Object reference) : _reference(std::move(reference)) {}
    Object _reference;
};

template <class T>
struct AssetRefOrInline_s {
    AssetRef_s<T> assetRef;
    std::shared_ptr<T> asset;

    AssetRefOrInline_s() = default;
    // A record written inline, with an empty reference.
    AssetRefOrInline_s(std::shared_ptr<T> record) : asset(std::move(record)) {}

    static const ::Type* Type() { return type_of<T>(); }
    std::shared_ptr<T> Value() { return asset ? asset : assetRef.get(); }
    std::shared_ptr<T> ValueOrNull() { return IsNull() ? nullptr : Value(); }
    String Path() const { return assetRef.Path(); }
    void set_Path(String value) { assetRef.set_Path(std::move(value)); }
    bool IsNull() const { return !asset && assetRef.IsNull(); }
    bool IsNotNull() const { return !IsNull(); }

    // The text form's value: the inline record when there is one, else the
    // path. Setting a text sets the path; any other value must be a T (else
    // InvalidCastException, nothing stored) and becomes the inline record.
    Object YamlSurrogateObject() const { return asset ? box(asset) : box(Path()); }
    void set_YamlSurrogateObject(const Object& value)
    {
        if (!value.is_null() && value.type() == type_of<String>()) assetRef.set_Path(unbox<String>(value));
        else asset = unbox<std::shared_ptr<T>>(value);
    }
};
template <class T>
KEX_GENERIC_STRUCT(AssetRefOrInline_s, (T),
    KEX_FIELD(1, assetRef),
    KEX_FIELD(2, asset))

namespace utils {

// Whether some reference's path (a missing one read as empty) is `path`.
template <class T>
bool contains(const Array<AssetRef_s<T>>& references, std::string_view path)
{
    if (references.is_null()) return false;
    for (const auto& reference : references)
        if (reference.path.view_or_empty() == path) return true;
    return false;
}

}  // namespace utils
