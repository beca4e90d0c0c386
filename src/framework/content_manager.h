#pragma once
// The shell's framework content manager (platform_strict::contentManager).
// It reads one asset at a time from the stream placed in its `stream` slot
// instead of from a file, through the framework content reader, creating
// graphics resources on its graphics device (the process's one device).
//
// ReadAsset reads an asset under a name and hands each created resource to
// the given callable; it does not cache (the asset cache owns caching).
// read_asset is the sequence the shader and font proxies use: put the stream
// in the slot, read, then close the stream and clear the slot, also when the
// read fails, so no file handle or stale stream outlives the call. A texture
// proxy reads its content off the device and then calls make_texture.
//
// Raises InvalidOperationException when the slot is empty, and the content
// reader's errors (content_reader.h). Threads: the main thread only (the slot
// is shared and the reader creates graphics resources).

#include "core/stream.h"
#include "framework/content_reader.h"
#include "framework/framework_graphics_device.h"

#include <memory>
#include <string>

namespace platform_strict {

class CustomContentManager {
public:
    explicit CustomContentManager(fna::GraphicsDevice& device) : _device(device) {}
    CustomContentManager(const CustomContentManager&) = delete;
    CustomContentManager& operator=(const CustomContentManager&) = delete;

    // When set, the stream the next asset is read from.
    std::shared_ptr<Stream> stream;

    // The disposable-recording callable handed to the reader: it does nothing,
    // since the asset cache disposes what it unloads.
    static void recordDisposable(fna::IDisposable& disposable);

    fna::GraphicsDevice& GraphicsDevice() const { return _device; }
    // The stream for the named asset: the slot.
    std::shared_ptr<Stream> OpenStream(const std::string& assetName) const;

    // T is fna::Texture2D, fna::Effect or fna::SpriteFont.
    template <class T>
    std::shared_ptr<T> ReadAsset(const std::string& assetName, const fna::RecordDisposableAction& recordDisposableObject)
    {
        const std::shared_ptr<Stream> source = OpenStream(assetName);
        return fna::read_content<T>(*source, assetName, _device, recordDisposableObject);
    }

    template <class T>
    std::shared_ptr<T> read_asset(const std::string& assetName, std::shared_ptr<Stream> source)
    {
        SlotLease lease(*this, std::move(source));
        return ReadAsset<T>(assetName, &recordDisposable);
    }

    // A texture from content read beforehand without a device
    // (fna::read_texture_content), made on this manager's device.
    std::shared_ptr<fna::Texture2D> make_texture(fna::TextureContent content)
    {
        return fna::make_texture(_device, std::move(content), &recordDisposable);
    }

private:
    // Fills the slot for one read; closes the stream and clears the slot on exit.
    class SlotLease {
    public:
        SlotLease(CustomContentManager& manager, std::shared_ptr<Stream> source);
        ~SlotLease();
        SlotLease(const SlotLease&) = delete;
        SlotLease& operator=(const SlotLease&) = delete;

    private:
        CustomContentManager& _manager;
        std::shared_ptr<Stream> _source;
    };

    fna::GraphicsDevice& _device;
};

// The one content manager of the process, on the process's graphics device.
extern CustomContentManager contentManager;

}  // namespace platform_strict
