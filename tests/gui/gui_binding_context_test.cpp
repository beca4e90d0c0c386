// The run-time components and the binding context: the factory's kind for
// every data kind, the context a draw pass starts from, the current menu
// entry, and what the slot context shows of a player.
#include "gui/gui_component_factory.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_screen.h"
#include "gui/menu_entry.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

namespace {

// Gives each data type a plain function without arguments, so that types with nothing in common
// can sit in one table of std::function. The record is default-constructed: the kind of the result
// has to follow from the data's type alone, not from its contents.
template <class TData>
std::shared_ptr<GuiComponentInstance> made_for()
{
    return new_component_instance(TData());
}

TEST(GuiComponentFactory, EveryDataKindMakesItsOwnRunTimeKind)
{
    // Each row pairs a maker with the exact run-time type it must return. The makers run later, in
    // the loop, so building the table creates no component.
    const struct {
        std::function<std::shared_ptr<GuiComponentInstance>()> make;
        std::type_index instance;
    } kinds[] = {
        {made_for<GuiAddedScoreData>, typeid(GuiAddedScoreInstance)},
        {made_for<GuiAnimatedSpriteSpawnerData>, typeid(GuiAnimatedSpriteSpawnerInstance)},
        {made_for<GuiBlinkData>, typeid(GuiBlinkInstance)},
        {made_for<GuiBlinkIfSelectedData>, typeid(GuiBlinkIfSelectedInstance)},
        {made_for<GuiBlinkIfValueData>, typeid(GuiBlinkIfValueInstance)},
        {made_for<GuiChallengeStarColorData>, typeid(GuiChallengeStarColorInstance)},
        {made_for<GuiColorSwitchData>, typeid(GuiColorSwitchInstance)},
        {made_for<GuiExtraLifeBarsData>, typeid(GuiExtraLifeBarsInstance)},
        {made_for<GuiFlipXData>, typeid(GuiFlipXInstance)},
        {made_for<GuiForceTextLanguageData>, typeid(GuiForceTextLanguageInstance)},
        {made_for<GuiHideIfData>, typeid(GuiHideIfInstance)},
        {made_for<GuiHideIfFalseData>, typeid(GuiHideIfFalseInstance)},
        {made_for<GuiHideIfNotCharacterValidatedData>, typeid(GuiHideIfNotCharacterValidatedInstance)},
        {made_for<GuiHideIfNotSelectedData>, typeid(GuiHideIfNotSelectedInstance)},
        {made_for<GuiHideIfNotValidatedData>, typeid(GuiHideIfNotValidatedInstance)},
        {made_for<GuiHideIfUnassignedData>, typeid(GuiHideIfUnassignedInstance)},
        {made_for<GuiHideIfValueData>, typeid(GuiHideIfValueInstance)},
        {made_for<GuiHideIfVisibleData>, typeid(GuiHideIfVisibleInstance)},
        {made_for<GuiHideIftrueData>, typeid(GuiHideIfTrueInstance)},
        {made_for<GuiHighlightIfLeaderboardIdMatchData>, typeid(GuiHighlightIfLeaderboardIdMatchInstance)},
        {made_for<GuiHighlightIfSelectedData>, typeid(GuiHighlightIfSelectedInstance)},
        {made_for<GuiHighlightOnValidationData>, typeid(GuiHighlightOnValidationInstance)},
        {made_for<GuiHighlightOnValueChangeData>, typeid(GuiHighlightOnValueChangeInstance)},
        {made_for<GuiMovestarsData>, typeid(GuiMovestarsInstance)},
        {made_for<GuiMultiChildrenData>, typeid(GuiMultiChildrenInstance)},
        {made_for<GuiMultiSpriteData>, typeid(GuiMultiSpriteInstance)},
        {made_for<GuiMultiTextData>, typeid(GuiMultiTextInstance)},
        {made_for<GuiNodeSpawnerData>, typeid(GuiNodeSpawnerInstance)},
        {made_for<GuiOffsetWithValueData>, typeid(GuiOffsetWithValueInstance)},
        {made_for<GuiOneChildByBonusData>, typeid(GuiOneChildByBonusInstance)},
        {made_for<GuiOneChildByMenuEntryData>, typeid(GuiOneChildByMenuEntryInstance)},
        {made_for<GuiOneChildByPlayerData>, typeid(GuiOneChildByPlayerInstance)},
        {made_for<GuiOneChildPerBossData>, typeid(GuiOneChildPerBossInstance)},
        {made_for<GuiOneChildPerCommandData>, typeid(GuiOneChildPerCommandInstance)},
        {made_for<GuiOneChildPerObjectiveData>, typeid(GuiOneChildPerObjectiveInstance)},
        {made_for<GuiOneScrollableChildByMenuEntryData>, typeid(GuiOneScrollableChildByMenuEntryInstance)},
        {made_for<GuiPlayToKeyData>, typeid(GuiPlayToKeyInstance)},
        {made_for<GuiPlayerNodeData>, typeid(GuiPlayerNodeInstance)},
        {made_for<GuiScaleWithValueData>, typeid(GuiScaleWithValueInstance)},
        {made_for<GuiScissorData>, typeid(GuiScissorInstance)},
        {made_for<GuiSetAnimatedSpriteForPlayerSelectionData>, typeid(GuiSetAnimatedSpriteForPlayerSelectionInstance)},
        {made_for<GuiSetAvatarTextureData>, typeid(GuiSetAvatarTextureInstance)},
        {made_for<GuiSetBlockFallData>, typeid(GuiSetBlockFallInstance)},
        {made_for<GuiSetButtonData>, typeid(GuiSetButtonInstance)},
        {made_for<GuiSetButtonFromMenuentryData>, typeid(GuiSetButtonFromMenuentryInstance)},
        {made_for<GuiSetCharacterToBossData>, typeid(GuiSetCharacterToBossInstance)},
        {made_for<GuiSetCharacterToLastHitData>, typeid(GuiSetCharacterToLastHitInstance)},
        {made_for<GuiSetColorData>, typeid(GuiSetColorInstance)},
        {made_for<GuiSetColorIfMenuEntryIsSelectedData>, typeid(GuiSetColorIfMenuEntryIsSelectedInstance)},
        {made_for<GuiSetColorIfSelectedData>, typeid(GuiSetColorIfSelectedInstance)},
        {made_for<GuiSetColorToBestComboData>, typeid(GuiSetColorToBestComboInstance)},
        {made_for<GuiSetColorToCharSelectionData>, typeid(GuiSetColorToCharSelectionInstance)},
        {made_for<GuiSetColorToControllerData>, typeid(GuiSetColorToControllerInstance)},
        {made_for<GuiSetControllerData>, typeid(GuiSetControllerInstance)},
        {made_for<GuiSetCutsceneFrameData>, typeid(GuiSetCutsceneFrameInstance)},
        {made_for<GuiSetLeaderboardContextData>, typeid(GuiSetLeaderboardContextInstance)},
        {made_for<GuiSetLeaderboardEntryInfoData>, typeid(GuiSetLeaderboardEntryInfoInstance)},
        {made_for<GuiSetLockedTextData>, typeid(GuiSetLockedTextInstance)},
        {made_for<GuiSetMenuEntryToSubMenuEntryData>, typeid(GuiSetMenuEntryToSubMenuEntryInstance)},
        {made_for<GuiSetOffsetWithMultiSelectData>, typeid(GuiSetOffsetWithMultiSelectInstance)},
        {made_for<GuiSetPlayerNumberTextData>, typeid(GuiSetPlayerNumberTextInstance)},
        {made_for<GuiSetPlayerSlotContextData>, typeid(GuiSetPlayerSlotContextInstance)},
        {made_for<GuiSetPositionWithPlayerCountData>, typeid(GuiSetPositionWithPlayerCountInstance)},
        {made_for<GuiSetScaleIn4PData>, typeid(GuiSetScaleIn4PInstance)},
        {made_for<GuiSetSpriteFillData>, typeid(GuiSetSpriteFillInstance)},
        {made_for<GuiSetSpriteRorateAlphaData>, typeid(GuiSetSpriteRorateAlphaInstance)},
        {made_for<GuiSetSpriteToValueData>, typeid(GuiSetSpriteToValueInstance)},
        {made_for<GuiSetTextToValueData>, typeid(GuiSetTextToValueInstance)},
        {made_for<GuiSetTimerData>, typeid(GuiSetTimerInstance)},
        {made_for<GuiSetTweenCursorData>, typeid(GuiSetTweenCursorInstance)},
        {made_for<GuiShowDisplayableNameData>, typeid(GuiShowDisplayableNameInstance)},
        {made_for<GuiShowOnEventData>, typeid(GuiShowOnEventInstance)},
        {made_for<GuiSpinnerData>, typeid(GuiSpinnerInstance)},
        {made_for<GuiStretchedSpriteData>, typeid(GuiStretchedSpriteInstance)},
        {made_for<GuiWiggleData>, typeid(GuiWiggleInstance)},
        {made_for<GuiXOffsetWithStarIdData>, typeid(GuiXOffsetWithStarIdInstance)},
        {made_for<GuiYOffsetToPlayfieldData>, typeid(GuiYOffsetToPlayfieldInstance)},
    };
    // The count is written out so that a row lost in an edit fails the test. Adding or removing a
    // row means changing this number with it.
    EXPECT_EQ(std::size(kinds), 77u);
    for (const auto& kind : kinds) {
        const auto component = kind.make();
        // Stops the test here on a null result, since the next check dereferences the component.
        ASSERT_NE(component, nullptr);
        // typeid on the dereferenced pointer yields the dynamic type, and the comparison is exact.
        // A component of a base or derived kind would fail here, where a dynamic_cast could let a
        // derived one pass.
        EXPECT_EQ(std::type_index(typeid(*component)), kind.instance) << kind.instance.name();
        // A component straight from the factory belongs to no node yet and has no data record
        // attached.
        EXPECT_EQ(component->_parent, nullptr);
        EXPECT_EQ(component->data_record(), nullptr);
    }
}

// A menu double with settable selections and validations. The player index is used unchecked, so
// callers must keep it within 0 to 3.
class ListedMenu final : public GuiScreen {
public:
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    int32_t get_selected_menu_entry_id(int32_t player) const override { return selections[player]; }
    // The flag parameter is ignored: a player is listed only when validated, whichever value the
    // caller passes. Ids come out in ascending order.
    std::vector<int32_t> get_player_ids_for_menu_entry(int32_t entry, bool) const override
    {
        std::vector<int32_t> ids;
        for (int32_t player = 0; player < 4; ++player)
            if (validated[player] && selections[player] == entry) ids.push_back(player);
        return ids;
    }

    // Two entries make 0 and 1 the valid ids and 2 the first one past the end, which the menu
    // entry cases rely on. A test may replace the list.
    List<std::shared_ptr<MenuEntry>> entries = {std::make_shared<MenuEntry>(), std::make_shared<MenuEntry>()};
    int32_t selections[4] = {0, 0, 0, 0};
    bool validated[4] = {false, false, false, false};
};

// Gives each test fresh root content and an offline slot table, and puts back the screen and the
// slot context afterwards. The entry id and the player id in gui_context are not reset here, so
// tests that change them set them back to 0 themselves.
class GuiBindingContext : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        // The keys count players from 1 while slots count from 0: slot 0 shows the text of P1 and
        // slot 2 that of P3. These are the two player numbers the tests compare.
        root->add_texts("en", {{"P1", "Player 1"}, {"P3", "Player 3"}});
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
    }
    void TearDown() override
    {
        // A test may have switched to client mode, so the mode goes back first and the slots are
        // then initialized under it, dropping what set_slot wrote.
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        online::initialize();
        // The screen may be the menu member, which is destroyed after this function returns.
        gui_context::gameScreen = nullptr;
        gui_context::playerSlotContext = PlayerSlotContext();
    }

    // A playable character whose display-name key and portrait are `key`.
    void add_playable(const std::string& key)
    {
        // Characters are appended, so the order of the calls decides the menu entry id: the first
        // one added is entry 0, the second entry 1.
        auto character = std::make_shared<CharacterData>();
        character->displayName = key;
        test_support::put_asset("characters/" + key, character);
        // Remembered so that the test can drop the asset at its end; TearDown does not do it.
        paths.push_back("characters/" + key);
        auto playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
        playable->characterRef = AssetRef_s<CharacterData>(String("characters/" + key));
        // No sprite is put under this path, so tests compare the path and do not load the
        // portrait.
        playable->portraitBigRef = AssetRef_s<SpriteData>(String("portraits/" + key));
        // The array is rebuilt as a whole: its present contents are copied to a vector, the new
        // character goes at the end, and the result replaces the old array.
        std::vector<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> list(
            root->metaGameConfig->playableCharacterArray.begin(), root->metaGameConfig->playableCharacterArray.end());
        list.push_back(playable);
        root->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>::from(list);
    }
    // Slot `index` of the table: its kind, machine and controller.
    static void set_slot(int32_t index, online::PlayerSlotTypeEnum type, MachineId_s machine, int32_t controller)
    {
        // Writes straight into the slot table without going through a player joining, which lets a
        // test combine a kind and a machine freely. The index is not checked.
        auto& slot = *online::all_internal_player_slots()->slotArray[index];
        slot.type = type;
        slot.machineAndController = std::make_shared<online::MachineControllerPair>(machine, controller);
    }

    std::unique_ptr<InstalledRootContent> root;
    std::vector<std::string> paths;
    ListedMenu menu;
};

TEST_F(GuiBindingContext, InitStartsAPassAndKeepsThePlayer)
{
    fna::SpriteBatch* const batch = reinterpret_cast<fna::SpriteBatch*>(&menu);  // never used through
    // Any non-null address will do, as the test just checks that init replaces it with null.
    gui_context::character = reinterpret_cast<Character*>(&menu);
    gui_context::gameScreen = &menu;
    // From here on each field gets a value different from its default, so that a field init failed
    // to reset would show up below.
    gui_context::menuEntryId = 3;
    gui_context::selectedMenuEntryIdOverride = 2;
    gui_context::barAmount = 0.25f;
    gui_context::barMax = 4;
    gui_context::barType = 2;
    gui_context::playerId = 3;
    gui_context::init(*batch);
    EXPECT_EQ(gui_context::spriteBatch, batch);
    EXPECT_EQ(gui_context::character, nullptr);
    EXPECT_EQ(gui_context::gameScreen, nullptr);
    EXPECT_EQ(gui_context::menuEntryId, 0);
    // The default is -1 and not 0, because 0 is a valid entry id and would count as an override.
    EXPECT_EQ(gui_context::selectedMenuEntryIdOverride, -1);
    EXPECT_EQ(gui_context::barAmount, 1.0f);
    EXPECT_EQ(gui_context::barMax, 1.0f);
    EXPECT_EQ(gui_context::barType, 0);
    // The player outlives the start of a pass, unlike the fields above, so whoever starts a pass
    // for another player has to set it.
    EXPECT_EQ(gui_context::playerId, 3);
    // Neither init nor TearDown clears this, and the 3 would otherwise carry over into the next
    // test.
    gui_context::playerId = 0;
}

TEST_F(GuiBindingContext, TheMenuEntryIsOneOfTheMenusEntries)
{
    // A base-class screen that was given no entries, so even id 0 finds nothing on it.
    GuiScreen plain;
    // Covers the lack of a screen, a screen without entries, and both ends of the id range. With
    // two entries, -1 and 2 give null while 0 and 1 give the entry at that index.
    const struct {
        GuiScreen* screen;
        int32_t id;
        MenuEntry* expected;
    } cases[] = {
        {nullptr, 0, nullptr},      {&plain, 0, nullptr}, {&menu, -1, nullptr},
        {&menu, 2, nullptr},        {&menu, 1, menu.entries[1].get()}, {&menu, 0, menu.entries[0].get()},
    };
    for (const auto& c : cases) {
        gui_context::gameScreen = c.screen;
        gui_context::menuEntryId = c.id;
        EXPECT_EQ(gui_context::get_MenuEntry(), c.expected) << c.id;
    }
    // Set back by hand because TearDown leaves the entry id as it is.
    gui_context::menuEntryId = 0;
}

TEST_F(GuiBindingContext, AScreenThatEndsIsForgottenAndAnotherScreenStays)
{
    auto ending = std::make_unique<ListedMenu>();
    gui_context::gameScreen = ending.get();
    // Id 1 is valid on the ending menu, so the null entry below comes from the missing screen and
    // not from an id out of range.
    gui_context::menuEntryId = 1;
    // Destroying the current screen has to clear the context's pointer, or the next lookup would
    // go through a dangling one.
    ending.reset();
    EXPECT_EQ(gui_context::gameScreen, nullptr);
    EXPECT_EQ(gui_context::get_MenuEntry(), nullptr);

    gui_context::gameScreen = &menu;
    {
        // This menu is never made current. Its destructor runs at the closing brace and must leave
        // the pointer to the other screen in place.
        ListedMenu other;
    }
    // Null matches no current screen, so this call changes nothing either; the pointer is cleared
    // only when the screen passed is the current one.
    gui_context::forget_screen(nullptr);
    EXPECT_EQ(gui_context::gameScreen, &menu);
    gui_context::forget_screen(&menu);
    EXPECT_EQ(gui_context::gameScreen, nullptr);
    gui_context::menuEntryId = 0;
}

TEST_F(GuiBindingContext, FillShowsTheSlotsPlayerAndKeepsWhatACaseLeavesAlone)
{
    add_playable("NAME_A");
    add_playable("NAME_B");
    // A reference to the global context, so each fill below works on top of what the previous one
    // left there.
    PlayerSlotContext& psc = gui_context::playerSlotContext;
    set_slot(0, online::PlayerSlotTypeEnum::localToMaster, platform::LocalMachine(), 2);
    // Entry 1 is the second character added, so the fill below must show NAME_B with the portrait
    // path made from the same key.
    menu.selections[0] = 1;
    menu.validated[0] = true;
    psc.fill(menu, 0);
    EXPECT_EQ(psc.characterName, String("NAME_B"));
    EXPECT_EQ(psc.characterBigPortrait.Path(), String("portraits/NAME_B"));
    EXPECT_TRUE(psc.characterSelected);
    EXPECT_FALSE(psc.isOnlinePlayer);
    // This is the controller given to set_slot, which differs from the player id 0, so the two
    // cannot be mixed up unnoticed.
    EXPECT_EQ(psc.controllerId, 2);
    EXPECT_EQ(psc.playerNumber, String("Player 1"));

    // No third active slot: name and portrait cleared, the rest as it was.
    psc.fill(menu, 2);
    // The player id and the player number are still updated without an active slot, since they
    // follow from the index alone: 2 gives the text of P3.
    EXPECT_EQ(psc.currentPlayerId, 2);
    EXPECT_EQ(psc.characterName, String(""));
    EXPECT_TRUE(psc.characterBigPortrait.IsNull());
    // Player 2 is not validated in the menu. The true value is left over from the fill for player
    // 0, and so is controller 2 below.
    EXPECT_TRUE(psc.characterSelected);
    EXPECT_EQ(psc.controllerId, 2);
    EXPECT_EQ(psc.playerNumber, String("Player 3"));

    // An entry outside the playable list (another machine's word) shows no character.
    menu.selections[0] = 7;
    psc.fill(menu, 0);
    EXPECT_EQ(psc.characterName, String(""));
    EXPECT_TRUE(psc.characterBigPortrait.IsNull());

    // The check covers the three flags; the other fields are not looked at after the reset.
    psc.reset();
    EXPECT_FALSE(psc.characterSelected || psc.isOnlinePlayer || psc.isAssignedOnlinePlayer);
    // The assets were put outside the fixture's own members, so they are dropped here to keep them
    // from reaching later tests.
    for (const auto& path : paths) test_support::drop_asset<CharacterData>(path);
}

TEST_F(GuiBindingContext, OnAClientTheMachineAloneSaysWhetherAPlayerIsOnline)
{
    add_playable("NAME_A");
    // Set before the slots are filled in, because the same slot data is to be read from a client's
    // point of view.
    online::set_GlobalMode(online::GlobalModeEnum::client);
    const MachineId_s here = platform::LocalMachine();
    // Adding one makes an id that is sure to differ from the local machine's, whatever that is.
    const MachineId_s there{here.machineId + 1};
    PlayerSlotContext& psc = gui_context::playerSlotContext;
    // A distant slot on this very machine, and a local-kind slot of another one.
    set_slot(0, online::PlayerSlotTypeEnum::distantToMaster, here, 1);
    set_slot(1, online::PlayerSlotTypeEnum::localToMaster, there, 3);
    psc.fill(menu, 0);
    EXPECT_FALSE(psc.isOnlinePlayer);
    EXPECT_FALSE(psc.isAssignedOnlinePlayer);
    // Both players still have selection 0, which is the single character added.
    EXPECT_EQ(psc.characterName, String("NAME_A"));
    psc.fill(menu, 1);
    // The slot's kind says local, yet the machine differs from this one, and that is what counts
    // on a client.
    EXPECT_TRUE(psc.isOnlinePlayer);
    EXPECT_TRUE(psc.isAssignedOnlinePlayer);
    EXPECT_EQ(psc.controllerId, 3);
    for (const auto& path : paths) test_support::drop_asset<CharacterData>(path);
}

TEST_F(GuiBindingContext, TheMenuEntrysOptionAndTheMoveListsEntry)
{
    using V = GuiValueEnum;
    using G = GuiComponentInstance;
    // Three selectors over the same value type, so the option type reported for each must come
    // from the class of the entry and not from int32_t.
    auto integer = std::make_shared<SelectorMenuEntry<int32_t>>();
    auto percentage = std::make_shared<PercentageSelectorMenuEntry>();
    auto picker = std::make_shared<PickerSelectorMenuEntry>();
    auto settings = std::make_shared<Configuration>();
    // The value behind all three integer selectors, and the 3 in the text "pick 3" further down.
    settings->stageSelectDifficultyId = 3;
    // The casts give the list one element type, the common base, so that one loop can bind all
    // three.
    for (SelectorMenuEntry<int32_t>* selector : {integer.get(), static_cast<SelectorMenuEntry<int32_t>*>(percentage.get()),
                                                 static_cast<SelectorMenuEntry<int32_t>*>(picker.get())}) {
        // The field is found by its name, and the selectors share one settings record.
        selector->bind(box(settings), nullptr, "stageSelectDifficultyId");
        selector->OptionToString = [](const int32_t& value) { return String("pick " + std::to_string(value)); };
    }
    auto boolean = std::make_shared<SelectorMenuEntry<bool>>();
    boolean->bind(box(settings), nullptr, "vSync");
    // The boolean selector gets a text function too, so its missing selector text in the table
    // below is due to its kind and not to an unset function.
    boolean->OptionToString = [](const bool&) { return String("on"); };
    auto plain = std::make_shared<MenuEntry>();
    plain->text = "PLAIN";
    // The position in this list is the entry id used below: 0 plain, 1 integer, 2 percentage, 3
    // picker, 4 boolean.
    menu.entries = {plain, integer, percentage, picker, boolean};
    gui_context::gameScreen = &menu;
    // Percentage and picker entries are integer selectors as well, so their own types 4 and 5 have
    // to win over the 1 of a plain integer selector. An entry without options reports 0.
    const struct {
        int32_t entry;
        float type;
        bool hasSelectorText;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 4, true}, {3, 5, true}, {4, 2, false}};
    for (const auto& c : cases) {
        gui_context::menuEntryId = c.entry;
        EXPECT_EQ(G::get_cursor(V::menuEntryOptionType), c.type) << c.entry;
        EXPECT_EQ(!G::get_text(V::optionSelectorText).is_null(), c.hasSelectorText) << c.entry;
    }
    gui_context::menuEntryId = 3;
    // Entry 3 is the picker; it reads the bound value 3 and passes it through OptionToString.
    EXPECT_EQ(G::get_text(V::optionSelectorText), String("pick 3"));
    gui_context::menuEntryId = 0;
    EXPECT_EQ(G::get_text(V::menuEntryText), String("PLAIN"));

    // The move list's entry: none while the player's move entry is 0, even though entry 0 exists.
    online::assign_controller_to_new_local_player(0);
    gui_context::playerSlotContext.currentPlayerId = 0;
    EXPECT_TRUE(G::get_text(V::selectedMoveEntryText).is_null());
    integer->text = "MOVE";
    // Entry 1 is the integer selector, whose text was set just above.
    online::get_user_data(0)->moveEntryId = 1;
    EXPECT_EQ(G::get_text(V::selectedMoveEntryText), String("MOVE"));
    // The list has five entries, so 9 is past its end and must give a null text instead of reading
    // outside the list.
    online::get_user_data(0)->moveEntryId = 9;
    EXPECT_TRUE(G::get_text(V::selectedMoveEntryText).is_null());
}

}  // namespace
