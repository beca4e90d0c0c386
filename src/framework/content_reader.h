#pragma once
// Reads one framework content file (".xnb") from a stream into a texture,
// an effect or a sprite font. The container: "XNB", a platform byte, format
// version 5, a flags byte (0x80 or 0x40: compressed), the Int32 size of the
// whole file, the list of type readers (7-bit encoded count, then per reader a
// name string and an Int32 version), the shared resource count, then the
// primary object (7-bit reader index, 1-based, then its data).
//
// What is read: Texture2D (Int32 surface format, width, height, level count,
// then per level a UInt32 byte count and the bytes); Effect (UInt32 byte count
// and the compiled code, kept opaque); SpriteFont (texture object, glyph,
// cropping and character lists, Int32 line spacing, Single spacing, kerning
// list, optional default character); an effect is named by the asset name,
// which gives a known shader its techniques and parameters
// (framework_shader_layout.h). What is refused with
// NotSupportedException: compressed files, other format versions, shared
// resources, surface formats outside the framework's list, textures larger
// than the device takes.
//
// Every error names the asset: "Error loading \"<name>\". " + the cause. A
// file that ends early raises IOException; a malformed file (bad magic, a
// reader index out of range, a level whose byte count does not fit its size,
// content of another kind than asked) raises Exception. Nothing is read past
// the size the header declares, and no buffer is sized from a count in the
// file before those bytes have arrived, so hostile bytes cost at most what
// they hold.
//
// The reader reads from the stream's current position and leaves the stream
// open. A texture's level is read into a buffer reserved once when the
// stream can tell it holds the level (Stream::max_remaining), so a large
// texture costs its size, not twice it. Every graphics resource it creates is
// handed to recordDisposable.
//
// A texture can also be read in two halves: read_texture_content reads the
// file without a device (any thread: the background loader's workers), and
// make_texture makes the Texture2D from it (the main thread). Together they
// are read_content<Texture2D>, errors included.
// Threads: the main thread for everything that takes a device (it creates
// graphics resources); read_texture_content on any thread, one per stream.

#include "core/stream.h"
#include "framework/framework_effect.h"
#include "framework/framework_sprite_font.h"
#include "framework/framework_texture.h"
#include "framework/texture_content.h"

#include <functional>
#include <memory>
#include <string>

namespace fna {

using RecordDisposableAction = std::function<void(IDisposable&)>;

// Specialised for Texture2D, Effect and SpriteFont.
template <class T>
std::shared_ptr<T> read_content(Stream& stream, const std::string& assetName, GraphicsDevice& device,
                                const RecordDisposableAction& recordDisposable);

template <>
std::shared_ptr<Texture2D> read_content<Texture2D>(Stream&, const std::string&, GraphicsDevice&, const RecordDisposableAction&);
template <>
std::shared_ptr<Effect> read_content<Effect>(Stream&, const std::string&, GraphicsDevice&, const RecordDisposableAction&);
template <>
std::shared_ptr<SpriteFont> read_content<SpriteFont>(Stream&, const std::string&, GraphicsDevice&, const RecordDisposableAction&);

TextureContent read_texture_content(Stream& stream, const std::string& assetName);
std::shared_ptr<Texture2D> make_texture(GraphicsDevice& device, TextureContent content,
                                        const RecordDisposableAction& recordDisposable);

}  // namespace fna
