// The level objects: every kind round-trips, the kind part comes first, the
// documented defaults and bytes, arrays with non-empty defaults, and the
// failures of a message without its kind part or of an undeclared value.
#include "persistence/reflection.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

using test_support::message_of;

// The model is installed before each test, so a test gives the same result when it is run alone or
// after others.
class LevelObjects : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Reads through the base pointer type, so the concrete class comes from the kind part in the bytes
// and not from the caller. Bytes without a usable kind part throw here.
std::shared_ptr<LevelObject> read_object(const std::string& bytes)
{
    return proto_read<std::shared_ptr<LevelObject>>(bytes);
}

// The cast checks which kind the reader made: the result is null when the bytes describe another
// kind than K.
template <class K>
std::shared_ptr<K> read_kind(const std::string& bytes)
{
    return std::dynamic_pointer_cast<K>(read_object(bytes));
}

// Copies the array into a vector, so that a whole expected list can be compared in one expression,
// length included.
std::vector<float> elements(const Array<float>& array) { return std::vector<float>(array.data(), array.data() + array.Length()); }

TEST_F(LevelObjects, EveryKindAsConstructedAndPopulated)
{
    // Each kind is stored under its own field number in the base message, and that number
    // identifies it in saved data. Numbers 15 and 20 are no kinds: a later test uses 15 as an
    // unknown field, and 20 carries an object's name.
    const std::vector<std::pair<std::string, int32_t>> numbers = {
        {"CameraTrigger", 3}, {"CharacterSpawner", 4},      {"PlayerStartGrid", 5},     {"GameplayArena", 6},
        {"CustomTrigger", 7}, {"CharacterTrigger", 8},      {"Timeline", 9},            {"PickupSpawner", 10},
        {"PhysicalObjectSpawner", 11}, {"PoliceAttackPosition", 12}, {"Group", 13},     {"ChallengeDirector", 14},
        {"HazardSpawner", 16}, {"BallSpawner", 17},         {"AiPosition", 18},         {"DamageWallSpawner", 19},
        {"ActivableSpawner", 21},
    };
    const auto kinds = reflection::get_instantiable_derived_class_array(type_of<LevelObject>());
    // The table has 17 rows, one for each instantiable kind. A kind added to the schema without a
    // row stops the test here instead of going unchecked.
    ASSERT_EQ(kinds.Length(), 17);
    for (const auto& [name, number] : numbers) {
        // Nested classes are registered with a plus sign between the outer and the inner name, as
        // in "LevelObject+Timeline".
        const Type* kind = reflection::get_type_by_full_name("LevelObject+" + name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_EQ(kind->subclassTag, number) << name;
        // The declared type is the base, not the kind, so the trip also covers writing the kind
        // part and choosing the class from it on reading.
        expect_round_trip(reflection::create_instance(kind), type_of<LevelObject>());
        expect_round_trip(populated_record(kind), type_of<LevelObject>());
    }
    // These three are plain records and not kinds of LevelObject, so they travel under their own
    // type, without a kind part.
    for (const Type* type : {type_of<LevelObject::Timeline::Keyframe>(), type_of<LevelObject::Timeline::SurvivalEvent>(),
                             type_of<BonusOnDestroyable>()}) {
        expect_round_trip(reflection::create_instance(type), type);
        expect_round_trip(populated_record(type), type);
    }
}

TEST_F(LevelObjects, AnAiPositionAloneAndInAGroup)
{
    auto position = std::make_shared<LevelObject::AiPosition>();
    position->id = 3;
    position->position = FixVec2(2, Fix(0x8000));
    // 0x92 0x01 is the key of field 18 (18 * 8 + 2 = 146), the AiPosition part, here of length 0.
    // Then come id = 3 in field 1 and the 12-byte vector in field 2. Fix values are stored raw
    // with 16 fractional bits: 2 is 0x20000, written 80 80 08, and 0x8000 is one half, written 80
    // 80 02.
    const std::string bytes = proto_bytes(
        {0x92, 0x01, 0x00, 0x08, 0x03, 0x12, 0x0C, 0x0A, 0x04, 0x08, 0x80, 0x80, 0x08, 0x12, 0x04, 0x08, 0x80, 0x80, 0x02});
    EXPECT_EQ(proto_write(std::shared_ptr<LevelObject>(position)), bytes);
    auto group = std::make_shared<LevelObject::Group>();
    group->childArray = Array<std::shared_ptr<LevelObject>>{position};
    // Inside a group the child keeps exactly the same bytes. They are preceded by 0x32, the key of
    // field 6, and 0x13, their length of 19.
    EXPECT_NE(proto_write(std::shared_ptr<LevelObject>(group)).find(proto_bytes({0x32, 0x13}) + bytes), std::string::npos);
    // With a kind part but no field 1 the constructor's id stays, so -1 means that no id was
    // stored.
    EXPECT_EQ(read_kind<LevelObject::AiPosition>(proto_bytes({0x92, 0x01, 0x00}))->id, -1);
}

TEST_F(LevelObjects, ACharacterSpawnerKeepsItsDefaults)
{
    // The values are checked after a write and a read, so a default lost by either side shows up
    // as well as a changed constructor.
    const auto spawner = read_kind<LevelObject::CharacterSpawner>(
        proto_write(std::shared_ptr<LevelObject>(std::make_shared<LevelObject::CharacterSpawner>())));
    EXPECT_EQ(spawner->id, -1);
    EXPECT_EQ(spawner->size, FixVec2(3, 3));
    EXPECT_EQ(spawner->distanceFromCameraBorder, Fix::from_int(2));
    EXPECT_EQ(spawner->overrideMaxLife, Fix::from_int(-1));
    EXPECT_EQ(spawner->minimumLife, Fix::MinValue);
    EXPECT_EQ(spawner->forceTeamId, -1);
    EXPECT_EQ(spawner->spawnRendering, CharacterSpawnRenderingEnum::none);
}

TEST_F(LevelObjects, ACharacterSpawnerStoresItsSpawnRenderingAsTheCharactersEnumeration)
{
    EXPECT_EQ(type_of<CharacterSpawnRenderingEnum>()->fullName, "Character+SpawnRenderingEnum");
    // Kind part 4 holding field 12 = behindBackground; 2 is no value of the enumeration.
    const auto spawner = read_kind<LevelObject::CharacterSpawner>(proto_bytes({0x22, 0x02, 0x60, 0x01}));
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->spawnRendering, CharacterSpawnRenderingEnum::behindBackground);
    const std::string bytes = proto_write(std::shared_ptr<LevelObject>(spawner));
    // The key of field 13 (0x68) is part of the pattern, so the test fixes the position of the
    // value among its neighbours and not just its presence.
    EXPECT_NE(bytes.find(proto_bytes({0x60, 0x01, 0x68})), std::string::npos);  // between weaponRef (11) and facingRight (13)
    // message_of gives "<no error>" when nothing was thrown, so this accepts any error text, but
    // not a silent read of the undeclared value 2.
    EXPECT_NE(message_of([] { read_object(proto_bytes({0x22, 0x02, 0x60, 0x02})); }), "<no error>");
}

TEST_F(LevelObjects, TheKindPartComesFirst)
{
    // The id (field 1) arrives before part 18 has named a class. The reader needs an object to put
    // the id in and cannot make a bare LevelObject, so it fails even though a valid kind follows.
    EXPECT_EQ(message_of<FormatException>([] { read_object(proto_bytes({0x08, 0x01, 0x92, 0x01, 0x00})); }),
              "No parameterless constructor found for LevelObject");
    EXPECT_EQ(message_of<FormatException>([] { read_object(""); }), "No parameterless constructor found for LevelObject");
    // Field 15 names no kind.
    EXPECT_EQ(message_of<FormatException>([] { read_object(proto_bytes({0x7A, 0x00, 0x92, 0x01, 0x00})); }),
              "No parameterless constructor found for LevelObject");
    // Of two kind parts the later one wins, with the base members read so far.
    const auto later = read_kind<LevelObject::AiPosition>(proto_bytes({0x22, 0x00, 0x08, 0x05, 0x92, 0x01, 0x00}));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->id, 5);
}

TEST_F(LevelObjects, ATimelinesSurvivalEvent)
{
    auto timeline = std::make_shared<LevelObject::Timeline>();
    const auto back = read_kind<LevelObject::Timeline>(proto_write(std::shared_ptr<LevelObject>(timeline)));
    // A null event has to stay null after the trip. If it came back as a default event, a timeline
    // without one would gain a survival event.
    EXPECT_EQ(back->survivalEvent, nullptr);
    EXPECT_EQ(back->editorFrameCount, 120);
    EXPECT_EQ(back->frameDuration, 10);
    EXPECT_EQ(back->minimumDifficultyId, -1);
    EXPECT_FALSE(back->keyframeArray.is_null());
    // {9: {7: {}}}
    const auto event = read_kind<LevelObject::Timeline>(proto_bytes({0x4A, 0x02, 0x3A, 0x00}))->survivalEvent;
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->probability, 10);
    EXPECT_EQ(event->startTime, 120);
    EXPECT_EQ(event->startTimeVar, 60);
    EXPECT_EQ(event->intervalTime, 240);
    EXPECT_EQ(event->intervalTimeVar, 120);
    EXPECT_EQ(event->decorStateStepComparison, utils::ComparisonEnum::notEqual);
    EXPECT_EQ(event->decorStateStepRef, -1);
}

TEST_F(LevelObjects, ChallengeThresholds)
{
    using Director = LevelObject::ChallengeDirector;
    // 0x72 0x00 is an empty director part (field 14). With no field 2 in it, the three thresholds
    // set by the constructor remain.
    EXPECT_EQ(elements(read_kind<Director>(proto_bytes({0x72, 0x00}))->challengeStarThreshold),
              (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // Two single fields 2 (0.5, 1.0), and one packed field of three.
    EXPECT_EQ(elements(read_kind<Director>(proto_bytes({0x72, 0x0A, 0x15, 0x00, 0x00, 0x00, 0x3F, 0x15, 0x00, 0x00,
                                                        0x80, 0x3F}))->challengeStarThreshold),
              (std::vector<float>{0.5f, 1.0f}));
    // 0x12 0x0C is the same field 2 in packed form: 12 bytes, three floats of four bytes. The
    // reader has to accept both forms.
    EXPECT_EQ(elements(read_kind<Director>(proto_bytes({0x72, 0x0E, 0x12, 0x0C, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
                                                        0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}))->challengeStarThreshold),
              (std::vector<float>{0.5f, 1.0f, 2.0f}));
    auto director = std::make_shared<Director>();
    // An empty array leaves no trace in the bytes, so the reader cannot tell it from an untouched
    // one and the defaults return. An empty threshold list therefore does not survive saving.
    director->challengeStarThreshold = Array<float>(0);
    EXPECT_EQ(elements(read_kind<Director>(proto_write(std::shared_ptr<LevelObject>(director)))->challengeStarThreshold),
              (std::vector<float>{0.25f, 0.5f, 0.75f}));
    // The number 7 is not a declared rule. Enumerations are checked on writing too, inside arrays
    // as well, so such a value never reaches the bytes.
    director->challengeRuleArray = Array<LevelObject::ChallengeRuleEnum>{static_cast<LevelObject::ChallengeRuleEnum>(7)};
    EXPECT_THROW(proto_write(std::shared_ptr<LevelObject>(director)), FormatException);
}

TEST_F(LevelObjects, AGroupsChildrenAndItsTwoNames)
{
    auto group = std::make_shared<LevelObject::Group>();
    group->set_Name("scene 1");
    group->name = "group";
    // The null in the middle is dropped on writing and the later children move up: the police
    // position goes from index 2 to index 1. Code that relies on child indices must not expect
    // them to survive a null.
    group->childArray = Array<std::shared_ptr<LevelObject>>{std::make_shared<LevelObject::AiPosition>(), nullptr,
                                                            std::make_shared<LevelObject::PoliceAttackPosition>()};
    const auto back = read_kind<LevelObject::Group>(proto_write(std::shared_ptr<LevelObject>(group)));
    EXPECT_EQ(back->Name(), "scene 1");
    EXPECT_EQ(back->name, "group");
    ASSERT_EQ(back->childArray.Length(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<LevelObject::PoliceAttackPosition>(back->childArray[1]), nullptr);
    // The group's own name sits in its part (field 1), the object's after it (field 20).
    auto named = std::make_shared<LevelObject::Group>();
    named->set_Name("a");
    named->name = "b";
    const std::string bytes = proto_write(std::shared_ptr<LevelObject>(named));
    // Byte 0 is the key of part 13 and byte 1 its length, which is skipped so that the check does
    // not depend on what else the part holds. The value given to set_Name follows directly.
    EXPECT_EQ(bytes.substr(0, 1) + bytes.substr(2, 3), proto_bytes({0x6A, 0x0A, 0x01, 'a'}));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), proto_bytes({0xA2, 0x01, 0x01, 'b'}));
}

TEST_F(LevelObjects, AnUndeclaredConditionFailsTheWrite)
{
    auto trigger = std::make_shared<LevelObject::CameraTrigger>();
    // The cast makes a value that the enumeration does not declare, 9, which the compiler accepts
    // and the writer has to refuse.
    trigger->condition = static_cast<LevelObject::CameraTrigger::ConditionEnum>(9);
    EXPECT_THROW(proto_write(std::shared_ptr<LevelObject>(trigger)), FormatException);
}

TEST_F(LevelObjects, ABonusEntryWritesEveryMember)
{
    // Nothing is left out at its default: fields 1 and 4 are references holding an empty path (0A
    // 00), field 2 is empty and field 3 is 0.
    EXPECT_EQ(proto_write(std::make_shared<BonusOnDestroyable>()),
              proto_bytes({0x0A, 0x02, 0x0A, 0x00, 0x12, 0x00, 0x18, 0x00, 0x22, 0x02, 0x0A, 0x00}));
    auto spawner = std::make_shared<LevelObject::PhysicalObjectSpawner>();
    EXPECT_EQ(read_kind<LevelObject::PhysicalObjectSpawner>(proto_write(std::shared_ptr<LevelObject>(spawner)))
                  ->bonusOnDestroyable,
              nullptr);
    spawner->bonusOnDestroyable = std::make_shared<BonusOnDestroyable>();
    // The undeclared weapon type sits one record deeper, in the bonus entry, and still has to fail
    // the write of the whole spawner.
    spawner->bonusOnDestroyable->weaponType = static_cast<WeaponTypeEnum>(13);
    EXPECT_THROW(proto_write(std::shared_ptr<LevelObject>(spawner)), FormatException);
}

TEST_F(LevelObjects, TheLevelData)
{
    expect_round_trip(reflection::create_instance(type_of<LevelData>()), type_of<LevelData>());
    expect_round_trip(populated_record(type_of<LevelData>(), 3), type_of<LevelData>());
    const std::string bytes = proto_write(std::make_shared<LevelData>());
    // The total size is a cheap guard: a member that starts or stops being written at its default
    // changes it, even when the patterns below still match.
    EXPECT_EQ(bytes.size(), 95u);
    // Field 5 is the vector (-1, 0). Its x is raw -65536, and a negative number takes ten varint
    // bytes, hence the inner length 0x0B with its key.
    EXPECT_NE(bytes.find(proto_bytes({0x2A, 0x11, 0x0A, 0x0B, 0x08, 0x80, 0x80, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0x01, 0x12, 0x02, 0x08, 0x00})),
              std::string::npos);
    // 0x65 is field 12 as a 32-bit float, and 00 00 80 BF is -1.0, the default of
    // stageStartAnimationTime.
    EXPECT_NE(bytes.find(proto_bytes({0x65, 0x00, 0x00, 0x80, 0xBF})), std::string::npos);
    // An empty message leaves the constructor's values, and these differ in how they show absence:
    // the group array is present, while the music reference is null.
    const auto level = proto_read<std::shared_ptr<LevelData>>("");
    EXPECT_EQ(level->policeAttackDirection, FixVec2(-1, 0));
    EXPECT_EQ(level->stageStartAnimationTime, -1.0f);
    EXPECT_EQ(level->overrideCameraOffsetMinX, Fix::MaxValue);
    EXPECT_EQ(level->overrideCameraOffsetMaxX, Fix::MaxValue);
    EXPECT_EQ(level->cameraStartOffsetFactor, Fix::One);
    EXPECT_FALSE(level->groupArray.is_null());
    EXPECT_TRUE(level->musicRef.is_null());
}

TEST_F(LevelObjects, TheLevelsGroups)
{
    auto level = std::make_shared<LevelData>();
    level->groupArray = Array<std::shared_ptr<LevelObject::Group>>{std::make_shared<LevelObject::Group>(), nullptr,
                                                                   std::make_shared<LevelObject::Group>()};
    EXPECT_EQ(proto_read<std::shared_ptr<LevelData>>(proto_write(level))->groupArray.Length(), 2);
    // {101: {4: {}}}: a character spawner where a group belongs.
    EXPECT_THROW(proto_read<std::shared_ptr<LevelData>>(proto_bytes({0xAA, 0x06, 0x02, 0x22, 0x00})), InvalidCastException);
    // A 300-deep chain of groups ends at the nesting limit.
    std::string nested = proto_bytes({0x6A, 0x00});
    for (int i = 0; i < 300; ++i) {
        std::string inner = proto_bytes({0x32});
        // Writes the length as a varint, low seven bits first, with 0x80 set while more follow:
        // 300 becomes AC 02. Single-byte lengths would run out after some thirty turns, since each
        // turn adds at least four bytes.
        for (size_t n = nested.size();; n >>= 7) {
            inner.push_back(static_cast<char>(n < 0x80 ? n : (n & 0x7F) | 0x80));
            if (n < 0x80) break;
        }
        inner += nested;
        nested = proto_bytes({0x6A});
        for (size_t n = inner.size();; n >>= 7) {
            nested.push_back(static_cast<char>(n < 0x80 ? n : (n & 0x7F) | 0x80));
            if (n < 0x80) break;
        }
        nested += inner;
    }
    // The depth limit has to end the read with an ordinary exception. Without it, the recursion
    // depth would be set by the input.
    EXPECT_NE(message_of<FormatException>([&] { read_object(nested); }).find("nested deeper than 256"), std::string::npos);
}

}  // namespace
