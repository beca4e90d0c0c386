#pragma once
// Exact run-time kind tests for final classes, by the address of their type
// information: the program is linked statically, so each type has one such
// object. A failed test then costs one comparison, where typeid's operator==
// compares the two names' texts and a dynamic cast walks the hierarchy; the
// simulation and the decor ask these for objects many times a frame.

#include <memory>
#include <type_traits>
#include <typeinfo>

template <class T, class B>
bool is_exactly(const B& object)
{
    static_assert(std::is_final_v<std::remove_const_t<T>>, "only a final class has no kinds below it");
    return &typeid(object) == &typeid(T);
}

// The object as a T when it is exactly a T, else none.
template <class T, class B>
T* exact_cast(B* object)
{
    return object != nullptr && is_exactly<T>(*object) ? static_cast<T*>(object) : nullptr;
}

template <class T, class B>
std::shared_ptr<T> exact_pointer_cast(const std::shared_ptr<B>& object)
{
    return exact_cast<T>(object.get()) ? std::static_pointer_cast<T>(object) : nullptr;
}
