#pragma once
// exact_cast<T>(object): the object as a T when it is exactly a T, else
// none; for the final classes of the simulation (the character, its
// controllers), asked many times a frame. Comparing the object's type with
// T's is what dynamic_cast answers for a final class, without its walk of
// the class hierarchy.

#include <memory>
#include <type_traits>
#include <typeinfo>

template <class T, class Base>
T* exact_cast(Base* object)
{
    static_assert(std::is_final_v<std::remove_const_t<T>> && std::is_base_of_v<Base, std::remove_const_t<T>>);
    return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

template <class T, class Base>
std::shared_ptr<T> exact_pointer_cast(const std::shared_ptr<Base>& object)
{
    return exact_cast<T>(object.get()) ? std::static_pointer_cast<T>(object) : nullptr;
}
