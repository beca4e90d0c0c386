#include "persistence/texture_proxy.h"

#include "core/exceptions.h"
#include "framework/content_manager.h"

TextureProxy::TextureProxy(const std::string& name, std::shared_ptr<Stream> stream)
    : texture(platform_strict::contentManager.read_asset<fna::Texture2D>(name, std::move(stream)))
{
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
    if (texture) texture->Dispose();
    texture = nullptr;
}
