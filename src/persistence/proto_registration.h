#pragma once
// register_proto_types<T...>(): adds persisted types to StandaloneTypeModel's
// table and instantiates their generated pairs. Each schema module calls it
// once, from its own registration .cpp, for the roots of its families (class
// records, value records, enumerations, dictionary entries KeyValue_s<K,V>)
// and for every registered subclass (KEX_SUBCLASS); a subclass registers its
// root first if needed and joins its parent level's subclass list, kept
// sorted by subclass field number. Start-up only, on one thread, before any
// record is written or read; registering a type again does nothing.
//
// Include this header only in registration files: it instantiates the pairs
// of every type reachable from the ones registered (build time, not run time).

#include "persistence/proto_pairs.h"
#include "persistence/standalone_type_model.h"

#include <algorithm>
#include <type_traits>

namespace proto_registration {

template <class T>
struct is_key_value : std::false_type {};
template <class K, class V>
struct is_key_value<KeyValue_s<K, V>> : std::true_type {};

template <class T>
StandaloneTypeModel::RootPair root_pair()
{
    StandaloneTypeModel::RootPair pair;
    pair.root = type_of<T>();
    if constexpr (std::is_enum_v<T>) {
        pair.write = [](const Object& value, ProtoWriter& writer) { proto_pairs::write_enum_message(unbox<T>(value), writer); };
        pair.read = [](const Object& value, ProtoReader& reader) {
            return box(proto_pairs::read_enum_message(unbox<T>(value), reader));
        };
    } else if constexpr (is_key_value<T>::value) {
        pair.write = [](const Object& value, ProtoWriter& writer) { proto_pairs::write_entry(unbox<T>(value), writer); };
        pair.read = [](const Object& value, ProtoReader& reader) {
            unbox<T>(value);  // the cast check; an entry is always read from scratch
            return box(proto_pairs::read_entry<decltype(T::key), decltype(T::value)>(reader));
        };
    } else if constexpr (!proto_levels::is_class_record<T>) {
        pair.write = [](const Object& value, ProtoWriter& writer) { proto_pairs::write_members(unbox<T>(value), writer); };
        pair.read = [](const Object& value, ProtoReader& reader) {
            return box(proto_pairs::read_struct(unbox<T>(value), reader));
        };
    } else {
        pair.write = [](const Object& value, ProtoWriter& writer) {
            const std::shared_ptr<T> instance = unbox<std::shared_ptr<T>>(value);
            if (!instance) throw NullReferenceException();
            proto_pairs::write_level<T>(*instance, writer);
        };
        pair.read = [](const Object& value, ProtoReader& reader) {
            return box(proto_pairs::read_level<T>(unbox<std::shared_ptr<T>>(value), reader));
        };
    }
    return pair;
}

template <class T>
constexpr bool is_registered_subclass()
{
    if constexpr (std::is_enum_v<T>) return false;
    else if constexpr (!proto_levels::is_class_record<T>) return false;
    else return !std::is_void_v<proto_levels::parent_level<T>>;
}

template <class T>
void register_one()
{
    if constexpr (is_registered_subclass<T>()) {
        static_assert(proto_levels::decl<T>.isLevel && proto_levels::decl<T>.subclassTag > 0,
                      "only registered subclasses (KEX_SUBCLASS) join a family");
        using L = proto_levels::parent_level<T>;
        using R = proto_levels::root_of<T>;
        register_one<L>();
        if (!proto_pairs::find_subclass<L>(proto_levels::decl<T>.subclassTag)) {
            auto& list = proto_pairs::subclasses<L>();
            const auto entry = proto_pairs::subclass_entry<T>();
            list.insert(std::upper_bound(list.begin(), list.end(), entry.tag,
                                         [](int32_t tag, const auto& e) { return tag < e.tag; }),
                        entry);
        }
        StandaloneTypeModel::add_subclass(type_of<T>(), type_of<R>());
    } else {
        StandaloneTypeModel::add_root(root_pair<T>());
    }
}

}  // namespace proto_registration

template <class... T>
void register_proto_types()
{
    (proto_registration::register_one<T>(), ...);
}
