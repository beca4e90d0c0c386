// GUI node records: every node kind (text and cut-scene included) at its
// constructor values and populated, through the node root; the node message's
// bytes, its reading rules and its failures.
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "schema/record_checks.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using schema_checks::expect_round_trip;
using test_support::message_of;
using Node = std::shared_ptr<GuiNodeData>;

class GuiNodeRecords : public schema_checks::SchemaRecords {};

std::string write_node(const Node& node)
{
    return to_hex(proto_write(node));
}

// With no present record the reader has to create the node from the bytes; with one, the message
// is merged into it.
Node read_node(const std::string& hex, const Node& present = nullptr)
{
    return proto_read<Node>(hex_bytes(hex), present);
}

// Without a fill the record stays at its constructor values. The check is needed because calling
// an empty std::function throws.
template <class T>
std::shared_ptr<T> make(std::function<void(T&)> fill = nullptr)
{
    auto record = std::make_shared<T>();
    if (fill) fill(*record);
    return record;
}

// Every member of the node root away from its constructor value.
void fill_node(GuiNodeData& node)
{
    node.position = {3.5f, -4.0f};
    node.scale = 2.0f;
    node.color = {1, 2, 3, 4};
    node.blendmode = BlendModeEnum::count;
    node.name = "node";
    // One component is left at its constructor values and one is changed, so the array holds both
    // forms and two different kinds.
    node.componentArray = {make<GuiMultiTextData>(), make<GuiSetTimerData>([](auto& c) { c.value = GuiValueEnum::one; })};
    node.anchor = {0.5f, 1.0f};
}

// The root members are filled first and the kind's own afterwards, so a fill may override what
// fill_node set. Capturing fill by reference is fine because make calls it before returning.
template <class T>
std::shared_ptr<T> node(std::function<void(T&)> fill)
{
    return make<T>([&](T& record) {
        fill_node(record);
        fill(record);
    });
}

// Taking the base type lets the text case and the stage title case share this fill; the stage case
// adds its own members afterwards.
void fill_text(GuiTextData& text)
{
    text.text = "STAGE_TITLE";
    text.font = AssetRef_s<MetaFont>(String("GUI/Fonts/FntTitle"));
    text.wrap = true;
    text.textArea = {300.0f, 20.0f};
    text.align = TextAlignEnum::justify;
    text.vAlign = TextVAlignEnum::bottom;
    text.fxArray = {make<GuiTextData::TextFx>([](auto& fx) {
                        fx.color = Color_s::red;
                        fx.distance = {1.0f, -1.0f};
                        fx.blur = 0.0f;
                        fx.outline = true;
                        fx.additive = true;
                    }),
                    make<GuiTextData::TextFx>()};
    // False is the value that shows something here, since the constructor sets translate to true.
    text.translate = false;
    text.pattern = make<GuiTextData::Pattern>([](auto& pattern) {
        pattern.texture = AssetRef_s<TextureProxy>(String("Tex/pattern"));
        pattern.scale = {2.0f, 3.0f};
        pattern.offset = {0.25f, 0.5f};
    });
    // The two elements are different kinds of the same base, so the round trip has to keep the
    // kind of each and their order.
    text.imageArray = {make<GuiTextData::Insertable::Sprite>([](auto& sprite) {
                           sprite.spriteRef = AssetRef_s<SpriteData>(String("Sprites/coin"));
                           sprite.scale = 0.5f;
                       }),
                       make<GuiTextData::Insertable::Button>([](auto& button) {
                           button.buttonAction = ActionEnum::starMove;
                           button.controllerId = 3;
                           button.display = ButtonDisplayEnum::forceKeyboard;
                       })};
    text.smooth = true;
}

// Each of the four keyframe arrays gets one keyframe of its own kind. The offset and cursor keys
// set a time, while the color and scale keys leave it at the constructor value.
std::shared_ptr<GuiCutsceneData::CutsceneTrack> populated_track()
{
    auto track = make<GuiCutsceneData::CutsceneTrack>([](auto& t) {
        t.targetGui = "title";
        t.trackName = "fade in";
    });
    track->set_OffsetKeyframeArray({make<GuiCutsceneData::Keyframe::Offset>([](auto& key) {
        key.set_Time(5);
        key.set_positionOffset({10.0f, 0.0f});
        key.easeType = CurveKeyTypeEnum::bounceEaseOut;
    })});
    track->set_ColorKeyframeArray({make<GuiCutsceneData::Keyframe::Color>([](auto& key) { key.color = Color_s::yellow; })});
    track->set_ScaleKeyframeArray({make<GuiCutsceneData::Keyframe::Scale>([](auto& key) { key.scale = {0.0f, 2.0f}; })});
    track->set_CursorKeyframeArray({make<GuiCutsceneData::Keyframe::Cursor>([](auto& key) {
        key.set_Time(60);
        key.cursor = 1.0f;
    })});
    return track;
}

struct NodeCase {
    // Used as the trace label, since a failure inside the shared loop would not otherwise name the
    // node kind.
    const char* kind;
    // Both records are held as the node root, so writing and reading go through the root and must
    // recover the kind.
    Node defaults;
    Node populated;
};

std::vector<NodeCase> node_cases()
{
    return {
        {"container", make<GuiContainerData>(), node<GuiContainerData>([](auto& n) {
             n.localSize = {640.0f, 360.0f};
             // The second child has only its root members filled, so nested nodes are covered both
             // at their defaults and away from them.
             n.childArray = {make<GuiQuadData>(), node<GuiSprite2sData>([](auto&) {})};
         })},
        {"sprite", make<GuiSpriteData>(), node<GuiSpriteData>([](auto& n) {
             n.spriteRef = AssetRef_s<SpriteData>(String("Sprites/frame"));
             n.noScale = true;
             n.forceSmooth = true;
         })},
        {"two-slice sprite", make<GuiSprite2sData>(), node<GuiSprite2sData>([](auto& n) {
             n.spriteRef = AssetRef_s<SpriteData>(String("Sprites/bar"));
             n.noScale = true;
             n.noStretchExtra = 0.25f;
             n.slicePos = 0.75f;
             n.baseStretch = 2.0f;
         })},
        {"quad", make<GuiQuadData>(), node<GuiQuadData>([](auto& n) { n.size = {10.0f, 20.0f}; })},
        {"animated sprite", make<GuiAnimatedSpriteData>(), node<GuiAnimatedSpriteData>([](auto& n) {
             n.spriteRef = AssetRef_s<AnimatedSpriteData>(String("Anims/hero"));
             n.animationName = "idle";
             n.flipX = true;
         })},
        {"textured quad", make<GuiTexturedQuadData>(), node<GuiTexturedQuadData>([](auto& n) {
             n.textureRef = AssetRef_s<TextureProxy>(String("Tex/avatar"));
             n.size = {64.0f, 64.0f};
         })},
        {"button face", make<GuiButtonFaceData>(), node<GuiButtonFaceData>([](auto& n) {
             n.value = ActionEnum::actionCount;
             n.size = {32.0f, 48.0f};
             n.display = ButtonDisplayEnum::forceButton;
         })},
        {"particle emitter", make<GuiParticleEmitterData>(), node<GuiParticleEmitterData>([](auto& n) {
             // The emitter data is changed in place: the constructor already supplies the record,
             // so none is created here.
             n.emitterData->emitter.amount = 12.0f;
             n.emitterData->emitter.rateOverTime = ParticleEmitterData::EmitterRateAnimaEnum::count;
             n.emitterData->particle.sprite = AssetRef_s<AnimatedSpriteData>(String("Anims/spark"));
             n.emitterData->particle.animationId = 2;
             n.emitterData->particle.behavior = AnimatedParticlesManager::BehaviorEnum::fireFly;
             n.emitterData->particle.fade = AnimatedParticlesManager::FadeEnum::count;
             n.emitterData->particle.alignToVel = true;
         })},
        {"map marker", make<GuiMapMarkerData>(), node<GuiMapMarkerData>([](auto& n) {
             n.stageIndex = 4;
             n.current = AssetRef_s<SpriteData>(String("Map/here"));
             // The three references differ on purpose: one has a path, one is default-constructed
             // and one is built from an empty string.
             n.visited = AssetRef_s<SpriteData>();
             n.notVisited = AssetRef_s<SpriteData>(String(""));
             n.bounceHeight = 8.0f;
             n.bounceFrequency = 0.5f;
             n.rankPos = {1.0f, 2.0f};
             n.rankSize = 1.0f;
             // The constructor supplies a plain text node; a stage title in its place checks that
             // the nested node keeps its derived kind.
             n.textData = node<GuiStageData>([](auto& stage) { stage.text = "5"; });
         })},
        {"image spinner", make<GuiImageSpinnerData>(), node<GuiImageSpinnerData>([](auto& n) {
             n.imagesNormal = {AssetRef_s<SpriteData>(String("Icons/a")), AssetRef_s<SpriteData>(String("Icons/b"))};
             n.imagesHighlighted = {AssetRef_s<SpriteData>(String("Icons/a_on"))};
             n.displayCount = 3;
             n.margin = 1.5f;
         })},
        {"text", make<GuiTextData>(), node<GuiTextData>(fill_text)},
        {"stage title", make<GuiStageData>(), node<GuiStageData>([](auto& n) {
             fill_text(n);
             n.styleIn = GuiStageData::AnimStyleEnum::count;
             n.styleOut = GuiStageData::AnimStyleEnum::kex3out;
             n.pause = 0.5f;
         })},
        {"cut-scene", make<GuiCutsceneData>(), node<GuiCutsceneData>([](auto& n) {
             n.cutsceneGlobalDuration = 120;
             n.loop = true;
             n.startPaused = true;
             // A filled track stands beside one at its constructor values, so tracks with and
             // without keyframes are both written.
             n.cutsceneTrackArray = {populated_track(), make<GuiCutsceneData::CutsceneTrack>()};
         })},
    };
}

TEST_F(GuiNodeRecords, EveryKindAtItsDefaultsAndPopulatedComesBackEqualAndCopiesShareNothing)
{
    // Both forms are needed: the defaults show that omitted members come back right, and the
    // populated record shows that written ones do.
    for (const NodeCase& row : node_cases()) {
        SCOPED_TRACE(row.kind);
        expect_round_trip(row.defaults);
        expect_round_trip(row.populated);
    }
}

TEST_F(GuiNodeRecords, ConstructorValues)
{
    // These values matter for reading as well, because a member absent from the bytes keeps what
    // the constructor gave it.
    const GuiQuadData quad;
    EXPECT_EQ(quad.scale, 1.0f);
    EXPECT_EQ(quad.color, Color_s::white);
    EXPECT_TRUE(quad.name.is_null());
    EXPECT_TRUE(quad.componentArray.is_null());
    EXPECT_EQ(quad.size, Vec2(256.0f, 256.0f));
    EXPECT_EQ(GuiContainerData().localSize, Vec2(1920.0f, 1080.0f));
    EXPECT_EQ(GuiAnimatedSpriteData().animationName, "");
    // Being equal to an empty string is not enough: null is left out of the bytes and an empty
    // string is written, so the two must be told apart.
    EXPECT_FALSE(GuiAnimatedSpriteData().animationName.is_null());
    EXPECT_EQ(GuiButtonFaceData().size, Vec2(128.0f, 128.0f));
    EXPECT_EQ(GuiSprite2sData().slicePos, 0.5f);

    const GuiParticleEmitterData emitter;
    EXPECT_EQ(emitter.emitterData->emitter.amount, 0.0f);
    EXPECT_EQ(emitter.emitterData->emitter.duration, 0.0f);
    EXPECT_EQ(emitter.emitterData->emitter.size, Vec2(100.0f, 100.0f));
    EXPECT_EQ(emitter.emitterData->particle.animationId, -1);
    EXPECT_EQ(emitter.emitterData->particle.fade, AnimatedParticlesManager::FadeEnum::fadeOut);
    EXPECT_EQ(emitter.emitterData->particle.scale, Vec2(1.0f, 0.0f));

    const GuiImageSpinnerData spinner;
    EXPECT_EQ(spinner.imagesNormal.Length(), 0);
    // Two spinners must not share one empty array, or they would hold the same instance after
    // construction.
    EXPECT_FALSE(spinner.imagesNormal.same_instance(GuiImageSpinnerData().imagesNormal));

    const GuiStageData stage;
    EXPECT_EQ(stage.pause, 0.3f);
    EXPECT_EQ(stage.textArea, Vec2(512.0f, 64.0f));
    EXPECT_TRUE(stage.translate);
    EXPECT_EQ(GuiTextData::Insertable::Button().controllerId, -1);
    EXPECT_EQ(GuiTextData::Insertable::Sprite().scale, 1.0f);
}

// A GuiQuadData at its constructor values, and a container part of length zero.
TEST_F(GuiNodeRecords, TheDefaultQuadIsFiftyNineBytesAndAnEmptyContainerPartKeepsTheDefaults)
{
    // The quad part comes first: 72 is field 14, followed by 12 bytes holding the size 256 by 256.
    // Then come position, scale 1, color (FF 01 is 255), anchor and blend mode 0. That is 14 + 12
    // + 5 + 14 + 12 + 2 = 59 bytes. Zeros are written, while the null name and null component
    // array take no bytes.
    const std::string quad = "72 0C 12 0A 0D 00 00 80 43 15 00 00 80 43 0A 0A 0D 00 00 00 00 15 00 00 00 00 1D 00 00 80 3F "
                             "2A 0C 08 FF 01 10 FF 01 18 FF 01 20 FF 01 52 0A 0D 00 00 00 00 15 00 00 00 00 58 00";
    EXPECT_EQ(hex_bytes(quad).size(), 59u);
    EXPECT_EQ(write_node(std::make_shared<GuiQuadData>()), quad);
    expect_round_trip(read_node(quad));

    // 32 is field 6, the container part. With length zero it still picks the kind and changes
    // nothing in it.
    const auto container = std::dynamic_pointer_cast<GuiContainerData>(read_node("32 00"));
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(reflection::deep_equals(Node(container), Node(std::make_shared<GuiContainerData>())));
}

TEST_F(GuiNodeRecords, TextAndStageTitlePartsBeginWithTheirPartsBytes)
{
    // Text part: 1A is 26 bytes, with the area 512 by 64 in field 5 and translate, field 9, set to
    // 1. The 0A 0A after it starts the node's position. Searching from index 0 and expecting 0
    // checks the beginning only.
    EXPECT_EQ(write_node(std::make_shared<GuiTextData>()).rfind(
                  "42 1A 12 02 0A 00 18 00 2A 0A 0D 00 00 00 44 15 00 00 80 42 30 00 38 00 48 01 70 00 0A 0A", 0),
              0u);
    // The stage part, field 12, is written inside the text part and ahead of the text's own
    // members. Its 11 bytes raise the length from 26 to 37, which is 25 in hex; 9A 99 99 3E is the
    // pause of 0.3.
    EXPECT_EQ(write_node(std::make_shared<GuiStageData>()).rfind("42 25 62 09 20 00 28 00 35 9A 99 99 3E 12 02 0A 00", 0), 0u);

    // A map marker writes its text node whole as field 9: the text part, then
    // the node members; without a text node it writes no field 9.
    auto marker = std::make_shared<GuiMapMarkerData>();
    // 5A is 90 bytes: 46 for the text part with its header and 44 for the node members. The part
    // is 44 bytes (2C) where the default text has 26, because the font path adds 18 characters.
    const std::string textField = "4A 5A 42 2C 12 14 0A 12 47 55 49 2F 46 6F 6E 74 73 2F 46 6E 74 4D 65 6E 75 73";
    EXPECT_NE(write_node(marker).find(textField), std::string::npos) << write_node(marker);
    marker->textData = nullptr;
    EXPECT_EQ(write_node(marker).find("4A 5A"), std::string::npos);
}

TEST_F(GuiNodeRecords, CutSceneParts)
{
    // 82 01 is field 16, and its 6 bytes are three members written even though they are zero or
    // false.
    EXPECT_EQ(write_node(std::make_shared<GuiCutsceneData>()).rfind("82 01 06 08 00 10 00 18 00 0A", 0), 0u);
    auto cutscene = make<GuiCutsceneData>([](auto& c) {
        c.cutsceneGlobalDuration = 120;
        c.loop = true;
        c.cutsceneTrackArray = {std::make_shared<GuiCutsceneData::CutsceneTrack>()};
    });
    // The length grows from 6 to 12 because the track adds a two-byte header and 4 bytes: fields 1
    // and 5, both of length zero. Its empty keyframe arrays write nothing. 78 is the duration,
    // 120.
    EXPECT_EQ(write_node(cutscene).rfind("82 01 0C 08 78 10 01 18 00 32 04 0A 00 2A 00 0A", 0), 0u);
}

TEST_F(GuiNodeRecords, MessagesWithoutAKindPartFirstCannotCreateTheAbstractNode)
{
    const std::string expected = "No parameterless constructor found for GuiNodeData";
    // The kind is decided by the first field. 0A 00 72 00 does hold a quad part, but the position
    // comes before it, when there is no node yet to put it in. The empty message, and those
    // starting with the unused fields 4 and 23, fail in the same way.
    for (const char* hex : {"", "0A 00", "0A 00 72 00", "20 01 32 00", "B8 01 01"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(message_of<FormatException>([&] { read_node(hex); }), expected);
    }
    // A child is read the same way.
    EXPECT_EQ(message_of<FormatException>([&] { read_node("32 04 12 02 0A 00"); }), expected);
}

TEST_F(GuiNodeRecords, UnusedNumbersAfterTheKindPartAreSkipped)
{
    // After the quad part come fields 4, 12, 13, 15 and 23, in varint and length-delimited form,
    // and then a scale of 2. Reading that scale correctly shows that the skipping stopped exactly
    // at the end of each unused field.
    const Node quad = read_node("72 00 20 07 62 00 68 01 7A 00 B8 01 05 1D 00 00 00 40");
    ASSERT_NE(std::dynamic_pointer_cast<GuiQuadData>(quad), nullptr);
    EXPECT_EQ(quad->scale, 2.0f);
}

TEST_F(GuiNodeRecords, NamesAndTextsKeepNullApartFromEmpty)
{
    auto quad = std::make_shared<GuiQuadData>();
    // A null name writes no field, and the constructor's null stays on reading.
    EXPECT_TRUE(read_node(write_node(quad))->name.is_null());
    quad->name = "";
    const Node back = read_node(write_node(quad));
    EXPECT_FALSE(back->name.is_null());
    EXPECT_EQ(back->name, "");

    auto animated = std::make_shared<GuiAnimatedSpriteData>();
    EXPECT_NE(write_node(animated).find("12 00"), std::string::npos);  // the empty name is written
    animated->animationName = nullptr;
    const auto backAnimated = std::dynamic_pointer_cast<GuiAnimatedSpriteData>(read_node(write_node(animated)));
    EXPECT_EQ(backAnimated->animationName, "");  // absent: the constructor's empty string stays
}

TEST_F(GuiNodeRecords, NullElementsAreSkippedAndEachRunReplacesTheArray)
{
    auto container = make<GuiContainerData>([](auto& c) {
        // The null sits in the middle, so the two quads must close up: the array comes back with
        // length 2, not 3 with a gap.
        c.childArray = {make<GuiQuadData>(), nullptr, make<GuiQuadData>()};
        c.componentArray = {nullptr, make<GuiMultiTextData>()};
    });
    const auto back = std::dynamic_pointer_cast<GuiContainerData>(read_node(write_node(container)));
    EXPECT_EQ(back->childArray.Length(), 2);
    EXPECT_EQ(back->componentArray.Length(), 1);

    // Components 88 then 78, a scale, then 30: the last run alone stays.
    const Node split = read_node("72 00 4A 03 C2 05 00 4A 03 F2 04 00 1D 00 00 80 3F 4A 03 F2 01 00");
    // A run is a series of field 9 entries with nothing between them. The scale ends the first
    // run, so component 30 starts a new array instead of being added to the first two.
    ASSERT_EQ(split->componentArray.Length(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<GuiShowDisplayableNameData>(split->componentArray[0]), nullptr);
}

TEST_F(GuiNodeRecords, ASpritePartWithField10BecomesTwoSliceAndKeepsWhatCameBefore)
{
    // spriteRef "A", noScale, then an empty two-slice part.
    const auto sprite = std::dynamic_pointer_cast<GuiSprite2sData>(read_node("3A 09 0A 03 0A 01 41 10 01 52 00"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->spriteRef.Path(), "A");
    EXPECT_TRUE(sprite->noScale);
    // The two-slice part is empty, so its members stay at the constructor values while the sprite
    // members read before it are carried over.
    EXPECT_EQ(sprite->slicePos, 0.5f);
    EXPECT_EQ(sprite->baseStretch, 1.0f);

    // A plain sprite handed to the reader becomes two-slice too, keeping its node members.
    auto present = make<GuiSpriteData>([](auto& s) {
        s.name = "bar";
        s.forceSmooth = true;
    });
    // The object handed in is a plain sprite and cannot change its type, so the result is a
    // different object that has taken over its members. The part sets field 2 alone, to 0.75.
    // Callers must therefore use the returned node and not the one they passed.
    const auto replaced = std::dynamic_pointer_cast<GuiSprite2sData>(read_node("3A 07 52 05 15 00 00 40 3F", present));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->name, "bar");
    EXPECT_TRUE(replaced->forceSmooth);
    EXPECT_EQ(replaced->slicePos, 0.75f);
}

TEST_F(GuiNodeRecords, AStagePartAfterTextMembersKeepsThem)
{
    // text "T", wrap, then an empty stage part.
    const auto stage = std::dynamic_pointer_cast<GuiStageData>(read_node("42 07 0A 01 54 18 01 62 00"));
    // The reader has already stored the text and wrap when field 12 shows that the node is a stage
    // title, so both must move to the new kind. The empty part leaves the pause at 0.3.
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->text, "T");
    EXPECT_TRUE(stage->wrap);
    EXPECT_EQ(stage->pause, 0.3f);
    EXPECT_TRUE(stage->translate);
}

TEST_F(GuiNodeRecords, AMapMarkerWithoutItsTextKeepsTheConstructorsTextNode)
{
    const auto marker = std::dynamic_pointer_cast<GuiMapMarkerData>(read_node("AA 01 00"));
    ASSERT_NE(marker, nullptr);
    // Through this reference typeid gives the type of the object itself, so the next check fails
    // for a derived kind such as GuiStageData, which a cast would accept.
    const auto& text = *marker->textData;
    EXPECT_EQ(typeid(text), typeid(GuiTextData));
    EXPECT_EQ(text.font.Path(), "GUI/Fonts/FntMenus");
    EXPECT_EQ(text.align, TextAlignEnum::center);
    EXPECT_EQ(text.vAlign, TextVAlignEnum::middle);
    EXPECT_EQ(text.position, Vec2(23.0f, 28.0f));
    EXPECT_EQ(text.color, Color_s(255, 255, 75, 255));
    EXPECT_EQ(text.anchor, Vec2(0.5f, 0.5f));
    EXPECT_EQ(text.textArea, Vec2(512.0f, 64.0f));
    // The marker's own members, such as this icon path and the rank position, also stay as
    // constructed, since AA 01 00 is an empty marker part.
    EXPECT_EQ(marker->current.Path(), "GUI/main_screen/Map/Icons/Current");
    EXPECT_EQ(marker->rankPos, Vec2(105.0f, 40.0f));

    // A text message without a kind part merges into the present text node.
    const auto merged = std::dynamic_pointer_cast<GuiMapMarkerData>(read_node("AA 01 07 4A 05 1D 00 00 00 40"));
    // The nested message holds just a scale, with no kind part. On its own it could not create a
    // node, but here the constructor's text node is present, so the scale changes and the font
    // stays.
    EXPECT_EQ(merged->textData->scale, 2.0f);
    EXPECT_EQ(merged->textData->font.Path(), "GUI/Fonts/FntMenus");
}

TEST_F(GuiNodeRecords, AMapMarkerTextThatReadsAsAnotherKindIsAnInvalidCast)
{
    auto marker = std::make_shared<GuiMapMarkerData>();
    // Clearing the text leaves no node to merge into, so the reader creates one from the nested
    // bytes. 72 00 makes that a quad, which the text member cannot hold.
    marker->textData = nullptr;
    EXPECT_THROW(read_node("AA 01 04 4A 02 72 00", marker), InvalidCastException);
}

TEST_F(GuiNodeRecords, AnEmptyImageSpinnerWritesNoImagesAndReadsBackTheConstructorsArrays)
{
    const std::string hex = write_node(std::make_shared<GuiImageSpinnerData>());
    // The part is 7 bytes: field 3 is 1 and field 4 is 4.0. The image arrays take no bytes, so
    // nothing in the message tells an empty array from an absent one.
    EXPECT_EQ(hex.rfind("B2 01 07 18 01 25 00 00 80 40 0A", 0), 0u);
    const auto back = std::dynamic_pointer_cast<GuiImageSpinnerData>(read_node(hex));
    // The zero length comes from the array made by the constructor, not from anything read.
    EXPECT_EQ(back->imagesNormal.Length(), 0);
}

TEST_F(GuiNodeRecords, ValueMembersMergeAndEmitterDataIsReadIntoThePresentRecord)
{
    // A size holding only y keeps x; an emitter part holding only the amount keeps the other settings.
    const auto quad = std::dynamic_pointer_cast<GuiQuadData>(read_node("72 07 12 05 15 00 00 80 3F"));
    // The size message holds field 2 alone, so y becomes 1 and x keeps the constructor's 256. The
    // reader starts from the present value and not from a zero vector.
    EXPECT_EQ(quad->size, Vec2(256.0f, 1.0f));
    // The nesting is field 20 for the emitter part, field 1 for its data, field 100 for the
    // emitter settings and field 1 for the amount, 3.0. The data record made by the constructor is
    // filled in at every level, which is why the size and the animation id checked below are
    // unchanged.
    const auto emitter = std::dynamic_pointer_cast<GuiParticleEmitterData>(read_node("A2 01 0A 0A 08 A2 06 05 0D 00 00 40 40"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->emitterData->emitter.amount, 3.0f);
    EXPECT_EQ(emitter->emitterData->emitter.size, Vec2(100.0f, 100.0f));
    EXPECT_EQ(emitter->emitterData->particle.animationId, -1);
}

}  // namespace
