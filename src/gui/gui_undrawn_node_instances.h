#pragma once
// The node kinds whose drawing arrives with their own families (particle
// emitter, map marker): trees are made, bound and
// updated with them, they draw nothing of their own yet, and their
// components run as on any node.

#include "gui/gui_cutscene_instance.h"
#include "gui/gui_image_spinner_instance.h"
#include "gui/gui_node_instance.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"

class GuiParticleEmitterInstance : public GuiNodeInstance {
protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiParticleEmitterData>(data); }
};
KEX_SUBCLASS(GuiParticleEmitterInstance, GuiNodeInstance, 20)

class GuiMapMarkerInstance : public GuiNodeInstance {
protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiMapMarkerData>(data); }
};
KEX_SUBCLASS(GuiMapMarkerInstance, GuiNodeInstance, 21)

