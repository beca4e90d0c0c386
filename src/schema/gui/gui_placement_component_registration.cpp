/*
 * Makes the GUI component kinds that place their node or fill its context known to the record
 * system, in two independent steps: one for reflection and one for the proto serializer. The macro
 * and both functions carry the same seventeen types, so a new kind needs its name in all three
 * lists.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_placement_components.h"

// Sixteen names are component kinds, in rising order of kind number from 10 to 93.
// LeaderboardItem_s is the exception: a plain struct with no kind number, held as the element type
// of leaderboardList.
KEX_DEFINE_TYPES(GuiSetCharacterToLastHitData, GuiScissorData, GuiXOffsetWithStarIdData, GuiSetPlayerSlotContextData,
                 GuiSetPositionWithPlayerCountData, GuiSetLeaderboardContextData,
                 GuiSetLeaderboardContextData::LeaderboardItem_s, GuiSetLeaderboardEntryInfoData,
                 GuiYOffsetToPlayfieldData, GuiScaleWithValueData, GuiOffsetWithValueData,
                 GuiSetOffsetWithMultiSelectData, GuiSetControllerData, GuiSetScaleIn4PData, GuiFlipXData,
                 GuiSetCharacterToBossData, GuiSetMenuEntryToSubMenuEntryData)

void register_gui_placement_component_record_types()
{
    // The nested item is named beside its owner, because naming GuiSetLeaderboardContextData alone
    // passes only the owner to the template.
    reflection::register_types<GuiSetCharacterToLastHitData, GuiScissorData, GuiXOffsetWithStarIdData,
                               GuiSetPlayerSlotContextData, GuiSetPositionWithPlayerCountData,
                               GuiSetLeaderboardContextData, GuiSetLeaderboardContextData::LeaderboardItem_s,
                               GuiSetLeaderboardEntryInfoData, GuiYOffsetToPlayfieldData, GuiScaleWithValueData,
                               GuiOffsetWithValueData, GuiSetOffsetWithMultiSelectData, GuiSetControllerData,
                               GuiSetScaleIn4PData, GuiFlipXData, GuiSetCharacterToBossData,
                               GuiSetMenuEntryToSubMenuEntryData>();
}

void register_gui_placement_component_proto_types()
{
    register_proto_types<GuiSetCharacterToLastHitData, GuiScissorData, GuiXOffsetWithStarIdData,
                         GuiSetPlayerSlotContextData, GuiSetPositionWithPlayerCountData, GuiSetLeaderboardContextData,
                         GuiSetLeaderboardContextData::LeaderboardItem_s, GuiSetLeaderboardEntryInfoData,
                         GuiYOffsetToPlayfieldData, GuiScaleWithValueData, GuiOffsetWithValueData,
                         GuiSetOffsetWithMultiSelectData, GuiSetControllerData, GuiSetScaleIn4PData, GuiFlipXData,
                         GuiSetCharacterToBossData, GuiSetMenuEntryToSubMenuEntryData>();
}
