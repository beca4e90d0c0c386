/*
 * Sets the hit's sound switches on the target's uid, then makes the feedback call, which goes out
 * with or without a view.
 */
#include "gameplay/characters/hit_feedback.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/object_sound.h"
#include "gameplay/scripting/script_text.h"
#include "sound_engine/wwise.h"

namespace {

// A source that is no Character, a dealer without data and an empty switch all end as "NPC".
std::string_view source_switch(PhysicalObjectBase* source)
{
    const Character* dealer = exact_cast<Character>(source);
    const std::shared_ptr<CharacterData> data = dealer ? dealer->Data() : nullptr;
    return data && !String::IsNullOrEmpty(data->audioSwitch) ? data->audioSwitch.view_or_empty() : "NPC";
}

void tell_the_sound_objects(const CharacterData::Hit& hit, PhysicalObjectBase* target, PhysicalObjectBase* source)
{
    if (!game::has_view()) return;
    if (target) {
        object_sound::register_object(*target);
        // A hit without a switch of its own writes nothing here, so nothing in this function
        // replaces the value an earlier hit gave the target.
        if (!String::IsNullOrEmpty(hit.audioSwitch)) Wwise::set_switch("received_hit_type", hit.audioSwitch.view_or_empty(), target->uid);
        Wwise::set_switch("character_source_of_hit", source_switch(source), target->uid);
    }
    if (source) object_sound::register_object(*source);
}

}  // namespace

namespace hit_feedback {

void play(CharacterData::Hit& hit, PhysicalObjectBase* target, PhysicalObjectBase* source, float direction, Vec3 position)
{
    // Returns before the switches are touched, so a hit without feedback leaves the sound state as
    // it was.
    if (scripting::is_blank(hit.feedbackDataRef.Path())) return;
    tell_the_sound_objects(hit, target, source);
    feedback_links::get().playForHit(hit.feedbackDataRef, target, source, position, direction,
                                     static_cast<float>(hit.damages), hit.particlesRotation, hit.overrideSoundEvent);
}

}  // namespace hit_feedback
