#pragma once
// IProbability: an element that carries an integer weight for the weighted
// random picks, read through its property Probability().
//
// It is a concept, not a base class, so value records implement it without a
// vtable: a type satisfies it by offering `int32_t Probability() const`.
// Class records are held through handles (std::shared_ptr, pointers); the
// picks accept collections of such handles too (WeightedElement) and read the
// weight through the handle. probability_of a missing handle raises
// NullReferenceException. Pure, any thread.

#include "core/exceptions.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

template <class T>
concept IProbability = requires(const T& element) {
    { element.Probability() } -> std::same_as<int32_t>;
};

// An IProbability value, or a handle to one.
template <class E>
concept WeightedElement = IProbability<E> || requires(const E& handle) {
    requires IProbability<std::remove_cvref_t<decltype(*handle)>>;
    { handle == nullptr } -> std::convertible_to<bool>;
};

template <WeightedElement E>
int32_t probability_of(const E& element)
{
    if constexpr (IProbability<E>) {
        return element.Probability();
    } else {
        if (element == nullptr) throw NullReferenceException();
        return (*element).Probability();
    }
}
