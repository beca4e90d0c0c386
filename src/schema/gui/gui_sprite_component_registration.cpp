/*
 * Makes the sprite-related GUI component kinds known to reflection and to the proto serializer,
 * through two functions that do not call each other. The same eleven types stand in the macro and
 * in both calls, so a kind added to one list belongs in the other two.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_sprite_components.h"

// The order follows the kind numbers, from 3 for GuiSetSpriteFillData to 84 for
// GuiSetSpriteRorateAlphaData.
KEX_DEFINE_TYPES(GuiSetSpriteFillData, GuiStretchedSpriteData, GuiSetSpriteToValueData, GuiMultiSpriteData,
                 GuiAnimatedSpriteSpawnerData, GuiSetAnimatedSpriteForPlayerSelectionData, GuiSetAvatarTextureData,
                 GuiSetCutsceneFrameData, GuiSetButtonData, GuiSetButtonFromMenuentryData, GuiSetSpriteRorateAlphaData)

void register_gui_sprite_component_record_types()
{
    reflection::register_types<GuiSetSpriteFillData, GuiStretchedSpriteData, GuiSetSpriteToValueData,
                               GuiMultiSpriteData, GuiAnimatedSpriteSpawnerData,
                               GuiSetAnimatedSpriteForPlayerSelectionData, GuiSetAvatarTextureData,
                               GuiSetCutsceneFrameData, GuiSetButtonData, GuiSetButtonFromMenuentryData,
                               GuiSetSpriteRorateAlphaData>();
}

void register_gui_sprite_component_proto_types()
{
    // GuiSetAvatarTextureData and GuiSetButtonFromMenuentryData add no fields of their own but are
    // still listed, since each has its own kind number, 58 and 83.
    register_proto_types<GuiSetSpriteFillData, GuiStretchedSpriteData, GuiSetSpriteToValueData, GuiMultiSpriteData,
                         GuiAnimatedSpriteSpawnerData, GuiSetAnimatedSpriteForPlayerSelectionData,
                         GuiSetAvatarTextureData, GuiSetCutsceneFrameData, GuiSetButtonData,
                         GuiSetButtonFromMenuentryData, GuiSetSpriteRorateAlphaData>();
}
