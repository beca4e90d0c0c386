#pragma once
// PhysicalObjectRef_s<T>: how a run-time record points at another simulated
// object across frames: by the object's uid, never by pointer (0 refers to
// nothing). Value() resolves it against the current thread's active level
// on every read; a uid that no longer names a T (destroyed, replaced, or
// another kind) is cleared to 0 on that read. Stored as {1: uid}, the field
// always written, 0 included; reading keeps the current uid when the field
// is absent. Only the Character form is stored.

#include "core/record.h"
#include "core/exact_cast.h"

#include <cstdint>
#include <memory>
#include <type_traits>

class PhysicalObjectBase;
namespace game {
std::shared_ptr<PhysicalObjectBase> get_physical_object_from_uid(uint32_t uid);
}

template <class T>
struct PhysicalObjectRef_s {
    uint32_t uid = 0;

    PhysicalObjectRef_s() = default;
    PhysicalObjectRef_s(uint32_t value) : uid(value) {}
    PhysicalObjectRef_s(const std::shared_ptr<T>& object) : uid(object ? object->uid : 0) {}

    std::shared_ptr<T> Value()
    {
        std::shared_ptr<T> object;
        // A final kind (the character) is told by its exact type, without the hierarchy walk.
        if constexpr (std::is_final_v<T>) object = exact_pointer_cast<T>(game::get_physical_object_from_uid(uid));
        else object = std::dynamic_pointer_cast<T>(game::get_physical_object_from_uid(uid));
        if (!object) uid = 0;
        return object;
    }
    bool IsNull() { return Value() == nullptr; }
    bool IsNotNull() { return !IsNull(); }

    friend bool operator==(const PhysicalObjectRef_s& a, const PhysicalObjectRef_s& b) { return a.uid == b.uid; }
};
template <class T>
KEX_GENERIC_STRUCT(PhysicalObjectRef_s, (T),
    KEX_FIELD(1, uid))
