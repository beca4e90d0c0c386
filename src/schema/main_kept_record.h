#pragma once
// main_::KeptRecord<T>: a record reached from the root content, kept with the
// asset cache's version and the root reference's path text it was resolved
// under, and resolved again once either moved on; a caller asking many times
// a frame pays one atomic read and two compares instead of the references'
// locks. The kept share holds the record alive while it is kept (so the path
// text kept with it can never pass its identity to another text).
//
// A resolve that raises keeps nothing, so the next call tries again. Not
// locked: one per thread (thread_local) or one per user on one thread.
// Allocates nothing while the version holds.

#include "core/string.h"
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

#include <cstdint>
#include <memory>

namespace main_ {

template <class T>
class KeptRecord {
public:
    // The kept record, resolved by `resolve()` (a shared pointer to T, or
    // none) when the cache's version or the root's path changed.
    template <class Resolve>
    T* get(Resolve resolve)
    {
        return shared(resolve).get();
    }
    // The same, as the kept share.
    template <class Resolve>
    const std::shared_ptr<T>& shared(Resolve resolve)
    {
        const uint32_t version = asset_cache::get_assetByIdVersion();
        if (_valid && _version == version && _root.same_instance(metaGameConfigRef.path)) return _value;
        _valid = false;
        _value = resolve();
        _version = version;
        _root = metaGameConfigRef.path;
        _valid = true;
        return _value;
    }

private:
    std::shared_ptr<T> _value;
    bool _valid = false;
    uint32_t _version = 0;
    String _root;
};

}  // namespace main_
