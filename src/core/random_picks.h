#pragma once
// Random picks from a List<T> or an Array<T> with a generator the caller
// passes: a uniform pick, a pick that also removes, a shuffle, and a weighted
// pick over elements that carry an IProbability weight.
//
// The draws are part of the deterministic contract; every draw is one
// generator.Next(min, max):
//   get_random, get_random_and_remove   none when missing or empty, else
//                                       one Next(0, count)
//   shuffle                             count draws: Next(0, count), then one
//                                       less each time down to Next(0, 1)
//   index_random_with_probability,      none when missing, empty or of total
//   get_random_with_probability         weight <= 0, else one Next(0, total)
// A missing collection counts as empty: the picks give the zero value of the
// element type (T{}, null for handles) or -1, and draw nothing.
//
// Cost: nothing allocates; shuffle moves the elements through the caller's
// scratch list (which must be a list other than the one shuffled).
// Errors: the weighted picks raise a general Exception (no message) when the
// walk over the weights ends without a choice (only if the weights changed
// between the two passes), and NullReferenceException for a missing element
// handle. shuffle of a non-empty list with a missing scratch list raises
// NullReferenceException before anything moves.
// Thread-safety: the collections and the generator belong to the calling
// thread for the duration of the call; nothing is locked.

#include "core/array.h"
#include "core/exceptions.h"
#include "core/i_probability.h"
#include "core/list.h"
#include "core/random_generator.h"
#include "core/utils_collections.h"
#include "core/wrapping.h"

#include <concepts>
#include <cstdint>

namespace utils {

template <class C>
concept PickableCollection = std::same_as<C, List<typename C::value_type>> || std::same_as<C, Array<typename C::value_type>>;

template <PickableCollection C>
typename C::value_type get_random(const C& collection, RandomGenerator& generator)
{
    const int32_t count = get_count(collection);
    if (count == 0) return {};
    return collection[generator.Next(0, count)];
}

template <class T>
T get_random_and_remove(const List<T>& list, RandomGenerator& generator)
{
    const int32_t count = get_count(list);
    if (count == 0) return T{};
    return get_and_remove_at(list, generator.Next(0, count));
}

// The list ends in the order in which its elements were drawn; scratch ends
// empty (a missing or empty list only clears scratch).
template <class T>
void shuffle(const List<T>& list, const List<T>& scratch, RandomGenerator& generator)
{
    if (is_empty(list)) {
        if (!scratch.is_null()) scratch.Clear();
        return;
    }
    scratch.Clear();
    while (list.Count() > 0) scratch.Add(get_random_and_remove(list, generator));
    for (const T& element : scratch) list.Add(element);
    scratch.Clear();
}

// The index of an element chosen with a chance proportional to its weight;
// elements of weight 0 or less are never chosen (negative weights still lower
// the total). -1 when nothing can be drawn. The total is a 32-bit sum and
// wraps.
template <PickableCollection C>
    requires WeightedElement<typename C::value_type>
int32_t index_random_with_probability(const C& collection, RandomGenerator& generator)
{
    const int32_t count = get_count(collection);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) total = wrapping_add(total, probability_of(collection[i]));
    if (total <= 0) return -1;

    const int32_t r = generator.Next(0, total);
    int32_t sum = 0;
    for (int32_t i = 0; i < get_count(collection); ++i) {
        sum = wrapping_add(sum, probability_of(collection[i]));
        if (r < sum) return i;
    }
    throw Exception();
}

template <PickableCollection C>
    requires WeightedElement<typename C::value_type>
typename C::value_type get_random_with_probability(const C& collection, RandomGenerator& generator)
{
    const int32_t index = index_random_with_probability(collection, generator);
    if (index < 0) return {};
    return collection[index];
}

} // namespace utils
