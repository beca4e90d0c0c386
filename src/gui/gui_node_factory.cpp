/*
 * Turns a GUI node record into an empty run-time node by looking up the record's dynamic type in a
 * fixed table of type and maker pairs. The new node is not yet bound to the record; that is left
 * to the caller.
 */
#include "gui/gui_node_factory.h"

#include "gui/gui_node_kind_instances.h"
#include "gui/kind_name.h"

#include <typeindex>

namespace {

using Make = std::shared_ptr<GuiNodeInstance> (*)();

// Gives each instance type a function of the same signature, so that the table can hold plain
// function pointers.
template <class TInstance>
std::shared_ptr<GuiNodeInstance> make()
{
    return std::make_shared<TInstance>();
}

struct Entry {
    const std::type_info& data;
    Make make;
};

// By the record's exact kind, so a derived data kind makes its own instance.
const Entry kinds[] = {
    {typeid(GuiContainerData), make<GuiContainerInstance>},
    {typeid(GuiSpriteData), make<GuiSpriteInstance>},
    {typeid(GuiSprite2sData), make<GuiSprite2sInstance>},
    {typeid(GuiAnimatedSpriteData), make<GuiAnimatedSpriteInstance>},
    {typeid(GuiTexturedQuadData), make<GuiTexturedQuadInstance>},
    {typeid(GuiQuadData), make<GuiQuadInstance>},
    {typeid(GuiButtonFaceData), make<GuiButtonFaceInstance>},
    {typeid(GuiParticleEmitterData), make<GuiParticleEmitterInstance>},
    {typeid(GuiMapMarkerData), make<GuiMapMarkerInstance>},
    {typeid(GuiImageSpinnerData), make<GuiImageSpinnerInstance>},
    {typeid(GuiCutsceneData), make<GuiCutsceneInstance>},
    {typeid(GuiTextData), make<GuiTextInstance>},
    {typeid(GuiStageData), make<GuiStageInstance>},
};

}  // namespace

std::shared_ptr<GuiNodeInstance> new_node_instance(const GuiNodeData& data)
{
    // On a reference to a polymorphic type, typeid yields the object's own type and not the
    // declared one.
    const std::type_index kind(typeid(data));
    for (const Entry& entry : kinds)
        if (std::type_index(entry.data) == kind) return entry.make();
    // Reached also by a record whose base kind is listed, because the match is exact.
    throw InvalidCastException("A GUI node record of kind " + kind_name(typeid(data)) + " makes no run-time node.");
}
