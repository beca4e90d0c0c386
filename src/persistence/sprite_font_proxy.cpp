/*
 * Fills the proxy by handing name and stream to the content manager's font reader.
 */
#include "persistence/sprite_font_proxy.h"

#include "framework/content_manager.h"

SpriteFontProxy::SpriteFontProxy(const std::string& name, std::shared_ptr<Stream> stream)
    : spriteFont(platform_strict::contentManager.read_asset<fna::SpriteFont>(name, std::move(stream)))
{
}
