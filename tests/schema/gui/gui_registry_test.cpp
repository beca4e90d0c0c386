// The kind tables of the GUI record families as the record model knows them:
// each kind's number, full name and label, under which level it nests, and
// that the type model dispatches it to its family's root. A missing, extra or
// misnumbered kind fails; numbers the tables leave out name no kind.
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/gui/gui_text_data.h"
#include "schema/record_checks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Adds nothing to the shared fixture it derives from; the derived name gives these tests a suite
// of their own.
class GuiRegistry : public schema_checks::SchemaRecords {};

// One expected row of a kind table. The number is looked up among the registered subclass tags,
// and the two strings must then match the type's full name and label exactly, upper and lower case
// included.
struct Kind {
    int32_t number;
    std::string fullName;
    std::string label;  // empty: no label
};

// The nearest level above a class (a class between them that is no level
// adds no message of its own).
const Type* parent_level(const Type* type)
{
    // The walk starts at the base, not at the type itself, so a type that is a level is not
    // reported as its own parent. When the chain ends without meeting a level the result is null,
    // which equals no real parent.
    const Type* base = type->baseType;
    while (base && !base->isLevel) base = base->baseType;
    return base;
}

// The registered kinds whose parts nest directly in the level `parent`, by number.
std::map<int32_t, const Type*> kinds_of(const Type* parent)
{
    // Keyed by number so that a table row finds its type directly, and ordered so that failures
    // come out in ascending number.
    std::map<int32_t, const Type*> kinds;
    // The whole registry is scanned, not a list kept by the parent, so a kind registered anywhere
    // under this level is found. Types whose subclass tag is zero or negative carry no kind number
    // and are passed over.
    for (const Type* type : reflection::get_all_types_array())
        if (type->subclassTag > 0 && parent_level(type) == parent) {
            // A repeated number leaves the first type met in the map and fails the test here,
            // while the scan goes on. Without this check the second type would vanish from the map
            // and could not be reported as extra.
            EXPECT_TRUE(kinds.emplace(type->subclassTag, type).second) << "number taken twice: " << type->subclassTag;
        }
    return kinds;
}

// Compares a level with its table in both directions: rows are looked up among the registered
// kinds, then the registered kinds among the rows. `parent` is the level whose direct kinds are
// listed and `root` the type that heads the family; they differ for kinds nested deeper, as with
// the sprite level under the node root.
void expect_kinds(const Type* parent, const Type* root, const std::vector<Kind>& table)
{
    // Several tables are checked within one test, so failures have to say which level they belong
    // to.
    SCOPED_TRACE(parent->fullName.str());
    const std::map<int32_t, const Type*> registered = kinds_of(parent);
    // Collects the numbers of the table for the reverse check after the loop.
    std::set<int32_t> listed;
    for (const Kind& kind : table) {
        SCOPED_TRACE(kind.fullName);
        listed.insert(kind.number);
        const auto found = registered.find(kind.number);
        // There is no type to compare for a missing number, so the row is left here. The failure
        // is not fatal, which lets one run report all missing rows.
        if (found == registered.end()) {
            ADD_FAILURE() << "missing kind";
            continue;
        }
        const Type* type = found->second;
        EXPECT_EQ(type->fullName.str(), kind.fullName);
        // A null label is turned into an empty string before comparing, so a table row with an
        // empty label accepts both a null and an empty one.
        EXPECT_EQ(type->label.is_null() ? std::string() : type->label.str(), kind.label);
        // A kind has to be a level itself, because parent_level stops at levels: kinds deriving
        // from one that is not a level would be counted under the level above it.
        EXPECT_TRUE(type->isLevel);
        // The key belongs to the family and not to the kind. GuiSprite2sData, for example, nests
        // in GuiSpriteData but must still give the key of GuiNodeData.
        EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type), StandaloneTypeModel::GetKeyImpl(root));
    }
    // The loop above cannot notice a registered kind that has no row, so the registered side is
    // walked as well.
    for (const auto& [number, type] : registered)
        EXPECT_TRUE(listed.count(number)) << "extra kind " << type->fullName.str() << " at " << number;
}

TEST_F(GuiRegistry, NodeKinds)
{
    // The root passes itself as both parent and root, since its direct kinds nest in it and also
    // share its key.
    const Type* root = type_of<GuiNodeData>();
    EXPECT_TRUE(root->isAbstract);
    EXPECT_EQ(root->label, "GUI");
    expect_kinds(root, root,
                 {{6, "GuiContainerData", "Container"},
                  {7, "GuiSpriteData", "Sprite"},
                  {8, "GuiTextData", "Text"},
                  {14, "GuiQuadData", "Quad"},
                  {16, "GuiCutsceneData", "Cutscene"},
                  {17, "GuiAnimatedSpriteData", "AnimatedSprite"},
                  {18, "GuiTexturedQuadData", "Textured Quad"},
                  {19, "GuiButtonFaceData", "Button Face"},
                  {20, "GuiParticleEmitterData", "Particle Emitter"},
                  {21, "GuiMapMarkerData", "Map Marker"},
                  {22, "GuiImageSpinnerData", "Image Spinner"}});
    // Numbers count within their level, so this kind's 10 belongs to the sprite level. Were it to
    // nest directly in the root, it would fail twice: as an extra kind 10 in the table above and
    // as a missing one here.
    expect_kinds(reflection::get_type_by_full_name("GuiSpriteData"), root, {{10, "GuiSprite2sData", "Sprite (2-slice)"}});
    // The text level works the same way: the parent changes to GuiTextData while the key expected
    // is still that of GuiNodeData.
    expect_kinds(reflection::get_type_by_full_name("GuiTextData"), root, {{12, "GuiStageData", "'New Stage' Text"}});
    // These kinds must have nothing nested below them. The two second-level kinds are included, so
    // the nesting ends at that depth on both branches.
    for (const char* leaf : {"GuiContainerData", "GuiQuadData", "GuiSprite2sData", "GuiStageData", "GuiCutsceneData"})
        EXPECT_TRUE(kinds_of(reflection::get_type_by_full_name(leaf)).empty()) << leaf;
}

// The component kind table: number, record and editor label.
std::vector<Kind> component_kinds()
{
    // Rows are found by number, so their order does not matter, but the strings are compared
    // character by character. Spellings such as GuiSetSpriteRorateAlphaData or GuiHideIftrueData
    // have to stay as registered; tidying one here alone makes its row fail. The gaps count too: a
    // type registered at 17, 18 or 26 is reported as extra.
    return {
        {1, "GuiSetTextToValueData", "set text"},
        {2, "GuiOneChildByPlayerData", "one child by player"},
        {3, "GuiSetSpriteFillData", "set sprite fill"},
        {4, "GuiOneChildByMenuEntryData", "one child by menu entry"},
        {5, "GuiStretchedSpriteData", "stretched sprite"},
        {6, "GuiSetColorData", "set color"},
        {7, "GuiHideIfNotSelectedData", "hide if not selected"},
        {8, "GuiSetSpriteToValueData", "set sprite"},
        {9, "GuiHideIfNotCharacterValidatedData", "hide if character is not validated"},
        {10, "GuiSetCharacterToLastHitData", "set character to last hit"},
        {11, "GuiHideIfData", "hide if"},
        {12, "GuiExtraLifeBarsData", "spawn extra life bar"},
        {13, "GuiSetTweenCursorData", "tween cursor"},
        {14, "GuiSetBlockFallData", "falling chunk"},
        {15, "GuiBlinkData", "blink"},
        {16, "GuiSetTimerData", "set timer"},
        {19, "GuiBlinkIfSelectedData", "blink if selected"},
        {20, "GuiOneScrollableChildByMenuEntryData", "one scrollable child by menu entry"},
        {21, "GuiScissorData", "Scissor"},
        {22, "GuiNodeSpawnerData", "Gui Node Spawner"},
        {23, "GuiPlayerNodeData", "Gui Player Nodes"},
        {24, "GuiHideIfUnassignedData", "hide if controller is unassigned"},
        {25, "GuiColorSwitchData", "Color Switch"},
        {27, "GuiSpinnerData", "Gui spinner"},
        {29, "GuiHideIftrueData", "hide if true"},
        {30, "GuiShowDisplayableNameData", "Show Machine Id Displayable Name"},
        {31, "GuiHideIfNotValidatedData", "hide if not validated"},
        {34, "GuiHideIfFalseData", "hide if false"},
        {36, "GuiXOffsetWithStarIdData", "X offset with star id"},
        {37, "GuiChallengeStarColorData", "Challenge star color"},
        {40, "GuiMultiSpriteData", "Multi sprite (cycling)"},
        {41, "GuiHighlightIfSelectedData", "Highlight if selected"},
        {45, "GuiSetColorIfSelectedData", "Set color if selected"},
        {47, "GuiAnimatedSpriteSpawnerData", "Animated sprite spawner"},
        {48, "GuiSetAnimatedSpriteForPlayerSelectionData", "set sprite for character selection"},
        {50, "GuiSetPlayerNumberTextData", "Set player number text"},
        {52, "GuiSetColorIfMenuEntryIsSelectedData", "Set menu entry color"},
        {53, "GuiSetPlayerSlotContextData", "Set player slot context"},
        {54, "GuiSetPositionWithPlayerCountData", "Set position with player count"},
        {55, "GuiSetLeaderboardContextData", "Set leaderboard context"},
        {56, "GuiSetLeaderboardEntryInfoData", "Set leaderboard entry info"},
        {57, "GuiHighlightIfLeaderboardIdMatchData", "Highlight if leaderboard id match"},
        {58, "GuiSetAvatarTextureData", "Set avatar texture"},
        {59, "GuiMovestarsData", "spawn move stars"},
        {60, "GuiOneChildPerBossData", "one child per boss"},
        {61, "GuiSetCutsceneFrameData", "set cutscene frame"},
        {62, "GuiYOffsetToPlayfieldData", "Y offset to playfield"},
        {63, "GuiScaleWithValueData", "Scale with value"},
        {64, "GuiShowOnEventData", "show on event"},
        {65, "GuiHideIfVisibleData", "hide if visible"},
        {66, "GuiHighlightOnValueChangeData", "Highlight on value change"},
        {67, "GuiSetColorToCharSelectionData", "Set color to character selection"},
        {68, "GuiHighlightOnValidationData", "Highlight on validation"},
        {69, "GuiOffsetWithValueData", "Offset with value"},
        {70, "GuiSetOffsetWithMultiSelectData", "X offset with multiselect"},
        {73, "GuiHideIfValueData", "hide if value"},
        {74, "GuiWiggleData", "Wiggle"},
        {75, "GuiPlayToKeyData", "Play to Key"},
        {76, "GuiAddedScoreData", "set added score"},
        {77, "GuiSetLockedTextData", "set locked text"},
        {78, "GuiForceTextLanguageData", "force text language"},
        {79, "GuiBlinkIfValueData", "blink if value"},
        {80, "GuiSetButtonData", "set button"},
        {81, "GuiSetColorToControllerData", "Set color to controller"},
        {82, "GuiSetControllerData", "Set controller Id"},
        {83, "GuiSetButtonFromMenuentryData", "set button from MenuEntry"},
        {84, "GuiSetSpriteRorateAlphaData", "set sprite rotate alpha"},
        {85, "GuiSetScaleIn4PData", "set scale in 4P"},
        {86, "GuiFlipXData", "Flip X"},
        {87, "GuiSetCharacterToBossData", "Set character to boss"},
        {88, "GuiMultiTextData", "multitext"},
        {89, "GuiOneChildPerObjectiveData", "one child per objective"},
        {90, "GuiOneChildPerCommandData", "one child per command"},
        {91, "GuiSetColorToBestComboData", "set color to best combo"},
        {92, "GuiOneChildByBonusData", "one child by bonus"},
        {93, "GuiSetMenuEntryToSubMenuEntryData", "Set menu entry to submenu entry"},
        {94, "GuiMultiChildrenData", "multi children"},
    };
}

TEST_F(GuiRegistry, ComponentKinds)
{
    const Type* root = type_of<GuiComponentData>();
    EXPECT_TRUE(root->isAbstract);
    // Components form a single level, so the root serves as parent and root alike.
    expect_kinds(root, root, component_kinds());
    // The leaf check takes its types from the registry and not from the table, so a kind added
    // later is covered without being named here.
    for (const auto& [number, type] : kinds_of(root)) EXPECT_TRUE(kinds_of(type).empty()) << type->fullName.str();
}

TEST_F(GuiRegistry, InsertableAndKeyframeKinds)
{
    // Neither family expects labels, so the rows leave them empty. The plus sign in a full name
    // separates a nested type from the type around it.
    const Type* insertable = type_of<GuiTextData::Insertable>();
    expect_kinds(insertable, insertable,
                 {{1, "GuiTextData+Insertable+Sprite", ""}, {2, "GuiTextData+Insertable+Button", ""}});
    const Type* keyframe = type_of<GuiCutsceneData::Keyframe>();
    // Numbers 1 and 5 have no row, so a keyframe kind registered at either would fail as extra.
    expect_kinds(keyframe, keyframe,
                 {{2, "GuiCutsceneData+Keyframe+Offset", ""},
                  {3, "GuiCutsceneData+Keyframe+Color", ""},
                  {4, "GuiCutsceneData+Keyframe+Scale", ""},
                  {6, "GuiCutsceneData+Keyframe+Cursor", ""}});
}

// The persisted roots of the GUI records, fonts and localisation: each has a
// writer and reader of its own in the type model.
TEST_F(GuiRegistry, RootsOfTheirOwn)
{
    const char* roots[] = {
        "GuiComponentData", "GuiCutsceneData+CutsceneTrack", "GuiCutsceneData+Keyframe",
        "GuiMultiChildrenData+LayoutEnum", "GuiNodeData", "GuiOneChildByMenuEntryData+LayoutEnum",
        "GuiStageData+AnimStyleEnum", "GuiTextData+Insertable", "GuiTextData+Pattern", "GuiTextData+TextFx",
        "GuiValueEnum", "LocalizationData", "MetaFont", "MetaFont+LocalFont_s", "SpriteFontProxy",
        "GuiColorSwitchData+ColorState", "GuiHideIfData+ConditionEnum",
        "GuiHideIfValueData+Condition", "GuiHideIfValueData+ConditionEnum", "GuiHighlightIfSelectedData+SelectionStyle_s",
        "GuiSetLeaderboardContextData+LeaderboardItem_s", "GuiSetTweenCursorData+waitEventEnum",
    };
    // Guards the list itself: a name dropped by accident would otherwise just leave one root
    // unchecked.
    EXPECT_EQ(std::size(roots), 22u);
    for (const Type* root : {type_of<GuiNodeData>(), type_of<GuiComponentData>(), type_of<GuiTextData::Insertable>(),
                             type_of<GuiCutsceneData::Keyframe>()})
        EXPECT_TRUE(root->wire.strictKinds) << root->fullName.str();
    // Gathers the keys seen so far, to show that no two roots share one.
    std::set<int32_t> keys;
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const Type* type = reflection::get_type_by_full_name(root);
        // Fatal, because the type is dereferenced right below; a name the registry does not know
        // ends the test here.
        ASSERT_NE(type, nullptr);
        // Enums are accepted by their kind alone, while other types must be marked as a root.
        EXPECT_TRUE(type->kind == TypeKind::Enum || type->protoRoot);
        const int32_t key = StandaloneTypeModel::GetKeyImpl(type);
        EXPECT_GE(key, 0);
        // Inserting a key that is already present yields false, so a root that dispatches to
        // another listed root's key fails here even though its key is not negative.
        EXPECT_TRUE(keys.insert(key).second);
    }
}

}  // namespace
