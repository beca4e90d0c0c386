#pragma once
// Runs of Boolean elements (repeated Boolean fields read into Array<bool> or
// List<bool>). The general run gatherer hands its elements out through
// std::vector<E>::data(), which std::vector<bool> does not have (it packs
// bits), so Boolean runs gather their elements as bytes. Include this header
// before the pairs of a record with a Boolean array are instantiated (its
// registration .cpp); a record model that gathers Boolean runs itself makes it
// unnecessary.

#include "persistence/proto_pairs.h"

#include <cstdint>
#include <vector>

namespace proto_pairs {

template <>
class RunGatherer<bool> {
public:
    RunGatherer() = default;
    RunGatherer(const RunGatherer&) = delete;
    RunGatherer& operator=(const RunGatherer&) = delete;

    void add(bool&& element) { _elements.push_back(element ? 1 : 0); }

    template <class C>
    C take()
    {
        const auto count = static_cast<int32_t>(_elements.size());
        if constexpr (is_array<C>::value) {
            C array(count);
            for (int32_t i = 0; i < count; ++i) array[i] = _elements[static_cast<size_t>(i)] != 0;
            return array;
        } else {
            C list = C::make(count);
            for (int32_t i = 0; i < count; ++i) list.Add(_elements[static_cast<size_t>(i)] != 0);
            return list;
        }
    }

private:
    std::vector<uint8_t> _elements;
};

}  // namespace proto_pairs
