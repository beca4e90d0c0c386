// The training mode's command list.
#include "gui/gui_child_list.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui/text_prompt_writer.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/action_enum.h"
#include "schema/move_vocabulary.h"
#include "core/array_resizing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Command = GameDrawer::DisplayedCommand_s;

// The main button of a command; none when it shows no button.
std::optional<ActionEnum> main_button(const Command& e)
{
    // No main button means the caller skips write_prompts altogether, so such a command shows no
    // arrows either.
    if (e.button == MoveConditionEnum::None && e.buttonOverride == RawButtonEnum::none) return std::nullopt;
    // The overrides are tested before the button because they replace whatever e.button would map
    // to.
    if (e.buttonOverride == RawButtonEnum::backAttackSingle || e.buttonOverride == RawButtonEnum::backAttackAX)
        return ActionEnum::backAttack;
    if (e.buttonOverride == RawButtonEnum::specialRB) return ActionEnum::starMove;
    switch (e.button) {
    case MoveConditionEnum::pressA:
    case MoveConditionEnum::secondVaultOrPressA:
    case MoveConditionEnum::depthDashDown:
    case MoveConditionEnum::depthDashUp:
    case MoveConditionEnum::forwardDash:
        return ActionEnum::jump;
    case MoveConditionEnum::pressB:
        return ActionEnum::pickupThrow;
    case MoveConditionEnum::pressX:
    case MoveConditionEnum::holdAndReleaseX:
        return ActionEnum::attack;
    case MoveConditionEnum::pressY:
        return ActionEnum::specialAttack;
    case MoveConditionEnum::starMove:
        return ActionEnum::starMove;
    default:
        return std::nullopt;
    }
}

// Writes the direction first, then the dash arrows or buttons, which is the order they appear in.
// The main button a is used only when no special combination applies. At most four prompts come
// out: two arrows from the direction and two from the second part.
void write_prompts(TextPromptWriter& out, const Command& e, ActionEnum a)
{
    // The facing mirrors the left and right arrows only.
    const float d = e.direction * 0.3f;
    switch (e.command) {
    case MoveCommandEnum::Backward: out.sprite(PromptArrow::left, d); break;
    case MoveCommandEnum::HoldForward:
    case MoveCommandEnum::TapForward: out.sprite(PromptArrow::right, d); break;
    case MoveCommandEnum::ForwardForward:
        // A forward dash gets its two arrows from the block below; writing them here as well would
        // show four.
        if (e.button != MoveConditionEnum::forwardDash) {
            out.sprite(PromptArrow::right, d);
            out.sprite(PromptArrow::right, d);
        }
        break;
    case MoveCommandEnum::HoldDown: out.sprite(PromptArrow::down, 0.3f); break;
    case MoveCommandEnum::Up: out.sprite(PromptArrow::up, 0.3f); break;
    default: break;
    }
    // Dashes are shown as a doubled arrow with no button, although main_button maps them to jump.
    if (e.button == MoveConditionEnum::forwardDash) {
        out.sprite(PromptArrow::right, d);
        out.sprite(PromptArrow::right, d);
    } else if (e.button == MoveConditionEnum::depthDashUp) {
        out.sprite(PromptArrow::up, 0.3f);
        out.sprite(PromptArrow::up, 0.3f);
    } else if (e.button == MoveConditionEnum::depthDashDown) {
        out.sprite(PromptArrow::down, 0.3f);
        out.sprite(PromptArrow::down, 0.3f);
    } else if (e.button == MoveConditionEnum::starMove && e.buttonOverride == RawButtonEnum::starMoveXY) {
        out.button(ActionEnum::attack, 0.3f);
        out.button(ActionEnum::specialAttack, 0.3f);
    } else if (e.button == MoveConditionEnum::starMove && e.buttonOverride == RawButtonEnum::starMoveYB) {
        out.button(ActionEnum::specialAttack, 0.3f);
        out.button(ActionEnum::pickupThrow, 0.3f);
    } else if (e.buttonOverride == RawButtonEnum::backAttackAX) {
        out.button(ActionEnum::jump, 0.3f);
        out.button(ActionEnum::attack, 0.3f);
    } else {
        // Also reached by a star move whose override is neither of the two pairs above; it then
        // shows the single star move button.
        out.button(a, 0.3f);
    }
}

// The text that places c prompts; shared texts, so a row allocates nothing.
String prompt_text(int32_t c)
{
    static const String texts[] = {String(), String("[0]"), String("[0][1]"), String("[0][1][2]"),
                                   String("[0][1][2][3]"), String("[0][1][2][3][4]"), String("#####")};
    // The count picks the text: 3 prompts give "[0][1][2]", and anything above 5 gives the "#####"
    // marker.
    return texts[std::clamp(c, 0, 6)];
}

}  // namespace

void GuiOneChildPerCommandInstance::internal_update(const GuiOneChildPerCommandData& data)
{
    const GameDrawer* view = com::View();
    if (!view || IsHidden()) return;
    // Goes through _data because resolve needs a reference it can change, and data is const here.
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const int32_t buffered = static_cast<int32_t>(view->commandBuffer.size());
    // The row count stays between 0 and the number of buffered commands: a maxDisplayed of 10 with
    // 4 buffered gives 4 rows. Without a layout all rows are dropped.
    gui_child_list::resize(instanceArray, layout ? std::clamp(data.maxDisplayed, 0, buffered) : 0);
    const int32_t n = gui_child_list::count(instanceArray);
    for (int32_t k = 0; k < n; ++k) {
        // Must come before the colour and text are set: refresh runs the row's own update, which
        // clears the colour override.
        gui_child_list::refresh(instanceArray[k], layout);
        GuiNodeInstance* row = instanceArray[k].get();
        if (!row) continue;
        // Rows fade by their index over the row count. With 4 rows and a totalFadeOut of 1 the
        // opacities are 1, 0.75, 0.5 and 0.25. The clamp below keeps the alpha within a byte when
        // totalFadeOut is above 1 or negative.
        const float opacity = 1.0f - static_cast<float>(k) * data.totalFadeOut / static_cast<float>(n);
        row->_overrideColor = true;
        row->_color = Color_s(255, 255, 255, static_cast<uint8_t>(std::clamp(opacity * 255.0f, 0.0f, 255.0f)));
        auto* text = dynamic_cast<GuiTextInstance*>(row->find_node_in_children("TEXT"));
        if (!text) continue;
        array::ensure_capacity(text->_insertableArray, 8);
        const Command& e = view->commandBuffer[static_cast<size_t>(k)];
        const std::optional<ActionEnum> a = main_button(e);
        TextPromptWriter prompts(text->_insertableArray);
        if (a) write_prompts(prompts, e, *a);
        text->_text = prompt_text(prompts.count());
    }
    // Without a latency the rows stand at their final places at once, and the division below is
    // never reached with zero.
    if (data.moveLatency == 0) {
        spacingFactor = 1.0f;
        nudgeFactor = 0.0f;
        return;
    }
    // The latency counts sixtieths of a time unit: at 12, an elapsed 0.1 gives t = 0.5. It stops
    // at 1, when the move is over.
    float t = std::min((view->animationTime - view->commandBufferTime) * 60.0f / static_cast<float>(data.moveLatency), 1.0f);
    t = std::pow(t, data.moveEasing);
    const float rows = static_cast<float>(std::max(n, 1));
    // Together the two factors hold the end of the list back by (1 - t) of a row, for rows of
    // equal height. With t = 0.25, 3 rows and a moveNudge of 0.2, spacing is 0.8 and nudge 0.15,
    // so the end lies at 3 * 0.8 - 0.15 = 2.25 rows, 0.75 short of 3. At t = 1 they reach 1 and 0.
    spacingFactor = 1.0f - ((1.0f - t) / rows) * (1.0f - data.moveNudge);
    nudgeFactor = (1.0f - t) * data.moveNudge;
}

void GuiOneChildPerCommandInstance::internal_draw(const GuiOneChildPerCommandData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const int32_t n = gui_child_list::count(instanceArray);
    if (!data || n == 0) return;
    const float s = context.scale.y;
    const float h0 = gui_child_list::size_of(instanceArray[0].get()).y;
    // The whole list is moved once by the nudge, measured in the first row's height; the early
    // return above ensures that row's slot exists.
    context.position.y -= nudgeFactor * data->verticalSpacing * h0 * s;
    for (int32_t k = 0; k < n; ++k) {
        GuiNodeInstance* row = instanceArray[k].get();
        gui_child_list::draw(row, context);
        // Each step uses the row's own height, so rows may differ in size and an empty slot takes
        // no space.
        context.position.y += spacingFactor * data->verticalSpacing * gui_child_list::size_of(row).y * s;
    }
}
