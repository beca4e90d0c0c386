#pragma once
// The run-time GUI tree's types, for their registration and the files that
// define the component instances' descriptors (one translation unit per
// group keeps each of them small to compile). Every type is in exactly one list.

// The node instances.
#define KEX_GUI_NODE_INSTANCE_TYPES \
    GuiNodeInstance, GuiContainerInstance, GuiSpriteInstance, GuiSprite2sInstance, GuiTextInstance, \
    GuiStageInstance, GuiQuadInstance, GuiCutsceneInstance, GuiAnimatedSpriteInstance, GuiTexturedQuadInstance, \
    GuiButtonFaceInstance, GuiParticleEmitterInstance, GuiMapMarkerInstance, GuiImageSpinnerInstance

// The component root and its text, sprite and visibility kinds.
#define KEX_GUI_COMPONENT_INSTANCE_TYPES \
    GuiComponentInstance, GuiSetTextToValueInstance, GuiSetSpriteFillInstance, GuiStretchedSpriteInstance, \
    GuiHideIfNotSelectedInstance, GuiSetSpriteToValueInstance, GuiHideIfNotCharacterValidatedInstance, \
    GuiHideIfInstance, GuiSetTimerInstance, GuiHideIfUnassignedInstance, GuiHideIfTrueInstance, \
    GuiShowDisplayableNameInstance, GuiHideIfNotValidatedInstance, GuiHideIfFalseInstance, \
    GuiMultiSpriteInstance, GuiAnimatedSpriteSpawnerInstance, GuiSetAnimatedSpriteForPlayerSelectionInstance, \
    GuiSetPlayerNumberTextInstance, GuiSetAvatarTextureInstance, GuiSetCutsceneFrameInstance, \
    GuiShowOnEventInstance, GuiHideIfVisibleInstance, GuiHideIfValueInstance, GuiSetLockedTextInstance, \
    GuiForceTextLanguageInstance, GuiSetButtonInstance, GuiSetButtonFromMenuentryInstance, \
    GuiSetSpriteRorateAlphaInstance, GuiMultiTextInstance

// The colour, blink, motion and placement component instances.
#define KEX_GUI_LOOK_AND_MOTION_COMPONENT_INSTANCE_TYPES \
    GuiSetColorInstance, GuiSetCharacterToLastHitInstance, GuiSetTweenCursorInstance, GuiSetBlockFallInstance, \
    GuiBlinkInstance, GuiBlinkIfSelectedInstance, GuiScissorInstance, GuiColorSwitchInstance, \
    GuiSpinnerInstance, GuiXOffsetWithStarIdInstance, GuiChallengeStarColorInstance, \
    GuiHighlightIfSelectedInstance, GuiSetColorIfSelectedInstance, GuiSetColorIfMenuEntryIsSelectedInstance, \
    GuiSetPlayerSlotContextInstance, GuiSetPositionWithPlayerCountInstance, GuiSetLeaderboardContextInstance, \
    GuiSetLeaderboardEntryInfoInstance, GuiHighlightIfLeaderboardIdMatchInstance, GuiYOffsetToPlayfieldInstance, \
    GuiScaleWithValueInstance, GuiHighlightOnValueChangeInstance, GuiSetColorToCharSelectionInstance, \
    GuiHighlightOnValidationInstance, GuiOffsetWithValueInstance, GuiSetOffsetWithMultiSelectInstance, \
    GuiWiggleInstance, GuiPlayToKeyInstance, GuiAddedScoreInstance, GuiBlinkIfValueInstance, \
    GuiSetColorToControllerInstance, GuiSetControllerInstance, GuiSetScaleIn4PInstance, GuiFlipXInstance, \
    GuiSetCharacterToBossInstance, GuiSetColorToBestComboInstance, GuiSetMenuEntryToSubMenuEntryInstance

// The child-list component instances, which hold the node instances they
// build for their children.
#define KEX_GUI_CHILD_LIST_COMPONENT_INSTANCE_TYPES \
    GuiOneChildByPlayerInstance, GuiOneChildByMenuEntryInstance, GuiExtraLifeBarsInstance, \
    GuiOneScrollableChildByMenuEntryInstance, GuiNodeSpawnerInstance, GuiPlayerNodeInstance, \
    GuiMovestarsInstance, GuiOneChildPerBossInstance, GuiOneChildPerObjectiveInstance, \
    GuiOneChildPerCommandInstance, GuiOneChildByBonusInstance, GuiMultiChildrenInstance

#define KEX_GUI_INSTANCE_TYPES \
    KEX_GUI_NODE_INSTANCE_TYPES, KEX_GUI_COMPONENT_INSTANCE_TYPES, KEX_GUI_LOOK_AND_MOTION_COMPONENT_INSTANCE_TYPES, \
        KEX_GUI_CHILD_LIST_COMPONENT_INSTANCE_TYPES
