// The decor records: the decor asset, its object tree with the sprite
// sub-kinds, modifiers, sprite animations and the run-time decor. Kind
// numbers both ways, round trips, documented defaults and bytes, arrays with
// non-empty defaults, the rotation property, and the failures of bad data.
#include "persistence/reflection.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor_data.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

namespace {

using test_support::message_of;

// The record model has to be installed before any record is written, read or looked up by kind, so
// it happens in SetUp, ahead of each test body.
class DecorRecords : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Maps the full name of each instantiable kind under root to its subclass tag. Comparing whole
// maps makes an added, missing or renumbered kind fail the test, while the order in which
// reflection lists the kinds does not matter.
std::map<std::string, int32_t> kinds_of(const Type* root)
{
    std::map<std::string, int32_t> kinds;
    for (const auto& kind : reflection::get_instantiable_derived_class_array(root))
        kinds[kind.type->fullName.str()] = kind.type->subclassTag;
    return kinds;
}

// A populated record whose sprites hold a rotation that the degree property
// passes unchanged: any other may move by a float step on each pass.
Object populated_with_exact_rotations(const Type* type, int32_t depth = 2)
{
    const Object record = populated_record(type, depth);
    // The record is const, but the sprites found in it are shared pointers, so they are changed in
    // place. A quarter turn becomes 90.0 degrees and converts back to the same float, which lets
    // the round trip compare for equality.
    for (const auto& sprite : reflection::get_child_array<DecorObject::Sprite>(record))
        sprite->rotation = std::numbers::pi_v<float> / 2;
    return record;
}

// Reads through the base type, so the kind part in the bytes decides which class is created;
// callers cast the result to the kind they expect.
std::shared_ptr<DecorObject> read_object(const std::string& bytes) { return proto_read<std::shared_ptr<DecorObject>>(bytes); }

TEST_F(DecorRecords, KindNumbers)
{
    // These numbers are also the field numbers of the kind parts on the wire: Group is 10, so its
    // part opens with 10 * 8 + 2 = 0x52. Changing a number changes how stored data is read.
    EXPECT_EQ(kinds_of(type_of<DecorObject>()),
              (std::map<std::string, int32_t>{{"DecorObject+Group", 10}, {"DecorObject+Sprite", 11},
                                              {"DecorObject+SpriteAnimation", 12}, {"DecorObject+Light", 13},
                                              {"DecorObject+Zone", 14}, {"DecorObject+Scroller", 15},
                                              {"DecorObject+Emitter", 16}, {"DecorObject+Sound", 17}}));
    // Both classes derive from Sprite, so their parts nest inside the sprite part instead of
    // standing beside it: an animated sprite is {11: {12: {}}}, not {12: {}}.
    EXPECT_EQ(type_of<DecorObject::SpriteAnimation>()->baseType, type_of<DecorObject::Sprite>());
    EXPECT_EQ(type_of<DecorObject::Scroller>()->baseType, type_of<DecorObject::Sprite>());
    EXPECT_EQ(kinds_of(type_of<DecorModifier>()),
              (std::map<std::string, int32_t>{{"DecorModifier+Visibilty", 1}, {"DecorModifier+Survival", 2},
                                              {"DecorModifier+Displacement", 3}, {"DecorModifier+Elevator", 4},
                                              {"DecorModifier+ScrollerSpeed", 5}, {"DecorModifier+MusicSyncEvent", 6},
                                              {"DecorModifier+SelfVisibilty", 7}, {"DecorModifier+BlinkSmoothColor", 8}}));
    EXPECT_EQ(kinds_of(type_of<DecorSpriteAnimation>()),
              (std::map<std::string, int32_t>{{"DecorSpriteAnimation+Scroll", 1}, {"DecorSpriteAnimation+Blink", 2},
                                              {"DecorSpriteAnimation+BlinkSmooth", 3}, {"DecorSpriteAnimation+Rotate", 4},
                                              {"DecorSpriteAnimation+Quake", 5},
                                              {"DecorSpriteAnimation+BlinkSmoothColor", 6},
                                              {"DecorSpriteAnimation+BackAndForth", 7}}));
    // Unlike the three roots above, DecorObjectInstance can itself be created. It has tag 0 and is
    // written without a kind part.
    EXPECT_EQ(kinds_of(type_of<DecorObjectInstance>()),
              (std::map<std::string, int32_t>{{"DecorObjectInstance", 0}, {"DecorObjectInstance+Sprite", 4}}));
    // Only the plain component is a known kind. The run-time component classes are absent here,
    // which is why they are stored as plain ones.
    EXPECT_EQ(kinds_of(type_of<DecorComponentInstance>()), (std::map<std::string, int32_t>{{"DecorComponentInstance", 0}}));
}

TEST_F(DecorRecords, EveryRecordAsConstructedAndPopulated)
{
    // Each kind is checked with its root as the declared type, so the kind part takes part in the
    // trip. One pass uses the record as constructed, the other has its members filled.
    for (const Type* root : {type_of<DecorObject>(), type_of<DecorModifier>(), type_of<DecorSpriteAnimation>(),
                             type_of<DecorObjectInstance>()})
        for (const auto& kind : reflection::get_instantiable_derived_class_array(root)) {
            expect_round_trip(reflection::create_instance(kind.type), root);
            expect_round_trip(populated_with_exact_rotations(kind.type), root);
        }
    // These types are checked under their own type, with no root above them, and are filled one
    // level deeper than the default depth of 2.
    for (const Type* type : {type_of<DecorData>(), type_of<DecorInstance>(), type_of<DecorCondition>(),
                             type_of<DecorModifier::Visibilty::NameAndStep_s>(),
                             type_of<DecorModifier::Survival::ExclusionGroup>(),
                             type_of<DecorModifier::Displacement::MotionData>()}) {
        expect_round_trip(reflection::create_instance(type), type);
        expect_round_trip(populated_with_exact_rotations(type, 3), type);
    }
}

TEST_F(DecorRecords, TheDecorAssetsDefaults)
{
    // An empty message is valid for this type, since it needs no kind part, and leaves every
    // member at its default.
    const auto decor = proto_read<std::shared_ptr<DecorData>>("");
    ASSERT_EQ(decor->reflectionPlane.Length(), 1);
    EXPECT_EQ(decor->reflectionPlane[0], Vec2());
    EXPECT_EQ(decor->cameraDefaultSizeY.raw, 0x000ACCCC);
    EXPECT_EQ(decor->hitGroundAfterFallInHoleSound, "hit_ground_after_fall_in_hole");
    EXPECT_TRUE(decor->hitGroundAfterFallInHoleFeedbackActive);
    EXPECT_EQ(decor->scale, 1.0f);
    EXPECT_EQ(decor->shadowColor, (Color_s{127, 127, 127, 255}));
    EXPECT_EQ(decor->objectArray.Length(), 0);

    auto plane = std::make_shared<DecorData>();
    // Elements that are read replace the default array and are not added to it: three planes come
    // back as 3, not as 4 with the default one in front.
    plane->reflectionPlane = Array<Vec2>{Vec2(1, 2), Vec2(3, 4), Vec2(5, 6)};
    EXPECT_EQ(proto_read<std::shared_ptr<DecorData>>(proto_write(plane))->reflectionPlane.Length(), 3);
    // An empty array writes no elements, so the reader cannot tell it from an absent field and
    // keeps the default single plane. An empty list therefore does not survive a round trip here.
    plane->reflectionPlane = Array<Vec2>(0);
    EXPECT_EQ(proto_read<std::shared_ptr<DecorData>>(proto_write(plane))->reflectionPlane.Length(), 1);
}

TEST_F(DecorRecords, TheRotationIsStoredInDegrees)
{
    auto sprite = std::make_shared<DecorObject::Sprite>();
    sprite->rotation = std::numbers::pi_v<float> / 2;
    // Written through the base pointer so that the bytes start with a kind part, which read_object
    // needs to create the sprite.
    const std::string bytes = proto_write(std::shared_ptr<DecorObject>(sprite));
    // The tag 0x5D is 11 * 8 + 5, a four-byte value, followed by 0x42B40000 with its low byte
    // first. This field 11 is counted inside the sprite part and has nothing to do with the
    // sprite's kind number 11 one level up.
    EXPECT_NE(bytes.find(proto_bytes({0x5D, 0x00, 0x00, 0xB4, 0x42})), std::string::npos);  // field 11, 90.0
    const auto back = std::dynamic_pointer_cast<DecorObject::Sprite>(read_object(bytes));
    EXPECT_EQ(back->rotation, std::numbers::pi_v<float> / 2);
}

TEST_F(DecorRecords, AnAnimatedSpriteFromAnEmptyPart)
{
    // The bytes are {11: {12: {}}}. The sprite part holds only the nested kind part, so the
    // members of both classes checked below keep their defaults.
    const auto sprite = std::dynamic_pointer_cast<DecorObject::SpriteAnimation>(
        read_object(proto_bytes({0x5A, 0x02, 0x62, 0x00})));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->loop);
    EXPECT_EQ(sprite->interactiveDistance, 2.0f);
    EXPECT_EQ(sprite->musicSyncId, -1);
    EXPECT_TRUE(sprite->defaultAnimationEnabled);
    EXPECT_EQ(sprite->scaleMultiplier, Vec2(1, 1));
    EXPECT_EQ(sprite->lightFactors, Vec2(1, 1));
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->color, (Color_s{255, 255, 255, 255}));
    // Both sub-kinds: the later one, with the sprite members read so far.
    const auto later = std::dynamic_pointer_cast<DecorObject::Scroller>(
        read_object(proto_bytes({0x5A, 0x08, 0x62, 0x00, 0x20, 0x01, 0x7A, 0x02, 0x22, 0x00})));
    // The bytes are {11: {12: {}, 4: true, 15: {4: ""}}}. Part 12 first makes an animated sprite,
    // field 4 is read into it, then part 15 turns the object into a scroller.
    ASSERT_NE(later, nullptr);
    // The true under field 4 arrived before the scroller part, so it must be carried over when the
    // object changes class.
    EXPECT_TRUE(later->onGameplayPlane);
    EXPECT_EQ(later->animName, "");
}

TEST_F(DecorRecords, ADefaultZone)
{
    const std::string bytes = proto_write(std::shared_ptr<DecorObject>(std::make_shared<DecorObject::Zone>()));
    // {14: {1: 0, 2: {}, 3: Fix 0, 4: true, 5: Fix max}, 2: true, 4: white}
    EXPECT_EQ(bytes.substr(0, 22), proto_bytes({0x72, 0x12, 0x08, 0x00, 0x12, 0x00, 0x1A, 0x02, 0x08, 0x00, 0x20,
                                                0x01, 0x2A, 0x06, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x10, 0x01}));
}

TEST_F(DecorRecords, AnEmitterCarriesItsParticleSettingsUnderField5)
{
    auto emitter = std::make_shared<DecorObject::Emitter>();
    emitter->emitterData->emitter.amount = 5.0f;
    const std::string data = proto_write(emitter->emitterData);
    // The lengths in the expected bytes rest on this size: 0x6A bytes of data plus 21 bytes before
    // them give 0x7F, the largest length that fits one varint byte. One byte more would lengthen
    // the header and shift the comparison, so the test stops here if the size differs.
    ASSERT_EQ(data.size(), 0x6Au);
    // {16: {1: Vec3 0, 2: false, 5: emitter data}, ...}
    EXPECT_EQ(to_hex(proto_write(std::shared_ptr<DecorObject>(emitter)).substr(0, 3 + 0x7F)),
              to_hex(hex_bytes("82 01 7F 0A 0F 0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 10 00 2A 6A") + data));
    const auto back = std::dynamic_pointer_cast<DecorObject::Emitter>(read_object(proto_write(std::shared_ptr<DecorObject>(emitter))));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->emitterData->emitter.amount, 5.0f);

    // Absent: a new emitter data with its own defaults.
    const auto absent = std::dynamic_pointer_cast<DecorObject::Emitter>(read_object(hex_bytes("82 01 02 10 01")));
    // The bytes are {16: {2: true}}, a part with one member and no field 5. The amount must then
    // be the default 60, where the emitter above was given 5.
    ASSERT_NE(absent, nullptr);
    ASSERT_NE(absent->emitterData, nullptr);
    EXPECT_EQ(absent->emitterData->emitter.amount, 60.0f);
    EXPECT_EQ(absent->emitterData->particle.animationId, -1);
}

TEST_F(DecorRecords, AKindPartComesFirst)
{
    // The three roots cannot be created themselves, so reading fails as soon as an object is
    // needed before its kind is known: a base member ahead of the group part, field 9 ahead of the
    // visibility part, or a message that ends without any part.
    for (const auto& [root, bytes] : std::vector<std::pair<const Type*, std::string>>{
             {type_of<DecorObject>(), proto_bytes({0x0A, 0x01, 'a', 0x52, 0x00})},
             {type_of<DecorModifier>(), proto_bytes({0x4A, 0x00, 0x0A, 0x00})},
             {type_of<DecorSpriteAnimation>(), std::string()}}) {
        EXPECT_EQ(message_of<FormatException>([&] { read_message(bytes, root); }),
                  "No parameterless constructor found for " + root->fullName.str());
    }
}

TEST_F(DecorRecords, UndeclaredValuesFail)
{
    auto sprite = std::make_shared<DecorObject::Sprite>();
    // The value count passes in both directions although it is no real style; the check refuses
    // only values beyond those declared. The cast to 4 below is such a value and already fails on
    // writing.
    sprite->reflectionStyle = DecorObject::Sprite::ReflectionStyleEnum::count;
    EXPECT_EQ(std::dynamic_pointer_cast<DecorObject::Sprite>(read_object(proto_write(std::shared_ptr<DecorObject>(sprite))))
                  ->reflectionStyle,
              DecorObject::Sprite::ReflectionStyleEnum::count);
    sprite->reflectionStyle = static_cast<DecorObject::Sprite::ReflectionStyleEnum>(4);
    EXPECT_THROW(proto_write(std::shared_ptr<DecorObject>(sprite)), FormatException);
    // {5: {2: 4}} is a quake of type count; {5: {2: 5}} fails.
    EXPECT_EQ(std::dynamic_pointer_cast<DecorSpriteAnimation::Quake>(
                  proto_read<std::shared_ptr<DecorSpriteAnimation>>(proto_bytes({0x2A, 0x02, 0x10, 0x04})))->type,
              DecorSpriteAnimation::Quake::QuakeTypeEnum::count);
    EXPECT_THROW(proto_read<std::shared_ptr<DecorSpriteAnimation>>(proto_bytes({0x2A, 0x02, 0x10, 0x05})), FormatException);
}

TEST_F(DecorRecords, TheSurvivalModifiersDefaults)
{
    const auto survival = std::dynamic_pointer_cast<DecorModifier::Survival>(
        proto_read<std::shared_ptr<DecorModifier>>(proto_bytes({0x12, 0x00})));
    ASSERT_NE(survival, nullptr);
    // Inside part 2, field 1 holds "1", "2", "3", field 2 holds 10, field 3 holds "1", "2", "3"
    // again and field 4 is one exclusion group with two names. Default array elements are written
    // out in full, although the message that was read held none of them.
    EXPECT_EQ(proto_write(std::shared_ptr<DecorModifier>(survival)),
              proto_bytes({0x12, 0x24, 0x0A, 0x01, '1', 0x0A, 0x01, '2', 0x0A, 0x01, '3', 0x10, 0x0A, 0x1A, 0x01, '1',
                           0x1A, 0x01, '2', 0x1A, 0x01, '3', 0x22, 0x0E, 0x0A, 0x05, 'a', 'u', 't', 'e', 'l', 0x0A, 0x05,
                           'l', 'a', 'n', 'c', 'e'}));
    survival->backgroundArray = Array<String>(0);
    const auto back = std::dynamic_pointer_cast<DecorModifier::Survival>(
        proto_read<std::shared_ptr<DecorModifier>>(proto_write(std::shared_ptr<DecorModifier>(survival))));
    // As with the reflection plane, clearing the array writes nothing and the three default
    // entries return.
    EXPECT_EQ(back->backgroundArray.Length(), 3);
}

TEST_F(DecorRecords, ModifierAndAnimationDefaults)
{
    // {8: {}} is a kind part without members, so the values below come from the constructor. The
    // elevator further down is read the same way from {4: {}}.
    const auto blink = std::dynamic_pointer_cast<DecorModifier::BlinkSmoothColor>(
        proto_read<std::shared_ptr<DecorModifier>>(proto_bytes({0x42, 0x00})));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->colorA, (Color_s{255, 255, 255, 255}));
    EXPECT_EQ(blink->colorB, (Color_s{255, 0, 0, 255}));
    EXPECT_EQ(blink->frequency, 1.0f);
    EXPECT_EQ(blink->smoothness, 1.0f);
    EXPECT_EQ(blink->randomness, 0.5f);
    EXPECT_EQ(blink->activeCondition, nullptr);

    const auto motion = proto_read<std::shared_ptr<DecorModifier::Displacement::MotionData>>("");
    EXPECT_EQ(motion->time, 60);
    EXPECT_EQ(motion->accelerationFactor, Vec2(1, 1));
    EXPECT_EQ(std::dynamic_pointer_cast<DecorModifier::Elevator>(
                  proto_read<std::shared_ptr<DecorModifier>>(proto_bytes({0x22, 0x00})))->distance,
              Vec2(0, 1200));
    // A visibility entry without a name writes only its step.
    auto visibility = std::make_shared<DecorModifier::Visibilty>();
    visibility->childToShowArray = Array<DecorModifier::Visibilty::NameAndStep_s>{{String(), 3}};
    // The bytes are {1: {2: {2: 3}}}: the kind part, the entry, then its step. A null string is
    // left out, whereas an empty one would be written with length 0.
    EXPECT_EQ(proto_write(std::shared_ptr<DecorModifier>(visibility)), proto_bytes({0x0A, 0x04, 0x12, 0x02, 0x10, 0x03}));

    const auto animation = [](std::initializer_list<int> bytes) {
        return proto_read<std::shared_ptr<DecorSpriteAnimation>>(proto_bytes(bytes));
    };
    const auto onOff = std::dynamic_pointer_cast<DecorSpriteAnimation::Blink>(animation({0x12, 0x00}));
    EXPECT_EQ(onOff->onDuration, 1.0f);
    EXPECT_EQ(onOff->offDuration, 1.0f);
    const std::string blinkBytes = proto_write(std::shared_ptr<DecorSpriteAnimation>(onOff));
    // Fields 5 and 6 are each written as a message with an empty field 1, although the part that
    // was read had neither. Only their presence is checked, not their position.
    EXPECT_NE(blinkBytes.find(proto_bytes({0x2A, 0x02, 0x0A, 0x00, 0x32, 0x02, 0x0A, 0x00})), std::string::npos);
    // Field 7 inside a rotate part is skipped; a back-and-forth keeps it.
    EXPECT_NE(std::dynamic_pointer_cast<DecorSpriteAnimation::Rotate>(animation({0x22, 0x02, 0x38, 0x01})), nullptr);
    // The outer 0x3A is kind part 7 and the inner 0x38 is member field 7; the two numbers belong
    // to different messages.
    EXPECT_TRUE(std::dynamic_pointer_cast<DecorSpriteAnimation::BackAndForth>(animation({0x3A, 0x02, 0x38, 0x01}))->flipOnReturn);
}

TEST_F(DecorRecords, TheRunTimeDecor)
{
    // A new run-time decor writes a single member, the float under field 5, even though it is
    // zero. Its empty members leave no bytes.
    EXPECT_EQ(proto_write(std::make_shared<DecorInstance>()), proto_bytes({0x2D, 0x00, 0x00, 0x00, 0x00}));
    auto group = std::make_shared<DecorObjectInstance>();
    group->components = Array<std::shared_ptr<DecorComponentInstance>>{std::make_shared<DecorComponentInstance>()};
    // Field 2 is the one component, an empty message that still has to be written so that the
    // array keeps its length; field 3 is a zero.
    EXPECT_EQ(proto_write(group), proto_bytes({0x12, 0x00, 0x18, 0x00}));
    const auto sprite = proto_read<std::shared_ptr<DecorObjectInstance>>(
        proto_write(std::shared_ptr<DecorObjectInstance>(std::make_shared<DecorObjectInstance::Sprite>())));
    EXPECT_NE(std::dynamic_pointer_cast<DecorObjectInstance::Sprite>(sprite), nullptr);
    EXPECT_EQ(sprite->_data, nullptr);
    // A light where a sprite belongs: {2: {13: {}}}.
    EXPECT_THROW(proto_read<std::shared_ptr<DecorInstance>>(proto_bytes({0x12, 0x02, 0x6A, 0x00})), InvalidCastException);
}

TEST_F(DecorRecords, AComponentOfARunTimeClassIsStoredAsAPlainOne)
{
    auto blink = std::make_shared<DecorComponentInstance::BlinkSmoothColor>();
    blink->timer = 0.5f;
    auto group = std::make_shared<DecorObjectInstance>();
    group->components = Array<std::shared_ptr<DecorComponentInstance>>{std::make_shared<DecorComponentInstance>(), blink};
    // Both components become empty messages, so neither the class of the second nor its timer of
    // 0.5 reaches the bytes.
    EXPECT_EQ(proto_write(group), proto_bytes({0x12, 0x00, 0x12, 0x00, 0x18, 0x00}));

    const auto back = proto_read<std::shared_ptr<DecorObjectInstance>>(proto_write(group));
    ASSERT_EQ(back->components.Length(), 2);
    EXPECT_EQ(typeid(*back->components[1]), typeid(DecorComponentInstance));
    // Equality holds although the second components differ in class and the timer is lost, so it
    // cannot be used to detect such a loss.
    EXPECT_TRUE(reflection::deep_equals(back, group));
    const auto copy = reflection::deep_clone(group);
    // Cloning drops the run-time class just as storing does; a clone is no full copy of a live
    // instance.
    EXPECT_EQ(typeid(*copy->components[1]), typeid(DecorComponentInstance));
    // The live instance keeps its component.
    EXPECT_EQ(group->components[1], blink);
}

TEST_F(DecorRecords, ADeepGroupChainEndsAtTheNestingLimit)
{
    // The chain is built from the inside out, starting with an empty group. Each pass wraps the
    // bytes so far as {10: {}, 5: child}; after the first they are 52 00 2A 02 52 00. The group
    // part stays in front because a child read before it would fail for want of a kind.
    std::string nested = proto_bytes({0x52, 0x00});
    for (int i = 0; i < 300; ++i) {
        std::string child = proto_bytes({0x2A});
        // Writes the child's length as a varint, seven bits at a time from the low end, with the
        // high bit set while more follow: 300 becomes AC 02. The test for the last byte comes
        // after the push, so a length of 0 would still give one byte.
        for (size_t n = nested.size();; n >>= 7) {
            child.push_back(static_cast<char>(n < 0x80 ? n : (n & 0x7F) | 0x80));
            if (n < 0x80) break;
        }
        nested = proto_bytes({0x52, 0x00}) + child + nested;
    }
    // The 300 wraps exceed the limit of 256, and the reader must answer with an exception instead
    // of recursing on. The text is checked so that another format error cannot pass for this one.
    EXPECT_NE(message_of<FormatException>([&] { read_object(nested); }).find("nested deeper than 256"), std::string::npos);
}

}  // namespace
