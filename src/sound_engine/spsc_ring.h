#pragma once
// SpscRing: a fixed ring of Capacity values between one producing and one
// consuming thread, without locks: a push or pop is a copy and two atomic
// operations, and nothing allocates after construction. The engine's main
// side (under its lock, so one producer at a time) hands commands to the
// mixer through one, and the mixer hands notices back through another.
//
// push: the producer only; pop: the consumer only; size: either (a bound
// that may be stale by what the other side did meanwhile).

#include <array>
#include <atomic>
#include <cstddef>

namespace Wwise::detail {

template <class Value, size_t Capacity>
class SpscRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    bool push(const Value& value)
    {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == Capacity) return false;
        _slots[tail & (Capacity - 1)] = value;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool pop(Value& value)
    {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        value = _slots[head & (Capacity - 1)];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    size_t size() const { return _tail.load(std::memory_order_acquire) - _head.load(std::memory_order_acquire); }
    static constexpr size_t capacity() { return Capacity; }

private:
    std::array<Value, Capacity> _slots{};
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

}  // namespace Wwise::detail
