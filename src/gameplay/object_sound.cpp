/*
 * Shows simulated objects to the audio layer through small adapters built for a single call. post
 * drops the event when there is no view and otherwise hands it to post_with_view, which wraps a
 * Character in CharacterSound and other objects in ObjectSound. register_object makes the same
 * choice, so an object is registered and heard through the same kind of adapter.
 */
#include "gameplay/object_sound.h"

#include "gameplay/characters/character.h"
#include "gameplay/characters/character_sound.h"
#include "gameplay/game.h"
#include "gameplay/physical_object_base.h"
#include "platform/audio.h"
#include "sound_engine/sound_object.h"

#include <typeinfo>

namespace {

// Holds a plain reference and owns nothing, so it must not outlive the object.
class ObjectSound final : public ISoundObject {
public:
    explicit ObjectSound(PhysicalObjectBase& object) : _object(object) {}
    uint32_t sound_object_id() const override { return _object.uid; }
    std::string DisplayName() const override { return "Object"; }
    Vec3 sound_display_position() const override
    {
        return game::world_position_to_display_position(object_sound::sprite_position(_object));
    }
    void setup_wwise_before_post_event() override { _object.setup_wwise_before_post_event(); }

private:
    PhysicalObjectBase& _object;
};

}  // namespace

namespace object_sound {

void post(std::string_view event, PhysicalObjectBase& object)
{
    if (game::has_view()) post_with_view(event, object);
}

void post_with_view(std::string_view event, PhysicalObjectBase& object)
{
    if (event.empty()) return;
    // typeid compares the exact dynamic type: a class derived from Character would take the
    // ObjectSound path. The match is also what makes the static_cast valid.
    if (typeid(object) == typeid(Character)) {
        CharacterSound sound(static_cast<Character&>(object));
        audio::do_not_use_directly_post_event(event, sound);
        return;
    }
    ObjectSound sound(object);
    audio::do_not_use_directly_post_event(event, sound);
}

void register_object(PhysicalObjectBase& object)
{
    if (typeid(object) == typeid(Character)) {
        audio::register_object(CharacterSound(static_cast<Character&>(object)));
        return;
    }
    audio::register_object(ObjectSound(object));
}

Vec3 sprite_position(const PhysicalObjectBase& object)
{
    if (!object.sprite) return {};
    const FixVec3& p = object.sprite->position;
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace object_sound
