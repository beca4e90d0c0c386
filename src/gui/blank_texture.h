#pragma once
// The global assets' blank texture (a white pixel): what quads fill with and
// what the text shader's pattern is without one. Looked up again only when
// the asset cache changed. Main thread; none when the asset holds none.

#include "framework/framework_texture.h"

#include <memory>

const std::shared_ptr<fna::Texture2D>& blank_texture();
