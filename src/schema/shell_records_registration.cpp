/*
 * Defines the shell family's types and registers them with reflection and the protobuf type model.
 * The definition and the reflection call name the same fifteen types, while the protobuf call
 * names sixteen. The lists are separate copies, so a change to one has to be carried to the others
 * by hand.
 */
#include "schema/shell_records_registration.h"

#include "persistence/asset_ref.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/collision_box_enum.h"
#include "schema/detail_enum.h"
#include "schema/game_pad_enums.h"
#include "schema/graphics_config_data.h"
#include "schema/keyboard_key_enum.h"
#include "schema/platform_enums.h"
#include "schema/profiler_session.h"
#include "schema/render_layer_enum.h"
#include "schema/text_align_enums.h"

// AssetRef_s<GraphicsConfigData> is not in this list, although the protobuf call below uses it.
KEX_DEFINE_TYPES(KeyboardKeyEnum, GamePadButtonEnum, GamePadDisplayTypeEnum, PlatformEnum, xna::GraphicApiEnum,
                 TextAlignEnum, TextVAlignEnum, CollisionBoxEnum, RenderLayerEnum, DetailEnum, profiler::EntryTypeEnum,
                 profiler::Entry_s, profiler::ProfilerSession, GraphicsConfigData, PostFxSetting)

void register_shell_record_types()
{
    reflection::register_types<KeyboardKeyEnum, GamePadButtonEnum, GamePadDisplayTypeEnum, PlatformEnum,
                               xna::GraphicApiEnum, TextAlignEnum, TextVAlignEnum, CollisionBoxEnum, RenderLayerEnum,
                               DetailEnum, profiler::EntryTypeEnum, profiler::Entry_s, profiler::ProfilerSession,
                               GraphicsConfigData, PostFxSetting>();
}

void register_shell_proto_types()
{
    // The sixteenth entry, AssetRef_s<GraphicsConfigData>, is a separate type from
    // GraphicsConfigData and needs its own entry here.
    register_proto_types<KeyboardKeyEnum, GamePadButtonEnum, GamePadDisplayTypeEnum, PlatformEnum, xna::GraphicApiEnum,
                         TextAlignEnum, TextVAlignEnum, CollisionBoxEnum, RenderLayerEnum, DetailEnum,
                         profiler::EntryTypeEnum, profiler::Entry_s, profiler::ProfilerSession, GraphicsConfigData,
                         PostFxSetting, AssetRef_s<GraphicsConfigData>>();
}
