#pragma once
// Exact run-time kind tests for final classes (the character, its
// controllers, the level objects, the decor's sprites and modifiers, GUI
// components), asked many times a frame. For a final class, "is exactly a
// T" is what dynamic_cast answers, without its walk of the hierarchy; the
// test compares the addresses of the type information: the program is
// linked statically, so each type has one such object, and a failed test
// costs one comparison where typeid's operator== compares the two names'
// texts.

#include <memory>
#include <type_traits>
#include <typeinfo>

// The run-time type of `object`: typeid of a reference, for a smart
// pointer's pointee, where typeid(*pointer) would call the pointer's
// operator* inside typeid (a call clang warns of as a side effect).
template <class B>
const std::type_info& dynamic_type(const B& object)
{
    return typeid(object);
}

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
