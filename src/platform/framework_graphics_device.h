#pragma once
// The headless graphics device of our framework layer, and the base of every
// object it creates. There is no GPU behind it: textures keep their pixels in
// memory and effects keep their compiled code, so content can be loaded,
// checked and released in tests and tools without a window.
//
// GraphicsResource: an object created on a device that owns device memory
// until Dispose. Dispose is idempotent; a disposed resource reports it through
// IsDisposed, and using its contents afterwards raises
// InvalidOperationException ("Cannot access a disposed object."). The device
// must outlive its resources (the program keeps one device for its life).
//
// Threads: resources are created and disposed on the main thread, like the
// framework's; reading IsDisposed from another thread is safe.

#include <atomic>

namespace fna {

class GraphicsDevice {
public:
    GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
};

class IDisposable {
public:
    virtual void Dispose() = 0;

protected:
    ~IDisposable() = default;
};

class GraphicsResource : public IDisposable {
public:
    explicit GraphicsResource(fna::GraphicsDevice& device) : _device(&device) {}
    GraphicsResource(const GraphicsResource&) = delete;
    GraphicsResource& operator=(const GraphicsResource&) = delete;
    virtual ~GraphicsResource() = default;

    fna::GraphicsDevice& GraphicsDevice() const { return *_device; }
    bool IsDisposed() const { return _disposed.load(); }
    void Dispose() override;

protected:
    // Releases what the resource holds; called once, by the first Dispose.
    virtual void release() = 0;
    void check_not_disposed() const;

private:
    fna::GraphicsDevice* _device;
    std::atomic<bool> _disposed{false};
};

}  // namespace fna
