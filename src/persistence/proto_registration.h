#pragma once
// register_proto_types<T...>(): adds persisted types to StandaloneTypeModel's
// table. Each schema module calls it once, from its own registration .cpp,
// for the roots of its families (class records, value records, enumerations,
// dictionary entries KeyValue_s<K,V>) and for every registered subclass
// (KEX_SUBCLASS); a subclass registers its parent level first if needed and
// joins that level's subclass list, kept sorted by subclass field number.
// Start-up only, on one thread, before any record is written or read;
// registering a type again does nothing.
//
// Light: the writers and readers are the descriptors' own (persistence/proto_pairs.h),
// so registering instantiates nothing but one type_of<T>() call per type.

#include "persistence/type_of.h"

namespace proto_registration {

// Adds one type; a registered subclass joins its family (its root first).
void register_type(const Type* type);

}  // namespace proto_registration

template <class... T>
void register_proto_types()
{
    (proto_registration::register_type(type_of<T>()), ...);
}
