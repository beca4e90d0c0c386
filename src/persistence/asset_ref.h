#pragma once
// Asset references: how a record points at another asset. AssetRef_s<T>
// holds the target's asset path and resolves it through the asset cache,
// keeping the resolved object until the cache's version counter changes (any
// add, remove, replace or unload pass), then resolving again on next use.
// AssetRefOrInline_s<T> holds such a reference or the record itself inline.
// IAssetRef is the untyped view through which code that does not know T
// reads and replaces a reference's path.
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
#include "core/utils_text.h"
#include "persistence/asset_cache.h"
#include "persistence/asset_id.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace asset_ref_detail {
// The lock guarding the cached object of the reference at this address.
std::mutex& lock_for(const void* reference);
}  // namespace asset_ref_detail

template <class T>
struct AssetRef_s {
    std::optional<std::string> path;
    std::shared_ptr<T> strongRef;
    uint32_t version = 0;

    AssetRef_s() = default;
    explicit AssetRef_s(std::optional<std::string> value) { set_Path(std::move(value)); }

    std::string Path() const { return path.value_or(std::string()); }
    void set_Path(std::optional<std::string> value)
    {
        if (value == path) return;
        std::lock_guard lock(asset_ref_detail::lock_for(this));
        strongRef = nullptr;
        path = std::move(value);
    }
    bool IsNull() const { return utils::is_null_or_whitespace(path); }
    bool IsNotNull() const { return !IsNull(); }
    static AssetType Type() { return asset_type_of<T>(); }
    std::string Name() const { return IsNull() ? "none" : utils::split_and_get(*path, '/', -1); }
    void set_Name(const std::string&) {}
    AssetId_s AssetId() const { return AssetId_s(Path(), Type()); }
    std::string ToString() const { return Path(); }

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
        path = std::nullopt;
        strongRef = nullptr;
    }

    // The text form: the raw path; reading it does not drop the cached object.
    std::optional<std::string> yaml_serialize() const { return path; }
    void yaml_deserialize(std::optional<std::string> text) { path = std::move(text); }
};

// The untyped view of an AssetRef_s<T>; it refers to the reference, which
// must outlive it.
class IAssetRef {
public:
    template <class T>
    explicit IAssetRef(AssetRef_s<T>& reference)
        : _reference(&reference), _operations(&operations_of<T>) {}

    std::string Path() const { return _operations->getPath(_reference); }
    void set_Path(std::optional<std::string> value) const { _operations->setPath(_reference, std::move(value)); }
    AssetType Type() const { return _operations->type(); }

private:
    struct Operations {
        std::string (*getPath)(const void* reference);
        void (*setPath)(void* reference, std::optional<std::string> value);
        AssetType (*type)();
    };
    template <class T>
    static constexpr Operations operations_of{
        [](const void* r) { return static_cast<const AssetRef_s<T>*>(r)->Path(); },
        [](void* r, std::optional<std::string> v) { static_cast<AssetRef_s<T>*>(r)->set_Path(std::move(v)); },
        [] { return AssetRef_s<T>::Type(); },
    };

    void* _reference;
    const Operations* _operations;
};

template <class T>
struct AssetRefOrInline_s {
    AssetRef_s<T> assetRef;
    std::shared_ptr<T> asset;

    AssetRefOrInline_s() = default;
    // A record written inline, with an empty reference.
    AssetRefOrInline_s(std::shared_ptr<T> record) : asset(std::move(record)) {}

    static AssetType Type() { return asset_type_of<T>(); }
    std::shared_ptr<T> Value() { return asset ? asset : assetRef.get(); }
    std::shared_ptr<T> ValueOrNull() { return IsNull() ? nullptr : Value(); }
    std::string Path() const { return assetRef.Path(); }
    void set_Path(std::optional<std::string> value) { assetRef.set_Path(std::move(value)); }
    bool IsNull() const { return !asset && assetRef.IsNull(); }
    bool IsNotNull() const { return !IsNull(); }
};

namespace utils {

// Whether some reference's path (a missing one read as empty) is `path`.
template <class T>
bool contains(const Array<AssetRef_s<T>>& references, const std::string& path)
{
    if (references.is_null()) return false;
    for (const auto& reference : references)
        if (reference.Path() == path) return true;
    return false;
}

}  // namespace utils
