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

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class GuiRegistry : public schema_checks::SchemaRecords {};

struct Kind {
    int32_t number;
    std::string fullName;
    std::string label;  // empty: no label
    bool required = true;  // declared by now; the others may not be yet
};

// The registered kinds whose parts nest directly in the level `parent`, by number.
std::map<int32_t, const Type*> kinds_of(const Type* parent)
{
    std::map<int32_t, const Type*> kinds;
    for (const Type* type : reflection::get_all_types_array())
        if (type->baseType == parent && type->subclassTag > 0) {
            EXPECT_TRUE(kinds.emplace(type->subclassTag, type).second) << "number taken twice: " << type->subclassTag;
        }
    return kinds;
}

void expect_kinds(const Type* parent, const Type* root, const std::vector<Kind>& table)
{
    SCOPED_TRACE(parent->fullName.str());
    const std::map<int32_t, const Type*> registered = kinds_of(parent);
    std::set<int32_t> listed;
    for (const Kind& kind : table) {
        SCOPED_TRACE(kind.fullName);
        listed.insert(kind.number);
        const auto found = registered.find(kind.number);
        if (found == registered.end()) {
            EXPECT_FALSE(kind.required) << "missing kind";
            continue;
        }
        const Type* type = found->second;
        EXPECT_EQ(type->fullName.str(), kind.fullName);
        EXPECT_EQ(type->label.is_null() ? std::string() : type->label.str(), kind.label);
        EXPECT_TRUE(type->isLevel);
        EXPECT_EQ(StandaloneTypeModel::GetKeyImpl(type), StandaloneTypeModel::GetKeyImpl(root));
    }
    for (const auto& [number, type] : registered)
        EXPECT_TRUE(listed.count(number)) << "extra kind " << type->fullName.str() << " at " << number;
}

TEST_F(GuiRegistry, NodeKinds)
{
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
    expect_kinds(reflection::get_type_by_full_name("GuiSpriteData"), root, {{10, "GuiSprite2sData", "Sprite (2-slice)"}});
    expect_kinds(reflection::get_type_by_full_name("GuiTextData"), root, {{12, "GuiStageData", "'New Stage' Text"}});
    for (const char* leaf : {"GuiContainerData", "GuiQuadData", "GuiSprite2sData", "GuiStageData", "GuiCutsceneData"})
        EXPECT_TRUE(kinds_of(reflection::get_type_by_full_name(leaf)).empty()) << leaf;
}

TEST_F(GuiRegistry, ComponentKinds)
{
    const Type* root = type_of<GuiComponentData>();
    EXPECT_TRUE(root->isAbstract);
    expect_kinds(root, root, {
        {1, "GuiSetTextToValueData", "set text", true},
        {2, "GuiOneChildByPlayerData", "one child by player", true},
        {3, "GuiSetSpriteFillData", "set sprite fill", true},
        {4, "GuiOneChildByMenuEntryData", "one child by menu entry", true},
        {5, "GuiStretchedSpriteData", "stretched sprite", true},
        {6, "GuiSetColorData", "set color", false},
        {7, "GuiHideIfNotSelectedData", "hide if not selected", false},
        {8, "GuiSetSpriteToValueData", "set sprite", true},
        {9, "GuiHideIfNotCharacterValidatedData", "hide if character is not validated", false},
        {10, "GuiSetCharacterToLastHitData", "set character to last hit", false},
        {11, "GuiHideIfData", "hide if", false},
        {12, "GuiExtraLifeBarsData", "spawn extra life bar", true},
        {13, "GuiSetTweenCursorData", "tween cursor", false},
        {14, "GuiSetBlockFallData", "falling chunk", false},
        {15, "GuiBlinkData", "blink", false},
        {16, "GuiSetTimerData", "set timer", true},
        {19, "GuiBlinkIfSelectedData", "blink if selected", false},
        {20, "GuiOneScrollableChildByMenuEntryData", "one scrollable child by menu entry", true},
        {21, "GuiScissorData", "Scissor", false},
        {22, "GuiNodeSpawnerData", "Gui Node Spawner", true},
        {23, "GuiPlayerNodeData", "Gui Player Nodes", true},
        {24, "GuiHideIfUnassignedData", "hide if controller is unassigned", false},
        {25, "GuiColorSwitchData", "Color Switch", false},
        {27, "GuiSpinnerData", "Gui spinner", false},
        {29, "GuiHideIftrueData", "hide if true", false},
        {30, "GuiShowDisplayableNameData", "Show Machine Id Displayable Name", true},
        {31, "GuiHideIfNotValidatedData", "hide if not validated", false},
        {34, "GuiHideIfFalseData", "hide if false", false},
        {36, "GuiXOffsetWithStarIdData", "X offset with star id", false},
        {37, "GuiChallengeStarColorData", "Challenge star color", false},
        {40, "GuiMultiSpriteData", "Multi sprite (cycling)", true},
        {41, "GuiHighlightIfSelectedData", "Highlight if selected", false},
        {45, "GuiSetColorIfSelectedData", "Set color if selected", false},
        {47, "GuiAnimatedSpriteSpawnerData", "Animated sprite spawner", true},
        {48, "GuiSetAnimatedSpriteForPlayerSelectionData", "set sprite for character selection", true},
        {50, "GuiSetPlayerNumberTextData", "Set player number text", true},
        {52, "GuiSetColorIfMenuEntryIsSelectedData", "Set menu entry color", false},
        {53, "GuiSetPlayerSlotContextData", "Set player slot context", false},
        {54, "GuiSetPositionWithPlayerCountData", "Set position with player count", false},
        {55, "GuiSetLeaderboardContextData", "Set leaderboard context", false},
        {56, "GuiSetLeaderboardEntryInfoData", "Set leaderboard entry info", false},
        {57, "GuiHighlightIfLeaderboardIdMatchData", "Highlight if leaderboard id match", false},
        {58, "GuiSetAvatarTextureData", "Set avatar texture", true},
        {59, "GuiMovestarsData", "spawn move stars", true},
        {60, "GuiOneChildPerBossData", "one child per boss", true},
        {61, "GuiSetCutsceneFrameData", "set cutscene frame", true},
        {62, "GuiYOffsetToPlayfieldData", "Y offset to playfield", false},
        {63, "GuiScaleWithValueData", "Scale with value", false},
        {64, "GuiShowOnEventData", "show on event", false},
        {65, "GuiHideIfVisibleData", "hide if visible", false},
        {66, "GuiHighlightOnValueChangeData", "Highlight on value change", false},
        {67, "GuiSetColorToCharSelectionData", "Set color to character selection", false},
        {68, "GuiHighlightOnValidationData", "Highlight on validation", false},
        {69, "GuiOffsetWithValueData", "Offset with value", false},
        {70, "GuiSetOffsetWithMultiSelectData", "X offset with multiselect", false},
        {73, "GuiHideIfValueData", "hide if value", false},
        {74, "GuiWiggleData", "Wiggle", false},
        {75, "GuiPlayToKeyData", "Play to Key", false},
        {76, "GuiAddedScoreData", "set added score", false},
        {77, "GuiSetLockedTextData", "set locked text", true},
        {78, "GuiForceTextLanguageData", "force text language", true},
        {79, "GuiBlinkIfValueData", "blink if value", false},
        {80, "GuiSetButtonData", "set button", true},
        {81, "GuiSetColorToControllerData", "Set color to controller", false},
        {82, "GuiSetControllerData", "Set controller Id", false},
        {83, "GuiSetButtonFromMenuentryData", "set button from MenuEntry", true},
        {84, "GuiSetSpriteRorateAlphaData", "set sprite rotate alpha", true},
        {85, "GuiSetScaleIn4PData", "set scale in 4P", false},
        {86, "GuiFlipXData", "Flip X", false},
        {87, "GuiSetCharacterToBossData", "Set character to boss", false},
        {88, "GuiMultiTextData", "multitext", true},
        {89, "GuiOneChildPerObjectiveData", "one child per objective", true},
        {90, "GuiOneChildPerCommandData", "one child per command", true},
        {91, "GuiSetColorToBestComboData", "set color to best combo", false},
        {92, "GuiOneChildByBonusData", "one child by bonus", true},
        {93, "GuiSetMenuEntryToSubMenuEntryData", "Set menu entry to submenu entry", false},
        {94, "GuiMultiChildrenData", "multi children", true},
    });
    for (const auto& [number, type] : kinds_of(root)) EXPECT_TRUE(kinds_of(type).empty()) << type->fullName.str();
}

TEST_F(GuiRegistry, InsertableAndKeyframeKinds)
{
    const Type* insertable = type_of<GuiTextData::Insertable>();
    expect_kinds(insertable, insertable,
                 {{1, "GuiTextData+Insertable+Sprite", ""}, {2, "GuiTextData+Insertable+Button", ""}});
    const Type* keyframe = type_of<GuiCutsceneData::Keyframe>();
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
    };
    std::set<int32_t> keys;
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const Type* type = reflection::get_type_by_full_name(root);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->kind == TypeKind::Enum || type->protoRoot);
        const int32_t key = StandaloneTypeModel::GetKeyImpl(type);
        EXPECT_GE(key, 0);
        EXPECT_TRUE(keys.insert(key).second);
    }
}

}  // namespace
