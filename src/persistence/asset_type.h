#pragma once
// The asset cache's view of types and objects: the one place that connects
// the cache to the record model. An AssetType is a type identity (compared by
// identity, with a simple name for messages and a full name for look-ups);
// an AssetObject is a cached object of any kind together with its type.
//
// Until the record model's type registry and decoders are in place this file
// holds a small registry of its own: a type takes part by an
// AssetTypeDeclaration<T> specialisation (KEX_ASSET_TYPE), is listed by name
// with register_asset_type<T>() at start-up, and a data record kind supplies
// its payload decoder there.
//
// Errors: a name that is not registered raises Exception "Can not find type "
// + name; casting an object to another type raises InvalidCastException.
// Threads: registration at start-up only; everything else from any thread.

#include "core/array.h"
#include "core/exceptions.h"

#include <memory>
#include <string>
#include <type_traits>

struct AssetTypeInfo;
using AssetType = const AssetTypeInfo*;

struct AssetObject {
    AssetType type = nullptr;
    std::shared_ptr<void> instance;

    bool is_null() const { return !instance; }
    bool same_instance(const AssetObject& other) const { return instance == other.instance; }
};

class IRootAssetEvents {
public:
    virtual void on_root_asset_modified(const std::string& path) = 0;

protected:
    ~IRootAssetEvents() = default;
};

struct AssetTypeInfo {
    std::string fullName;  // enclosing types joined by "+", no namespace
    std::string name;      // the simple name: the part after the last "+"
    // Data record kinds: a record decoded from its protobuf payload.
    AssetObject (*decode)(const Array<uint8_t>& payload) = nullptr;
    // Parameterless construction, null for an abstract type.
    AssetObject (*create)() = nullptr;
    void (*on_root_asset_modified)(void* instance, const std::string& path) = nullptr;
};

// Specialised per type by KEX_ASSET_TYPE(T, "Full+Name"); a static `decode`
// function (Array<uint8_t> -> std::shared_ptr<T>) makes T readable from the
// data asset container.
template <class T>
struct AssetTypeDeclaration;

#define KEX_ASSET_TYPE(T, fullName)                      \
    template <>                                          \
    struct AssetTypeDeclaration<T> {                     \
        static constexpr const char* name = fullName;    \
    }

template <class T>
AssetObject make_asset_object(std::shared_ptr<T> instance);

namespace asset_type_detail {

std::string simple_name_of(const std::string& fullName);

template <class T>
AssetTypeInfo describe()
{
    AssetTypeInfo info;
    info.fullName = AssetTypeDeclaration<T>::name;
    info.name = simple_name_of(info.fullName);
    if constexpr (requires(const Array<uint8_t>& p) { AssetTypeDeclaration<T>::decode(p); })
        info.decode = [](const Array<uint8_t>& payload) { return make_asset_object<T>(AssetTypeDeclaration<T>::decode(payload)); };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return make_asset_object(std::make_shared<T>()); };
    if constexpr (std::is_base_of_v<IRootAssetEvents, T>)
        info.on_root_asset_modified = [](void* instance, const std::string& path) {
            static_cast<T*>(instance)->on_root_asset_modified(path);
        };
    return info;
}

void register_type(AssetType type);

}  // namespace asset_type_detail

template <class T>
AssetType asset_type_of()
{
    static const AssetTypeInfo info = asset_type_detail::describe<T>();
    return &info;
}

template <class T>
void register_asset_type()
{
    asset_type_detail::register_type(asset_type_of<T>());
}

inline const std::string& asset_type_name(AssetType type)
{
    return type->name;
}

// The type registered under its full name (without namespace).
AssetType asset_type_by_name(const std::string& fullName);
// A data record decoded from its protobuf payload; a kind without a decoder
// raises Exception "No reader for type " + full name.
AssetObject decode_record(AssetType type, const Array<uint8_t>& payload);

template <class T>
AssetObject make_asset_object(std::shared_ptr<T> instance)
{
    return AssetObject{asset_type_of<T>(), std::move(instance)};
}

// The object as T; a null object gives null; another type raises InvalidCastException.
template <class T>
std::shared_ptr<T> asset_object_cast(const AssetObject& object)
{
    if (object.is_null()) return nullptr;
    if (object.type != asset_type_of<T>()) throw InvalidCastException();
    return std::static_pointer_cast<T>(object.instance);
}
