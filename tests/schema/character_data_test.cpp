// The stored form of fighter definitions: the definition with its stances,
// phases, events and AI avoidance, the hit record, moves, links and
// replacement rules.
#include "schema/character_data.h"

#include "support/record_test.h"
#include "support/proto_fields.h"
#include "support/thrown_message.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using test_support::message_of;

namespace {

class FighterRecords : public RecordTest {
protected:
    // Reads into a shared pointer to the record type, so even an empty message yields a new object
    // to inspect.
    template <class T>
    static std::shared_ptr<T> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<T>>(bytes);
    }
};

using Hit = CharacterData::Hit;
using Move = CharacterData::Move;
using Link = CharacterData::Link;

TEST_F(FighterRecords, EveryRecordComesBackFromItsBytesNewAndFilled)
{
    // Records held by pointer and structs held by value go through the same check, which is given
    // nothing but their Type.
    for (const Type* type :
         {type_of<CharacterData>(), type_of<CharacterData::Stance_s>(), type_of<CharacterData::Phase_s>(),
          type_of<CharacterData::Event>(), type_of<CharacterData::AiAvoidTargetFromDepth>(),
          type_of<CharacterData::WallBounce_s>(), type_of<Hit>(), type_of<Move>(), type_of<Link>(),
          type_of<CharacterData::ReplaceMove_s>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(FighterRecords, AnEmptyMessageGivesTheInitialValues)
{
    // An empty message sets no member, so what the records hold here comes from their own
    // construction.
    const auto fighter = read<CharacterData>("");
    const auto hit = read<Hit>("");
    const auto move = read<Move>("");
    const auto link = read<Link>("");
    const auto avoid = read<CharacterData::AiAvoidTargetFromDepth>("");
    // Widening to int64_t lets fixed-point raws, integers, flags and lengths share one table, and
    // the member text identifies a failing row. Raws count 1/65536: 0x999a = 39322 is 0.6, -6554
    // is -0.1 and -176947 is -2.7.
    const struct {
        const char* member;
        int64_t value;
        int64_t expected;
    } cases[] = {
        {"grabBoxHalfWidth", fighter->grabBoxHalfWidth.raw, 0x999a},
        {"dropWeaponSpeed.x", fighter->dropWeaponSpeed.x.raw, -6554},
        {"dropWeaponSpeed.y", fighter->dropWeaponSpeed.y.raw, 0x3333},
        {"maxStamina", fighter->maxStamina.raw, 10000 * 65536},
        {"airKoHurtBoxHalfWidth", fighter->airKoHurtBoxHalfWidth.raw, 0xac7b},
        {"forceTeamId", fighter->forceTeamId, -1},
        {"canPickupWeapons", fighter->canPickupWeapons, 1},
        {"hit feedback path is set", hit->feedbackDataRef.path.is_null(), 0},
        {"overrideBackToWallPushBackVelocity", hit->overrideBackToWallPushBackVelocity.raw, INT32_MIN},
        {"juggleHorizontalSpeed", hit->juggleHorizontalSpeed.raw, INT32_MIN},
        {"airVerticalSpeed", hit->airVerticalSpeed.raw, -999 * 65536},
        {"overrideSelfHitFreezeDuration", hit->overrideSelfHitFreezeDuration, -1},
        {"wallBounce.freeze", hit->wallBounce.freeze, 0},
        {"wallBounce.speedXMultiplier", hit->wallBounce.speedXMultiplier.raw, 65536},
        {"damageOnWeapon", hit->damageOnWeapon.raw, 20 * 65536},
        {"endOfMoveFrame", move->endOfMoveFrame.raw, 0x7fffffff},
        {"aiWeight", move->aiWeight, 1},
        {"hitArray length", move->hitArray.Length(), 0},
        {"linkArray length", move->linkArray.Length(), 0},
        {"grabStruggleMinTime", move->grabStruggleMinTime, -1},
        {"lastFrame", link->lastFrame.raw, 0x7fffffff},
        {"detectionMax.x", avoid->detectionMax.x.raw, -176947},
        {"moveAwaySpeedFactor", avoid->moveAwaySpeedFactor.raw, 0x13333},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.member;
    EXPECT_EQ(hit->feedbackDataRef.Path(), "Feedbacks/FxHitLight");
    EXPECT_EQ(fighter->startRunningSoundEvent, "start_running");
    EXPECT_EQ(fighter->displayName, "");
    // Empty and null are different texts here. An empty one is written as a field of length 0, as
    // the next test shows for the display name, while the link's name below starts null.
    EXPECT_FALSE(fighter->displayName.is_null());
    EXPECT_EQ(move->Name(), "");
    EXPECT_TRUE(link->Name().is_null());
    EXPECT_TRUE(fighter->stanceArray.is_null());
    EXPECT_TRUE(fighter->eventArray.is_null());
    EXPECT_EQ(fighter->aiAvoidTargetFromDepth, nullptr);
    // The move array starts empty, whereas the stance and event arrays above start null.
    EXPECT_EQ(fighter->moveArray.Length(), 0);
}

TEST_F(FighterRecords, NegativeNumbersAndTheWallBounceHaveTheirStoredBytes)
{
    // A new hit's wall bounce: four members, speedXMultiplier 1.0.
    const std::string wallBounce = proto_bytes({0xEA, 0x01, 0x10, 0x08, 0x00, 0x12, 0x02, 0x08, 0x00, 0x1A, 0x02, 0x08,
                                                0x00, 0x22, 0x04, 0x08, 0x80, 0x80, 0x04});
    auto hit = std::make_shared<Hit>();
    // EA 01 is the key of field 29 and 0x10 its length: 2 + 4 + 4 + 6 = 16 bytes. The last part,
    // 22 04, is field 4 with raw 4 << 14 = 65536. The three zero members are written too. The
    // bytes are searched for because other fields surround them.
    EXPECT_NE(proto_write(hit).find(wallBounce), std::string::npos);

    // overrideSelfHitFreezeDuration -1 is a ten-byte varint.
    const std::string minusOne =
        proto_bytes({0xE0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    // Sign-extended to 64 bits, -1 is 64 set bits: nine bytes of seven bits carry 63 of them and
    // the closing 01 carries the last. E0 01 is the key of field 28.
    EXPECT_NE(proto_write(hit).find(minusOne), std::string::npos);
    EXPECT_EQ(read<Hit>(minusOne)->overrideSelfHitFreezeDuration, -1);

    // A wall bounce on its own starts from zero.
    EXPECT_EQ(proto_read<CharacterData::WallBounce_s>("").speedXMultiplier.raw, 0);

    // An empty display name is written: field 13 of length 0, between the die feedback and the portrait.
    const std::string fighter = proto_write(std::make_shared<CharacterData>());
    // 62 is field 12 and 72 is field 14, each a two-byte message holding an empty text. Matching
    // the whole run checks the order as well as the 6A 00 between them.
    EXPECT_NE(fighter.find(proto_bytes({0x62, 0x02, 0x0A, 0x00, 0x6A, 0x00, 0x72, 0x02, 0x0A, 0x00})), std::string::npos);
    // So is a move's empty name.
    EXPECT_EQ(proto_write(std::make_shared<Move>()).substr(0, 2), proto_bytes({0x0A, 0x00}));
}

TEST_F(FighterRecords, AbsentRecordsAndCollectionsAreNotWritten)
{
    // A repeated field appears in this list once per element, so counting a number tells both
    // whether it was written and how often.
    const std::vector<int32_t> fields = field_numbers(proto_write(std::make_shared<CharacterData>()));
    for (int32_t absent : {30, 33, 34, 99, 119, 161, 28, 124, 158})
        EXPECT_EQ(std::count(fields.begin(), fields.end(), absent), 0) << absent;
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 10), 1);  // the AI trees are values, always written

    // An AI avoidance without its tree holds its three values only.
    auto avoid = std::make_shared<CharacterData::AiAvoidTargetFromDepth>();
    // Number 3 is the gap: the tree's field is left out altogether when there is no tree.
    EXPECT_EQ(field_numbers(proto_write(avoid)), (std::vector<int32_t>{1, 2, 4}));

    // A hit without nested hits writes none of 12, 25 and 50, nor its unset texts.
    const std::vector<int32_t> hitFields = field_numbers(proto_write(std::make_shared<Hit>()));
    // Field 12 is bodyHit. It must be left out, not written as an empty part, so that having no
    // nested hit stays distinct from having a hit with its initial values.
    for (int32_t absent : {12, 25, 50, 39, 54, 55, 58})
        EXPECT_EQ(std::count(hitFields.begin(), hitFields.end(), absent), 0) << absent;

    // A replacement rule without a condition writes its name only; with neither, nothing.
    EXPECT_EQ(proto_write(CharacterData::ReplaceMove_s{nullptr, String("dash")}), proto_bytes({0x12, 0x04, 'd', 'a', 's', 'h'}));
    // A null name is left out, in contrast to the empty but non-null name of a new move, which
    // takes two bytes.
    EXPECT_EQ(proto_write(CharacterData::ReplaceMove_s{}), "");
}

TEST_F(FighterRecords, NullMovesEventsAndLinksAreSkippedAndEveryAiWeaponIsWritten)
{
    auto fighter = std::make_shared<CharacterData>();
    auto move = std::make_shared<Move>();
    move->set_Name("punch");
    move->linkArray = Array<std::shared_ptr<Link>>{std::make_shared<Link>(), nullptr};
    // The nulls stand in different places on purpose: after the link, before the move, and alone
    // in the event array. The move has to end up at index 0.
    fighter->moveArray = Array<std::shared_ptr<Move>>{nullptr, move};
    fighter->eventArray = Array<std::shared_ptr<CharacterData::Event>>{nullptr};
    // These are values, not pointers, so the unset middle one cannot be dropped like a null: it
    // must keep index 1 for the bat to stay at index 2.
    fighter->aiPickupWeaponArray = Array<AssetRef_s<PickupData>>{AssetRef_s<PickupData>(String("Pickups/pipe")),
                                                                 AssetRef_s<PickupData>(),
                                                                 AssetRef_s<PickupData>(String("Pickups/bat"))};
    const std::string bytes = proto_write(fighter);
    const std::vector<int32_t> fields = field_numbers(bytes);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 99), 1);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 161), 0);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), 34), 3);
    // 92 02 is the key of field 34, followed by a two-byte reference whose path has length 0.
    EXPECT_NE(bytes.find(proto_bytes({0x92, 0x02, 0x02, 0x0A, 0x00})), std::string::npos);  // the unset one

    const auto back = read<CharacterData>(bytes);
    ASSERT_EQ(back->moveArray.Length(), 1);
    EXPECT_EQ(back->moveArray[0]->Name(), "punch");
    EXPECT_EQ(back->moveArray[0]->linkArray.Length(), 1);
    // An array holding nothing but nulls writes no field, so it comes back null and not as an
    // array of length 0.
    EXPECT_EQ(back->eventArray, nullptr);
    ASSERT_EQ(back->aiPickupWeaponArray.Length(), 3);
    EXPECT_EQ(back->aiPickupWeaponArray[1].Path(), "");
    EXPECT_EQ(back->aiPickupWeaponArray[2].Path(), "Pickups/bat");
}

TEST_F(FighterRecords, ArrayElementsStartFromNothing)
{
    // A stance of field 1 only: every other member zero, whatever the array held before.
    auto fighter = std::make_shared<CharacterData>();
    // The old stance has its members set to other values than the expected ones, so a leftover
    // from it would show in the checks below.
    fighter->stanceArray = Array<CharacterData::Stance_s>{
        CharacterData::Stance_s{3, FixVec2{Fix(1), Fix(2)}, CharacterData::StanceArmorEnum::blockNoGrab, Fix(4)}};
    // The second argument is the object to read into. F2 01 is the key of field 30, and its two
    // bytes set field 1 to 7. The old element is replaced, so the length stays 1 and does not grow
    // to 2.
    const auto back = proto_read(proto_bytes({0xF2, 0x01, 0x02, 0x08, 0x07}), fighter);
    ASSERT_EQ(back->stanceArray.Length(), 1);
    EXPECT_EQ(back->stanceArray[0].animSetId, 7);
    EXPECT_EQ(back->stanceArray[0].walkSpeed, FixVec2());
    EXPECT_EQ(back->stanceArray[0].armor, CharacterData::StanceArmorEnum::none);
    EXPECT_EQ(back->stanceArray[0].additionalHurtBoxHalfWidth.raw, 0);

    // A hit element is a new hit with its initial values; a nested hit merges into the present one.
    const auto move = read<Move>(proto_bytes({0x32, 0x02, 0x20, 0x05}));
    // 32 is field 6 of the move, and 20 05 sets field 4 of the hit, hitFreezeDuration, to 5.
    // Unlike a stance, a hit element starts from its constructed values, so the feedback path is
    // there without being in the bytes.
    ASSERT_EQ(move->hitArray.Length(), 1);
    EXPECT_EQ(move->hitArray[0]->hitFreezeDuration, 5);
    EXPECT_EQ(move->hitArray[0]->feedbackDataRef.Path(), "Feedbacks/FxHitLight");
    auto hit = std::make_shared<Hit>();
    hit->bodyHit = std::make_shared<Hit>();
    // hitStun is not in the bytes, so 99 surviving shows that the present hit was read into and
    // not replaced by a new one.
    hit->bodyHit->hitStun = 99;
    const auto merged = proto_read(proto_bytes({0x62, 0x02, 0x20, 0x05}), hit);
    EXPECT_EQ(merged->bodyHit->hitStun, 99);
    EXPECT_EQ(merged->bodyHit->hitFreezeDuration, 5);
}

TEST_F(FighterRecords, HitsNestWithoutLimitButNeverInACycle)
{
    auto hit = std::make_shared<Hit>();
    hit->bodyHit = std::make_shared<Hit>();
    // Body hits go two levels down, with a second branch beside them. The damage sits on the
    // deepest hit, so a lost level would show.
    hit->bodyHit->bodyHit = std::make_shared<Hit>();
    hit->bodyHit->bodyHit->damages = Fix::from_int(3);
    hit->bodyHit->touchGroundHit = std::make_shared<Hit>();
    hit->grabToMoveSuperArmorHit = std::make_shared<Hit>();
    const auto back = read<Hit>(proto_write(hit));
    EXPECT_TRUE(reflection::deep_equals(hit, back));
    EXPECT_EQ(back->bodyHit->bodyHit->damages, Fix::from_int(3));

    auto cycle = std::make_shared<Hit>();
    // The smallest possible cycle: the hit is its own body hit.
    cycle->bodyHit = cycle;
    EXPECT_EQ(message_of([&] { proto_write(cycle); }).rfind("Possible recursion detected (offset: ", 0), 0u);
    // A hit that owns itself keeps its reference count above zero; clearing the pointer lets it be
    // freed.
    cycle->bodyHit = nullptr;
}

TEST_F(FighterRecords, MovesAndLinksReadTheirNamesThroughTheProperty)
{
    auto link = std::make_shared<Link>();
    link->set_Name("kick");
    link->linkCondition = MoveConditionEnum::depthDashDown;
    // set_Name on a link stores into moveName, which is the member checked here, while a move
    // keeps its text in name.
    EXPECT_EQ(read<Link>(proto_write(link))->moveName, "kick");
    EXPECT_EQ(read<Link>(proto_write(link))->linkCondition, MoveConditionEnum::depthDashDown);
    const auto empty = read<Move>(proto_bytes({0x0A, 0x00}));
    // A field of length 0 must give an empty text, not a null one.
    EXPECT_FALSE(empty->name.is_null());
    EXPECT_EQ(empty->name, "");
}

TEST_F(FighterRecords, ConditionsAndActionsHoldAnyCommandKind)
{
    const auto kinds = reflection::get_instantiable_derived_class_array(type_of<FunctionData>());
    // Without this floor, an empty or short list from reflection would let the loop pass having
    // tested little or nothing.
    ASSERT_GT(kinds.Length(), 100);
    for (const reflection::DerivedClass_s& kind : kinds) {
        // Names the command kind in a failure message, since the checks below look alike on each
        // turn.
        SCOPED_TRACE(kind.type->fullName.str());
        // The record arrives boxed and is taken out as a pointer to the base FunctionData, the
        // form in which moves and events hold their commands.
        const auto command = unbox<std::shared_ptr<FunctionData>>(populated_record(kind.type, 1));
        auto move = std::make_shared<Move>();
        move->isValid = command;
        auto event = std::make_shared<CharacterData::Event>();
        event->condition = command;
        // One command now sits in both members of the event. Sharing an object is not a cycle, so
        // writing must succeed, and the comparison is by content, not by identity.
        event->action = command;
        EXPECT_TRUE(reflection::deep_equals(read<Move>(proto_write(move)), move));
        EXPECT_TRUE(reflection::deep_equals(read<CharacterData::Event>(proto_write(event)), event));
    }
}

}  // namespace
