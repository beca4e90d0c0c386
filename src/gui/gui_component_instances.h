#pragma once
// The run-time component kinds: one per GuiComponentData kind, named after
// it (GuiHideIftrueData makes GuiHideIfTrueInstance). Each derives from
// GuiComponentInstanceBase<T> (T its data kind; no level of its own,
// gui/gui_component_instance.h) and is a kind part of the
// GuiComponentInstance message under the same number as its data kind
// (schema/gui/gui_component_data.h). Fourteen kinds persist members, mostly
// the node instances they build for their children (whole GuiNodeInstance
// messages); the rest is run-time state that is never persisted, copied or
// compared. Reached through the type model's dispatch alone. Kinds whose
// behaviour comes with their own family are made and bound, and do nothing
// in their hooks until then.

#include "core/array.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/display_language.h"

#include <cstdint>
#include <limits>
#include <memory>

class GuiSetTextToValueInstance : public GuiComponentInstanceBase<GuiSetTextToValueData> {
public:
    // The change key last turned into text; the smallest value makes the first update set the text.
    int32_t previousValueForChangeCheck = std::numeric_limits<int32_t>::min();
};
KEX_SUBCLASS(GuiSetTextToValueInstance, GuiComponentInstanceBase<GuiSetTextToValueData>, 1,
    KEX_FIELD(1, previousValueForChangeCheck))

class GuiOneChildByPlayerInstance : public GuiComponentInstanceBase<GuiOneChildByPlayerData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> childArray;

    // The one kind whose children the node's dynamic child list shows.
    const NodeArray& DynamicChildArray() const override { return childArray.is_null() ? emptyChildArray() : childArray; }
};
KEX_SUBCLASS(GuiOneChildByPlayerInstance, GuiComponentInstanceBase<GuiOneChildByPlayerData>, 2,
    KEX_FIELD(1, childArray))

class GuiSetSpriteFillInstance : public GuiComponentInstanceBase<GuiSetSpriteFillData> {};
KEX_SUBCLASS(GuiSetSpriteFillInstance, GuiComponentInstanceBase<GuiSetSpriteFillData>, 3)

class GuiOneChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Negative: the data's sub-menu id.
    int32_t subMenuOverride = -1;
};
KEX_SUBCLASS(GuiOneChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneChildByMenuEntryData>, 4,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, subMenuOverride))

class GuiStretchedSpriteInstance : public GuiComponentInstanceBase<GuiStretchedSpriteData> {};
KEX_SUBCLASS(GuiStretchedSpriteInstance, GuiComponentInstanceBase<GuiStretchedSpriteData>, 5)

class GuiSetColorInstance : public GuiComponentInstanceBase<GuiSetColorData> {};
KEX_SUBCLASS(GuiSetColorInstance, GuiComponentInstanceBase<GuiSetColorData>, 6)

class GuiHideIfNotSelectedInstance : public GuiComponentInstanceBase<GuiHideIfNotSelectedData> {};
KEX_SUBCLASS(GuiHideIfNotSelectedInstance, GuiComponentInstanceBase<GuiHideIfNotSelectedData>, 7)

class GuiSetSpriteToValueInstance : public GuiComponentInstanceBase<GuiSetSpriteToValueData> {};
KEX_SUBCLASS(GuiSetSpriteToValueInstance, GuiComponentInstanceBase<GuiSetSpriteToValueData>, 8)

class GuiHideIfNotCharacterValidatedInstance : public GuiComponentInstanceBase<GuiHideIfNotCharacterValidatedData> {};
KEX_SUBCLASS(GuiHideIfNotCharacterValidatedInstance, GuiComponentInstanceBase<GuiHideIfNotCharacterValidatedData>, 9)

class GuiSetCharacterToLastHitInstance : public GuiComponentInstanceBase<GuiSetCharacterToLastHitData> {};
KEX_SUBCLASS(GuiSetCharacterToLastHitInstance, GuiComponentInstanceBase<GuiSetCharacterToLastHitData>, 10)

class GuiHideIfInstance : public GuiComponentInstanceBase<GuiHideIfData> {};
KEX_SUBCLASS(GuiHideIfInstance, GuiComponentInstanceBase<GuiHideIfData>, 11)

class GuiExtraLifeBarsInstance : public GuiComponentInstanceBase<GuiExtraLifeBarsData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiExtraLifeBarsInstance, GuiComponentInstanceBase<GuiExtraLifeBarsData>, 12,
    KEX_FIELD(1, instanceArray))

class GuiSetTweenCursorInstance : public GuiComponentInstanceBase<GuiSetTweenCursorData> {};
KEX_SUBCLASS(GuiSetTweenCursorInstance, GuiComponentInstanceBase<GuiSetTweenCursorData>, 13)

class GuiSetBlockFallInstance : public GuiComponentInstanceBase<GuiSetBlockFallData> {};
KEX_SUBCLASS(GuiSetBlockFallInstance, GuiComponentInstanceBase<GuiSetBlockFallData>, 14)

class GuiBlinkInstance : public GuiComponentInstanceBase<GuiBlinkData> {};
KEX_SUBCLASS(GuiBlinkInstance, GuiComponentInstanceBase<GuiBlinkData>, 15)

class GuiSetTimerInstance : public GuiComponentInstanceBase<GuiSetTimerData> {};
KEX_SUBCLASS(GuiSetTimerInstance, GuiComponentInstanceBase<GuiSetTimerData>, 16)

class GuiBlinkIfSelectedInstance : public GuiComponentInstanceBase<GuiBlinkIfSelectedData> {};
KEX_SUBCLASS(GuiBlinkIfSelectedInstance, GuiComponentInstanceBase<GuiBlinkIfSelectedData>, 19)

class GuiOneScrollableChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneScrollableChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData>, 20,
    KEX_FIELD(1, instanceArray))

class GuiScissorInstance : public GuiComponentInstanceBase<GuiScissorData> {};
KEX_SUBCLASS(GuiScissorInstance, GuiComponentInstanceBase<GuiScissorData>, 21)

class GuiNodeSpawnerInstance : public GuiComponentInstanceBase<GuiNodeSpawnerData> {
public:
    std::shared_ptr<GuiNodeInstance> instance;
};
KEX_SUBCLASS(GuiNodeSpawnerInstance, GuiComponentInstanceBase<GuiNodeSpawnerData>, 22,
    KEX_FIELD(1, instance))

class GuiPlayerNodeInstance : public GuiComponentInstanceBase<GuiPlayerNodeData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiPlayerNodeInstance, GuiComponentInstanceBase<GuiPlayerNodeData>, 23,
    KEX_FIELD(1, instanceArray))

class GuiHideIfUnassignedInstance : public GuiComponentInstanceBase<GuiHideIfUnassignedData> {};
KEX_SUBCLASS(GuiHideIfUnassignedInstance, GuiComponentInstanceBase<GuiHideIfUnassignedData>, 24)

class GuiColorSwitchInstance : public GuiComponentInstanceBase<GuiColorSwitchData> {};
KEX_SUBCLASS(GuiColorSwitchInstance, GuiComponentInstanceBase<GuiColorSwitchData>, 25)

class GuiSpinnerInstance : public GuiComponentInstanceBase<GuiSpinnerData> {};
KEX_SUBCLASS(GuiSpinnerInstance, GuiComponentInstanceBase<GuiSpinnerData>, 27)

class GuiHideIfTrueInstance : public GuiComponentInstanceBase<GuiHideIftrueData> {};
KEX_SUBCLASS(GuiHideIfTrueInstance, GuiComponentInstanceBase<GuiHideIftrueData>, 29)

class GuiShowDisplayableNameInstance : public GuiComponentInstanceBase<GuiShowDisplayableNameData> {};
KEX_SUBCLASS(GuiShowDisplayableNameInstance, GuiComponentInstanceBase<GuiShowDisplayableNameData>, 30)

class GuiHideIfNotValidatedInstance : public GuiComponentInstanceBase<GuiHideIfNotValidatedData> {};
KEX_SUBCLASS(GuiHideIfNotValidatedInstance, GuiComponentInstanceBase<GuiHideIfNotValidatedData>, 31)

class GuiHideIfFalseInstance : public GuiComponentInstanceBase<GuiHideIfFalseData> {};
KEX_SUBCLASS(GuiHideIfFalseInstance, GuiComponentInstanceBase<GuiHideIfFalseData>, 34)

class GuiXOffsetWithStarIdInstance : public GuiComponentInstanceBase<GuiXOffsetWithStarIdData> {};
KEX_SUBCLASS(GuiXOffsetWithStarIdInstance, GuiComponentInstanceBase<GuiXOffsetWithStarIdData>, 36)

class GuiChallengeStarColorInstance : public GuiComponentInstanceBase<GuiChallengeStarColorData> {};
KEX_SUBCLASS(GuiChallengeStarColorInstance, GuiComponentInstanceBase<GuiChallengeStarColorData>, 37)

class GuiMultiSpriteInstance : public GuiComponentInstanceBase<GuiMultiSpriteData> {};
KEX_SUBCLASS(GuiMultiSpriteInstance, GuiComponentInstanceBase<GuiMultiSpriteData>, 40)

class GuiHighlightIfSelectedInstance : public GuiComponentInstanceBase<GuiHighlightIfSelectedData> {};
KEX_SUBCLASS(GuiHighlightIfSelectedInstance, GuiComponentInstanceBase<GuiHighlightIfSelectedData>, 41)

class GuiSetColorIfSelectedInstance : public GuiComponentInstanceBase<GuiSetColorIfSelectedData> {};
KEX_SUBCLASS(GuiSetColorIfSelectedInstance, GuiComponentInstanceBase<GuiSetColorIfSelectedData>, 45)

class GuiAnimatedSpriteSpawnerInstance : public GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData> {};
KEX_SUBCLASS(GuiAnimatedSpriteSpawnerInstance, GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData>, 47)

class GuiSetAnimatedSpriteForPlayerSelectionInstance : public GuiComponentInstanceBase<GuiSetAnimatedSpriteForPlayerSelectionData> {};
KEX_SUBCLASS(GuiSetAnimatedSpriteForPlayerSelectionInstance, GuiComponentInstanceBase<GuiSetAnimatedSpriteForPlayerSelectionData>, 48)

class GuiSetPlayerNumberTextInstance : public GuiComponentInstanceBase<GuiSetPlayerNumberTextData> {};
KEX_SUBCLASS(GuiSetPlayerNumberTextInstance, GuiComponentInstanceBase<GuiSetPlayerNumberTextData>, 50)

class GuiSetColorIfMenuEntryIsSelectedInstance : public GuiComponentInstanceBase<GuiSetColorIfMenuEntryIsSelectedData> {};
KEX_SUBCLASS(GuiSetColorIfMenuEntryIsSelectedInstance, GuiComponentInstanceBase<GuiSetColorIfMenuEntryIsSelectedData>, 52)

class GuiSetPlayerSlotContextInstance : public GuiComponentInstanceBase<GuiSetPlayerSlotContextData> {};
KEX_SUBCLASS(GuiSetPlayerSlotContextInstance, GuiComponentInstanceBase<GuiSetPlayerSlotContextData>, 53)

class GuiSetPositionWithPlayerCountInstance : public GuiComponentInstanceBase<GuiSetPositionWithPlayerCountData> {};
KEX_SUBCLASS(GuiSetPositionWithPlayerCountInstance, GuiComponentInstanceBase<GuiSetPositionWithPlayerCountData>, 54)

class GuiSetLeaderboardContextInstance : public GuiComponentInstanceBase<GuiSetLeaderboardContextData> {};
KEX_SUBCLASS(GuiSetLeaderboardContextInstance, GuiComponentInstanceBase<GuiSetLeaderboardContextData>, 55)

class GuiSetLeaderboardEntryInfoInstance : public GuiComponentInstanceBase<GuiSetLeaderboardEntryInfoData> {};
KEX_SUBCLASS(GuiSetLeaderboardEntryInfoInstance, GuiComponentInstanceBase<GuiSetLeaderboardEntryInfoData>, 56)

class GuiHighlightIfLeaderboardIdMatchInstance : public GuiComponentInstanceBase<GuiHighlightIfLeaderboardIdMatchData> {};
KEX_SUBCLASS(GuiHighlightIfLeaderboardIdMatchInstance, GuiComponentInstanceBase<GuiHighlightIfLeaderboardIdMatchData>, 57)

class GuiSetAvatarTextureInstance : public GuiComponentInstanceBase<GuiSetAvatarTextureData> {};
KEX_SUBCLASS(GuiSetAvatarTextureInstance, GuiComponentInstanceBase<GuiSetAvatarTextureData>, 58)

class GuiMovestarsInstance : public GuiComponentInstanceBase<GuiMovestarsData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // The star amount shown, moving toward the real amount.
    float tweenedValue = 0.0f;
};
KEX_SUBCLASS(GuiMovestarsInstance, GuiComponentInstanceBase<GuiMovestarsData>, 59,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, tweenedValue))

class GuiOneChildPerBossInstance : public GuiComponentInstanceBase<GuiOneChildPerBossData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerBossInstance, GuiComponentInstanceBase<GuiOneChildPerBossData>, 60,
    KEX_FIELD(1, instanceArray))

class GuiSetCutsceneFrameInstance : public GuiComponentInstanceBase<GuiSetCutsceneFrameData> {};
KEX_SUBCLASS(GuiSetCutsceneFrameInstance, GuiComponentInstanceBase<GuiSetCutsceneFrameData>, 61)

class GuiYOffsetToPlayfieldInstance : public GuiComponentInstanceBase<GuiYOffsetToPlayfieldData> {};
KEX_SUBCLASS(GuiYOffsetToPlayfieldInstance, GuiComponentInstanceBase<GuiYOffsetToPlayfieldData>, 62)

class GuiScaleWithValueInstance : public GuiComponentInstanceBase<GuiScaleWithValueData> {};
KEX_SUBCLASS(GuiScaleWithValueInstance, GuiComponentInstanceBase<GuiScaleWithValueData>, 63)

class GuiShowOnEventInstance : public GuiComponentInstanceBase<GuiShowOnEventData> {};
KEX_SUBCLASS(GuiShowOnEventInstance, GuiComponentInstanceBase<GuiShowOnEventData>, 64)

class GuiHideIfVisibleInstance : public GuiComponentInstanceBase<GuiHideIfVisibleData> {};
KEX_SUBCLASS(GuiHideIfVisibleInstance, GuiComponentInstanceBase<GuiHideIfVisibleData>, 65)

class GuiHighlightOnValueChangeInstance : public GuiComponentInstanceBase<GuiHighlightOnValueChangeData> {};
KEX_SUBCLASS(GuiHighlightOnValueChangeInstance, GuiComponentInstanceBase<GuiHighlightOnValueChangeData>, 66)

class GuiSetColorToCharSelectionInstance : public GuiComponentInstanceBase<GuiSetColorToCharSelectionData> {};
KEX_SUBCLASS(GuiSetColorToCharSelectionInstance, GuiComponentInstanceBase<GuiSetColorToCharSelectionData>, 67)

class GuiHighlightOnValidationInstance : public GuiComponentInstanceBase<GuiHighlightOnValidationData> {};
KEX_SUBCLASS(GuiHighlightOnValidationInstance, GuiComponentInstanceBase<GuiHighlightOnValidationData>, 68)

class GuiOffsetWithValueInstance : public GuiComponentInstanceBase<GuiOffsetWithValueData> {};
KEX_SUBCLASS(GuiOffsetWithValueInstance, GuiComponentInstanceBase<GuiOffsetWithValueData>, 69)

class GuiSetOffsetWithMultiSelectInstance : public GuiComponentInstanceBase<GuiSetOffsetWithMultiSelectData> {};
KEX_SUBCLASS(GuiSetOffsetWithMultiSelectInstance, GuiComponentInstanceBase<GuiSetOffsetWithMultiSelectData>, 70)

class GuiHideIfValueInstance : public GuiComponentInstanceBase<GuiHideIfValueData> {};
KEX_SUBCLASS(GuiHideIfValueInstance, GuiComponentInstanceBase<GuiHideIfValueData>, 73)

class GuiWiggleInstance : public GuiComponentInstanceBase<GuiWiggleData> {};
KEX_SUBCLASS(GuiWiggleInstance, GuiComponentInstanceBase<GuiWiggleData>, 74)

class GuiPlayToKeyInstance : public GuiComponentInstanceBase<GuiPlayToKeyData> {};
KEX_SUBCLASS(GuiPlayToKeyInstance, GuiComponentInstanceBase<GuiPlayToKeyData>, 75)

class GuiAddedScoreInstance : public GuiComponentInstanceBase<GuiAddedScoreData> {};
KEX_SUBCLASS(GuiAddedScoreInstance, GuiComponentInstanceBase<GuiAddedScoreData>, 76)

class GuiSetLockedTextInstance : public GuiComponentInstanceBase<GuiSetLockedTextData> {};
KEX_SUBCLASS(GuiSetLockedTextInstance, GuiComponentInstanceBase<GuiSetLockedTextData>, 77)

// Draws its node and the node's subtree in the language of the current menu
// entry (none without one: texts then come from "en"). The language is
// forced through display_language, never written to the settings; the
// node's draw puts the previous state back even when a draw throws.
class GuiForceTextLanguageInstance : public GuiComponentInstanceBase<GuiForceTextLanguageData> {
public:
    display_language::State lastUsedLanguage;
    String forcedLanguage;

protected:
    void internal_update(const GuiForceTextLanguageData& data) override;
    void internal_predraw(const GuiForceTextLanguageData* data, DrawingContext_s context) override;
    void internal_postdraw(const GuiForceTextLanguageData* data, DrawingContext_s context) override;
};
KEX_SUBCLASS(GuiForceTextLanguageInstance, GuiComponentInstanceBase<GuiForceTextLanguageData>, 78)

class GuiBlinkIfValueInstance : public GuiComponentInstanceBase<GuiBlinkIfValueData> {};
KEX_SUBCLASS(GuiBlinkIfValueInstance, GuiComponentInstanceBase<GuiBlinkIfValueData>, 79)

class GuiSetButtonInstance : public GuiComponentInstanceBase<GuiSetButtonData> {};
KEX_SUBCLASS(GuiSetButtonInstance, GuiComponentInstanceBase<GuiSetButtonData>, 80)

class GuiSetColorToControllerInstance : public GuiComponentInstanceBase<GuiSetColorToControllerData> {};
KEX_SUBCLASS(GuiSetColorToControllerInstance, GuiComponentInstanceBase<GuiSetColorToControllerData>, 81)

class GuiSetControllerInstance : public GuiComponentInstanceBase<GuiSetControllerData> {};
KEX_SUBCLASS(GuiSetControllerInstance, GuiComponentInstanceBase<GuiSetControllerData>, 82)

class GuiSetButtonFromMenuentryInstance : public GuiComponentInstanceBase<GuiSetButtonFromMenuentryData> {};
KEX_SUBCLASS(GuiSetButtonFromMenuentryInstance, GuiComponentInstanceBase<GuiSetButtonFromMenuentryData>, 83)

class GuiSetSpriteRorateAlphaInstance : public GuiComponentInstanceBase<GuiSetSpriteRorateAlphaData> {};
KEX_SUBCLASS(GuiSetSpriteRorateAlphaInstance, GuiComponentInstanceBase<GuiSetSpriteRorateAlphaData>, 84)

class GuiSetScaleIn4PInstance : public GuiComponentInstanceBase<GuiSetScaleIn4PData> {};
KEX_SUBCLASS(GuiSetScaleIn4PInstance, GuiComponentInstanceBase<GuiSetScaleIn4PData>, 85)

class GuiFlipXInstance : public GuiComponentInstanceBase<GuiFlipXData> {};
KEX_SUBCLASS(GuiFlipXInstance, GuiComponentInstanceBase<GuiFlipXData>, 86)

class GuiSetCharacterToBossInstance : public GuiComponentInstanceBase<GuiSetCharacterToBossData> {};
KEX_SUBCLASS(GuiSetCharacterToBossInstance, GuiComponentInstanceBase<GuiSetCharacterToBossData>, 87)

// Updates and draws the node instances it holds (filled only when the
// record is read back or copied), each at the context's position plus the
// context's scale times its own position. Each instance is updated with its
// own record and no parent.
class GuiMultiTextInstance : public GuiComponentInstanceBase<GuiMultiTextData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Position of each instance, same index, in the node's unscaled space.
    Array<Vec2> instancePosArray;

protected:
    void internal_update(const GuiMultiTextData& data) override;
    void internal_draw(const GuiMultiTextData* data, DrawingContext_s context) override;
};
KEX_SUBCLASS(GuiMultiTextInstance, GuiComponentInstanceBase<GuiMultiTextData>, 88,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, instancePosArray))

class GuiOneChildPerObjectiveInstance : public GuiComponentInstanceBase<GuiOneChildPerObjectiveData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerObjectiveInstance, GuiComponentInstanceBase<GuiOneChildPerObjectiveData>, 89,
    KEX_FIELD(1, instanceArray))

class GuiOneChildPerCommandInstance : public GuiComponentInstanceBase<GuiOneChildPerCommandData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerCommandInstance, GuiComponentInstanceBase<GuiOneChildPerCommandData>, 90,
    KEX_FIELD(1, instanceArray))

class GuiSetColorToBestComboInstance : public GuiComponentInstanceBase<GuiSetColorToBestComboData> {};
KEX_SUBCLASS(GuiSetColorToBestComboInstance, GuiComponentInstanceBase<GuiSetColorToBestComboData>, 91)

class GuiOneChildByBonusInstance : public GuiComponentInstanceBase<GuiOneChildByBonusData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildByBonusInstance, GuiComponentInstanceBase<GuiOneChildByBonusData>, 92,
    KEX_FIELD(1, instanceArray))

class GuiSetMenuEntryToSubMenuEntryInstance : public GuiComponentInstanceBase<GuiSetMenuEntryToSubMenuEntryData> {};
KEX_SUBCLASS(GuiSetMenuEntryToSubMenuEntryInstance, GuiComponentInstanceBase<GuiSetMenuEntryToSubMenuEntryData>, 93)

class GuiMultiChildrenInstance : public GuiComponentInstanceBase<GuiMultiChildrenData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Children to show; instanceArray is resized to it.
    int32_t count = 0;
};
KEX_SUBCLASS(GuiMultiChildrenInstance, GuiComponentInstanceBase<GuiMultiChildrenData>, 94,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, count))
