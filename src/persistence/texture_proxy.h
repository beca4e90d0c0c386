#pragma once
// The asset object of a texture: holds the framework Texture2D read from one
// framework content file (as a texture container's inflated blob delivers
// it). The asset cache creates it when the texture loads and disposes it when
// the texture is unloaded; after Dispose, Texture() is missing.
//
// Creation reads through the shell's content manager and closes the stream,
// also when the content reader fails (its error reaches the caller and no
// proxy exists). Width, Height and Bounds need a texture (NullReferenceException
// otherwise).
//
// A persisted record without members (an empty message): the texture itself
// is never written.
//
// Threads: main thread only (graphics resources are created and disposed there).

#include "core/stream.h"
#include "core/record.h"
#include "core/framework_math.h"
#include "framework/framework_texture.h"

#include <cstdint>
#include <memory>
#include <string>

class TextureProxy {
public:
    TextureProxy() = default;
    TextureProxy(const std::string& name, std::shared_ptr<Stream> stream);

    const std::shared_ptr<fna::Texture2D>& Texture() const { return texture; }
    int32_t Width() const;
    int32_t Height() const;
    fna::Rectangle Bounds() const;
    void Dispose();

    std::shared_ptr<fna::Texture2D> texture;

private:
    const fna::Texture2D& checked() const;
};
KEX_CLASS(TextureProxy,
    KEX_PROTO_ROOT)
