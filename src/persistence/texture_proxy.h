#pragma once
// The asset object of a texture: holds the framework Texture2D read from one
// framework content file (as a texture container's inflated blob delivers
// it). The asset cache creates it when the texture loads and disposes it when
// the texture is unloaded; after Dispose, Texture() is missing.
//
// Creation from a stream reads the content file (read_content) and closes
// the stream, also when reading fails (its error reaches the caller and no
// proxy exists), then makes the texture on the shell's content manager's
// device. The background loader's workers call read_content themselves and
// hand the main thread what it read, so the main thread only hands the
// levels to the texture. Width, Height and Bounds need a texture
// (NullReferenceException otherwise).
//
// A persisted record without members (an empty message): the texture itself
// is never written.
//
// Threads: read_content on any thread; everything else on the main thread
// only (graphics resources are created and disposed there).

#include "core/stream.h"
#include "core/record.h"
#include "core/framework_math.h"
#include "framework/framework_texture.h"
#include "framework/texture_content.h"

#include <cstdint>
#include <memory>
#include <string>

class TextureProxy {
public:
    TextureProxy() = default;
    TextureProxy(const std::string& name, std::shared_ptr<Stream> stream);
    explicit TextureProxy(fna::TextureContent content);

    // The texture of the content file in `stream`, read without a device,
    // then the stream read to its end: a stream of an inflated blob
    // (raw_inflate::open_content_file) thereby refuses a blob that goes on
    // past the size its file declares ("Inflated data exceeds its declared
    // size."). Errors are the content reader's and the stream's.
    static fna::TextureContent read_content(const std::string& name, Stream& stream);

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
