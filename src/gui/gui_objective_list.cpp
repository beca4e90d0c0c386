// The tutorial objective list.
#include "core/array_resizing.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_child_list.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/objective_move_text.h"
#include "gui/text_prompt_writer.h"
#include "platform/input.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "schema/commands/flow_commands.h"
#include "schema/configuration.h"
#include "schema/level_data.h"

namespace {

using WaitObjective = FunctionData::wait_objective;
using Command = WaitObjective::CommandEnum;

// Neither pointer owns its object; both are used within a single update. A null command means no
// objective is running. A command with null progress means its run-time instance was not found,
// and then no rows are made.
struct RunningObjective {
    const WaitObjective* command = nullptr;
    const WaitObjective::Instance* progress = nullptr;
};

// The objective command a keyframe runs, directly or as the first of a `multiple`.
const WaitObjective* objective_of(const FunctionData* f)
{
    // A null function falls through both casts and gives null, so callers need not test it first.
    if (auto* direct = dynamic_cast<const WaitObjective*>(f)) return direct;
    auto* multiple = dynamic_cast<const FunctionData::multiple*>(f);
    if (!multiple || multiple->functionArray.is_null()) return nullptr;
    // The search goes one level deep: an objective inside a `multiple` that is itself inside a
    // `multiple` is not found.
    for (const auto& inner : multiple->functionArray)
        if (auto* found = dynamic_cast<const WaitObjective*>(inner.get())) return found;
    return nullptr;
}

// The first active timeline's objective command and its progress; later timelines are not looked at.
RunningObjective running_objective(const LevelState& level)
{
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (level.timelineInstanceArray.is_null()) return {};
    for (int32_t i = 0; i < level.timelineInstanceArray.Length(); ++i) {
        const TimelineInstance_s& entry = level.timelineInstanceArray[i];
        if (!entry.active) continue;
        // Entry i of the level's run-time timelines belongs to entry i of the level data. Where
        // the data has no such timeline the keyframe stays null, no command is found, and the
        // search moves on to the next active timeline.
        const bool known = data && !data->_timelineArray.is_null() && i < data->_timelineArray.Length() && data->_timelineArray[i];
        const auto keyframe = known ? data->_timelineArray[i]->get_keyframe(entry.time) : nullptr;
        const WaitObjective* command = objective_of(keyframe ? keyframe->function.get() : nullptr);
        if (!command) continue;
        // The run-time instance is tied to its command by id. The first match ends the search,
        // even when the cast gives null progress.
        for (const auto& instance : level.functionInstanceList)
            if (instance && instance->functionDataId == command->_globalId)
                return {command, dynamic_cast<const WaitObjective::Instance*>(instance.get())};
        return {command, nullptr};
    }
    return {};
}

// The keyboard (4) after a key press, else the main local player's pad.
int32_t prompt_controller()
{
    // The mask keeps a pad index within 0 to 3, so it cannot be mistaken for the keyboard's 4; an
    // id of 5 would become 1.
    return input::LastPressWasKeyboard() ? 4 : online::get_main_local_player_controller_id() & 3;
}

// The controller's binding stamp; 0 for a pad without a record.
int32_t bindings_hash(int32_t controller)
{
    const Configuration& config = *program::config;
    if (controller == 4) return config.keyboardConfig ? config.keyboardConfig->GetHashCode() : 0;
    const auto& pads = config.gamePadConfigArray;
    return !pads.is_null() && controller < pads.Length() && pads[controller] ? pads[controller]->GetHashCode() : 0;
}

// The prompt shown for entry k of the command's actions.
Command prompt_id(const Array<Command>& actions, int32_t k, bool legacy, bool jumpBack)
{
    Command p = actions[k];
    if (legacy && p == Command::pickup) p = Command::attack;
    // Tests the actions themselves, not p, which the line above may already have changed. In
    // legacy mode the pair forward, pickup shows as jump, attack; by the line above alone it would
    // show as forward, attack.
    if (legacy && actions[0] == Command::forward && actions.Length() >= 2 && actions[1] == Command::pickup)
        p = k == 0 ? Command::jump : Command::attack;
    if (p == Command::backAtt_0) p = jumpBack ? Command::jump : Command::backward;
    if (p == Command::backAtt_1) p = Command::attack;
    return p;
}

// Commands numbered below `forward` are cast straight to ActionEnum, so the two enums must keep
// the same numbering there. From `forward` on a command is drawn as an arrow, and one that is not
// forward, backward or down gets the up arrow.
void write_prompt(TextPromptWriter& prompts, Command p)
{
    if (static_cast<int32_t>(p) < static_cast<int32_t>(Command::forward)) {
        prompts.button(static_cast<ActionEnum>(p), 0.25f);
        return;
    }
    const PromptArrow arrow = p == Command::backward  ? PromptArrow::left
                              : p == Command::forward ? PromptArrow::right
                              : p == Command::down    ? PromptArrow::down
                                                      : PromptArrow::up;
    // Back and forward point the way the player faces.
    const bool mirrored = (p == Command::forward || p == Command::backward) && first_player_character_flipped();
    prompts.sprite(arrow, mirrored ? -0.25f : 0.25f);
}

// The instruction text and its prompts, for the controller's options.
void write_instruction(GuiTextInstance& box, const WaitObjective& command, int32_t controller)
{
    // Shown here before it is known whether there are rows; internal_update hides the box again
    // when there are none.
    box._isHidden = false;
    box._text = main_::get_string(command.objectiveText);
    const bool legacy = Configuration::get_control_option_legacy_mode(controller);
    // Legacy mode forces the jump prompt. Otherwise the jump option must be on and the back option
    // off, so with both on the prompt is backward.
    const bool jumpBack = legacy || (Configuration::get_control_option_back_attack_with_jump_x(controller) &&
                                     !Configuration::get_control_option_back_attack_with_back_x(controller));
    const Array<Command>& actions = command.actionArray;
    int32_t m = actions.is_null() ? 0 : actions.Length();
    bool starLegacy = false;
    bool starNoButton = false;
    // A lone star move may need two prompts though it is one action. From then on m is 2 while
    // `actions` has one entry, so the loop below must take the star branches, which do not index
    // `actions`.
    if (m == 1 && actions[0] == Command::starMove) {
        starLegacy = legacy;
        starNoButton = !legacy && !Configuration::get_control_option_star_move_button_active(controller);
        if (starLegacy || starNoButton) m = 2;
    }
    if (command.objectiveText == "TRN_LESSON07_OBJ01" && (starLegacy || starNoButton))
        box._text = main_::get_string(String("TRN_LESSON07_OBJ01_2BTNS"));
    // The array may be longer than m, left from an objective with more prompts. The slots from m
    // on are cleared so that old prompts do not stay in the text.
    array::ensure_capacity(box._insertableArray, m);
    for (int32_t k = m; k < length_or_zero(box._insertableArray); ++k) box._insertableArray[k] = nullptr;
    TextPromptWriter prompts(box._insertableArray);
    for (int32_t k = 0; k < m; ++k) {
        if (starLegacy) write_prompt(prompts, k == 0 ? Command::attack : Command::special);
        else if (starNoButton) write_prompt(prompts, k == 0 ? Command::pickup : Command::special);
        else write_prompt(prompts, prompt_id(actions, k, legacy, jumpBack));
    }
}

}  // namespace

// Writes the instruction into the tutorial text box, then sizes the rows to the running command's
// objectives and hands them to update_rows. `_parent` must be bound, as the box is looked up from
// the tree's root. Without a level the rows and the box are left as they were.
void GuiOneChildPerObjectiveInstance::internal_update(const GuiOneChildPerObjectiveData& data)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    GuiTextInstance* box =
        dynamic_cast<GuiTextInstance*>(_parent->find_root()->find_node_in_children(data.tutorialTextBoxName.view_or_empty()));
    const RunningObjective running = running_objective(*level);
    const int32_t controller = prompt_controller();
    if (running.command && box) write_instruction(*box, *running.command, controller);

    // Choosing between a member and a temporary yields a temporary, which the const reference
    // keeps alive to the end of the function.
    const Array<std::shared_ptr<WaitObjective::Objective>>& objectives =
        running.command ? running.command->objectiveArray : Array<std::shared_ptr<WaitObjective::Objective>>();
    const int32_t n = running.progress && !objectives.is_null() ? objectives.Length() : 0;
    const int32_t commandId = running.command ? running.command->_globalId : -1;
    // A new command, or a spell without rows, starts afresh: objectives already done when the list
    // appears are ticked without a stamp effect.
    if (n == 0 || commandId != lastCommandId) firstFrame = true;
    lastCommandId = commandId;
    // The three arrays are kept at one length because update_rows reads them with the same index.
    gui_child_list::resize(instanceArray, n);
    array::resize(lastStateArray, n);
    array::resize(stampFxArray, n);
    if (n == 0) {
        if (box) box->_isHidden = true;
        return;
    }
    // A nonzero n implies that both command and progress are set, so both can be dereferenced
    // here.
    update_rows(data, *running.command, *running.progress, controller);
}

// Brings each row in line with its objective: text, colour, font, check mark and stamp effect. Row
// k pairs with entry k of the command's objectives and of the state and stamp arrays, which
// internal_update has just resized.
void GuiOneChildPerObjectiveInstance::update_rows(const GuiOneChildPerObjectiveData& data, const WaitObjective& command,
                                                  const WaitObjective::Instance& progress, int32_t controller)
{
    const int32_t hash = bindings_hash(controller);
    // Changed bindings count as a first frame, so each row's text is told of a change and running
    // stamps are dropped.
    if (hash != lastCtrlCfgHash) {
        firstFrame = true;
        lastCtrlCfgHash = hash;
    }
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const int32_t n = instanceArray.Length();
    for (int32_t k = 0; k < n; ++k) {
        gui_child_list::refresh(instanceArray[k], layout);
        GuiNodeInstance* row = instanceArray[k].get();
        if (!row) continue;
        auto* text = dynamic_cast<GuiTextInstance*>(row->find_node_in_children("OBJECTIVE_TEXT"));
        auto* check = dynamic_cast<GuiSpriteInstance*>(row->find_node_in_children("OBJECTIVE_CHECK"));
        if (!text || !check) continue;
        // `objectiveId` acts as the number of objectives done: with 2, rows 0 and 1 are ticked and
        // row 2 is not.
        const bool isDone = k < progress.objectiveId;
        const bool changed = firstFrame || lastStateArray[k] != isDone;
        // The last row stamps for the full duration and the others for half: with a duration of 20
        // that is 20 and 10 updates. On a first frame the count is 0, which means no effect.
        if (changed)
            stampFxArray[k] = firstFrame ? 0.0f : static_cast<float>(k == n - 1 ? data.stampDuration : data.stampDuration / 2);
        lastStateArray[k] = isDone;
        // The data's empty slots are no objectives: their rows get no line.
        if (const auto& objective = command.objectiveArray[k]) set_text_move(*objective, *text, changed, controller);
        text->_fxColor = isDone ? data.fxColorWhenDone : Color_s::white;
        text->_fontOverride = isDone ? data.fontWhenDone : AssetRef_s<::MetaFont>();
        check->_isHidden = !isDone;
        const float t = stampFxArray[k];
        if (t > 0.0f) {
            // The count is divided by the full duration for every row, so the shorter stamps also
            // start smaller. With an amount of 1.5 and a duration of 20, the last row starts at t
            // = 20 with scale 1.5, the others at t = 10 with scale 1.25.
            const float f = (data.stampAmount - 1.0f) * t / static_cast<float>(data.stampDuration);
            text->_scale = {1.0f + f, 1.0f + f};
            check->_scale = {1.0f + f, 1.0f + f};
            stampFxArray[k] = t - 1.0f;
        }
    }
    // Cleared after the loop, so that every row of this update sees the same flag.
    firstFrame = false;
}

// Stacks the rows downwards from the given position. `verticalSpacing` is a factor of the row's
// own height, not a gap: 1.25 with a height of 40 and a scale of 2 moves the next row down by 100
// pixels.
void GuiOneChildPerObjectiveInstance::internal_draw(const GuiOneChildPerObjectiveData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    const int32_t n = gui_child_list::count(instanceArray);
    if (!data || n == 0) return;
    for (int32_t k = 0; k < n; ++k) {
        GuiNodeInstance* row = instanceArray[k].get();
        gui_child_list::draw(row, context);
        context.position.y += data->verticalSpacing * gui_child_list::size_of(row).y * context.scale.y;
    }
}
