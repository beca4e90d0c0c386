/*
 * Turns a content stream into a texture in two steps: parsing the bytes, then making the texture
 * from the parsed content. The stream constructor chains both, and the stream is already closed
 * when the texture is made.
 */
#include "persistence/texture_proxy.h"

#include "core/exceptions.h"
#include "framework/content_manager.h"

namespace {

fna::TextureContent read_and_close(const std::string& name, const std::shared_ptr<Stream>& stream)
{
    if (!stream) throw ArgumentNullException("stream");
    // The destructor closes the stream on return and on an exception alike; the null test must
    // come before it binds the reference.
    struct Closer {
        Stream& stream;
        ~Closer() { stream.Close(); }
    } closer{*stream};
    return TextureProxy::read_content(name, *stream);
}

}  // namespace

TextureProxy::TextureProxy(const std::string& name, std::shared_ptr<Stream> stream)
    : TextureProxy(read_and_close(name, stream))
{
}

TextureProxy::TextureProxy(fna::TextureContent content) : texture(platform_strict::contentManager.make_texture(std::move(content)))
{
}

fna::TextureContent TextureProxy::read_content(const std::string& name, Stream& stream)
{
    fna::TextureContent content = fna::read_texture_content(stream, name);
    // Whatever the reader left: an inflating stream raises here when the
    // blob holds more than its file declares.
    uint8_t rest[4096];
    while (stream.Read(rest, 0, sizeof rest) > 0) {
    }
    return content;
}

const fna::Texture2D& TextureProxy::checked() const
{
    if (!texture) throw NullReferenceException();
    return *texture;
}

int32_t TextureProxy::Width() const
{
    return checked().Width();
}

int32_t TextureProxy::Height() const
{
    return checked().Height();
}

fna::Rectangle TextureProxy::Bounds() const
{
    return fna::Rectangle{0, 0, Width(), Height()};
}

void TextureProxy::Dispose()
{
    // A repeated call does nothing. Others holding the shared pointer keep the object, but it is
    // already disposed.
    if (texture) texture->Dispose();
    texture = nullptr;
}
