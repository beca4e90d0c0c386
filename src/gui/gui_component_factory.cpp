/*
 * Turns a GUI component record into a new run-time component of the matching kind. A table maps
 * the record's dynamic type to a small maker function, and new_component_instance looks the type
 * up and calls that function. The table is built once and only read afterwards, so calls share no
 * changing state. A kind without a row is an error and raises an exception, so a new record kind
 * needs its row here before any layout can use it.
 */
#include "gui/gui_component_factory.h"

#include "core/exceptions.h"
#include "gui/gui_component_instances.h"
#include "gui/kind_name.h"

#include <typeindex>
#include <unordered_map>

namespace {

using Make = std::shared_ptr<GuiComponentInstance> (*)();

// One maker is instantiated for each run-time kind in the table. All of them have the same
// signature, so their addresses fit the one Make pointer type. The kind must be constructible
// without arguments and derive from GuiComponentInstance; otherwise its row does not compile.
template <class TInstance>
std::shared_ptr<GuiComponentInstance> make()
{
    return std::make_shared<TInstance>();
}

// Data kind to run-time kind: Gui<Name>Data makes Gui<Name>Instance, and
// GuiHideIftrueData makes GuiHideIfTrueInstance. Looked up by the record's
// exact kind; the order decides nothing.
const std::unordered_map<std::type_index, Make>& factory()
{
    // Built on the first call, not at program start, so it does not depend on the order in which
    // other static objects are set up; the language guarantees that the initialisation runs once.
    // The type checks cover only the maker, not the pairing: a row that names the wrong instance
    // for its data still compiles, so check both names when adding one. If a data kind appeared
    // twice, only one of its rows would be kept, without any error.
    static const std::unordered_map<std::type_index, Make> table = {
        {typeid(GuiAddedScoreData), make<GuiAddedScoreInstance>},
        {typeid(GuiAnimatedSpriteSpawnerData), make<GuiAnimatedSpriteSpawnerInstance>},
        {typeid(GuiBlinkData), make<GuiBlinkInstance>},
        {typeid(GuiBlinkIfSelectedData), make<GuiBlinkIfSelectedInstance>},
        {typeid(GuiBlinkIfValueData), make<GuiBlinkIfValueInstance>},
        {typeid(GuiChallengeStarColorData), make<GuiChallengeStarColorInstance>},
        {typeid(GuiColorSwitchData), make<GuiColorSwitchInstance>},
        {typeid(GuiExtraLifeBarsData), make<GuiExtraLifeBarsInstance>},
        {typeid(GuiFlipXData), make<GuiFlipXInstance>},
        {typeid(GuiForceTextLanguageData), make<GuiForceTextLanguageInstance>},
        {typeid(GuiHideIfData), make<GuiHideIfInstance>},
        {typeid(GuiHideIfFalseData), make<GuiHideIfFalseInstance>},
        {typeid(GuiHideIfNotCharacterValidatedData), make<GuiHideIfNotCharacterValidatedInstance>},
        {typeid(GuiHideIfNotSelectedData), make<GuiHideIfNotSelectedInstance>},
        {typeid(GuiHideIfNotValidatedData), make<GuiHideIfNotValidatedInstance>},
        {typeid(GuiHideIfUnassignedData), make<GuiHideIfUnassignedInstance>},
        {typeid(GuiHideIfValueData), make<GuiHideIfValueInstance>},
        {typeid(GuiHideIfVisibleData), make<GuiHideIfVisibleInstance>},
        {typeid(GuiHideIftrueData), make<GuiHideIfTrueInstance>},
        {typeid(GuiHighlightIfLeaderboardIdMatchData), make<GuiHighlightIfLeaderboardIdMatchInstance>},
        {typeid(GuiHighlightIfSelectedData), make<GuiHighlightIfSelectedInstance>},
        {typeid(GuiHighlightOnValidationData), make<GuiHighlightOnValidationInstance>},
        {typeid(GuiHighlightOnValueChangeData), make<GuiHighlightOnValueChangeInstance>},
        {typeid(GuiMovestarsData), make<GuiMovestarsInstance>},
        {typeid(GuiMultiChildrenData), make<GuiMultiChildrenInstance>},
        {typeid(GuiMultiSpriteData), make<GuiMultiSpriteInstance>},
        {typeid(GuiMultiTextData), make<GuiMultiTextInstance>},
        {typeid(GuiNodeSpawnerData), make<GuiNodeSpawnerInstance>},
        {typeid(GuiOffsetWithValueData), make<GuiOffsetWithValueInstance>},
        {typeid(GuiOneChildByBonusData), make<GuiOneChildByBonusInstance>},
        {typeid(GuiOneChildByMenuEntryData), make<GuiOneChildByMenuEntryInstance>},
        {typeid(GuiOneChildByPlayerData), make<GuiOneChildByPlayerInstance>},
        {typeid(GuiOneChildPerBossData), make<GuiOneChildPerBossInstance>},
        {typeid(GuiOneChildPerCommandData), make<GuiOneChildPerCommandInstance>},
        {typeid(GuiOneChildPerObjectiveData), make<GuiOneChildPerObjectiveInstance>},
        {typeid(GuiOneScrollableChildByMenuEntryData), make<GuiOneScrollableChildByMenuEntryInstance>},
        {typeid(GuiPlayToKeyData), make<GuiPlayToKeyInstance>},
        {typeid(GuiPlayerNodeData), make<GuiPlayerNodeInstance>},
        {typeid(GuiScaleWithValueData), make<GuiScaleWithValueInstance>},
        {typeid(GuiScissorData), make<GuiScissorInstance>},
        {typeid(GuiSetAnimatedSpriteForPlayerSelectionData), make<GuiSetAnimatedSpriteForPlayerSelectionInstance>},
        {typeid(GuiSetAvatarTextureData), make<GuiSetAvatarTextureInstance>},
        {typeid(GuiSetBlockFallData), make<GuiSetBlockFallInstance>},
        {typeid(GuiSetButtonData), make<GuiSetButtonInstance>},
        {typeid(GuiSetButtonFromMenuentryData), make<GuiSetButtonFromMenuentryInstance>},
        {typeid(GuiSetCharacterToBossData), make<GuiSetCharacterToBossInstance>},
        {typeid(GuiSetCharacterToLastHitData), make<GuiSetCharacterToLastHitInstance>},
        {typeid(GuiSetColorData), make<GuiSetColorInstance>},
        {typeid(GuiSetColorIfMenuEntryIsSelectedData), make<GuiSetColorIfMenuEntryIsSelectedInstance>},
        {typeid(GuiSetColorIfSelectedData), make<GuiSetColorIfSelectedInstance>},
        {typeid(GuiSetColorToBestComboData), make<GuiSetColorToBestComboInstance>},
        {typeid(GuiSetColorToCharSelectionData), make<GuiSetColorToCharSelectionInstance>},
        {typeid(GuiSetColorToControllerData), make<GuiSetColorToControllerInstance>},
        {typeid(GuiSetControllerData), make<GuiSetControllerInstance>},
        {typeid(GuiSetCutsceneFrameData), make<GuiSetCutsceneFrameInstance>},
        {typeid(GuiSetLeaderboardContextData), make<GuiSetLeaderboardContextInstance>},
        {typeid(GuiSetLeaderboardEntryInfoData), make<GuiSetLeaderboardEntryInfoInstance>},
        {typeid(GuiSetLockedTextData), make<GuiSetLockedTextInstance>},
        {typeid(GuiSetMenuEntryToSubMenuEntryData), make<GuiSetMenuEntryToSubMenuEntryInstance>},
        {typeid(GuiSetOffsetWithMultiSelectData), make<GuiSetOffsetWithMultiSelectInstance>},
        {typeid(GuiSetPlayerNumberTextData), make<GuiSetPlayerNumberTextInstance>},
        {typeid(GuiSetPlayerSlotContextData), make<GuiSetPlayerSlotContextInstance>},
        {typeid(GuiSetPositionWithPlayerCountData), make<GuiSetPositionWithPlayerCountInstance>},
        {typeid(GuiSetScaleIn4PData), make<GuiSetScaleIn4PInstance>},
        {typeid(GuiSetSpriteFillData), make<GuiSetSpriteFillInstance>},
        {typeid(GuiSetSpriteRorateAlphaData), make<GuiSetSpriteRorateAlphaInstance>},
        {typeid(GuiSetSpriteToValueData), make<GuiSetSpriteToValueInstance>},
        {typeid(GuiSetTextToValueData), make<GuiSetTextToValueInstance>},
        {typeid(GuiSetTimerData), make<GuiSetTimerInstance>},
        {typeid(GuiSetTweenCursorData), make<GuiSetTweenCursorInstance>},
        {typeid(GuiShowDisplayableNameData), make<GuiShowDisplayableNameInstance>},
        {typeid(GuiShowOnEventData), make<GuiShowOnEventInstance>},
        {typeid(GuiSpinnerData), make<GuiSpinnerInstance>},
        {typeid(GuiStretchedSpriteData), make<GuiStretchedSpriteInstance>},
        {typeid(GuiWiggleData), make<GuiWiggleInstance>},
        {typeid(GuiXOffsetWithStarIdData), make<GuiXOffsetWithStarIdInstance>},
        {typeid(GuiYOffsetToPlayfieldData), make<GuiYOffsetToPlayfieldInstance>},
    };
    return table;
}

}  // namespace

// The record is used only to choose the kind. Nothing is copied from it and no link to it is
// stored, so the returned component is default-constructed and the caller has to connect it to its
// record and node.
std::shared_ptr<GuiComponentInstance> new_component_instance(const GuiComponentData& data)
{
    // typeid on a reference to a polymorphic type yields the type of the actual object, so a
    // GuiBlinkData passed as GuiComponentData finds the GuiBlinkData row. The match is exact: a
    // class derived from a listed kind does not fall back to its base's row and needs one of its
    // own.
    const auto found = factory().find(typeid(data));
    // Has to come before found is used, since the end iterator has no maker to call. The message
    // carries the kind's name, which tells a maintainer which row the table lacks.
    if (found == factory().end())
        throw InvalidCastException(std::string("A GUI component record of kind ") + kind_name(typeid(data)) +
                                   " makes no run-time component.");
    // Calls the stored function. Each call makes a separate object, so two nodes built from the
    // same record do not share run-time state.
    return found->second();
}
