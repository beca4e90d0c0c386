/*
 * Lends one stream at a time to the content reader: SlotLease puts it in the manager's slot,
 * OpenStream hands it out, and the lease's destructor closes it and empties the slot.
 */
#include "framework/content_manager.h"

#include "core/exceptions.h"

namespace platform_strict {

CustomContentManager contentManager(fna::process_graphics_device());

void CustomContentManager::recordDisposable(fna::IDisposable&) {}

std::shared_ptr<Stream> CustomContentManager::OpenStream(const std::string& assetName) const
{
    if (!stream) throw InvalidOperationException("Error loading \"" + assetName + "\". The content manager has no stream to read it from.");
    return stream;
}

CustomContentManager::SlotLease::SlotLease(CustomContentManager& manager, std::shared_ptr<Stream> source)
    : _manager(manager), _source(std::move(source))
{
    // Thrown before the slot is touched; no destructor runs then, so the slot keeps its earlier
    // value.
    if (!_source) throw ArgumentNullException("stream");
    _manager.stream = _source;
}

CustomContentManager::SlotLease::~SlotLease()
{
    _source->Close();
    _manager.stream = nullptr;
}

}  // namespace platform_strict
