// Start-up, the tick and event posting of the audio layer.
#include "platform/audio.h"

#include "schema/global_assets_data.h"
#include "framework/data_folders.h"
#include "schema/configuration.h"

namespace audio {

std::function<void(int32_t userCueId)> musicUserCueHandler = [](int32_t) {};
bool musicSyncEntryReceived = false;
std::string playerHoldWeaponEvent;

namespace {

constexpr uint32_t highestTemporaryObjectId = 4294967295u;

// The name an object is registered with, built in this thread's own text:
// posting every frame then allocates nothing for it once the text has room.
std::string& object_name()
{
    // The text is shared by the functions here that register objects, so a caller must fill it
    // with assign and finish with it before another one runs on the same thread.
    thread_local std::string name;
    return name;
}

Wwise::AkVector engine_vector(Vec3 position)
{
    return {position.x, position.y, -position.z};
}

void read_music_events()
{
    Wwise::MusicEvent event;
    // Reads until the engine has no further event, so several events waiting in one tick are
    // handled in that tick. The flag is raised here but not lowered; whoever waits for it clears
    // it.
    while (Wwise::get_music_event(event)) {
        if (event.eventType == Wwise::MusicEventType::MusicSyncEntry) musicSyncEntryReceived = true;
        else if (event.eventType == Wwise::MusicEventType::MusicSyncUserCue) musicUserCueHandler(event.userCueId);
    }
}

}  // namespace

void initialize(const GlobalAssetsData& globalAssets)
{
    Wwise::init(platform::get_data_folder());
    Wwise::load_bank(globalAssets.coreSoundBank.view_or_empty());
    Wwise::load_bank(globalAssets.secondarySoundBank.view_or_empty());
    // Posted last, after both banks have been handed to the engine.
    post_event("Play_Music");
}

void update()
{
    // Built once and used while program::config is null, so the volumes have values before the
    // settings exist.
    static const Configuration defaults;
    const Configuration& settings = program::config ? *program::config : defaults;
    // The settings hold percentages and the engine gets fractions: 80 becomes 0.8. The cast comes
    // before the division, which would otherwise drop the fraction if the setting is an integer.
    Wwise::wwise_set_rtpc_value("MusicVolume", static_cast<float>(settings.musicVolume) / 100.0f);
    Wwise::wwise_set_rtpc_value("SfxVolume", static_cast<float>(settings.effectsVolume) / 100.0f);
    // The cue handler runs inside this call, so whatever it posts reaches the engine before this
    // tick's Wwise::update.
    read_music_events();
    Wwise::update();
}

void flush()
{
    Wwise::unregister_inactive_game_objects();
}

void destroy()
{
    Wwise::destroy();
}

void post_event(std::string_view name)
{
    Wwise::post_event(name, Wwise::globalGameObjectId);
}

void do_not_use_directly_post_event(std::string_view name, Vec3 displayPosition)
{
    // Leaves before an id is searched for or an object registered.
    if (name.empty()) return;
    // Counts down past ids that are still playing: with 4294967295 and 4294967294 active, the
    // sound gets 4294967293. The test against 0 ends the search there, since an unsigned id would
    // wrap round to the top.
    uint32_t id = highestTemporaryObjectId;
    while (Wwise::is_game_object_active(id) && id != 0) --id;
    std::string& objectName = object_name();
    objectName.assign("temp ");
    objectName.append(name);
    // The object is registered and placed before the event starts on it, so the sound begins at
    // its position.
    Wwise::register_gameobject(id, objectName);
    set_object_position(id, displayPosition);
    Wwise::post_event(name, id);
}

void do_not_use_directly_post_event(std::string_view name, ISoundObject& object)
{
    if (name.empty()) return;
    register_object(object);
    set_object_position(object.sound_object_id(), object.sound_display_position());
    // Runs after registration and placing but before the event, so what the object sets up is in
    // force when the sound starts.
    object.setup_wwise_before_post_event();
    Wwise::post_event(name, object.sound_object_id());
}

void register_object(const ISoundObject& object)
{
    const uint32_t id = object.sound_object_id();
    std::string& name = object_name();
    name.assign(object.DisplayName());
    name += ' ';
    name += std::to_string(id);
    Wwise::register_gameobject(id, name);
}

void set_listener_position(Vec3 position)
{
    Wwise::set_listener_position(engine_vector(position));
}

void set_object_position(uint32_t id, Vec3 position)
{
    Wwise::set_gameobject_position(id, engine_vector(position));
}

void set_rtpc(std::string_view name, float value)
{
    Wwise::wwise_set_rtpc_value(name, value);
}

void set_rtpc(std::string_view name, float value, uint32_t objectId)
{
    Wwise::set_rtpc_value(name, value, objectId);
}

}  // namespace audio
