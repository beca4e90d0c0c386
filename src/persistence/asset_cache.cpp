/*
 * Keeps one shared object per asset identity and serialises the loading of framework content. init
 * fills the table with the data records and must run before they are looked up, because a record
 * that is missing later raises an exception instead of being loaded. A request for framework
 * content looks in the table first; on a miss it goes through load_asset and load_framework_asset,
 * which claim the identity's loading state, build the object and add it. Unloading disposes the
 * object, resets that state and drops the entry. The table, default objects and loading states
 * each have their own lock, while the dependency lists have none.
 */
#include "persistence/asset_cache.h"

#include "core/exceptions.h"
#include "core/utils_threads.h"
#include "persistence/sprite_font_proxy.h"
#include "persistence/asset_cache_state.h"
#include "persistence/asset_dependency_cache_data.h"
#include "persistence/background_loading.h"
#include "persistence/data_container.h"
#include "persistence/reflection.h"
#include "persistence/root_asset_events.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "core/game_config.h"
#include "framework/framework_backend.h"
#include "framework/platform_memory.h"
#include "sound_engine/wwise.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace asset_cache {

std::atomic<uint32_t> detail::assetByIdVersion{1};

namespace {

struct Tables {
    std::shared_mutex assetByIdLock;
    std::unordered_map<AssetId_s, Object> assetById;
    std::mutex defaultAssetLock;
    std::unordered_map<const Type*, Object> defaultAssetByType;
    std::mutex loadingStateLock;
    std::unordered_map<AssetId_s, std::shared_ptr<AssetLoadingState>> assetLoadingStateById;
    // Written during init only, then read by the loading thread.
    std::unordered_map<std::string, Array<AssetId_s>> dependencyListById;
    std::unordered_map<std::string, Array<AssetId_s>> dependencyListByIdIgnoreNoDependencyAttribute;
    std::vector<std::unique_ptr<TextureBigFile>> textureBigFileArray;
};

Tables& tables()
{
    // Built on first use, so a call made during static initialisation elsewhere still finds
    // constructed tables.
    static Tables instance;
    return instance;
}

// Raised by texture_object and lowered by dispose, both counting width x height x 4.
std::atomic<int64_t> totalTextureMemory{0};

const AssetId_s& dependencies_id()
{
    static const AssetId_s id("dependencies", type_of<AssetDependencyCacheData>());
    return id;
}

Array<AssetId_s> find_dependencies(const std::unordered_map<std::string, Array<AssetId_s>>& table,
                                   std::string_view path, const Type* type)
{
    // The lists are keyed by path alone, so without this test a texture would receive the list of
    // a data record with the same path.
    if (is_xna_type(type)) return {};
    const auto found = table.find(std::string(path));
    return found == table.end() ? Array<AssetId_s>() : found->second;
}

void dispose(const Object& object)
{
    if (object.type() == type_of<TextureProxy>()) {
        auto& proxy = *static_cast<TextureProxy*>(object.data());
        // The size is read before Dispose is called. Widening the width first keeps the product in
        // 64 bits: a 1024 x 512 texture takes 2,097,152 off the total.
        if (proxy.Texture()) detail::account_texture_memory(-int64_t{proxy.Width()} * proxy.Height() * 4);
        proxy.Dispose();
    } else if (object.type() == type_of<ShaderProxy>()) {
        static_cast<ShaderProxy*>(object.data())->Dispose();
    } else if (object.type() == type_of<SpriteFontProxy>()) {
        static_cast<SpriteFontProxy*>(object.data())->Dispose();
    }
}

}  // namespace

std::vector<std::unique_ptr<TextureBigFile>>& detail::textureBigFileArray()
{
    return tables().textureBigFileArray;
}

void detail::account_texture_memory(int64_t bytes)
{
    totalTextureMemory.fetch_add(bytes);
}

bool is_xna_type(const Type* type)
{
    return type == type_of<TextureProxy>() || type == type_of<ShaderProxy>() || type == type_of<SpriteFontProxy>();
}

bool is_protobuf_asset(const Type* type)
{
    // True for every type outside the three framework kinds, the sound bank marker included, so
    // callers that treat banks differently must test is_sound_bank first.
    return !is_xna_type(type);
}

bool is_sound_bank(const Type* type)
{
    return type == type_of<Wwise::SoundBankDummyAsset>();
}

void increment_version()
{
    detail::assetByIdVersion.fetch_add(1);
}

bool contains_asset(const AssetId_s& id)
{
    // Readers share the lock. The answer can be out of date as soon as it is released, which is
    // why load_framework_asset asks while holding the identity's loading lock.
    std::shared_lock lock(tables().assetByIdLock);
    return tables().assetById.contains(id);
}

bool try_get_asset_object(const AssetId_s& id, Object& object)
{
    std::shared_lock lock(tables().assetByIdLock);
    const auto found = tables().assetById.find(id);
    // On a miss the caller's object stays as it was; try_get_asset_in_cache relies on this to
    // return a null Object.
    if (found == tables().assetById.end()) return false;
    object = found->second;
    return true;
}

void add_asset_object(const AssetId_s& id, const Object& object)
{
    {
        std::unique_lock lock(tables().assetByIdLock);
        tables().assetById.try_emplace(id, object);
    }
    // Raised only after the table has changed. In the other order a reader could resolve against
    // the old table, remember the new number and never look again.
    increment_version();
}

void remove_asset_object(const AssetId_s& id)
{
    const auto state = get_loading_state(id);
    // Loading lock first, table lock second, the same order as at the end of load_framework_asset;
    // reversing it here could deadlock the two.
    std::lock_guard stateLock(state->lock);
    // Without this reset the state would stay at loaded, and the next load_framework_asset would
    // take that for a finished load and return with nothing cached.
    state->state = AssetLoadingStateEnum::none;
    {
        std::unique_lock lock(tables().assetByIdLock);
        tables().assetById.erase(id);
    }
    increment_version();
}

void replace_asset_object(const AssetId_s& id, const Object& object)
{
    {
        std::unique_lock lock(tables().assetByIdLock);
        const auto found = tables().assetById.find(id);
        // An identity that is not in the table is not added.
        if (found != tables().assetById.end()) found->second = object;
    }
    increment_version();
}

std::vector<AssetId_s> get_cached_ids()
{
    // The ids are copied out so that a caller can unload while walking the list; unloading needs
    // this lock exclusively.
    std::shared_lock lock(tables().assetByIdLock);
    std::vector<AssetId_s> ids;
    ids.reserve(tables().assetById.size());
    for (const auto& entry : tables().assetById) ids.push_back(entry.first);
    return ids;
}

Object try_get_asset_in_cache(const Type* type, const String& path)
{
    if (String::IsNullOrEmpty(path)) return {};
    Object object;
    try_get_asset_object(AssetId_s(path, type), object);
    return object;
}

Object get_with_reflection(const Type* type, const String& path)
{
    Object object = try_get_asset_in_cache(type, path);
    if (!object.is_null()) return object;
    load_asset(AssetId_s(path, type), nullptr);
    // The second look-up fetches what the load has cached. For a sound bank it yields null, since
    // load_asset hands banks to the sound engine and adds nothing to the table.
    return try_get_asset_in_cache(type, path);
}

Object get_default(const Type* type)
{
    // Held until the default is stored, so two threads asking for the same kind get one object.
    // The mutex is not recursive: nothing called below may come back to get_default on this
    // thread.
    std::lock_guard lock(tables().defaultAssetLock);
    const auto found = tables().defaultAssetByType.find(type);
    if (found != tables().defaultAssetByType.end()) return found->second;
    const String name("Default/" + type->name.str());
    Object object;
    if (bin_asset_exists(name, type)) {
        object = get_with_reflection(type, name);
    } else {
        const Array<reflection::DerivedClass_s> classes = reflection::internal_get_instantiable_derived_class_array(type);
        if (classes.Length() == 0) throw IndexOutOfRangeException();
        object = reflection::create_instance(classes[0].type);
        call_on_root_asset_modified(object, name);
    }
    tables().defaultAssetByType.emplace(type, object);
    return object;
}

std::shared_ptr<AssetLoadingState> get_loading_state(const AssetId_s& id)
{
    // Covers only the look-up and is released before the caller locks the state itself. The
    // returned pointer shares ownership, so the state's mutex outlives any rehash of the map.
    std::lock_guard lock(tables().loadingStateLock);
    auto& state = tables().assetLoadingStateById[id];
    if (!state) state = std::make_shared<AssetLoadingState>();
    return state;
}

namespace {

// The loading protocol of one framework asset: nothing when it is cached,
// wait for a load of it already in flight (unless this is the main thread's
// upload of that load), else make it with `make` and cache it.
void load_framework_asset(const AssetId_s& id, const std::function<Object()>& make)
{
    const auto state = get_loading_state(id);
    {
        std::unique_lock stateLock(state->lock);
        // Checked under the loading lock, the same lock under which a finished load adds its
        // object, so a load that has just completed is not repeated.
        if (contains_asset(id)) return;
        // During the main thread's upload the state already belongs to the load being finished
        // here, and waiting for it would mean waiting for itself. That case skips the claim and
        // goes straight to making the object.
        const bool uploading = utils::is_main_thread() && detail::loading_texture_on_main_thread_in_update();
        if (!uploading) {
            if (state->state != AssetLoadingStateEnum::none) {
                // Another load is in flight: wait for it, keeping the main
                // thread's queues moving so that it can finish.
                stateLock.unlock();
                // The loading lock is taken briefly on each round and is free while polling, since
                // the other load needs it to record its result.
                for (;;) {
                    {
                        std::lock_guard again(state->lock);
                        if (state->state == AssetLoadingStateEnum::loaded) return;
                        if (state->state == AssetLoadingStateEnum::none) break;  // the other load failed
                    }
                    if (utils::is_main_thread()) update_on_main_thread(false);
                    detail::poll_wait();
                }
                // Starts from the top because several waiters may see the failure: one claims the
                // identity and tries its own `make`, the others wait again.
                return load_framework_asset(id, make);
            }
            // Set under the same lock as the test above, so only one thread can find none and
            // claim the load.
            state->state = AssetLoadingStateEnum::diskToMemory;
        }
    }

    Object object;
    try {
        // Runs without the loading lock, so other threads can read the state while the content is
        // being built.
        object = make();
    } catch (...) {
        // A failed load leaves the identity loadable again, so no later
        // request waits for it forever.
        std::lock_guard stateLock(state->lock);
        state->state = AssetLoadingStateEnum::none;
        throw;
    }
    std::lock_guard stateLock(state->lock);
    // The object goes in before the state says loaded, both under the lock: a waiter that sees
    // loaded returns at once and expects to find the entry.
    add_asset_object(id, object);
    state->state = AssetLoadingStateEnum::loaded;
}

Object texture_object(std::shared_ptr<TextureProxy> proxy)
{
    // Counts four bytes per pixel without asking for the format: 2048 x 2048 adds 16,777,216.
    detail::account_texture_memory(int64_t{proxy->Width()} * proxy->Height() * 4);
    return box(std::move(proxy));
}

}  // namespace

void load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream)
{
    // Must come before the next test, which is true for sound banks as well and would throw.
    if (is_sound_bank(id.type)) {
        Wwise::load_bank(std::string(id.path_or_empty()));
        return;
    }
    if (is_protobuf_asset(id.type)) {
        if (String::IsNullOrEmpty(id.assetPath)) throw Exception("Trying to access null asset of type " + id.ToString());
        throw Exception("Should not try to load " + id.ToString());
    }
    // Capturing by reference is sound because `make` is called before load_framework_asset
    // returns, and at most once, so the stream is moved from once. If the asset is already cached,
    // the stream goes unused.
    load_framework_asset(id, [&] { return xna_load_asset(id, std::move(stream)); });
}

void load_texture(const std::string& path, fna::TextureContent content)
{
    load_framework_asset(AssetId_s(path, type_of<TextureProxy>()), [&] {
        auto proxy = std::make_shared<TextureProxy>(std::move(content));
        // Onto the device at once: the loading screen pays the upload, not
        // the first frame that draws the texture.
        if (proxy->texture) proxy->texture->GraphicsDevice().backend().prepare_texture(*proxy->texture);
        return texture_object(std::move(proxy));
    });
}

Object xna_load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream)
{
    const std::string path(id.path_or_empty());
    // Without a stream from the caller the content is opened by path. Neither the cache nor the
    // loading state is touched here; load_framework_asset does both around this call.
    if (!stream) {
        std::optional<std::string> folder;
        stream = get_asset_stream(path, id.type, folder);
    }
    if (id.type == type_of<TextureProxy>()) return texture_object(std::make_shared<TextureProxy>(path, stream));
    if (id.type == type_of<ShaderProxy>()) return box(std::make_shared<ShaderProxy>(path, stream));
    if (id.type == type_of<SpriteFontProxy>()) return box(std::make_shared<SpriteFontProxy>(path, stream));
    throw Exception();
}

void unload(const String& path, const Type* type)
{
    if (is_sound_bank(type)) {
        Wwise::unload_bank(std::string(path.view_or_empty()));
        return;
    }
    const AssetId_s id(path, type);
    Object object;
    // A second unload of the same identity ends here, so its texture size is not subtracted twice.
    // A data record passes through dispose unchanged but is still removed, and load_asset cannot
    // bring it back.
    if (!try_get_asset_object(id, object)) return;
    dispose(object);
    remove_asset_object(id);
}

int64_t get_TotalTextureMemory()
{
    return totalTextureMemory.load();
}

void init()
{
    data_container::read_data_asset_container([](data_container::Entry& entry) {
        const Type* type = reflection::get_type_by_full_name_without_namespace(entry.typeName);
        const Object record = reflection::bin_deserialize(entry.payload, type);
        const String path(std::move(entry.assetPath));
        // The record gets its event before it is added, so nobody can find it in the table without
        // its path having been announced.
        call_on_root_asset_modified(record, path);
        add_asset_object(AssetId_s(path, type), record);
    });
    // Needs the container to have been read: if the record is absent, get ends in load_asset's
    // exception.
    get<AssetDependencyCacheData>("dependencies")->set_in_cache();
    {
        std::unique_lock lock(tables().assetByIdLock);
        // Erased directly, without remove_asset_object, so the version counter does not move.
        tables().assetById.erase(dependencies_id());
    }
    platform::full_garbage_collection();
    auto& containers = tables().textureBigFileArray;
    containers.clear();
    // Position i in the array holds the container built for name i; try_get_bigfile_info returns
    // that position as the container's index.
    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i)
        containers.push_back(std::make_unique<TextureBigFile>(static_cast<int32_t>(i)));
}

void shutdown()
{
    // The stop flag goes up before the containers are closed. The closed containers stay in the
    // array.
    utils::set_ResidentThreadsShouldTerminate(true);
    for (const auto& container : tables().textureBigFileArray) container->close();
}

Array<AssetId_s> get_dependency_array(std::string_view path, const Type* type)
{
    return find_dependencies(tables().dependencyListById, path, type);
}

Array<AssetId_s> get_dependency_array_ignore_no_dependency_attribute(std::string_view path, const Type* type)
{
    return find_dependencies(tables().dependencyListByIdIgnoreNoDependencyAttribute, path, type);
}

void set_dependency_array(std::string_view path, const Type*, Array<AssetId_s> array)
{
    // The type plays no part in the key: a later list for the same path replaces the earlier one.
    tables().dependencyListById[std::string(path)] = std::move(array);
}

void set_dependency_array_ignore_no_dependency_attribute(std::string_view path, const Type*, Array<AssetId_s> array)
{
    tables().dependencyListByIdIgnoreNoDependencyAttribute[std::string(path)] = std::move(array);
}

void clear_dependency_cache(std::string_view) {}

void call_on_root_asset_modified(const Object& object, const String& path)
{
    if (object.is_null()) return;
    // The type supplies the conversion because the data pointer is untyped, and a plain cast could
    // not adjust it to the interface's address within the object.
    if (const auto asRootAssetEvents = object.type()->ops.as_root_asset_events)
        asRootAssetEvents(object.data())->on_root_asset_modified(path);
}

}  // namespace asset_cache
