#pragma once
// PhysicalObjectRef_s<T>: how a run-time record points at another simulated
// object across frames: by the object's uid, never by pointer (0 refers to
// nothing). Resolving it against the active level belongs to the
// simulation; the record holds the uid alone. Stored as {1: uid}, the field
// always written, 0 included; reading keeps the current uid when the field
// is absent. Only the Character form is stored.

#include "core/record.h"

#include <cstdint>

template <class T>
struct PhysicalObjectRef_s {
    uint32_t uid = 0;
};
template <class T>
KEX_GENERIC_STRUCT(PhysicalObjectRef_s, (T),
    KEX_FIELD(1, uid))
