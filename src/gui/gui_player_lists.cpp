// The player lists: the HUD's player panels and arrows, the survival
// result's players, and the menus' player slots.
#include "core/bounding_box2d.h"
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_child_list.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_screen.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"
#include "schema/meta_game_global_state.h"

#include <cmath>

namespace {

// Counts the entries with a playable index above 0. The caller uses the number alone: child i then
// stands for player id i.
int32_t playing_count(const Array<PlayerState_s>& players)
{
    int32_t n = 0;
    for (const PlayerState_s& player : players)
        if (player.innerPlayableIndex > 0) ++n;
    return n;
}

void label_arrow(GuiNodeInstance& child, int32_t playerId)
{
    auto* text = dynamic_cast<GuiTextInstance*>(child.find_node_in_children("PLAYER_ID"));
    if (text) text->_text = main_::get_string(main_::get_px_string_identifier(playerId));
}

// A missing node, or one not yet bound to its data, counts as anchored at zero.
Vec2 anchor_of(const GuiNodeInstance* node)
{
    return node && node->_data ? node->_data->anchor : Vec2();
}

}  // namespace

// Keeps one child per player, either from the survival result or from the global state. Before
// each child is refreshed the shared gui_context is pointed at its player, so whatever reads it
// during the refresh gets the right one; after the loop it still names the last player.
void GuiOneChildByPlayerInstance::internal_update(const GuiOneChildByPlayerData& data)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    if (data.isSurvivalResults) {
        const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result();
        if (!result) return;
        // Without a layout the list shrinks to nothing, as there is no data to make children from.
        gui_child_list::resize(childArray, layout ? length_or_zero(result->playerArray) : 0);
        for (int32_t i = 0; i < gui_child_list::count(childArray); ++i) {
            gui_context::playerId = i;
            gui_child_list::refresh(childArray[i], layout);
        }
        return;
    }
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    if (!state || state->playerArray.is_null()) return;
    // With a minimum of 2, a lone player gets no arrow. The whole parent is hidden and the
    // children are left as they were; the tree's next update clears the parent's flag before this
    // test runs again.
    if (data.isArrow && program::config &&
        get_cursor(GuiValueEnum::totalPlayerCount) < static_cast<float>(program::config->hudMinArrowDisplay)) {
        if (_parent) _parent->_isHidden = true;
        return;
    }
    gui_child_list::resize(childArray, layout ? playing_count(state->playerArray) : 0);
    for (int32_t i = 0; i < gui_child_list::count(childArray); ++i) {
        const std::shared_ptr<Character> character = game::get_character_by_player_id(i);
        gui_context::playerId = i;
        gui_context::character = character.get();
        const bool hide = game::player_is_remaining_in_game(i) ? false : data.hideIfDead;
        gui_child_list::refresh(childArray[i], layout);
        GuiNodeInstance* child = childArray[i].get();
        if (!child) continue;
        // Replaces whatever the child's own components decided.
        child->_isHidden = hide;
        if (data.isArrow) label_arrow(*child, i);
    }
}

void GuiOneChildByPlayerInstance::internal_draw(const GuiOneChildByPlayerData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const int32_t n = gui_child_list::count(childArray);
    if (!data || n == 0 || !_parent) return;
    const Vec2 s = context.scale;
    const Vec2 p = _parent->LocalSize();
    GuiNodeInstance* first = childArray[0].get();
    const Vec2 c0 = gui_child_list::size_of(first);
    // The children are spread so that the last one ends at the parent's right edge. With a parent
    // width of 1000, three left-anchored children 200 wide and scale 1, the step is 400 and they
    // start at 0, 400 and 800.
    if (data->isHud) {
        // A single child has no step to spread over.
        const float step = n > 1 ? (p.x - c0.x * (first ? first->_scale.x : 1.0f)) / static_cast<float>(n - 1) : 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            gui_child_list::draw(childArray[i].get(), context);
            context.position.x += step * s.x;
        }
        return;
    }
    if (data->isArrow) {
        draw_over_characters(context);
        return;
    }
    // Each child gets a quarter of the parent's width, and the group is aligned by its own width
    // of n quarters. With a width of 800, two children, both anchors at 0.5 and scale 1, the
    // children land at -100 and 100 around the given position.
    const float q = p.x / 4.0f;
    const Vec2 a = anchor_of(_parent);
    context.position -= Vec2(a.x * s.x * static_cast<float>(n) * q, a.y * s.y * p.y);
    context.position.x += q * anchor_of(first).x * s.x;
    for (int32_t i = 0; i < n; ++i) {
        gui_child_list::draw(childArray[i].get(), context);
        context.position.x += q * s.x;
    }
}

// Places each arrow above its character by mapping the first camera's view onto the layout. For a
// view 16 wide and 9 high k is 1.2, so a point at its middle (u = 8, v = 4.5) lands at 960, 540
// before the context's scale. v grows upwards and the layout's y downwards, hence the subtraction
// from 1080.
void GuiOneChildByPlayerInstance::draw_over_characters(const DrawingContext_s& context) const
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level || level->cameraList.is_null() || level->cameraList.Count() == 0 || !level->cameraList[0]) return;
    const Camera& camera = *level->cameraList[0];
    const Vec3 eye = camera.position.obsolete_float();
    // Height of the view at the camera's distance z, with the field of view in radians; the width
    // follows from a 16:9 picture.
    const float height = static_cast<float>(static_cast<double>(eye.z) * 2.0 * std::tan(static_cast<double>(camera.verticalFov) / 2.0));
    const BoundingBox2d_s view = BoundingBox2d_s::new_expand_around(Vec2(eye.x, eye.y), Vec2(height * 16.0f / 9.0f, height));
    const float width = view.max.x - view.min.x;
    // No camera height, no view: nowhere to place an arrow.
    if (!(width > 0.0f) || !std::isfinite(width)) return;
    const float k = 19.2f / width;
    const Vec2 s = context.scale;
    for (int32_t i = 0; i < gui_child_list::count(childArray); ++i) {
        const std::shared_ptr<Character> character = game::get_character_by_player_id(i);
        if (!character || !character->sprite || character->hurtBoxHeight < Fix()) continue;
        const Vec3 at = character->sprite->position.obsolete_float();
        const float arrowOffset = character->Data() ? character->Data()->arrowOffset : 0.0f;
        const float u = at.x - view.min.x;
        // A larger z puts the character lower on screen. The arrow sits at the hurt box's top plus
        // the character's offset, but at least 1.15 above its position: 0.9 + 0.1 is raised to
        // 1.15, while 1.5 + 0.1 stays 1.6.
        const float v = -at.z - view.min.y + std::max(static_cast<float>(character->hurtBox.max.y) + arrowOffset, 1.15f);
        // A fresh copy per arrow keeps one player's colour from the next. The position is
        // replaced, not added to, so the arrow does not depend on where the list itself lies.
        DrawingContext_s arrow = context;
        arrow.position = Vec2(100.0f * u * k * s.x, (1080.0f / k - 100.0f * v) * k * s.y);
        arrow.color = game::get_player_color(i);
        gui_child_list::draw(childArray[i].get(), arrow);
    }
}

// Works on menu screens alone, and under a container parent; otherwise the existing children stay
// untouched. The three shared context values must be set before each refresh.
void GuiPlayerNodeInstance::internal_update(const GuiPlayerNodeData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    GuiScreen* screen = gui_context::gameScreen;
    if (!layout || !screen || !screen->is_menu_screen() || !dynamic_cast<GuiContainerInstance*>(_parent)) return;
    gui_child_list::resize(instanceArray, online::get_player_count(false));
    // The player count is asked again on each turn, so the loop ends early if it drops during a
    // refresh.
    for (int32_t i = 0; i < gui_child_list::count(instanceArray) && i < online::get_player_count(false); ++i) {
        gui_context::playerId = i;
        gui_context::playerSlotContext.fill(*screen, i);
        gui_context::currentPlayerSlot = online::get_player_slot(i);
        gui_child_list::refresh(instanceArray[i], layout);
    }
}

void GuiPlayerNodeInstance::internal_draw(const GuiPlayerNodeData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (!data || !gui_child_list::at(instanceArray, 0)) return;
    const Vec2 s = context.scale;
    const float w = instanceArray[0]->LocalSize().x;
    // Four children and five gaps make up `spaceWidth`, whatever the actual count. With 1000 and a
    // child width of 200 the gap is 40; starting half a gap in, the children stand at 20, 260, 500
    // and 740 at scale 1. The first child's width is used for all.
    const float gap = (data->spaceWidth - 4.0f * w) / 5.0f;
    const float x0 = context.position.x;
    float off = gap * 0.5f * s.x;
    int32_t shownOpen = 0;
    for (int32_t i = 0; i < instanceArray.Length(); ++i) {
        const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(i);
        // A local slot waiting for a controller: only the first is shown.
        const bool open = slot && slot->SlotType() == online::PlayerSlotTypeEnum::localToMaster &&
                          slot->ControllerId() == online::noController;
        if (!open || shownOpen == 0) {
            context.position.x = x0 + off;
            gui_child_list::draw(instanceArray[i].get(), context);
        }
        // Advances for a skipped slot too, so the slots after it keep their columns.
        off += (gap + w) * s.x;
        if (open) ++shownOpen;
    }
}
