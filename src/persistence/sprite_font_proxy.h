#pragma once
// The asset object of a bitmap font: holds the framework SpriteFont that the
// content manager reads from a framework content file. The asset cache
// creates it from an asset's open stream; the proxy closes that stream,
// also when the stream does not hold a font (the reader's error then reaches
// the caller and no proxy exists).
//
// Dispose forgets the font; the font's texture is left to whoever else holds
// it (the font is shared, not owned exclusively). A persisted record without
// members (an empty message): the font itself is never written.
// Threads: main thread only.

#include "core/stream.h"
#include "core/record.h"
#include "framework/framework_sprite_font.h"

#include <memory>
#include <string>

class SpriteFontProxy {
public:
    // A proxy holding no font.
    SpriteFontProxy() = default;
    SpriteFontProxy(const std::string& name, std::shared_ptr<Stream> stream);

    const std::shared_ptr<fna::SpriteFont>& SpriteFont() const { return spriteFont; }
    void Dispose() { spriteFont = nullptr; }

    std::shared_ptr<fna::SpriteFont> spriteFont;
};
KEX_CLASS(SpriteFontProxy,
    KEX_PROTO_ROOT)
