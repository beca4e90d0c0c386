#pragma once
// asset_cache: the owner of every loaded asset of the process. It maps an
// asset identity (AssetId_s) to the one shared object for it: every data
// record, read from the data asset container at start-up and kept for the
// life of the process, and framework content (textures, shaders, bitmap
// fonts) loaded on demand or in the background and unloaded again. Every
// add, remove and replace raises a version counter that asset references
// compare to re-resolve. Sound banks are loaded and unloaded by name in the
// sound engine and never cached.
//
// Asset kinds are the record model's types (persistence/type.h) and cached
// objects its Objects: data records are decoded from the data asset
// container with reflection::bin_deserialize, their type found by name in the
// record model's one registry; the framework kinds (TextureProxy, ShaderProxy,
// SpriteFontProxy) and the sound-bank marker are registered types too.
//
// Errors are general exceptions with the identity text (path + ": " + type
// name): "Trying to access null asset of type " + id and "Should not try to
// load " + id for a data record that is not cached; a failed framework load
// propagates its error ("Asset Stream not found " + path + " of type " +
// type, "Could not find texture " + path + " in any textures bigfile.", the
// content reader's errors) and leaves the identity loadable again. Asset
// paths are checked before they reach the file system (asset_path.h).
//
// Threads: look-ups, adds, removes and the version counter may be used from
// any thread (the map is guarded by a reader-writer lock, counters are
// atomic). Each identity's loading-state object is the lock that serialises
// its loading. Framework objects are created on the main thread only; the
// background loading (background_loading.h) feeds them through
// update_on_main_thread. init and shutdown run on the main thread.
// Lock order: shader-and-font queue, texture-path queue, an asset's loading
// state, a texture container's stream.

#include "core/array.h"
#include "core/stream.h"
#include "core/string.h"
#include "framework/texture_content.h"
#include "persistence/asset_id.h"
#include "persistence/type.h"
#include "persistence/type_of.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace asset_cache {

enum class AssetLoadingStateEnum : int32_t {
    none = 0,
    textureDiskToMemory = 1,
    textureWaitInMemory = 2,
    textureMemoryToGpu = 3,
    diskToMemory = 4,
    loaded = 5,
};

// One per identity that was ever requested; never removed. Its mutex is the
// identity's loading lock; `state` is read and written under it.
class AssetLoadingState {
public:
    AssetLoadingStateEnum state = AssetLoadingStateEnum::none;
    std::recursive_mutex lock;
};

// Kinds.
bool is_xna_type(const Type* type);
bool is_protobuf_asset(const Type* type);
bool is_sound_bank(const Type* type);

namespace detail {
extern std::atomic<uint32_t> assetByIdVersion;
}
// The version counter: 1 after static initialisation, +1 on every add,
// remove and replace (changed or not) and after each unload pass; wraps.
// Inline: drawing checks it per sprite.
inline uint32_t get_assetByIdVersion() { return detail::assetByIdVersion.load(); }
void increment_version();

// Table access.
bool contains_asset(const AssetId_s& id);
bool try_get_asset_object(const AssetId_s& id, Object& object);
// Keeps an object already present (the new one is dropped).
void add_asset_object(const AssetId_s& id, const Object& object);
void remove_asset_object(const AssetId_s& id);
void replace_asset_object(const AssetId_s& id, const Object& object);
// The same, the identity given as path and type.
inline bool contains_asset(const String& path, const Type* type)
{
    return contains_asset(AssetId_s(path, type));
}
inline bool try_get_asset_object(const String& path, const Type* type, Object& object)
{
    return try_get_asset_object(AssetId_s(path, type), object);
}
inline void add_asset_object(const String& path, const Type* type, const Object& object)
{
    add_asset_object(AssetId_s(path, type), object);
}
inline void remove_asset_object(const String& path, const Type* type)
{
    remove_asset_object(AssetId_s(path, type));
}
inline void replace_asset_object(const String& path, const Type* type, const Object& object)
{
    replace_asset_object(AssetId_s(path, type), object);
}
// Snapshot of the cached identities.
std::vector<AssetId_s> get_cached_ids();

// The cached object, loading framework content that is not cached yet.
Object get_with_reflection(const Type* type, const String& path);
// The cached object, or null (also for a missing or empty path).
Object try_get_asset_in_cache(const Type* type, const String& path);

// The typed forms: the object as T (another type raises InvalidCastException).
template <class T>
std::shared_ptr<T> get(const String& path)
{
    return unbox<std::shared_ptr<T>>(get_with_reflection(type_of<T>(), path));
}
template <class T>
std::shared_ptr<T> try_get_asset_in_cache(const String& path)
{
    return unbox<std::shared_ptr<T>>(try_get_asset_in_cache(type_of<T>(), path));
}

// The default asset of a kind: the framework file "Default/" + simple name
// when it exists, else a new instance of the first instantiable class of the
// kind (created once, kept; IndexOutOfRangeException when there is none).
Object get_default(const Type* type);
template <class T>
std::shared_ptr<T> get_default()
{
    return unbox<std::shared_ptr<T>>(get_default(type_of<T>()));
}

// Loading and unloading.
std::shared_ptr<AssetLoadingState> get_loading_state(const AssetId_s& id);
void load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream);
// As load_asset for {path, TextureProxy}, from a texture already read off its
// content file (TextureProxy::read_content, on a background loader's worker):
// only the device's part is left. Main thread.
void load_texture(const std::string& path, fna::TextureContent content);
Object xna_load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream);
void unload(const String& path, const Type* type);
// Width x height x 4 over the textures loaded through the cache.
int64_t get_TotalTextureMemory();

// Start and end. init needs the record model (the asset types registered,
// persistence/asset_registration.h, and the deserialise function installed).
void init();
void shutdown();

// Dependency tables (keyed by path alone).
Array<AssetId_s> get_dependency_array(std::string_view path, const Type* type);
Array<AssetId_s> get_dependency_array_ignore_no_dependency_attribute(std::string_view path, const Type* type);
void set_dependency_array(std::string_view path, const Type* type, Array<AssetId_s> array);
void set_dependency_array_ignore_no_dependency_attribute(std::string_view path, const Type* type, Array<AssetId_s> array);
void clear_dependency_cache(std::string_view path);

// Calls on_root_asset_modified(path) when the object implements IRootAssetEvents.
void call_on_root_asset_modified(const Object& object, const String& path);

// Files of the data folder.
std::string get_binary_file_name(std::string_view path, const Type* type);
std::optional<std::string> find_binary_file_path(std::string_view path, const Type* type, std::string& dataFolder);
std::string get_binary_file_path_from_asset_path(const std::string& folder, std::string_view path, const Type* type);
bool bin_asset_exists(const String& path, const Type* type);
bool asset_exists(const String& path, const Type* type);
bool is_compressed(const Type* type);
// The content of an asset: a texture's blob inflated as it is read and
// refused past its declared size (raw_inflate::open_content_file), any other
// kind's file (inflated as it is read when compressed).
std::shared_ptr<Stream> get_asset_stream(std::string_view path, const Type* type, std::optional<std::string>& dataFolder);
std::string get_font_full_path_from_relative_path(const std::string& relativePath);
void check_path(std::optional<std::string>& path);
// The compressed bytes of one texture blob, from the first container whose
// table lists the path.
Array<uint8_t> read_texture_blob(const std::string& path);
// The first container (in index order) listing the path, and the blob's
// position there; false when no table lists it.
bool try_get_bigfile_info(const std::string& path, int32_t& containerIndex, int64_t& position, int32_t& length);

// Path forms. convert_all_asset_refs_to_standalone_path rewrites in place the
// path of every asset reference reachable from obj through lists and
// reflected members (the changes reach obj itself, also through value
// records, which are written back member by member).
std::string convert_asset_path_to_standalone(std::string_view path);
void convert_all_asset_refs_to_standalone_path(const Object& obj);

// Memory report.
std::string format_memory(int64_t bytes);
struct MemoryFigures {
    int64_t total = 0;           // memory of the whole process
    int64_t managed = 0;         // heap bytes in use
    int64_t textureStreams = 0;  // texture data in flight
    int64_t textures = 0;
    int64_t sound = 0;
};
std::string format_memory_trace(const MemoryFigures& figures);
std::string get_memory_trace();

}  // namespace asset_cache
