#include "schema/gui/gui_node_kinds.h"

GuiParticleEmitterData::GuiParticleEmitterData() : emitterData(std::make_shared<ParticleEmitterData>())
{
    // A GUI emitter keeps the particle defaults but emits nothing until its
    // data says how much, over a 100 x 100 area.
    emitterData->emitter.amount = 0.0f;
    emitterData->emitter.duration = 0.0f;
    emitterData->emitter.rateOverTime = ParticleEmitterData::EmitterRateAnimaEnum::none;
    emitterData->emitter.size = Vec2(100.0f, 100.0f);
}

GuiMapMarkerData::GuiMapMarkerData() : textData(std::make_shared<GuiTextData>())
{
    textData->font = AssetRef_s<MetaFont>(String("GUI/Fonts/FntMenus"));
    textData->align = TextAlignEnum::center;
    textData->vAlign = TextVAlignEnum::middle;
    textData->position = Vec2(23.0f, 28.0f);
    textData->color = Color_s(255, 255, 75, 255);
    textData->anchor = Vec2(0.5f, 0.5f);
}
