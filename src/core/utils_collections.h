#pragma once
// Collection helpers of `utils`: null-tolerant queries over Array<T>, List<T>
// and Dictionary<K, V> (a missing collection answers as an empty one: the zero
// value T{}, -1, 0 or false), element access and change, searches, record and
// array equality, walkers, the stable sort and the per-thread scratch
// collections.
//
// Errors: the operations that are not null-tolerant need a present collection
// (NullReferenceException otherwise); index errors are
// ArgumentOutOfRangeException for lists and IndexOutOfRangeException for
// arrays; casts raise InvalidCastException; stable_sort raises
// ArgumentNullException ("list" / "comparison").
// Cost: the queries, searches and walks allocate nothing; a missing collection
// is answered without allocation (begin() hands out a shared empty walker).
// The scratch operations allocate only when the variable is missing.
// Threads: nothing here locks. A scratch variable is a thread_local of the
// caller; any other collection must not be changed by another thread meanwhile.
// Object references in collections are std::shared_ptr (missing = nullptr).

#include "core/array.h"
#include "core/array_it.h"
#include "core/default_equality.h"
#include "core/dictionary.h"
#include "core/dynamic_array.h"
#include "core/list.h"
#include "core/list_it.h"
#include "core/list_of_struct.h"
#include "core/number_text.h"
#include "core/wrapping.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

// A record that compares itself member by member with another of its type.
template <class T>
concept IOptimizedIsEqualTo = requires(const T& a, const T& b) {
    { a.is_equal_to(b) } -> std::convertible_to<bool>;
};

namespace utils {

// ---- null-tolerant queries ----

template <class T> bool is_empty(const List<T>& list) { return list.is_null() || list.Count() == 0; }
template <class T> bool is_empty(const Array<T>& arr) { return arr.is_null() || arr.Length() == 0; }
template <class K, class V> bool is_empty(const Dictionary<K, V>& d) { return d.is_null() || d.Count() == 0; }

template <class T> int32_t get_count(const List<T>& list) { return list.is_null() ? 0 : list.Count(); }
template <class T> int32_t get_count(const Array<T>& arr) { return length_or_zero(arr); }

template <class T>
int32_t get_count(const Array<T>& arr, const T& value)
{
    if (arr.is_null()) return 0;
    int32_t count = 0;
    for (const T& element : arr)
        if (default_equals(element, value)) ++count;
    return count;
}

template <class T>
T try_get_at(const List<T>& list, int32_t index)
{
    if (index < 0 || index >= get_count(list)) return T{};
    return list[index];
}
template <class T>
T try_get_at(const Array<T>& arr, int32_t index)
{
    if (index < 0 || index >= get_count(arr)) return T{};
    return arr[index];
}

template <class T>
T try_get_or_clamp_index_at(const List<T>& list, int32_t index)
{
    const int32_t count = get_count(list);
    if (count == 0) return T{};
    return list[std::clamp(index, 0, count - 1)];
}
template <class T>
T try_get_or_clamp_index_at(const Array<T>& arr, int32_t index)
{
    const int32_t count = get_count(arr);
    if (count == 0) return T{};
    return arr[std::clamp(index, 0, count - 1)];
}

template <class T>
T try_get_last(const List<T>& list)
{
    const int32_t count = get_count(list);
    return count == 0 ? T{} : T(list[count - 1]);
}
template <class T>
T try_get_last(const Array<T>& arr)
{
    const int32_t count = get_count(arr);
    return count == 0 ? T{} : arr[count - 1];
}

template <class T>
void try_remove_last(const List<T>& list)
{
    const int32_t count = get_count(list);
    if (count > 0) list.RemoveAt(count - 1);
}

template <class A, class B>
bool length_equals(const Array<A>& a, const Array<B>& b)
{
    return length_or_zero(a) == length_or_zero(b);
}

// ---- element access and change (the collection must be present) ----

template <class T> decltype(auto) get_last(const List<T>& list) { return list[list.Count() - 1]; }
template <class T> T& get_last(const Array<T>& arr) { return arr[arr.Length() - 1]; }

// k = 1 is the last element, k = count the first.
template <class T> decltype(auto) get_from_end(const List<T>& list, int32_t k)
{
    return list[wrapping_sub(list.Count(), k)];
}
template <class T> T& get_from_end(const Array<T>& arr, int32_t k) { return arr[wrapping_sub(arr.Length(), k)]; }

template <class T> void set_last(const Array<T>& arr, const T& value) { arr[arr.Length() - 1] = value; }

template <class T>
T get_and_remove_at(const List<T>& list, int32_t index)
{
    T element = list[index];
    list.RemoveAt(index);
    return element;
}

template <class T> void remove_last(const List<T>& list) { list.RemoveAt(list.Count() - 1); }

template <class T> int32_t index_of(const List<T>& list, const T& value) { return list.IndexOf(value); }
template <class T>
int32_t index_of(const Array<T>& arr, const T& value)
{
    for (int32_t i = 0; i < arr.Length(); ++i)
        if (default_equals(arr.data()[i], value)) return i;
    return -1;
}

template <class T>
void remove(const List<T>& list, const T& value)
{
    const int32_t index = index_of(list, value);
    if (index != -1) list.RemoveAt(index);
}

template <class T>
void add_unique(const List<T>& list, const T& value)
{
    if (!list.Contains(value)) list.Add(value);
}

template <class T>
void swap_at(const List<T>& list, int32_t a, int32_t b)
{
    T first = list[a];
    list[a] = T(list[b]);
    list[b] = first;
}

template <class T>
void clamp(const List<T>& list, int32_t max)
{
    const int32_t count = list.Count();
    if (count > max) list.RemoveRange(max, count - max);
}

template <class T>
void ensure_capacity(const List<T>& list, int32_t needed)
{
    const int32_t capacity = list.Capacity();
    if (capacity < needed) list.set_Capacity(DynamicArray_s<T>::calculate_new_ensure_capacity(capacity, needed));
}

// `other` is taken by value so that appending a list to itself is finite.
template <class T>
void add_range(const List<T>& list, const List<T> other)
{
    const int32_t count = other.Count();
    ensure_capacity(list, list.Count() + count);
    for (int32_t i = 0; i < count; ++i) list.Add(other[i]);
}

template <class T>
void resize(List<T>& list, int32_t count)
{
    if (list.is_null()) list = List<T>::make(count);
    while (list.Count() < count) list.Add(T{});
    clamp(list, count);
}

template <class T>
void set_all(const List<T>& list, const T& value)
{
    for (int32_t i = 0; i < get_count(list); ++i) list[i] = value;
}
template <class T>
void set_all(const Array<T>& arr, const T& value)
{
    if (!arr.is_null()) std::fill(arr.begin(), arr.end(), value);
}

template <class T>
void clear(const Array<T>& arr)
{
    if (!arr.is_null()) std::fill(arr.begin(), arr.end(), T{});
}

// Moves the elements n places toward the end (n > 0) or the front (n < 0)
// within the array; the slots left behind keep their old values.
template <class T>
void shift(const Array<T>& arr, int32_t n)
{
    const int32_t length = arr.Length();
    if (n < -length || n > length) throw ArgumentOutOfRangeException("n");
    T* slots = arr.data();
    if (n > 0)
        std::move_backward(slots, slots + length - n, slots + length);
    else if (n < 0)
        std::move(slots - n, slots + length, slots);
}

template <class T> Array<T> new_clone(const Array<T>& arr)
{
    arr.Length();  // a missing array is the caller's error
    return arr.clone();
}

// The element as the requested type: the same type as is, an object reference
// through a checked down- or cross-cast (a missing object stays missing).
template <class U, class T>
U cast(const T& value)
{
    if constexpr (std::is_same_v<U, T>) {
        return value;
    } else {
        static_assert(std::is_same_v<U, std::shared_ptr<typename U::element_type>> &&
                          std::is_same_v<T, std::shared_ptr<typename T::element_type>>,
                      "only object references can be cast");
        if (!value) return nullptr;
        U converted = std::dynamic_pointer_cast<typename U::element_type>(value);
        if (!converted) throw InvalidCastException();
        return converted;
    }
}

template <class U, class T>
void to_array(const List<T>& list, Array<U>& result)
{
    const int32_t count = get_count(list);
    Array<U> converted(count);
    for (int32_t i = 0; i < count; ++i) converted[i] = cast<U>(T(list[i]));
    result = std::move(converted);
}

// ---- searches ----

template <class T>
bool contains(const Array<T>& arr, const T& value)
{
    return !is_empty(arr) && index_of(arr, value) >= 0;
}

template <class T, class Pred>
int32_t index_where(const List<T>& list, Pred&& pred)
{
    for (int32_t i = 0; i < get_count(list); ++i)
        if (pred(list[i])) return i;
    return -1;
}
template <class T, class Pred>
int32_t index_where(const Array<T>& arr, Pred&& pred)
{
    for (int32_t i = 0; i < get_count(arr); ++i)
        if (pred(arr[i])) return i;
    return -1;
}

template <class T, class Pred>
T get_where(const List<T>& list, Pred&& pred)
{
    const int32_t index = index_where(list, pred);
    return index < 0 ? T{} : T(list[index]);
}
template <class T, class Pred>
T get_where(const Array<T>& arr, Pred&& pred)
{
    const int32_t index = index_where(arr, pred);
    return index < 0 ? T{} : arr[index];
}

template <class T, class Pred>
T get_last_where(const List<T>& list, Pred&& pred)
{
    for (int32_t i = get_count(list) - 1; i >= 0; --i)
        if (pred(list[i])) return list[i];
    return T{};
}
template <class T, class Pred>
T get_last_where(const Array<T>& arr, Pred&& pred)
{
    for (int32_t i = get_count(arr) - 1; i >= 0; --i)
        if (pred(arr[i])) return arr[i];
    return T{};
}

template <class T, class Pred>
bool is_true_on_one(const List<T>& list, Pred&& pred)
{
    return index_where(list, pred) >= 0;
}
template <class T, class Pred>
bool is_true_on_one(const Array<T>& arr, Pred&& pred)
{
    return index_where(arr, pred) >= 0;
}
// Over the values, in the dictionary's own order.
template <class K, class V, class Pred>
bool is_true_on_one(const Dictionary<K, V>& d, Pred&& pred)
{
    if (d.is_null()) return false;
    for (auto [key, value] : d)
        if (pred(value)) return true;
    return false;
}

// False for a missing and for an empty list.
template <class T, class Pred>
bool is_true_on_all(const List<T>& list, Pred&& pred)
{
    if (is_empty(list)) return false;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (!pred(list[i])) return false;
    return true;
}

// The first element with the smallest selector value (strictly below
// 2147483647 to count); the zero value when none.
template <class T, class Selector>
T get_min(const List<T>& list, Selector&& selector)
{
    int32_t best = std::numeric_limits<int32_t>::max();
    T result{};
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t v = selector(list[i]);
        if (v < best) {
            best = v;
            result = list[i];
        }
    }
    return result;
}
template <class T, class Selector>
T get_max(const List<T>& list, Selector&& selector)
{
    int32_t best = std::numeric_limits<int32_t>::min();
    T result{};
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t v = selector(list[i]);
        if (v > best) {
            best = v;
            result = list[i];
        }
    }
    return result;
}

// The first object whose run-time type is exactly `type` (not a derived one).
template <class T>
std::shared_ptr<T> get_where_type(const List<std::shared_ptr<T>>& list, const std::type_info& type)
{
    for (int32_t i = 0; i < get_count(list); ++i) {
        const std::shared_ptr<T>& element = list[i];
        if (element && typeid(*element) == type) return element;
    }
    return nullptr;
}
// The first object that is a U (U itself, derived from it or implementing it).
template <class U, class T>
void get_where_type(const Array<std::shared_ptr<T>>& arr, std::shared_ptr<U>& result)
{
    result = nullptr;
    for (int32_t i = 0; i < get_count(arr); ++i)
        if ((result = std::dynamic_pointer_cast<U>(arr[i]))) return;
}

template <class T, class Pred>
void remove_all_where(const List<T>& list, Pred&& pred)
{
    if (is_empty(list)) return;
    for (ListIt_s<T> it(list); it.next();)
        if (pred(it.Value())) it.remove();
}

// ---- equality ----

// Both missing: true; one missing: false; otherwise a.is_equal_to(b).
template <IOptimizedIsEqualTo T>
bool is_equal_to(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
{
    if (!a || !b) return !a && !b;
    return a->is_equal_to(*b);
}

template <class T, class Same>
bool arrays_equal_by(const Array<T>& a, const Array<T>& b, Same&& same)
{
    if (is_empty(a) && is_empty(b)) return true;
    if (!length_equals(a, b)) return false;
    for (int32_t i = 0; i < a.Length(); ++i)
        if (!same(a.data()[i], b.data()[i])) return false;
    return true;
}

template <class T>
    requires std::same_as<T, bool> || std::same_as<T, int32_t>
bool equals(const Array<T>& a, const Array<T>& b)
{
    return arrays_equal_by(a, b, [](const T& x, const T& y) { return x == y; });
}

template <IOptimizedIsEqualTo T>
bool is_equal_to(const Array<T>& a, const Array<T>& b)
{
    return arrays_equal_by(a, b, [](const T& x, const T& y) { return static_cast<bool>(x.is_equal_to(y)); });
}

// ---- walks and text ----

template <class T>
ListIt_s<T> begin(const List<T>& list)
{
    return list.is_null() ? ListIt_s<T>::empty() : ListIt_s<T>(list);
}
template <class T>
ArrayIt_s<T> begin(const Array<T>& arr)
{
    return arr.is_null() ? ArrayIt_s<T>::empty() : ArrayIt_s<T>(arr);
}

template <class T>
std::string element_text(const T& element)
{
    if constexpr (std::is_same_v<T, bool>)
        return element ? "True" : "False";
    else if constexpr (std::is_convertible_v<const T&, std::string>)
        return std::string(element);
    else if constexpr (requires { element.ToString(); })
        return element.ToString();
    else
        return to_string(element);
}

// "[" + each element's text followed by "," + "]": [1,2,] and [].
template <class T>
std::string to_string(const Array<T>& arr)
{
    std::string text = "[";
    for (const T& element : arr) {
        text += element_text(element);
        text += ',';
    }
    text += ']';
    return text;
}

// ---- dictionaries ----

template <class K, class V>
V get_or_default(const Dictionary<K, V>& d, const K& key)
{
    V value{};
    return d.TryGetValue(key, value) ? value : V{};
}

template <class K, class V>
V& get_or_create(const Dictionary<K, V>& d, const K& key)
{
    if (!d.ContainsKey(key)) d.Add(key, V{});
    return d[key];
}

template <class K>
void numeric_add(const Dictionary<K, int32_t>& d, const K& key, int32_t amount)
{
    d.set_Item(key, static_cast<int32_t>(static_cast<uint32_t>(get_or_default(d, key)) + static_cast<uint32_t>(amount)));
}

// ---- per-thread scratch collections (the variable is the caller's thread_local) ----

template <class T>
void initialize_thread_static_list(List<T>& list, int32_t capacity)
{
    if (list.is_null()) list = List<T>::make(capacity);
    list.Clear();
}

template <class T>
void initialize_thread_static_list(std::shared_ptr<ListOfStruct<T>>& list, int32_t capacity)
{
    if (!list) list = std::make_shared<ListOfStruct<T>>(capacity);
    list->clear();
}

template <class K, class V>
void initialize_thread_static_dictionary(Dictionary<K, V>& d, int32_t capacity)
{
    if (d.is_null()) d = Dictionary<K, V>::make(capacity);
    d.Clear();
}

// An existing array is cleared and keeps its length, whatever length is asked.
template <class T>
void initialize_thread_static_array(Array<T>& arr, int32_t length)
{
    if (arr.is_null())
        arr = Array<T>(length);
    else
        clear(arr);
}

// ---- sorting ----

template <class F> struct is_std_function : std::false_type {};
template <class R, class... A> struct is_std_function<std::function<R(A...)>> : std::true_type {};

// Only a function pointer or a std::function can be missing; a lambda cannot.
template <class F>
bool is_missing_callable(const F& f)
{
    if constexpr (std::is_pointer_v<F> || is_std_function<F>::value)
        return !f;
    else
        return false;
}

// Insertion sort: elements that compare equal never pass each other. The
// comparison is called with the already placed element first.
template <class T, class Comparison>
void stable_sort(const List<T>& list, const Comparison& comparison)
{
    if (list.is_null()) throw ArgumentNullException("list");
    if (is_missing_callable(comparison)) throw ArgumentNullException("comparison");
    for (int32_t i = 1; i < list.Count(); ++i) {
        T key = list[i];
        int32_t j = i - 1;
        for (; j >= 0 && comparison(list[j], key) > 0; --j) list[j + 1] = T(list[j]);
        list[j + 1] = std::move(key);
    }
}

}  // namespace utils
