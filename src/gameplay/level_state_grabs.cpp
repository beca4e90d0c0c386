// Who grabs whom, resolved level-wide in character-list order once every
// character has moved, and the hold that keeps each grabbed character on its
// grabber's dummy.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "platform/audio.h"

namespace {

// The acting character for the duration of a scope.
class ActingAs {
public:
    explicit ActingAs(const std::shared_ptr<Character>& character) { game::character = character; }
    ~ActingAs() { game::character = nullptr; }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
};

bool is_mutual(const LevelState::GrabRecord_s& a, const LevelState::GrabRecord_s& b)
{
    return a.sourceChr != b.sourceChr && b.sourceChr == a.destChr && b.destChr == a.sourceChr;
}

}  // namespace

void LevelState::characters_detect_grabs()
{
    _grabRecordList.Clear();
    for (int32_t a = 0; a < characterList.Count(); ++a) {
        const std::shared_ptr<Character>& grabber = characterList[a];
        const ActingAs acting(grabber);
        bool isAirGrab = false;
        bool second = false;
        if (!grabber->grab_first_check(isAirGrab, second)) continue;
        for (int32_t b = 0; b < characterList.Count(); ++b) {
            std::shared_ptr<CharacterData::Move> move;
            if (!grabber->grab_second_check(*characterList[b], isAirGrab, second, move)) continue;
            _grabRecordList.Add(GrabRecord_s{grabber, characterList[b], std::move(move), isAirGrab});
            break;
        }
    }
    // Two characters grabbing each other in one frame: neither grab happens.
    for (int32_t r = 0; r < _grabRecordList.Count(); ++r) {
        bool mutual = false;
        for (int32_t s = _grabRecordList.Count() - 1; s >= 0; --s) {
            if (s == r || !is_mutual(_grabRecordList[r], _grabRecordList[s])) continue;
            _grabRecordList.RemoveAt(s);
            if (s < r) --r;
            mutual = true;
        }
        if (mutual) _grabRecordList.RemoveAt(r--);
    }
    // The checks run again: a grab made earlier in the list (A takes B) stops
    // a later one that no longer holds (B taking C, a second grabber on B).
    for (int32_t r = 0; r < _grabRecordList.Count(); ++r) {
        GrabRecord_s& record = _grabRecordList[r];
        Character& grabber = *record.sourceChr;
        const ActingAs acting(record.sourceChr);
        bool isAirGrab = record.isAirGrab;
        bool second = false;
        if (!grabber.grab_first_check(isAirGrab, second)) continue;
        if (!grabber.grab_second_check(*record.destChr, isAirGrab, second, record.move)) continue;
        if (game::has_view()) audio::set_rtpc("inverse_lose_banked_life", 1.0f, grabber.uid);
        if (const std::shared_ptr<CharacterData> definition = grabber.dataRef.get())
            feedback_links::get().playOnPhysicalObject(definition->grabFeedback, &grabber, 1.0f);
        grabber.do_grab(*record.destChr, record.move, isAirGrab, true, false, true, true);
    }
    // The records hold no character past the pass.
    _grabRecordList.Clear();
}

void LevelState::characters_move_according_to_grab_constraints()
{
    const Fix half = Fix::from_int(2);
    for (int32_t g = 0; g < characterList.Count(); ++g) {
        Character& grabber = *characterList[g];
        grabber.clean_grabbed_character_list();
        if (!grabber.CurrentMoveData()) continue;
        AnimatedSprite& sprite = *grabber.sprite;
        const Fix side = sprite.flipX ? Fix::from_int(-1) : Fix::from_int(1);
        for (int32_t i = 0; i < grabber.grabbedCharacterUidList.Count(); ++i) {
            // A uid that names no character any more (replaced, removed) is
            // left to the next cleaning.
            const auto held =
                std::dynamic_pointer_cast<Character>(game::get_physical_object_from_uid(grabber.grabbedCharacterUidList[i]));
            if (!held) continue;
            const FixVec2 offset = sprite.get_grab_offset(i);
            const Fix zOffset = sprite.get_grab_z_offset(i);
            // Held against a wall (anything but a horizontal edge): the
            // grabber steps back half-way to where its dummy would sit.
            if (held->lastFrameCollisionList.Count() > 0 && math::abs(held->lastFrameCollisionList[0].normal.x) > Fix(6554)) {
                const FixVec2 wanted(held->X() - offset.x * side, -held->Z() + zOffset);
                const FixVec2 now = grabber.LevelSpacePosition();
                grabber.set_LevelSpacePosition(FixVec2(now.x + (wanted.x - now.x) / half, now.y + (wanted.y - now.y) / half));
            }
            FixVec3 position(grabber.X() + offset.x * side, grabber.Y() + offset.y, grabber.Z() + zOffset);
            if (position.y < Fix()) position.y = Fix();
            held->set_Position(position);
            const bool backFromSource = sprite.get_grab_back_from_source(i);
            held->change_direction(backFromSource ? side : -side);
            held->update_hurt_box();
        }
    }
}
