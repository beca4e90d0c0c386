#pragma once
// KEX_DEFINE_TYPES(T, ...): the one place where the descriptors of non-generic
// record types and enumerations are made. Every such type declared with
// persistence/record.h is listed once, in its family's registration .cpp, at
// global namespace scope (qualified names, no generic types):
//
//     KEX_DEFINE_TYPES(FixVec2, FixVec3, WeaponData, WeaponData::Hit_s, WeaponTypeEnum)
//
// Each listed type's descriptor, with its members' operations, is compiled
// there and only there; everywhere else type_of<T>() calls it. A type used but
// never listed is a link error naming type_build::Definition<T>::get().
// Include this header only in such registration files.

#include "persistence/type_of.h"

// Each listed type's Definition<T>::get() is defined here, by specialisation:
// no general definition exists, so a type that this file does not list stays
// a call to the one translation unit that lists it, and describing one type
// never compiles the descriptors of the types it names.
#define KEX_DEFINE_ONE_TYPE(T)                                                 \
    template <>                                                                \
    const Type* type_build::Definition<T>::get()                               \
    {                                                                          \
        /* Descriptors live as long as the process: walks may still be     */ \
        /* reading them while static objects are destroyed.                */ \
        static const Type* const instance = type_build::describe<T>();        \
        return instance;                                                       \
    }

#define KEX_PARENS ()
#define KEX_EXPAND(...) KEX_EXPAND4(KEX_EXPAND4(KEX_EXPAND4(KEX_EXPAND4(__VA_ARGS__))))
#define KEX_EXPAND4(...) KEX_EXPAND3(KEX_EXPAND3(KEX_EXPAND3(KEX_EXPAND3(__VA_ARGS__))))
#define KEX_EXPAND3(...) KEX_EXPAND2(KEX_EXPAND2(KEX_EXPAND2(KEX_EXPAND2(__VA_ARGS__))))
#define KEX_EXPAND2(...) KEX_EXPAND1(KEX_EXPAND1(KEX_EXPAND1(KEX_EXPAND1(__VA_ARGS__))))
#define KEX_EXPAND1(...) __VA_ARGS__
#define KEX_FOR_EACH(macro, ...) __VA_OPT__(KEX_EXPAND(KEX_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define KEX_FOR_EACH_HELPER(macro, first, ...) macro(first) __VA_OPT__(KEX_FOR_EACH_AGAIN KEX_PARENS(macro, __VA_ARGS__))
#define KEX_FOR_EACH_AGAIN() KEX_FOR_EACH_HELPER

#define KEX_DEFINE_TYPES(...) KEX_FOR_EACH(KEX_DEFINE_ONE_TYPE, __VA_ARGS__)
