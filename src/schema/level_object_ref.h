#pragma once
// LevelObjectRef_s<T>: how a command names level objects of kind T: a path
// into the level's object tree, stored as {1: path} (the field omitted when
// the path is null; the owner always writes the sub-message). The objects
// that the path designates are looked up on first use (schema/
// level_object_paths.h) and kept in _array, which is never stored, copied
// or compared: a reference read from data holds none.
//
// Read on the asset cache's loading thread with the record that holds it.
// The reference lives in shared level data while a quiet copy of the game
// may step on another thread beside the live one: both compute the same
// objects from the same immutable tree, and the first to finish publishes
// them once (later publications are dropped), so readers see either
// nothing or the whole array. Whether the reference was already used where
// no level object runs it is kept beside them, so that fault is reported
// once per reference (a copy has not been used yet).

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"

#include <atomic>
#include <memory>
#include <mutex>

// The resolved objects of a reference: empty until published, then fixed.
// A copy starts unresolved.
template <class T>
class ResolvedLevelObjects {
public:
    using Objects = Array<std::shared_ptr<T>>;

    ResolvedLevelObjects() = default;
    ResolvedLevelObjects(const ResolvedLevelObjects&) {}
    ResolvedLevelObjects& operator=(const ResolvedLevelObjects&) { return *this; }

    // True on the first use without a level object only.
    bool first_use_without_level_object() { return !_usedWithoutLevelObject.exchange(true, std::memory_order_relaxed); }

    // The published objects, or none before the first publication.
    const Objects* get() const { return _ready.load(std::memory_order_acquire) ? &_objects : nullptr; }
    // Keeps `objects` unless objects were published before; answers what is kept.
    const Objects& publish(Objects objects)
    {
        std::call_once(_once, [&] {
            _objects = std::move(objects);
            _ready.store(true, std::memory_order_release);
        });
        return _objects;
    }

private:
    std::once_flag _once;
    std::atomic<bool> _ready{false};
    std::atomic<bool> _usedWithoutLevelObject{false};
    Objects _objects;
};

template <class T>
struct LevelObjectRef_s {
    String path;
    ResolvedLevelObjects<T> _array;
};
template <class T>
KEX_GENERIC_STRUCT(LevelObjectRef_s, (T),
    KEX_FIELD(1, path))
