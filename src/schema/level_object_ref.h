#pragma once
// LevelObjectRef_s<T>: how a command names level objects of kind T: a path
// into the level's object tree, stored as {1: path} (the field omitted when
// the path is null; the owner always writes the sub-message). The objects
// that the path designates are looked up on first use and kept in _array,
// which is never stored, copied or compared: a reference read from data
// holds none.
//
// Read on the asset cache's loading thread with the record that holds it;
// _array is filled later on the main thread.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"

#include <memory>

template <class T>
struct LevelObjectRef_s {
    String path;
    Array<std::shared_ptr<T>> _array;
};
template <class T>
KEX_GENERIC_STRUCT(LevelObjectRef_s, (T),
    KEX_FIELD(1, path))
