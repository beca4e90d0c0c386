#pragma once
// Exact run-time kind tests for final classes, by the address of their type
// information: the program is linked statically, so each type has one such
// object. A failed test then costs one comparison, where typeid's operator==
// compares the two names' texts and a dynamic cast walks the hierarchy; the
// decor asks these for every sprite, modifier and animation every frame.

#include <type_traits>
#include <typeinfo>

template <class T, class B>
T* exact_cast(B* object)
{
    static_assert(std::is_final_v<std::remove_const_t<T>>, "only a final class has no kinds below it");
    return object != nullptr && &typeid(*object) == &typeid(T) ? static_cast<T*>(object) : nullptr;
}

template <class T, class B>
bool is_exactly(const B& object)
{
    static_assert(std::is_final_v<T>, "only a final class has no kinds below it");
    return &typeid(object) == &typeid(T);
}
