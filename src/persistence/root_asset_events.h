#pragma once
// IRootAssetEvents: implemented by the root records that must prepare
// themselves once they are read (the asset cache calls it for every record it
// reads from the data asset container, and for every default record it
// creates, with the asset path). Records reach it through the record model's
// type operations (Type::ops.as_root_asset_events), so the cache never needs
// to know their classes.
//
// Called on the thread that reads the record (the main thread at start-up).

#include "core/string.h"

class IRootAssetEvents {
public:
    virtual ~IRootAssetEvents() = default;
    virtual void on_root_asset_modified(const String& path) = 0;
};
