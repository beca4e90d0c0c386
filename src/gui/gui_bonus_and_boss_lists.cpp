// The bonus row and the boss bars.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_child_list.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "render/com_to_drawing.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "sprites/animated_sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

// Bonus indexes come with the player states of replays and online
// messages: one outside the table names no bonus.

void show_icon(GuiAnimatedSpriteInstance& icon, const SurvivalBonus& bonus, int32_t playerId)
{
    icon._isHidden = false;
    if (icon._animatedSprite) {
        AnimatedSprite& sprite = *icon._animatedSprite;
        // Started only when the name differs, as restarting the same animation on every update
        // would hold it at its beginning.
        if (sprite.AnimationName() != bonus.iconAnim)
            sprite.play_animation_scaled(Fix::from_int(-1), bonus.iconAnim, -1, AnimatedSprite::AnimationMode::Loop,
                                         true, true, Fix());
        // The icon's animation is stepped here, one frame for each update of the list.
        sprite.update_animation(Fix::from_int(1), false);
    }
    // A bonus whose life condition the character does not meet is drawn dimmed.
    icon._color = Color_s::white * 0.5f;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    // The dim colour is set on every icon, but this flag decides whether it is used. A bonus
    // without a life condition, or a player without a character, keeps the icon's own colours.
    icon._overrideColor = bonus.lifeComparison != utils::ComparisonEnum::none && character &&
                          !character->check_bonus_life_percentage_condition(bonus);
}

void set_count(GuiNodeInstance& item, int32_t count)
{
    auto* text = dynamic_cast<GuiTextInstance*>(item.find_node_in_children("COUNT"));
    if (!text) return;
    // A single bonus needs no number, so the label is emptied for counts of 0 and 1 rather than
    // left with an older text.
    if (count < 2) {
        text->_text = String();
        return;
    }
    // The longest 32-bit value, with its sign and the terminator, takes 12 bytes.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    // Comparing first avoids making a new String on each update while the count stays the same.
    if (text->_text.view_or_empty() != digits) text->_text = String(digits);
}

// The move sprite of a 1-based alternate move id; none for 0 or past the table.
std::shared_ptr<SpriteData> move_sprite(int32_t moveId)
{
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (!globals || globals->guiMovesMiniArray.is_null()) return nullptr;
    const int32_t index = moveId - 1;
    if (index < 0 || index >= globals->guiMovesMiniArray.Length()) return nullptr;
    AssetRef_s<SpriteData>& reference = globals->guiMovesMiniArray[index];
    return reference.IsNull() ? nullptr : reference.get();
}

// A missing node or record counts as anchored at its top left corner, a zero anchor.
Vec2 anchor_of(const GuiNodeInstance* node)
{
    return node && node->_data ? node->_data->anchor : Vec2();
}

}  // namespace

void GuiOneChildByBonusInstance::internal_update(const GuiOneChildByBonusData& data)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    // Both flags are needed for the alternate moves, which exist only in the survival result; any
    // other combination lists bonuses, from the results or from play.
    if (data.fromResults && data.altMovesNotBonus)
        update_alternate_moves(layout);
    else
        update_bonuses(data, layout);
}

void GuiOneChildByBonusInstance::update_bonuses(const GuiOneChildByBonusData& data,
                                                const std::shared_ptr<GuiNodeData>& layout)
{
    const int32_t playerId = gui_context::playerId;
    const Dictionary<int32_t, int32_t>& bonuses = com_to_drawing::get_bonus_list(playerId, data.fromResults);
    // Without a layout the list is emptied before returning, so children of an earlier layout do
    // not stay on screen.
    gui_child_list::resize(instanceArray, layout ? bonuses.Count() : 0);
    if (!layout) return;
    int32_t i = 0;
    for (const auto [index, count] : bonuses) {
        if (i >= gui_child_list::count(instanceArray)) break;
        gui_child_list::refresh(instanceArray[i], layout);
        // The index moves on before the checks below, so a skipped child still uses up its slot
        // and later bonuses keep their places.
        GuiNodeInstance* item = instanceArray[i++].get();
        if (!item) continue;
        const std::shared_ptr<SurvivalBonus> bonus = gui_sources::survival_bonus(index);
        if (!bonus) {
            item->_isHidden = true;
            continue;
        }
        if (auto* icon = dynamic_cast<GuiAnimatedSpriteInstance*>(item->find_node_in_children("ASPRITE")))
            show_icon(*icon, *bonus, playerId);
        set_count(*item, count);
    }
}

void GuiOneChildByBonusInstance::update_alternate_moves(const std::shared_ptr<GuiNodeData>& layout)
{
    const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result();
    Array<uint8_t> moves;
    if (result && !result->playerArray.is_null() && result->playerArray.Length() > 0) {
        // A player id past the results falls back to the last player: id 3 with two players reads
        // entry 1.
        const int32_t player = std::clamp(gui_context::playerId, 0, result->playerArray.Length() - 1);
        moves = result->playerArray[player].alternateMoveIdArray;
    }
    // The child count follows the move array, which is what keeps moves[i] in range in the loop;
    // no result leaves the array empty and the row with no children.
    gui_child_list::resize(instanceArray, layout ? length_or_zero(moves) : 0);
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        gui_child_list::refresh(instanceArray[i], layout);
        GuiNodeInstance* item = instanceArray[i].get();
        GuiNodeInstance* node = item ? item->find_node_in_children("SPRITE") : nullptr;
        if (!node) continue;
        // An id without a sprite stores null here, which also clears the picture of a move shown
        // earlier in this slot.
        if (auto* sprite = dynamic_cast<GuiSpriteInstance*>(node)) sprite->_sprite = move_sprite(moves[i]);
        node->_isHidden = false;
    }
}

void GuiOneChildByBonusInstance::internal_draw(const GuiOneChildByBonusData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const int32_t n = gui_child_list::count(instanceArray);
    if (!data || n == 0 || !_parent) return;
    const Vec2 s = context.scale;
    GuiNodeInstance* first = instanceArray[0].get();
    const Vec2 c0 = gui_child_list::size_of(first);
    const Vec2 p = _parent->LocalSize();
    Vec2 sp = data->extraSpacing;
    // The spacing is a multiple of the child's size, not a distance: five children 20 wide with a
    // spacing of 1 span 80 from the first to the last.
    Vec2 span(static_cast<float>(n - 1) * sp.x * c0.x, static_cast<float>(n - 1) * sp.y * c0.y);
    // Room is what the first-to-last span may take once one child's size is set aside, and is at
    // least one child. In a node 70 wide, children of 20 leave 50, so a span of 80 shrinks its
    // step from 1 to 0.625: the children stand 12.5 apart and the row ends at 50 + 20 = 70.
    const Vec2 room(std::max(c0.x, p.x - c0.x), std::max(c0.y, p.y - c0.y));
    // Too long for the node: the step shrinks so the row fills it exactly.
    if (room.x <= span.x) {
        sp.x = sp.x * room.x / span.x;
        span.x = room.x;
    }
    if (room.y <= span.y) {
        sp.y = sp.y * room.y / span.y;
        span.y = room.y;
    }
    const Vec2 block = span + c0;
    const Vec2 a = anchor_of(_parent);
    const Vec2 a0 = anchor_of(first);
    // Puts the block's anchor on the node's position, then adds back the child's own anchor, since
    // a child is placed by that point. A block of 70 anchored at 0.5 with centred children of 20
    // moves 35 - 10 = 25 to the left.
    context.position -= s * (a * block - a0 * c0);
    for (int32_t i = 0; i < n; ++i) {
        GuiNodeInstance* item = instanceArray[i].get();
        gui_child_list::draw(item, context);
        // The step uses each child's own size, while the fit above measured only the first, so the
        // row fills the node exactly only when the children are equally large.
        context.position += s * (sp * gui_child_list::size_of(item));
    }
}

void GuiOneChildPerBossInstance::internal_update(const GuiOneChildPerBossData& /*data*/)
{
    const bool survival = is_true(GuiValueEnum::isModeSurvival);
    const std::shared_ptr<GuiNodeData> layout =
        gui_child_list::resolve(survival ? _data->guiNodeRefSurvival : _data->guiNodeRef, _parent);
    const List<uint32_t>& bosses = com_to_drawing::BossUidList();
    // Outside survival a double boss bar is one child standing for all the bosses, so it is shown
    // or hidden as a whole and no boss is looked up.
    if (!survival && is_true(GuiValueEnum::isDoubleBossBar)) {
        gui_child_list::resize(instanceArray, layout ? 1 : 0);
        if (!layout) return;
        gui_child_list::refresh(instanceArray[0], layout);
        if (instanceArray[0]) instanceArray[0]->_isHidden = bosses.Count() == 0;
        return;
    }
    // Stops early only when there are also no children left; otherwise the resize below must still
    // remove the bars of bosses that are gone.
    if (bosses.Count() == 0 && gui_child_list::count(instanceArray) == 0) return;
    gui_child_list::resize(instanceArray, layout ? bosses.Count() : 0);
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        const std::shared_ptr<Character> boss =
            std::dynamic_pointer_cast<Character>(game::get_physical_object_from_uid(bosses[i]));
        // Set before the refresh so that the context names this boss while its bar is handled. It
        // is not put back here: after the loop it names the last boss looked up, or null.
        gui_context::character = boss.get();
        if (!boss) {
            // A uid that no longer leads to a character hides its bar but keeps the slot, so bar i
            // still belongs to uid i.
            if (instanceArray[i]) instanceArray[i]->_isHidden = true;
            continue;
        }
        gui_child_list::refresh(instanceArray[i], layout);
        if (instanceArray[i]) instanceArray[i]->_isHidden = false;
    }
}

void GuiOneChildPerBossInstance::internal_draw(const GuiOneChildPerBossData* /*data*/, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const int32_t n = gui_child_list::count(instanceArray);
    if (n == 0 || !_parent) return;
    const Vec2 s = context.scale;
    GuiNodeInstance* first = instanceArray[0].get();
    if (!is_true(GuiValueEnum::isModeSurvival)) {
        // Outside survival the bars are stacked downwards and centred on the node's position:
        // three bars 12 high start 18 above it at a scale of 1.
        context.position.y -= static_cast<float>(n) * gui_child_list::size_of(first).y * s.y / 2.0f;
        for (int32_t i = 0; i < n; ++i) {
            GuiNodeInstance* item = instanceArray[i].get();
            gui_child_list::draw(item, context);
            context.position.y += gui_child_list::size_of(item).y * s.y;
        }
        return;
    }
    const Vec2 p = _parent->LocalSize();
    const auto* cell = first ? dynamic_cast<const GuiContainerData*>(first->_data.get()) : nullptr;
    // Bars share the node's width and only ever shrink: four bars of 100 in a node 300 wide get a
    // factor of 300 / 4 / 100 = 0.75, while two keep 1. A first child that is not a container has
    // no known width and counts as 0.
    const float w = cell ? cell->localSize.x : 0.0f;
    // A bar of no width cannot be fitted: it is drawn at its own size.
    const float r = w > 0.0f ? std::min(p.x / static_cast<float>(n) / w, 1.0f) : 1.0f;
    const Vec2 a = anchor_of(_parent);
    context.position.y -= s.y * p.y * a.y;
    // Uses the width of the shrunk row: four bars at 75 with an anchor of 0.5 start 150 to the
    // left.
    context.position.x -= r * w * static_cast<float>(n) * s.x * a.x;
    context.scale = s * r;
    // Half a bar further in, because the position given to each bar is its centre: the row
    // starting at -150 puts its first bar at -112.5 and the next ones 75 apart. It must follow the
    // scale change, as it measures with the reduced scale.
    context.position.x += w * 0.5f * context.scale.x;
    for (int32_t i = 0; i < n; ++i) {
        gui_child_list::draw(instanceArray[i].get(), context);
        context.position.x += w * context.scale.x;
    }
}
