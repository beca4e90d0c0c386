#include "persistence/asset_cache.h"

#include "core/exceptions.h"
#include "core/utils_threads.h"
#include "gui/sprite_font_proxy.h"
#include "persistence/asset_cache_state.h"
#include "persistence/asset_dependency_cache_data.h"
#include "persistence/background_loading.h"
#include "persistence/data_container.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "platform/game_config.h"
#include "platform/wwise.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace asset_cache {

namespace {

struct Tables {
    std::shared_mutex assetByIdLock;
    std::unordered_map<AssetId_s, AssetObject> assetById;
    std::mutex defaultAssetLock;
    std::unordered_map<AssetType, AssetObject> defaultAssetByType;
    std::mutex loadingStateLock;
    std::unordered_map<AssetId_s, std::shared_ptr<AssetLoadingState>> assetLoadingStateById;
    // Written during init only, then read by the loading thread.
    std::unordered_map<std::string, Array<AssetId_s>> dependencyListById;
    std::unordered_map<std::string, Array<AssetId_s>> dependencyListByIdIgnoreNoDependencyAttribute;
    std::vector<std::unique_ptr<TextureBigFile>> textureBigFileArray;
};

Tables& tables()
{
    static Tables instance;
    return instance;
}

std::atomic<uint32_t> assetByIdVersion{1};
std::atomic<int64_t> totalTextureMemory{0};

const AssetId_s& dependencies_id()
{
    static const AssetId_s id("dependencies", asset_type_of<AssetDependencyCacheData>());
    return id;
}

Array<AssetId_s> find_dependencies(const std::unordered_map<std::string, Array<AssetId_s>>& table,
                                   const std::string& path, AssetType type)
{
    if (is_xna_type(type)) return {};
    const auto found = table.find(path);
    return found == table.end() ? Array<AssetId_s>() : found->second;
}

void dispose(const AssetObject& object)
{
    if (object.type == asset_type_of<TextureProxy>()) {
        auto& proxy = *static_cast<TextureProxy*>(object.instance.get());
        if (proxy.Texture()) detail::account_texture_memory(-int64_t{proxy.Width()} * proxy.Height() * 4);
        proxy.Dispose();
    } else if (object.type == asset_type_of<ShaderProxy>()) {
        static_cast<ShaderProxy*>(object.instance.get())->Dispose();
    } else if (object.type == asset_type_of<SpriteFontProxy>()) {
        static_cast<SpriteFontProxy*>(object.instance.get())->Dispose();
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

bool is_xna_type(AssetType type)
{
    return type == asset_type_of<TextureProxy>() || type == asset_type_of<ShaderProxy>() ||
           type == asset_type_of<SpriteFontProxy>();
}

bool is_protobuf_asset(AssetType type)
{
    return !is_xna_type(type);
}

bool is_sound_bank(AssetType type)
{
    return type == asset_type_of<Wwise::SoundBankDummyAsset>();
}

uint32_t get_assetByIdVersion()
{
    return assetByIdVersion.load();
}

void increment_version()
{
    assetByIdVersion.fetch_add(1);
}

bool contains_asset(const AssetId_s& id)
{
    std::shared_lock lock(tables().assetByIdLock);
    return tables().assetById.contains(id);
}

bool contains_asset(const std::optional<std::string>& path, AssetType type)
{
    return contains_asset(AssetId_s(path, type));
}

bool try_get_asset_object(const AssetId_s& id, AssetObject& object)
{
    std::shared_lock lock(tables().assetByIdLock);
    const auto found = tables().assetById.find(id);
    if (found == tables().assetById.end()) return false;
    object = found->second;
    return true;
}

void add_asset_object(const AssetId_s& id, const AssetObject& object)
{
    {
        std::unique_lock lock(tables().assetByIdLock);
        tables().assetById.try_emplace(id, object);
    }
    increment_version();
}

void remove_asset_object(const AssetId_s& id)
{
    const auto state = get_loading_state(id);
    std::lock_guard stateLock(state->lock);
    state->state = AssetLoadingStateEnum::none;
    {
        std::unique_lock lock(tables().assetByIdLock);
        tables().assetById.erase(id);
    }
    increment_version();
}

void replace_asset_object(const AssetId_s& id, const AssetObject& object)
{
    {
        std::unique_lock lock(tables().assetByIdLock);
        const auto found = tables().assetById.find(id);
        if (found != tables().assetById.end()) found->second = object;
    }
    increment_version();
}

std::vector<AssetId_s> get_cached_ids()
{
    std::shared_lock lock(tables().assetByIdLock);
    std::vector<AssetId_s> ids;
    ids.reserve(tables().assetById.size());
    for (const auto& entry : tables().assetById) ids.push_back(entry.first);
    return ids;
}

AssetObject try_get_asset_in_cache(AssetType type, const std::optional<std::string>& path)
{
    if (!path || path->empty()) return {};
    AssetObject object;
    try_get_asset_object(AssetId_s(path, type), object);
    return object;
}

AssetObject get_with_reflection(AssetType type, const std::optional<std::string>& path)
{
    AssetObject object = try_get_asset_in_cache(type, path);
    if (!object.is_null()) return object;
    load_asset(AssetId_s(path, type), nullptr);
    return try_get_asset_in_cache(type, path);
}

AssetObject get_default(AssetType type)
{
    std::lock_guard lock(tables().defaultAssetLock);
    const auto found = tables().defaultAssetByType.find(type);
    if (found != tables().defaultAssetByType.end()) return found->second;
    const std::string name = "Default/" + asset_type_name(type);
    AssetObject object;
    if (bin_asset_exists(name, type)) {
        object = get_with_reflection(type, name);
    } else {
        if (type->create == nullptr) throw IndexOutOfRangeException();
        object = type->create();
        call_on_root_asset_modified(object, name);
    }
    tables().defaultAssetByType.emplace(type, object);
    return object;
}

std::shared_ptr<AssetLoadingState> get_loading_state(const AssetId_s& id)
{
    std::lock_guard lock(tables().loadingStateLock);
    auto& state = tables().assetLoadingStateById[id];
    if (!state) state = std::make_shared<AssetLoadingState>();
    return state;
}

void load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream)
{
    if (is_sound_bank(id.type)) {
        Wwise::load_bank(id.path_or_empty());
        return;
    }
    if (is_protobuf_asset(id.type)) {
        if (!id.assetPath || id.assetPath->empty()) throw Exception("Trying to access null asset of type " + id.ToString());
        throw Exception("Should not try to load " + id.ToString());
    }

    const auto state = get_loading_state(id);
    {
        std::unique_lock stateLock(state->lock);
        if (contains_asset(id)) return;
        const bool uploading = utils::is_main_thread() && detail::loading_texture_on_main_thread_in_update();
        if (!uploading) {
            if (state->state != AssetLoadingStateEnum::none) {
                // Another load is in flight: wait for it, keeping the main
                // thread's queues moving so that it can finish.
                stateLock.unlock();
                for (;;) {
                    {
                        std::lock_guard again(state->lock);
                        if (state->state == AssetLoadingStateEnum::loaded) return;
                        if (state->state == AssetLoadingStateEnum::none) break;  // the other load failed
                    }
                    if (utils::is_main_thread()) update_on_main_thread(false);
                    detail::poll_wait();
                }
                return load_asset(id, std::move(stream));
            }
            state->state = AssetLoadingStateEnum::diskToMemory;
        }
    }

    AssetObject object;
    try {
        object = xna_load_asset(id, std::move(stream));
    } catch (...) {
        // A failed load leaves the identity loadable again, so no later
        // request waits for it forever.
        std::lock_guard stateLock(state->lock);
        state->state = AssetLoadingStateEnum::none;
        throw;
    }
    std::lock_guard stateLock(state->lock);
    add_asset_object(id, object);
    state->state = AssetLoadingStateEnum::loaded;
}

AssetObject xna_load_asset(const AssetId_s& id, std::shared_ptr<Stream> stream)
{
    const std::string& path = id.path_or_empty();
    if (!stream) {
        std::optional<std::string> folder;
        stream = get_asset_stream(path, id.type, folder);
    }
    if (id.type == asset_type_of<TextureProxy>()) {
        auto proxy = std::make_shared<TextureProxy>(path, stream);
        detail::account_texture_memory(int64_t{proxy->Width()} * proxy->Height() * 4);
        return make_asset_object(std::move(proxy));
    }
    if (id.type == asset_type_of<ShaderProxy>()) return make_asset_object(std::make_shared<ShaderProxy>(path, stream));
    if (id.type == asset_type_of<SpriteFontProxy>()) return make_asset_object(std::make_shared<SpriteFontProxy>(path, stream));
    throw Exception();
}

void unload(const std::string& path, AssetType type)
{
    if (is_sound_bank(type)) {
        Wwise::unload_bank(path);
        return;
    }
    const AssetId_s id(path, type);
    AssetObject object;
    if (!try_get_asset_object(id, object)) return;
    dispose(object);
    remove_asset_object(id);
}

int64_t get_TotalTextureMemory()
{
    return totalTextureMemory.load();
}

void register_types()
{
    register_asset_type<TextureProxy>();
    register_asset_type<ShaderProxy>();
    register_asset_type<SpriteFontProxy>();
    register_asset_type<Wwise::SoundBankDummyAsset>();
    register_asset_type<AssetDependencyCacheData>();
    register_asset_type<AssetDependencyCacheData::Dependencies_s>();
    register_asset_type<AssetDependencyCacheData::StringAssetId_s>();
}

void init()
{
    register_types();
    data_container::read_data_asset_container([](data_container::Entry& entry) {
        const AssetType type = asset_type_by_name(entry.typeName);
        const AssetObject record = decode_record(type, entry.payload);
        call_on_root_asset_modified(record, entry.assetPath);
        add_asset_object(AssetId_s(entry.assetPath, type), record);
    });
    get<AssetDependencyCacheData>("dependencies")->set_in_cache();
    {
        std::unique_lock lock(tables().assetByIdLock);
        tables().assetById.erase(dependencies_id());
    }
    auto& containers = tables().textureBigFileArray;
    containers.clear();
    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i)
        containers.push_back(std::make_unique<TextureBigFile>(static_cast<int32_t>(i)));
}

void shutdown()
{
    utils::set_ResidentThreadsShouldTerminate(true);
    for (const auto& container : tables().textureBigFileArray) container->close();
}

Array<AssetId_s> get_dependency_array(const std::string& path, AssetType type)
{
    return find_dependencies(tables().dependencyListById, path, type);
}

Array<AssetId_s> get_dependency_array_ignore_no_dependency_attribute(const std::string& path, AssetType type)
{
    return find_dependencies(tables().dependencyListByIdIgnoreNoDependencyAttribute, path, type);
}

void set_dependency_array(const std::string& path, AssetType, Array<AssetId_s> array)
{
    tables().dependencyListById[path] = std::move(array);
}

void set_dependency_array_ignore_no_dependency_attribute(const std::string& path, AssetType, Array<AssetId_s> array)
{
    tables().dependencyListByIdIgnoreNoDependencyAttribute[path] = std::move(array);
}

void clear_dependency_cache(const std::string&) {}

void call_on_root_asset_modified(const AssetObject& object, const std::string& path)
{
    if (!object.is_null() && object.type->on_root_asset_modified != nullptr)
        object.type->on_root_asset_modified(object.instance.get(), path);
}

}  // namespace asset_cache
