// The layout spawner, the animated-sprite spawner and the flip-book.
#include "gui/gui_child_list.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_sprite_instance.h"
#include "render/sprite_drawing.h"
#include "sprites/animated_sprite.h"

#include <cmath>

// The reference is resolved again at each update. When it resolves to nothing, the refresh is
// skipped and `instance` keeps what it held, which internal_draw goes on drawing.
void GuiNodeSpawnerInstance::internal_update(const GuiNodeSpawnerData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    if (layout) gui_child_list::refresh(instance, layout);
}

void GuiNodeSpawnerInstance::internal_draw(const GuiNodeSpawnerData* /*data*/, const DrawingContext_s& context)
{
    gui_child_list::draw(instance.get(), context);
}

void GuiAnimatedSpriteSpawnerInstance::internal_draw(const GuiAnimatedSpriteSpawnerData* data, const DrawingContext_s& context)
{
    if (!data) return;
    // The sprite is made here only while `instance` is empty, so a data path that changes
    // afterwards is not picked up by this function.
    if (!instance) {
        instance = std::make_shared<AnimatedSprite>(data->dataRef.Path());
        instance->animationId = 0;
        instance->Mode = AnimatedSprite::AnimationMode::Loop;
    }
    // The animation advances by one step per draw, not per update: a node drawn twice in a frame
    // runs twice as fast.
    instance->update_animation(Fix::from_int(1), true);
    sprite_drawing::draw_ex(*instance, *gui_context::spriteBatch, context.position, context.scale, context.color, -1.0f);
}

void GuiMultiSpriteInstance::internal_update(const GuiMultiSpriteData& data)
{
    auto* sprite = dynamic_cast<GuiSpriteInstance*>(_parent);
    if (!sprite || data.spriteDataArray.is_null() || data.spriteDataArray.Length() == 0) return;
    const int32_t length = data.spriteDataArray.Length();
    if (!inited) {
        // Looked up once; `inited` is set even when no cutscene is found, so the search through
        // the tree is not repeated.
        cutscene = _parent->find_root()->find_instance_in_children<GuiCutsceneInstance>();
        inited = true;
    }
    if (cutscene) {
        // With time 2.5, rate 4, offset 3 and 8 sprites: 2.5 x 4 + 3 = 13, and 13 mod 8 shows
        // sprite 5.
        frame = std::fmod(cutscene->accumulatedTime * data.frameRate + static_cast<float>(data.offset),
                          static_cast<float>(length));
    } else {
        // A rate of 15 adds 0.25 per update, so a sprite stays for four updates.
        frame += data.frameRate / 60.0f;
        if (frame >= static_cast<float>(length)) frame = 0.0f;
    }
    // A negative rate or offset, or no number at all, names no sprite.
    if (!(frame >= 0.0f) || frame >= static_cast<float>(length)) return;
    sprite->_sprite = _data->spriteDataArray[static_cast<int32_t>(frame)].get();
}
