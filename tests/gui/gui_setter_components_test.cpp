// Sprite, button and text setters: value texts by change key, player-number
// labels per copy of a layout, online names, the selection sprite with its
// skins, the stretched sprite, locked texts and pad buttons.
#include "gui_behaviour_fixture.h"

#include "gameplay/game.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_button_face_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_setter_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_textured_quad_instance.h"
#include "gui/gui_tree.h"
#include "gui/gui_visibility_component_instances.h"
#include "platform/main_culture.h"
#include "platform/online/player_slots.h"
#include "schema/character_data.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "support/signed_in_store_client.h"
#include "support/store_state_reset.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;

// Builds the text node these tests share. Translation is off and the text is the literal
// DATA_TEXT, so a test can tell the layout's own text from one that a component wrote into the
// instance.
std::shared_ptr<GuiTextData> text_node(const std::string& name, std::vector<std::shared_ptr<GuiComponentData>> components)
{
    auto data = std::make_shared<GuiTextData>();
    data->name = String(name);
    data->text = String("DATA_TEXT");
    data->translate = false;
    data->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
    return data;
}

// Several tests drive a component through gui_context::tweenedCursor, which is global, so the
// destructor puts it back to 0 and no later test starts with a moved cursor.
class GuiSetters : public GuiBehaviourFixture {
protected:
    ~GuiSetters() override { gui_context::tweenedCursor = 0; }
    // The cast is unchecked, so the name must belong to a text node of the current tree. The node
    // is looked up again on each call, which matters because a test may update a different layout
    // under the same node name.
    GuiTextInstance& text(const std::string& name) { return static_cast<GuiTextInstance&>(instance(name)); }
};

TEST_F(GuiSetters, ValueTextsAreFetchedOncePerChangeKeyAndNeverWhileHidden)
{
    // A fresh game state has a combo count of 0, which is where the first expected text comes
    // from.
    game::state = std::make_shared<GameState>();
    auto keyed = std::make_shared<GuiSetTextToValueData>();
    keyed->value = V::comboHitCount;
    auto layout = text_node("t", {keyed});
    update(layout);
    EXPECT_EQ(text("t")._text, String("0"));
    // Writing into the instance by hand works as a probe: a component that fetched again would
    // replace "kept" with the value's text, so a surviving "kept" proves that the update skipped
    // the fetch.
    text("t")._text = String("kept");
    update(layout);
    EXPECT_EQ(text("t")._text, String("kept"));  // same key: not fetched
    // The new count changes the key, so the next update has to fetch and "kept" gives way to "12".
    game::state->comboHitCount = 12;
    update(layout);
    EXPECT_EQ(text("t")._text, String("12"));

    // This value is fetched at every update, so the same probe must give the opposite result:
    // "kept" is overwritten with "0" although the cursor has not moved.
    auto unkeyed = std::make_shared<GuiSetTextToValueData>();
    unkeyed->value = V::tweenedCursor;
    auto every = text_node("t", {unkeyed});
    update(every);
    text("t")._text = String("kept");
    update(every);
    EXPECT_EQ(text("t")._text, String("0"));
    // Fetched every frame, as the HUD's counters are: a number's text is not
    // made again each time.
    const String shown = text("t")._text;
    // The counter is created after the first texts exist and after the copy in shown is taken, so
    // it sees just the three updates. The same_instance check adds that the text is still the same
    // string object, not an equal one made anew.
    const AllocationCounter counter;
    for (int32_t frame = 0; frame < 3; ++frame) update(every);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(text("t")._text.same_instance(shown));
    // A number that moved shows at the next update, and a text written over
    // it by another is written back.
    gui_context::tweenedCursor = 7.5f;
    // 7.5 is expected as "7": the fraction is dropped, not rounded up to 8.
    update(every);
    EXPECT_EQ(text("t")._text, String("7"));
    gui_context::tweenedCursor = 1234567.0f;
    update(every);
    const String grouped = text("t")._text;
    // The expected text comes from main_::get_number instead of a literal, so the check holds
    // whatever digit grouping the culture uses.
    EXPECT_EQ(grouped, main_::get_number(1234567));
    update(every);
    EXPECT_TRUE(text("t")._text.same_instance(grouped));  // not made again
    text("t")._text = String("other");
    update(every);
    EXPECT_EQ(text("t")._text, grouped);

    // Hidden by an earlier component: the text is left as it is.
    auto hidden = text_node("t", {std::make_shared<GuiHideIfData>(), keyed});
    // The order in componentArray matters: the hiding component stands before the setter, so the
    // node is already hidden when the setter's turn comes. The text of the instance is null
    // because nothing has been written to it yet.
    update(hidden);
    EXPECT_TRUE(text("t")._text.is_null());
}

TEST_F(GuiSetters, PlayerNumbersSitAtTheOuterPositionsForTwoAndEachCopyShowsItsOwn)
{
    on_menu();
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(1);
    std::vector<std::shared_ptr<GuiNodeData>> labels;
    // One label for each screen position, named p0 to p3, so a loop index finds both the label and
    // its expected text.
    for (int32_t position = 0; position < 4; ++position) {
        auto data = std::make_shared<GuiSetPlayerNumberTextData>();
        data->screenOrder = position;
        labels.push_back(text_node("p" + std::to_string(position), {data}));
    }
    auto layout = container("root", labels);
    update(layout);
    // A null entry means that the label is hidden. With two players the first takes position 0 and
    // the second position 3, leaving the two middle labels unused.
    const char* twoPlayers[] = {"1P", nullptr, nullptr, "2P"};
    for (int32_t position = 0; position < 4; ++position) {
        GuiTextInstance& label = text("p" + std::to_string(position));
        EXPECT_EQ(label._isHidden, twoPlayers[position] == nullptr) << position;
        if (twoPlayers[position]) { EXPECT_EQ(label.LocalizedText(), String(twoPlayers[position])) << position; }
    }
    // The layout's records are never written.
    EXPECT_EQ(static_cast<GuiTextData&>(*labels[3]).text, String("DATA_TEXT"));

    // Another copy of the same layout, with four players, labels its own nodes.
    std::shared_ptr<GuiNodeInstance> firstCopy = tree;
    online::assign_controller_to_new_local_player(2);
    online::assign_controller_to_new_local_player(3);
    std::shared_ptr<GuiNodeInstance> secondCopy;
    // The second tree is built into its own pointer, so the first copy is not updated again after
    // players three and four have joined.
    update_root(layout, secondCopy);
    for (int32_t position = 0; position < 4; ++position) {
        auto& label = static_cast<GuiTextInstance&>(*secondCopy->find_node_in_children("p" + std::to_string(position)));
        EXPECT_FALSE(label._isHidden);
        EXPECT_EQ(label.LocalizedText(), String(std::to_string(position + 1) + "P"));
    }
    // Position 3 now reads "4P" in the second copy but still "2P" in the first. This would fail if
    // the label were stored in the layout that both copies share.
    EXPECT_EQ(static_cast<GuiTextInstance&>(*firstCopy->find_node_in_children("p3")).LocalizedText(), String("2P"));
}

TEST_F(GuiSetters, WithoutTheOnlineServiceTheDisplayNameIsHiddenAndEmpty)
{
    auto layout = text_node("t", {std::make_shared<GuiShowDisplayableNameData>()});
    update(layout);
    // A name left over from earlier is simulated here. The component has to clear the text as well
    // as hide the node, so that no stale name remains in it.
    text("t")._text = String("someone");
    update(layout);
    EXPECT_TRUE(text("t")._isHidden);
    EXPECT_EQ(text("t")._text, String(""));
}

TEST_F(GuiSetters, TheSelectionSpriteFollowsTheSlotAndTheChosenSkin)
{
    on_menu();
    auto character = std::make_shared<CharacterData>();
    character->spriteDataRef = AssetRef_s<AnimatedSpriteData>(String("anim/hero"));
    install("characters/hero", character);
    auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
    playable->characterRef = AssetRef_s<CharacterData>(String("characters/hero"));
    auto skin = std::make_shared<MetaGameConfigData::AlternateSkin>();
    skin->skin = AssetRef_s<AnimatedSpriteData>(String("anim/hero_red"));
    // The character's own sprite and its single alternate skin have different paths, so the
    // override path alone tells which of them was picked.
    playable->alternateSkinArray = {skin};
    root->metaGameConfig->playableCharacterArray = {playable};

    auto sprite = std::make_shared<GuiAnimatedSpriteData>();
    sprite->name = String("s");
    give(sprite, {std::make_shared<GuiSetAnimatedSpriteForPlayerSelectionData>()});
    update(sprite);
    EXPECT_TRUE(tree->_isHidden);  // slot 0 has no controller
    online::assign_controller_to_new_local_player(0);
    // The reference is used again after later updates of the same sprite record, so the test
    // relies on those updates keeping the instance instead of building a new one.
    auto& node = static_cast<GuiAnimatedSpriteInstance&>(update(sprite));
    EXPECT_FALSE(node._isHidden);
    EXPECT_EQ(node._animatedSpriteDataOverride.Path(), String("anim/hero"));

    game::state = std::make_shared<GameState>();
    game::state->playerStateArray = Array<PlayerState_s>(1);
    game::state->playerStateArray[0].innerPlayableIndex = 1;
    // Palette 1 is expected to give alternateSkinArray[0], so the skins are counted from 1. With a
    // single skin, palette 1 is also the last one that has a sprite.
    game::state->playerStateArray[0].playablePalette = 1;
    update(sprite);
    EXPECT_EQ(node._animatedSpriteDataOverride.Path(), String("anim/hero_red"));
    // A palette from a peer beyond the skins shows nothing rather than reading past them.
    game::state->playerStateArray[0].playablePalette = 7;
    update(sprite);
    EXPECT_EQ(node._animatedSpriteDataOverride.Path(), String(""));
}

TEST_F(GuiSetters, AStretchedSpriteCoversTheNodesBox)
{
    // The sprite is square and the node is 200 x 50, so covering the box takes a factor of 2
    // across and 0.5 down. A scale that kept the proportions would fail one of the two size
    // checks.
    add_texture("textures/square", 100, 100);
    add_sprite("sprites/square", 100, 100, "textures/square");
    auto stretched = std::make_shared<GuiStretchedSpriteData>();
    stretched->spriteRef = AssetRef_s<SpriteData>(String("sprites/square"));
    auto layout = quad("q", {300, 400}, {200, 50}, Color_s::transparent);
    give(layout, {stretched});
    update(layout);
    mark();
    draw();
    const auto drawn = quads();
    ASSERT_FALSE(drawn.empty());
    // The last quad recorded is taken as the sprite, so the test does not depend on whether the
    // transparent node itself adds a quad before it.
    const BatchQuad& sprite = drawn.back();
    EXPECT_FLOAT_EQ(sprite.right - sprite.left, 200.0f);
    EXPECT_FLOAT_EQ(sprite.bottom - sprite.top, 50.0f);
}

TEST_F(GuiSetters, LockedTextReplacesTheTextAndMultipliesTheColour)
{
    on_menu();
    auto locked = std::make_shared<GuiSetLockedTextData>();
    locked->lockedText = String("LOCKED");
    locked->colorize = Color_s(255, 0, 0, 255);
    auto layout = text_node("t", {locked});
    layout->color = Color_s(200, 200, 200, 255);
    update(layout);
    // While the entry is not locked the component writes neither text nor colour, so the
    // instance's text stays null and its colour override stays off.
    EXPECT_TRUE(text("t")._text.is_null());
    EXPECT_FALSE(tree->_overrideColor);
    lock_entry(0);
    update(layout);
    EXPECT_EQ(text("t")._text, String("LOCKED"));
    // Each channel is multiplied as a fraction of 255: red 200 x 255 / 255 stays 200, while green
    // and blue 200 x 0 / 255 become 0.
    EXPECT_EQ(tree->_color, Color_s(200, 0, 0, 255));
}

TEST_F(GuiSetters, TheAvatarQuadShowsTheProfilePictureOnceTheRequestSucceeds)
{
    reset_store_state();
    sign_in_as(900);
    gui_context::leaderboardEntryMachineId = MachineId_s{77};
    auto quad = std::make_shared<GuiTexturedQuadData>();
    quad->name = String("avatar");
    give(quad, {std::make_shared<GuiSetAvatarTextureData>()});
    auto& node = static_cast<GuiTexturedQuadInstance&>(update(quad));
    // The first update starts the request and already turns the override on with a null texture.
    // The node is therefore in its override state while the picture is still pending.
    EXPECT_TRUE(node.overrideTexture);
    EXPECT_EQ(node.textureOverride, nullptr);
    EXPECT_EQ(platform::get_user_profile_request_status(MachineId_s{77}), RequestStatusEnum::pending);
    // Four pixels of four bytes each make the 16 bytes of the buffer.
    const platform::AvatarImage picture{2, 2, std::vector<uint8_t>(16, 255)};
    platform::on_avatar_loaded(MachineId_s{77}, &picture);
    // The finished picture reaches the node through a further update of the component, and its
    // width of 2 shows that it is the image passed to the callback.
    update(quad);
    ASSERT_NE(node.textureOverride, nullptr);
    EXPECT_EQ(node.textureOverride->Width(), 2);
    // The entry's machine id and the store state are global, so both are reset for the tests that
    // follow.
    gui_context::leaderboardEntryMachineId = MachineId_s{};
    reset_store_state();
}

TEST_F(GuiSetters, PadButtonsFromValuesOutsideTheButtonsCountAsNone)
{
    auto button = std::make_shared<GuiSetButtonData>();
    button->value = V::tweenedCursor;
    auto face = std::make_shared<GuiButtonFaceData>();
    face->name = String("b");
    give(face, {button});
    // The cases sit on both sides of the valid range: 14 still names a button and 15 no longer
    // does. 3e9 is above the int32_t maximum of 2147483647 and NaN has no integer value;
    // converting either to int32_t is undefined in C++, so the range has to be checked on the
    // float.
    const struct {
        float value;
        GamePadButtonEnum shown;
    } cases[] = {{3.7f, GamePadButtonEnum::X_Square_Y_LeftButton},
                 {14.0f, GamePadButtonEnum::Right},
                 {15.0f, GamePadButtonEnum::none},
                 {-1.0f, GamePadButtonEnum::none},
                 {3e9f, GamePadButtonEnum::none},
                 {std::numeric_limits<float>::quiet_NaN(), GamePadButtonEnum::none}};
    for (const auto& c : cases) {
        gui_context::tweenedCursor = c.value;
        EXPECT_EQ(static_cast<GuiButtonFaceInstance&>(update(face))._buttonOverride, c.shown) << c.value;
    }
}

}  // namespace
