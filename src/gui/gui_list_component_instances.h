#pragma once
// The list components' run-time kinds: each makes run-time child trees from
// a template layout (gui/gui_child_list.h), points the binding context at
// each item while its child updates, and lays the children out when its
// node draws; the spawners insert one layout or one animated sprite, and the
// flip-book cycles its sprite node's sprite. Persisted members are the
// children they made (whole GuiNodeInstance messages) and the counters the
// stored form keeps; the rest is run-time state, never persisted.
//
// A list whose template does not resolve makes no children. Children keep
// their state while their index stays below the item count; the context
// fields written for the children stay as the last child left them.
//
// Main thread only. Steady updates and draws allocate nothing: the child
// arrays are reallocated only when their count changes.

#include "core/array.h"
#include "core/record.h"
#include "core/string.h"
#include "core/vec2.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/commands/objective_commands.h"
#include "schema/gui/gui_sprite_components.h"

#include <cstdint>
#include <memory>

class AnimatedSprite;
class GuiCutsceneInstance;

// One child per playing player (ids 0 to n - 1, n the players playing),
// or per player of the survival result on screen: spread across the HUD
// strip, placed over each player's character, or in four quarters.
class GuiOneChildByPlayerInstance : public GuiComponentInstanceBase<GuiOneChildByPlayerData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> childArray;

    // The one kind whose children the node's dynamic child list shows.
    const NodeArray& DynamicChildArray() const override { return childArray.is_null() ? emptyChildArray() : childArray; }

protected:
    void internal_update(const GuiOneChildByPlayerData& data) override;
    void internal_draw(const GuiOneChildByPlayerData* data, const DrawingContext_s& context) override;

private:
    void draw_over_characters(const DrawingContext_s& context) const;
};
KEX_SUBCLASS(GuiOneChildByPlayerInstance, GuiComponentInstanceBase<GuiOneChildByPlayerData>, 2,
    KEX_FIELD(1, childArray))

// One child per entry of the current menu screen's sub-menu block.
class GuiOneChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Negative: the data's sub-menu id.
    int32_t subMenuOverride = -1;

protected:
    void internal_update(const GuiOneChildByMenuEntryData& data) override;
    void internal_draw(const GuiOneChildByMenuEntryData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiOneChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneChildByMenuEntryData>, 4,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, subMenuOverride))

// One child per extra bar of life above the first hundred points, at most
// four; bars past the count are kept hidden.
class GuiExtraLifeBarsInstance : public GuiComponentInstanceBase<GuiExtraLifeBarsData> {
public:
    // Only grows.
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;

protected:
    void internal_update(const GuiExtraLifeBarsData& data) override;
    void internal_draw(const GuiExtraLifeBarsData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiExtraLifeBarsInstance, GuiComponentInstanceBase<GuiExtraLifeBarsData>, 12,
    KEX_FIELD(1, instanceArray))

// One child per menu entry in a column that scrolls one row for each entry
// the screen's selection moves past (down only once the selection is past
// the data's `verticalElementCount`, up while it is not the first), with an
// eased scroll advanced per drawn frame. The view is the
// `verticalElementCount` + 2 rows from the scroll, which always hold the
// selection; the rows out of it are hidden (their places kept), as nothing
// else keeps a scrolled-off row from drawing over what is around the list.
class GuiOneScrollableChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Target scroll in layout units, never above 0 after an update.
    float scrollValue = 0.0f;
    // Scroll at the start of the running animation.
    float previousScrollValue = 0.0f;
    // Progress of the running animation, 1 when it has finished.
    float animAccumulator = 1.0f;
    // The entry the list has scrolled to: the screen's selected one after
    // every update on a menu screen that has one.
    int32_t scrollMenuSelectedEntry = 0;

protected:
    void internal_update(const GuiOneScrollableChildByMenuEntryData& data) override;
    void internal_draw(const GuiOneScrollableChildByMenuEntryData* data, const DrawingContext_s& context) override;

private:
    void hide_rows_out_of_view(int32_t verticalElementCount, float rowHeight);
};
KEX_SUBCLASS(GuiOneScrollableChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData>, 20,
    KEX_FIELD(1, instanceArray))

// Inserts one separate layout as an extra child of its node, drawn after
// the node's own children; a layout that does not resolve makes nothing.
class GuiNodeSpawnerInstance : public GuiComponentInstanceBase<GuiNodeSpawnerData> {
public:
    std::shared_ptr<GuiNodeInstance> instance;

protected:
    void internal_update(const GuiNodeSpawnerData& data) override;
    void internal_draw(const GuiNodeSpawnerData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiNodeSpawnerInstance, GuiComponentInstanceBase<GuiNodeSpawnerData>, 22,
    KEX_FIELD(1, instance))

// One child per player slot with a controller, with the slot context of
// each; drawn spread over four places, only the first slot waiting for a
// controller shown.
class GuiPlayerNodeInstance : public GuiComponentInstanceBase<GuiPlayerNodeData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;

protected:
    void internal_update(const GuiPlayerNodeData& data) override;
    void internal_draw(const GuiPlayerNodeData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiPlayerNodeInstance, GuiComponentInstanceBase<GuiPlayerNodeData>, 23,
    KEX_FIELD(1, instanceArray))

// The current player's star stock as a row of stars gained and spent at a
// set pace; above `max`, one star with the count beside it.
class GuiMovestarsInstance : public GuiComponentInstanceBase<GuiMovestarsData> {
public:
    // Only grows; stars past the shown amount are hidden.
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // The star amount shown, moving toward the real amount.
    float tweenedValue = 0.0f;
    // The count written beside the single star above `max`; none otherwise.
    String _text;

protected:
    void internal_update(const GuiMovestarsData& data) override;
    void internal_draw(const GuiMovestarsData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiMovestarsInstance, GuiComponentInstanceBase<GuiMovestarsData>, 59,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, tweenedValue))

// One boss bar per living boss (a centred column, or in survival a row
// fitted to the node), or one double-boss bar hidden once no boss is left.
class GuiOneChildPerBossInstance : public GuiComponentInstanceBase<GuiOneChildPerBossData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;

protected:
    void internal_update(const GuiOneChildPerBossData& data) override;
    void internal_draw(const GuiOneChildPerBossData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiOneChildPerBossInstance, GuiComponentInstanceBase<GuiOneChildPerBossData>, 60,
    KEX_FIELD(1, instanceArray))

// The running tutorial objective command of the level (the first active
// timeline whose current keyframe runs one, directly or in a `multiple`):
// its instruction text and prompts go into the text node named
// `tutorialTextBoxName` of the same tree, and one row per objective shows
// the move's line and, once done, its check mark, done font and colour. A
// row stamps (a brief enlargement) when its done state changes; a first
// frame (after no command ran, after another command took over, or after
// the controller's bindings changed) rebuilds every row's prompts without
// stamps. Without a command the rows go and the text box is hidden; without
// a level nothing changes.
class GuiOneChildPerObjectiveInstance : public GuiComponentInstanceBase<GuiOneChildPerObjectiveData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Per row: done at the previous update.
    Array<bool> lastStateArray;
    // Per row: updates of stamp left.
    Array<float> stampFxArray;
    bool firstFrame = true;
    // The controller bindings' stamp at the previous update.
    int32_t lastCtrlCfgHash = 0;
    // The running command's id at the previous update (-1 for none): rows
    // left by another command with as many objectives show its moves.
    int32_t lastCommandId = -1;

protected:
    void internal_update(const GuiOneChildPerObjectiveData& data) override;
    void internal_draw(const GuiOneChildPerObjectiveData* data, const DrawingContext_s& context) override;

private:
    void update_rows(const GuiOneChildPerObjectiveData& data, const FunctionData::wait_objective& command,
                     const FunctionData::wait_objective::Instance& progress, int32_t controller);
};
KEX_SUBCLASS(GuiOneChildPerObjectiveInstance, GuiComponentInstanceBase<GuiOneChildPerObjectiveData>, 89,
    KEX_FIELD(1, instanceArray))

// The training mode's column of the moves just performed, newest on top,
// older rows fading: each row's "TEXT" node shows the move's stick and
// button prompts; a new command nudges the column up and closes its rows,
// settling over `moveLatency` frames. Each row's prompt records are
// rewritten in place.
class GuiOneChildPerCommandInstance : public GuiComponentInstanceBase<GuiOneChildPerCommandData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // The column's upward push, in rows.
    float nudgeFactor = 0.0f;
    // The factor of the row step.
    float spacingFactor = 1.0f;

protected:
    void internal_update(const GuiOneChildPerCommandData& data) override;
    void internal_draw(const GuiOneChildPerCommandData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiOneChildPerCommandInstance, GuiComponentInstanceBase<GuiOneChildPerCommandData>, 90,
    KEX_FIELD(1, instanceArray))

// One icon per survival bonus of the current player (with its count), or
// per alternate move of the survival result, in a row or column that
// shrinks its step to fit the node. A bonus index outside the bonus table
// hides its item; an alternate move outside the move sprites shows none.
class GuiOneChildByBonusInstance : public GuiComponentInstanceBase<GuiOneChildByBonusData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;

protected:
    void internal_update(const GuiOneChildByBonusData& data) override;
    void internal_draw(const GuiOneChildByBonusData* data, const DrawingContext_s& context) override;

private:
    void update_bonuses(const GuiOneChildByBonusData& data, const std::shared_ptr<GuiNodeData>& layout);
    void update_alternate_moves(const std::shared_ptr<GuiNodeData>& layout);
};
KEX_SUBCLASS(GuiOneChildByBonusInstance, GuiComponentInstanceBase<GuiOneChildByBonusData>, 92,
    KEX_FIELD(1, instanceArray))

// As many children as the owning screen sets in `count`.
class GuiMultiChildrenInstance : public GuiComponentInstanceBase<GuiMultiChildrenData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Children to show; instanceArray is resized to it.
    int32_t count = 0;

protected:
    void internal_update(const GuiMultiChildrenData& data) override;
    void internal_draw(const GuiMultiChildrenData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiMultiChildrenInstance, GuiComponentInstanceBase<GuiMultiChildrenData>, 94,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, count))

// A flip-book over its own sprite node: the sprite cycles through the list
// at `frameRate`, or follows the clock of the first cut-scene of its tree
// (looked for once, at the first update). A position that comes out
// negative or not a number leaves the sprite as it is.
class GuiMultiSpriteInstance : public GuiComponentInstanceBase<GuiMultiSpriteData> {
public:
    // Position in the list, in sprites.
    float frame = 0.0f;
    bool inited = false;
    // Belongs to the same tree as the component, so it lives as long.
    GuiCutsceneInstance* cutscene = nullptr;

protected:
    void internal_update(const GuiMultiSpriteData& data) override;
};
KEX_SUBCLASS(GuiMultiSpriteInstance, GuiComponentInstanceBase<GuiMultiSpriteData>, 40)

// One looping animated sprite at its node's place, made on the first draw
// and advanced one step per drawn frame.
class GuiAnimatedSpriteSpawnerInstance : public GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData> {
public:
    std::shared_ptr<AnimatedSprite> instance;

protected:
    void internal_draw(const GuiAnimatedSpriteSpawnerData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiAnimatedSpriteSpawnerInstance, GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData>, 47)
