// The stored form of character states: the abstract state, its kinds and the
// kinds of GroundHitState one level further down.
#include "gameplay/characters/character_state.h"

#include "support/record_test.h"
#include "support/thrown_message.h"

#include <memory>
#include <string>
#include <typeinfo>

using test_support::message_of;

namespace {

using State = std::shared_ptr<CharacterState>;

// Checks how character states are stored and which bytes make which class. A state is written as
// one field whose number names its kind, with its members inside. Four hit states derive from
// GroundHitState, so they are nested: field 9 of the outer message holds their own field, which
// holds the members. Reading follows these fields down and creates the deepest class found, and it
// fails when there is no kind at all. The read and write helpers go through a pointer to the
// abstract base, since only that way is the kind part involved.
class CharacterStates : public RecordTest {
protected:
    static State read(const std::string& bytes) { return proto_read<State>(bytes); }
    static std::string write(const State& state) { return proto_write(state); }
};

TEST_F(CharacterStates, EveryKindHasItsNumberAndComesBackFromItsBytes)
{
    // The number is the field under the given parent. Numbers 3, 4, 13 and 14 therefore occur
    // inside field 9 and not at the top level.
    const struct {
        const Type* type;
        int32_t number;
        const Type* parent;
    } kinds[] = {
        {type_of<StandWalk>(), 1, type_of<CharacterState>()},    {type_of<StandMove>(), 2, type_of<CharacterState>()},
        {type_of<StandGuard>(), 5, type_of<CharacterState>()},   {type_of<StandDie>(), 6, type_of<CharacterState>()},
        {type_of<OnGround>(), 7, type_of<CharacterState>()},     {type_of<Jump>(), 8, type_of<CharacterState>()},
        {type_of<GroundHitState>(), 9, type_of<CharacterState>()}, {type_of<Disapear>(), 10, type_of<CharacterState>()},
        {type_of<Dash>(), 11, type_of<CharacterState>()},        {type_of<CrouchMove>(), 12, type_of<CharacterState>()},
        {type_of<CrouchGuard>(), 15, type_of<CharacterState>()}, {type_of<Crouch>(), 16, type_of<CharacterState>()},
        {type_of<AirMove>(), 17, type_of<CharacterState>()},     {type_of<AirLightHit>(), 18, type_of<CharacterState>()},
        {type_of<AirHit>(), 19, type_of<CharacterState>()},      {type_of<StandHit>(), 3, type_of<GroundHitState>()},
        {type_of<StandGuardHit>(), 4, type_of<GroundHitState>()}, {type_of<CrouchHit>(), 13, type_of<GroundHitState>()},
        {type_of<CrouchGuardHit>(), 14, type_of<GroundHitState>()},
    };
    // GroundHitState counts here too, as it can be created itself: 15 kinds directly under the
    // base and 4 below it. The loop covers only the rows above, so a new kind needs a row as well
    // as a new total.
    EXPECT_EQ(reflection::get_instantiable_derived_class_array(type_of<CharacterState>()).Length(), 19);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type->fullName.str());
        EXPECT_EQ(kind.type->subclassTag, kind.number);
        EXPECT_EQ(kind.type->baseType, kind.parent);
        expect_default_and_filled_round_trip(kind.type);
        // Written from a fresh instance and read as the abstract type, so the concrete type can
        // only be recovered from the bytes.
        EXPECT_EQ(read_back(written(reflection::create_instance(kind.type)), type_of<CharacterState>()).type(), kind.type);
    }
}

TEST_F(CharacterStates, AHitStateIsStoredTwoLevelsDown)
{
    // 0x2A is 5 x 8 + 2, and the zero after it says that a StandGuard has no members to store.
    // 0x4A is 9 x 8 + 2.
    EXPECT_EQ(write(std::make_shared<StandGuard>()), proto_bytes({0x2A, 0x00}));
    EXPECT_EQ(write(std::make_shared<GroundHitState>()), proto_bytes({0x4A, 0x00}));
    auto held = std::make_shared<StandHit>();
    held->grabSourceUid = 7;
    // Outer field 9 has 12 bytes: the tag 0x1A of field 3, StandHit, its length and 10 bytes of
    // members. Those are uid 7 in field 1, zero in field 2, a nested message holding zero in field
    // 3 and zero in field 4, so zeros are written out as well.
    const std::string bytes = proto_bytes({0x4A, 0x0C, 0x1A, 0x0A, 0x08, 0x07, 0x10, 0x00, 0x1A, 0x02, 0x08, 0x00, 0x20, 0x00});
    EXPECT_EQ(write(held), bytes);
    const auto back = std::dynamic_pointer_cast<StandHit>(read(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->grabSourceUid, 7u);
    const State plain = read(proto_bytes({0x4A, 0x00}));
    // The exact type is compared, because a cast to GroundHitState would also succeed for a
    // StandHit or another derived state.
    EXPECT_EQ(typeid(*plain), typeid(GroundHitState));

    auto dash = std::make_shared<Dash>();
    // Fix(3) is three raw units, not the number 3. The raw value is what is stored: field 1 of
    // Dash holds a message whose field 1 is 3.
    dash->zSpeed = Fix(3);
    EXPECT_EQ(write(dash), proto_bytes({0x5A, 0x04, 0x0A, 0x02, 0x08, 0x03}));
}

TEST_F(CharacterStates, AStateWithoutItsKindCannotBeMade)
{
    const std::string noKind = "No parameterless constructor found for CharacterState";
    // Field 3 arrives as a plain varint and no kind part is present. The abstract class can't be
    // created, so this ends in an error and not in an empty pointer.
    EXPECT_EQ(message_of([] { read(proto_bytes({0x18, 0x01})); }), noKind);
    EXPECT_EQ(message_of([] { read(""); }), noKind);
    // Unknown fields inside a kind part are skipped.
    EXPECT_NE(std::dynamic_pointer_cast<AirHit>(read(proto_bytes({0x9A, 0x01, 0x04, 0x08, 0x01, 0x30, 0x05}))), nullptr);
}

}  // namespace
