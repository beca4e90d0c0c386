#pragma once
// The run-time GUI tree: one node instance per GuiNodeData node, holding the
// run-time components of its node (schema/gui/gui_component_instances.h).
// Only the tree's shape is persisted, reached through the type model's
// dispatch alone: the kind of each node (kind parts 1, 2, 3 and 15 to 22;
// the two-slice sprite nested as 11 in the sprite part, the stage title as 13
// in the text part), a container's children and each node's components
// (field 4). The run-time state below is never persisted, copied or
// compared; `_parent` does not own its node, so walks never climb back up.
// A message without its kind part first fails with "No parameterless
// constructor found for GuiNodeInstance".

#include "core/array.h"
#include "core/color.h"
#include "core/list.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_node_data.h"

#include <memory>

class GuiComponentInstance;

class GuiNodeInstance {
public:
    virtual ~GuiNodeInstance() = 0;

    Array<std::shared_ptr<GuiComponentInstance>> componentArray;

    // Run-time state.
    std::shared_ptr<GuiNodeData> _data;
    std::weak_ptr<GuiNodeInstance> _parent;
    List<std::shared_ptr<GuiNodeInstance>> dynamicChildList = List<std::shared_ptr<GuiNodeInstance>>::make();
    Vec2 _posOffset;
    Vec2 _origin;
    Vec2 _scale{1.0f, 1.0f};
    Color_s _color;
    bool _overrideColor = false;
    bool _isHidden = false;
    float _rotation = 0.0f;
    float _time = 0.0f;
};
inline GuiNodeInstance::~GuiNodeInstance() = default;
KEX_CLASS(GuiNodeInstance,
    KEX_FIELD(4, componentArray),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)

class GuiContainerInstance : public GuiNodeInstance {
public:
    Array<std::shared_ptr<GuiNodeInstance>> childArray;
};
KEX_SUBCLASS(GuiContainerInstance, GuiNodeInstance, 1,
    KEX_FIELD(1, childArray))

class GuiSpriteInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiSpriteInstance, GuiNodeInstance, 2)

class GuiSprite2sInstance : public GuiSpriteInstance {};
KEX_SUBCLASS(GuiSprite2sInstance, GuiSpriteInstance, 11)

class GuiTextInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiTextInstance, GuiNodeInstance, 3)

class GuiStageInstance : public GuiTextInstance {};
KEX_SUBCLASS(GuiStageInstance, GuiTextInstance, 13)

class GuiQuadInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiQuadInstance, GuiNodeInstance, 15)

class GuiCutsceneInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiCutsceneInstance, GuiNodeInstance, 16)

class GuiAnimatedSpriteInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiAnimatedSpriteInstance, GuiNodeInstance, 17)

class GuiTexturedQuadInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiTexturedQuadInstance, GuiNodeInstance, 18)

class GuiButtonFaceInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiButtonFaceInstance, GuiNodeInstance, 19)

class GuiParticleEmitterInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiParticleEmitterInstance, GuiNodeInstance, 20)

class GuiMapMarkerInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiMapMarkerInstance, GuiNodeInstance, 21)

class GuiImageSpinnerInstance : public GuiNodeInstance {};
KEX_SUBCLASS(GuiImageSpinnerInstance, GuiNodeInstance, 22)
