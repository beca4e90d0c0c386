/*
 * Defines the GUI node records and registers them twice, once as reflected records and once as
 * message types. One definition list covers the node root, its kinds and the types nested in them;
 * each register function then passes the same types on in three groups: general nodes, text, and
 * cut-scenes. A type added here belongs in the definition list and in the matching group of both
 * functions.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"

// Nested types are named one by one beside their owners. GuiCutsceneData::TrackTypeEnum is not
// among them: it only indexes a track's keyframe table and is no field of a message.
KEX_DEFINE_TYPES(GuiNodeData, GuiContainerData, GuiSpriteData, GuiSprite2sData, GuiQuadData, GuiAnimatedSpriteData,
                 GuiTexturedQuadData, GuiButtonFaceData, GuiParticleEmitterData, GuiMapMarkerData, GuiImageSpinnerData,
                 GuiTextData, GuiStageData, GuiStageData::AnimStyleEnum, GuiTextData::TextFx, GuiTextData::Pattern,
                 GuiTextData::Insertable, GuiTextData::Insertable::Sprite, GuiTextData::Insertable::Button,
                 GuiCutsceneData, GuiCutsceneData::CutsceneTrack, GuiCutsceneData::Keyframe,
                 GuiCutsceneData::Keyframe::Offset, GuiCutsceneData::Keyframe::Color, GuiCutsceneData::Keyframe::Scale,
                 GuiCutsceneData::Keyframe::Cursor)

void register_gui_node_record_types()
{
    reflection::register_types<GuiNodeData, GuiContainerData, GuiSpriteData, GuiSprite2sData, GuiQuadData,
                               GuiAnimatedSpriteData, GuiTexturedQuadData, GuiButtonFaceData, GuiParticleEmitterData,
                               GuiMapMarkerData, GuiImageSpinnerData>();
    // Text kinds also serve the group above: a GuiMapMarkerData holds a GuiTextData for its stage
    // number.
    reflection::register_types<GuiTextData, GuiStageData, GuiStageData::AnimStyleEnum, GuiTextData::TextFx,
                               GuiTextData::Pattern, GuiTextData::Insertable, GuiTextData::Insertable::Sprite,
                               GuiTextData::Insertable::Button>();
    // CutsceneTrack and Keyframe are not node kinds but message roots of their own, reached
    // through `cutsceneTrackArray` and the tracks' keyframe arrays.
    reflection::register_types<GuiCutsceneData, GuiCutsceneData::CutsceneTrack, GuiCutsceneData::Keyframe,
                               GuiCutsceneData::Keyframe::Offset, GuiCutsceneData::Keyframe::Color,
                               GuiCutsceneData::Keyframe::Scale, GuiCutsceneData::Keyframe::Cursor>();
}

void register_gui_node_proto_types()
{
    register_proto_types<GuiNodeData, GuiContainerData, GuiSpriteData, GuiSprite2sData, GuiQuadData,
                         GuiAnimatedSpriteData, GuiTexturedQuadData, GuiButtonFaceData, GuiParticleEmitterData,
                         GuiMapMarkerData, GuiImageSpinnerData>();
    register_proto_types<GuiTextData, GuiStageData, GuiStageData::AnimStyleEnum, GuiTextData::TextFx,
                         GuiTextData::Pattern, GuiTextData::Insertable, GuiTextData::Insertable::Sprite,
                         GuiTextData::Insertable::Button>();
    // The abstract Keyframe is listed with its four kinds, since its message picks one by kind
    // part: 2 gives Offset, 6 gives Cursor.
    register_proto_types<GuiCutsceneData, GuiCutsceneData::CutsceneTrack, GuiCutsceneData::Keyframe,
                         GuiCutsceneData::Keyframe::Offset, GuiCutsceneData::Keyframe::Color,
                         GuiCutsceneData::Keyframe::Scale, GuiCutsceneData::Keyframe::Cursor>();
}
