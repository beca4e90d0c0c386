#pragma once
// The run-time GUI tree's types, for their registration and the files that
// define the component instances' descriptors (one translation unit per
// group keeps each of them small to compile). Every type is in exactly one list.

// The node instances.
#define KEX_GUI_NODE_INSTANCE_TYPES \
    GuiNodeInstance, GuiContainerInstance, GuiSpriteInstance, GuiSprite2sInstance, GuiTextInstance, \
    GuiStageInstance, GuiQuadInstance, GuiCutsceneInstance, GuiAnimatedSpriteInstance, GuiTexturedQuadInstance, \
    GuiButtonFaceInstance, GuiParticleEmitterInstance, GuiMapMarkerInstance, GuiImageSpinnerInstance

// The component root and its kinds other than the child lists.
#define KEX_GUI_COMPONENT_INSTANCE_TYPES \
    GuiComponentInstance, GuiSetTextToValueInstance, GuiSetSpriteFillInstance, GuiStretchedSpriteInstance, \
    GuiSetColorInstance, GuiHideIfNotSelectedInstance, GuiSetSpriteToValueInstance, \
    GuiHideIfNotCharacterValidatedInstance, GuiSetCharacterToLastHitInstance, GuiHideIfInstance, \
    GuiSetTweenCursorInstance, GuiSetBlockFallInstance, GuiBlinkInstance, GuiSetTimerInstance, \
    GuiBlinkIfSelectedInstance, GuiScissorInstance, GuiHideIfUnassignedInstance, GuiColorSwitchInstance, \
    GuiSpinnerInstance, GuiHideIfTrueInstance, GuiShowDisplayableNameInstance, GuiHideIfNotValidatedInstance, \
    GuiHideIfFalseInstance, GuiXOffsetWithStarIdInstance, GuiChallengeStarColorInstance, GuiMultiSpriteInstance, \
    GuiHighlightIfSelectedInstance, GuiSetColorIfSelectedInstance, GuiAnimatedSpriteSpawnerInstance, \
    GuiSetAnimatedSpriteForPlayerSelectionInstance, GuiSetPlayerNumberTextInstance, \
    GuiSetColorIfMenuEntryIsSelectedInstance, GuiSetPlayerSlotContextInstance, \
    GuiSetPositionWithPlayerCountInstance, GuiSetLeaderboardContextInstance, GuiSetLeaderboardEntryInfoInstance, \
    GuiHighlightIfLeaderboardIdMatchInstance, GuiSetAvatarTextureInstance, GuiSetCutsceneFrameInstance, \
    GuiYOffsetToPlayfieldInstance, GuiScaleWithValueInstance, GuiShowOnEventInstance, GuiHideIfVisibleInstance, \
    GuiHighlightOnValueChangeInstance, GuiSetColorToCharSelectionInstance, GuiHighlightOnValidationInstance, \
    GuiOffsetWithValueInstance, GuiSetOffsetWithMultiSelectInstance, GuiHideIfValueInstance, GuiWiggleInstance, \
    GuiPlayToKeyInstance, GuiAddedScoreInstance, GuiSetLockedTextInstance, GuiForceTextLanguageInstance, \
    GuiBlinkIfValueInstance, GuiSetButtonInstance, GuiSetColorToControllerInstance, GuiSetControllerInstance, \
    GuiSetButtonFromMenuentryInstance, GuiSetSpriteRorateAlphaInstance, GuiSetScaleIn4PInstance, \
    GuiFlipXInstance, GuiSetCharacterToBossInstance, GuiMultiTextInstance, GuiSetColorToBestComboInstance, \
    GuiSetMenuEntryToSubMenuEntryInstance

// The child-list component instances, which hold the node instances they
// build for their children.
#define KEX_GUI_CHILD_LIST_COMPONENT_INSTANCE_TYPES \
    GuiOneChildByPlayerInstance, GuiOneChildByMenuEntryInstance, GuiExtraLifeBarsInstance, \
    GuiOneScrollableChildByMenuEntryInstance, GuiNodeSpawnerInstance, GuiPlayerNodeInstance, \
    GuiMovestarsInstance, GuiOneChildPerBossInstance, GuiOneChildPerObjectiveInstance, \
    GuiOneChildPerCommandInstance, GuiOneChildByBonusInstance, GuiMultiChildrenInstance

#define KEX_GUI_INSTANCE_TYPES \
    KEX_GUI_NODE_INSTANCE_TYPES, KEX_GUI_COMPONENT_INSTANCE_TYPES, KEX_GUI_CHILD_LIST_COMPONENT_INSTANCE_TYPES
