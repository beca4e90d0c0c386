/*
 * Puts the twelve component kinds that create child nodes, and the two layout enumerations nested
 * in them, through type definition, record registration and proto registration. The three lists
 * name the same fourteen types and have to be kept in step.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_child_list_components.h"

// The two LayoutEnum entries have the same enumerators but are distinct C++ types, so each is
// listed under its owner's name.
KEX_DEFINE_TYPES(GuiOneChildByPlayerData, GuiOneChildByMenuEntryData, GuiOneChildByMenuEntryData::LayoutEnum,
                 GuiExtraLifeBarsData, GuiOneScrollableChildByMenuEntryData, GuiNodeSpawnerData, GuiPlayerNodeData,
                 GuiMovestarsData, GuiOneChildPerBossData, GuiOneChildPerObjectiveData, GuiOneChildPerCommandData,
                 GuiOneChildByBonusData, GuiMultiChildrenData, GuiMultiChildrenData::LayoutEnum)

void register_gui_child_list_component_record_types()
{
    reflection::register_types<GuiOneChildByPlayerData, GuiOneChildByMenuEntryData,
                               GuiOneChildByMenuEntryData::LayoutEnum, GuiExtraLifeBarsData,
                               GuiOneScrollableChildByMenuEntryData, GuiNodeSpawnerData, GuiPlayerNodeData,
                               GuiMovestarsData, GuiOneChildPerBossData, GuiOneChildPerObjectiveData,
                               GuiOneChildPerCommandData, GuiOneChildByBonusData, GuiMultiChildrenData,
                               GuiMultiChildrenData::LayoutEnum>();
}

// Names the same types as the record registration above; GuiNodeData and MetaFont, which the
// fields only reference, are not among them.
void register_gui_child_list_component_proto_types()
{
    register_proto_types<GuiOneChildByPlayerData, GuiOneChildByMenuEntryData, GuiOneChildByMenuEntryData::LayoutEnum,
                         GuiExtraLifeBarsData, GuiOneScrollableChildByMenuEntryData, GuiNodeSpawnerData,
                         GuiPlayerNodeData, GuiMovestarsData, GuiOneChildPerBossData, GuiOneChildPerObjectiveData,
                         GuiOneChildPerCommandData, GuiOneChildByBonusData, GuiMultiChildrenData,
                         GuiMultiChildrenData::LayoutEnum>();
}
