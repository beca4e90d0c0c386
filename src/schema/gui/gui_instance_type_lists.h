#pragma once
// The run-time GUI tree's types, for their registration and the file that
// defines the component instances' descriptors (one translation unit each
// keeps them small to compile). Every type is in exactly one list.

// The node instances.
#define KEX_GUI_NODE_INSTANCE_TYPES \
    GuiNodeInstance, GuiContainerInstance, GuiSpriteInstance, GuiSprite2sInstance, GuiTextInstance, \
    GuiStageInstance, GuiQuadInstance, GuiCutsceneInstance, GuiAnimatedSpriteInstance, GuiTexturedQuadInstance, \
    GuiButtonFaceInstance, GuiParticleEmitterInstance, GuiMapMarkerInstance, GuiImageSpinnerInstance

// The component instances.
#define KEX_GUI_COMPONENT_INSTANCE_TYPES \
    GuiComponentInstance, GuiSetTextToValueInstance, GuiOneChildByPlayerInstance, GuiSetSpriteFillInstance, \
    GuiOneChildByMenuEntryInstance, GuiStretchedSpriteInstance, GuiSetColorInstance, \
    GuiHideIfNotSelectedInstance, GuiSetSpriteToValueInstance, GuiHideIfNotCharacterValidatedInstance, \
    GuiSetCharacterToLastHitInstance, GuiHideIfInstance, GuiExtraLifeBarsInstance, GuiSetTweenCursorInstance, \
    GuiSetBlockFallInstance, GuiBlinkInstance, GuiSetTimerInstance, GuiBlinkIfSelectedInstance, \
    GuiOneScrollableChildByMenuEntryInstance, GuiScissorInstance, GuiNodeSpawnerInstance, GuiPlayerNodeInstance, \
    GuiHideIfUnassignedInstance, GuiColorSwitchInstance, GuiSpinnerInstance, GuiHideIfTrueInstance, \
    GuiShowDisplayableNameInstance, GuiHideIfNotValidatedInstance, GuiHideIfFalseInstance, \
    GuiXOffsetWithStarIdInstance, GuiChallengeStarColorInstance, GuiMultiSpriteInstance, \
    GuiHighlightIfSelectedInstance, GuiSetColorIfSelectedInstance, GuiAnimatedSpriteSpawnerInstance, \
    GuiSetAnimatedSpriteForPlayerSelectionInstance, GuiSetPlayerNumberTextInstance, \
    GuiSetColorIfMenuEntryIsSelectedInstance, GuiSetPlayerSlotContextInstance, \
    GuiSetPositionWithPlayerCountInstance, GuiSetLeaderboardContextInstance, GuiSetLeaderboardEntryInfoInstance, \
    GuiHighlightIfLeaderboardIdMatchInstance, GuiSetAvatarTextureInstance, GuiMovestarsInstance, \
    GuiOneChildPerBossInstance, GuiSetCutsceneFrameInstance, GuiYOffsetToPlayfieldInstance, \
    GuiScaleWithValueInstance, GuiShowOnEventInstance, GuiHideIfVisibleInstance, \
    GuiHighlightOnValueChangeInstance, GuiSetColorToCharSelectionInstance, GuiHighlightOnValidationInstance, \
    GuiOffsetWithValueInstance, GuiSetOffsetWithMultiSelectInstance, GuiHideIfValueInstance, GuiWiggleInstance, \
    GuiPlayToKeyInstance, GuiAddedScoreInstance, GuiSetLockedTextInstance, GuiForceTextLanguageInstance, \
    GuiBlinkIfValueInstance, GuiSetButtonInstance, GuiSetColorToControllerInstance, GuiSetControllerInstance, \
    GuiSetButtonFromMenuentryInstance, GuiSetSpriteRorateAlphaInstance, GuiSetScaleIn4PInstance, \
    GuiFlipXInstance, GuiSetCharacterToBossInstance, GuiMultiTextInstance, GuiOneChildPerObjectiveInstance, \
    GuiOneChildPerCommandInstance, GuiSetColorToBestComboInstance, GuiOneChildByBonusInstance, \
    GuiSetMenuEntryToSubMenuEntryInstance, GuiMultiChildrenInstance

#define KEX_GUI_INSTANCE_TYPES KEX_GUI_NODE_INSTANCE_TYPES, KEX_GUI_COMPONENT_INSTANCE_TYPES
