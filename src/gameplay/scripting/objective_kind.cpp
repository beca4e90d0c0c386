// wait_objective: the training lesson's condition. Its progress lives in
// its instance in the level's command instances; the character code reports
// recognised moves and moves that hit through the level links, and every
// run checks the state objectives and the failure rules. Sounds go through
// the audio layer only while a view listens.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/function_data_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "core/utils_log.h"
#include "persistence/enum_value_name.h"
#include "schema/commands/objective_commands.h"

#include <string>
#include <string_view>

namespace scripting {
namespace {

using Objective = FunctionData::wait_objective::Objective;
using Instance = FunctionData::wait_objective::Instance;
using Move = TrainingMoveEnum;

// A lesson is a list of objectives cleared in order, with objectiveId in the instance marking how
// far the player has come. Two routes advance it through record_move: events reach
// on_training_event for moves and hits, while update_state tests objectives that describe a
// condition such as running or grabbing. The event route leaves notes in the instance, such as
// playerGotHit and the idle timer, which update_state judges on its next run. run_wait_objective
// turns the outcome into a result: negative holds the timeline on its keyframe, positive lets it
// move on.
const Objective* current_objective(const FunctionData::wait_objective& kind, const Instance& instance)
{
    return utils::try_get_or_clamp_index_at(kind.objectiveArray, instance.objectiveId).get();
}

int32_t objective_count(const FunctionData::wait_objective& kind) { return utils::get_count(kind.objectiveArray); }

// Restarts the lesson from its first objective. timer, done and parentTimelineId are not touched
// here; update_state and run_wait_objective set them on each run.
void reset_progress(Instance& instance)
{
    instance.objectiveId = 0;
    instance.noHitTimer = 0;
    instance.idleTimer = 0;
    instance.playerGotHit = false;
    instance.startIdleTimer = false;
}

// Counts the objective for player 0's character: the next objective, with
// its sound.
void record_move(const FunctionData::wait_objective& kind, Instance& instance, const Character& character)
{
    if (character.playerId != 0) return;
    // The guard keeps the index from going past the count, which is the value that means
    // everything is cleared.
    if (instance.objectiveId < objective_count(kind)) ++instance.objectiveId;
    // The index is read after the increment: of three objectives, going from 1 to 2 plays the step
    // sound and going from 2 to 3 plays the cleared sound.
    game::post_audio_event(instance.objectiveId < objective_count(kind) ? "Play_Training_Step" : "Play_Training_Move_Cleared");
}

// The returned view points into a string kept per thread, so the next call on the same thread
// invalidates it. Finish with one character's name before asking for another.
std::string_view animation_of(const Character& character)
{
    static thread_local String name;
    name = character.sprite ? character.sprite->AnimationName() : String();
    return name.view_or_empty();
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::shared_ptr<CharacterData> definition_of(const Character& character)
{
    AssetRef_s<CharacterData> ref = character.dataRef;
    return ref.get();
}

// Returns null when the definition is missing or currentMoveId is out of range, so callers have to
// test the result before reading it.
std::shared_ptr<CharacterData::Move> current_move(const Character& character)
{
    const std::shared_ptr<CharacterData> data = definition_of(character);
    if (!data || character.currentMoveId < 0 || character.currentMoveId >= utils::get_count(data->moveArray)) return nullptr;
    return data->moveArray[character.currentMoveId];
}

// Some tests compare the whole animation name and others look for a part of it. DashStop therefore
// satisfies both isSweeping and isDashing, while isRunning accepts only the exact name Run.
bool state_holds(Move move, const Character& player, const Character* enemy)
{
    const std::string_view animation = animation_of(player);
    switch (move) {
    case Move::isFrontGrabbing: return animation == "GrabFront";
    case Move::isBackGrabbing: return animation == "GrabBack";
    case Move::isAnyGrabbing: {
        const auto move = current_move(player);
        return (move && move->isGrab) || contains(animation, "Grab");
    }
    case Move::isFullLife: return player.life >= player.get_MaxLife();
    case Move::isWithWeapon: return player.heldPickup != nullptr;
    case Move::isRunning: return animation == "Run";
    case Move::isDashing: return contains(animation, "Dash");
    case Move::isSweeping: return animation == "DashStop";
    case Move::isTurning: return contains(animation, "Turn");
    case Move::isEnemyStunned: return enemy && enemy->state && enemy->state->kind() == CharacterStateKind::StandHit;
    // Any other value cannot be read from the character's state and is left to the reported
    // events.
    default: return false;
    }
}

// Accepts three cases: the wanted move is already under way, the wanted move can follow any hit or
// is a fury, or the current move lists it as a link. Without a current move none of them can hold,
// so the answer is false.
bool link_leads_to(const Character& player, const Objective& objective)
{
    const auto move = current_move(player);
    const std::string_view wanted = objective.moveName.view_or_empty();
    if (move && move->Name().view_or_empty() == wanted) return true;
    const std::shared_ptr<CharacterData> data = definition_of(player);
    if (move && data) {
        const auto target = data->get_move(objective.moveName);
        if (target && (target->canBeLinkedAfterAnyHit || target->isFury)) return true;
    }
    if (move && !move->linkArray.is_null())
        for (const auto& link : move->linkArray)
            if (link && link->Name().view_or_empty() == wanted) return true;
    return false;
}

// The needs are independent, and a single unmet one makes the objective fail.
bool fails(const Objective& objective, const Character& player, const List<std::shared_ptr<Character>>& characters,
           const Character* enemy)
{
    const std::string_view animation = animation_of(player);
    const auto move = current_move(player);
    if (objective.needsLink && !link_leads_to(player, objective)) return true;
    if (objective.needsGrab && !(move && move->isGrab) && !contains(animation, "Grab")) return true;
    // Fails only when both signs of being airborne are absent, so a player above the ground passes
    // even without control in the air.
    if (objective.needsInAir && !player.IsInControlInAir() && player.Y() == Fix()) return true;
    if (objective.needsEnemyInAir) {
        bool inAir = false;
        // Any one character that is not a player's is enough here; it need not be the enemy passed
        // in.
        for (const std::shared_ptr<Character>& character : characters)
            inAir = inAir || (character->playerId == -1 && character->IsKOInAir());
        if (!inAir) return true;
    }
    if (objective.needsWeapon && !player.heldPickup) return true;
    // Once the asked move itself has begun, the Run animation is gone, so the current move's name
    // is accepted in its place.
    if (objective.needsRunning && !contains(animation, "Run") &&
        !(move && move->Name().view_or_empty() == objective.moveName.view_or_empty()))
        return true;
    if (objective.needsStun && !(enemy && enemy->IsInVariousHitStun())) return true;
    return false;
}

// Runs once for each execution of the command and counts its timers in those runs. It first
// advances state objectives, then gathers every failure reason into one flag, so that several
// reasons in a run cause one reset and one sound.
void update_state(const FunctionData::wait_objective& kind, Instance& instance)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const Character* player = nullptr;
    const Character* enemy = nullptr;
    // Later entries overwrite earlier ones, so player and enemy end up as the last of each kind in
    // the list, or null if there is none.
    for (const std::shared_ptr<Character>& character : level->characterList)
        (character->playerId != -1 ? player : enemy) = character.get();
    const int32_t count = objective_count(kind);
    bool failed = false;
    // Loops because clearing one objective may expose another that already holds, which lets
    // several be cleared in one run.
    while (player != nullptr && instance.objectiveId < count) {
        const Objective* objective = current_objective(kind, instance);
        if (objective == nullptr) break;
        // The first objective is exempt: with no progress made there is nothing to lose. From the
        // second on, its needs must hold on every run while it is waited for.
        if (instance.objectiveId > 0 && fails(*objective, *player, level->characterList, enemy)) failed = true;
        // Depends on the order of the enum: values before isFrontGrabbing are moves reported by
        // events. A new state value placed before it would not be tested here.
        if (static_cast<int32_t>(objective->move) < static_cast<int32_t>(Move::isFrontGrabbing) ||
            !state_holds(objective->move, *player, enemy))
            break;
        const int32_t before = instance.objectiveId;
        record_move(kind, instance, *player);
        // record_move counts only player 0, so for another player the index does not move. Without
        // this exit the loop would then never end.
        if (instance.objectiveId == before) break;
    }
    if (instance.objectiveId < count) {
        instance.timer = 0;
        // The increment sits behind the other two tests, so idle time is counted only after player
        // 0's first event and only if a limit is set. A limit of 60 fails on the 61st idle run.
        if (instance.startIdleTimer && kind.maxIdleTime != 0 && ++instance.idleTimer > kind.maxIdleTime) failed = true;
    } else {
        ++instance.timer;
    }
    ++instance.noHitTimer;
    // A hit taken within the window fails the lesson even if all objectives are cleared. With a
    // window of 300, a hit judged at count 120 fails; at count 301 the hit no longer matters, but
    // the next rule fails the lesson if objectives remain. A window of 0 disables both rules.
    if (instance.playerGotHit && instance.noHitTimer < kind.noHitTimer) failed = true;
    if (kind.noHitTimer != 0 && instance.noHitTimer > kind.noHitTimer && instance.objectiveId < count) failed = true;
    if (failed) {
        reset_progress(instance);
        const int32_t timeline = instance.parentTimelineId;
        if (kind.framesToRewindOnFail > 0 && timeline >= 0 && timeline < utils::get_count(level->timelineInstanceArray)) {
            // This is the same time that update_timeline is stepping, so a negative result leaves
            // the timeline exactly at the rewound frame. Rewinding 30 frames goes from 100 to 70,
            // and from 20 to 0 instead of below it.
            int32_t& time = level->timelineInstanceArray[timeline].time;
            time = time - kind.framesToRewindOnFail < 0 ? 0 : time - kind.framesToRewindOnFail;
        }
        game::post_audio_event("Play_Training_Step_Failed");
    }
    // timer stays at 0 until the last objective is cleared and then counts runs, so a wait of 30
    // is over when it reaches 30.
    instance.done = instance.timer >= kind.framesToWaitOnceDone;
}

void run_wait_objective(FunctionData::wait_objective& kind, FunctionContext_s& context)
{
    // Its progress is found by its keyframe number: off a keyframe it has none.
    if (kind._globalId < 0) {
        level_refs::report_once(kind, "FunctionData_wait_objective", "Only runs directly on a timeline keyframe");
        return;
    }
    const std::shared_ptr<Instance> instance = function_data_extensions::get_instance<Instance>(kind);
    if (!instance) return;
    // Has to be set before update_state, which uses it to find the timeline to rewind; -1 means no
    // timeline and disables the rewind.
    instance->parentTimelineId = context.levelObject ? context.levelObject->_globalTypeSpecificId : -1;
    update_state(kind, *instance);
    // The legacy option lets the timeline pass an unfinished lesson, but update_state has already
    // run, so its sounds and failure rules still applied on this run.
    if (!instance->done && !(kind.skipWithLegacyInputs && game::get_ctrl_option_legacy(0))) {
        context.result = FunctionResultEnum::negative;
        return;
    }
    context.result = FunctionResultEnum::positive;
    // Clears the progress so that a timeline that loops back to this keyframe starts with the
    // first objective. A done flag that was set stays so, and on_training_event ignores events
    // until another run recomputes it.
    reset_progress(*instance);
}

// The first event of player 0 starts the idle count, and each later one sets it back to zero,
// whether or not the move was the one asked for.
void restart_idle_count(Instance& instance, const Character& character)
{
    if (character.playerId != 0) return;
    instance.startIdleTimer = true;
    instance.idleTimer = 0;
}

// What the lesson saw the character do, as an information line under the
// character's name: "<name> MoveEnum" with the move, "<name> MoveName" with
// the move that hit.
void log_training_event(const Character& character, const TrainingEvent_s& event)
{
    const std::string_view path = character.dataRef.Path().view_or_empty();
    const std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    if (event.moveName == nullptr)
        utils::log_write_line(name + " MoveEnum", enum_value_name(event.move), utils::LogImportanceEnum::info);
    else
        utils::log_write_line(name + " MoveName", std::string(event.moveName->view_or_empty()), utils::LogImportanceEnum::info);
}

void on_training_event(const FunctionData::wait_objective& kind, Instance& instance, const TrainingEvent_s& event)
{
    if (instance.done || event.character == nullptr) return;
    const Character& character = *event.character;
    restart_idle_count(instance, character);
    log_training_event(character, event);
    const Objective* objective = current_objective(kind, instance);
    if (event.moveName == nullptr) {
        // A recognised move counts only if the objective names no particular move. One with a name
        // has to wait for the event that reports the hit.
        if (objective && event.move == objective->move && is_blank(objective->moveName)) record_move(kind, instance, character);
        return;
    }
    const auto* other = dynamic_cast<const Character*>(event.target);
    // Hitting a player is only noted here, since update_state decides by the window whether it is
    // a failure. The event ends there and cannot also clear an objective.
    if (other && other->playerId != -1) {
        instance.playerGotHit = true;
        return;
    }
    if (!objective || objective->moveName.is_null() || objective->moveName.view_or_empty() != event.moveName->view_or_empty()) return;
    // The right move on an enemy lying on the floor sends the lesson back to its first objective.
    // Unlike a failure in update_state, this neither rewinds the timeline nor plays the failed
    // sound.
    if (objective->needsEnemyInAir && other && other->IsOnFloor()) {
        reset_progress(instance);
        return;
    }
    record_move(kind, instance, character);
}

// The list can hold instances of other command kinds, which the cast filters out. Every objective
// instance with its data still available gets the event, not just the first.
void report_training_event(LevelState& level, const TrainingEvent_s& event)
{
    for (const std::shared_ptr<FunctionInstance>& held : level.functionInstanceList) {
        auto* instance = dynamic_cast<Instance*>(held.get());
        if (instance == nullptr) continue;
        const std::shared_ptr<FunctionData::wait_objective> kind =
            function_data_extensions::get_data<FunctionData::wait_objective>(*instance);
        if (kind) on_training_event(*kind, *instance, event);
    }
}

}  // namespace

void add_objective_kind(function_kinds::Table& table)
{
    set_kind<FunctionData::wait_objective, run_wait_objective>(table);
}

// Needed together with add_objective_kind: the command alone could test states, but objectives
// that wait for a move advance only through events arriving by this link.
void add_objective_links(LevelLinks& links)
{
    links.report_training_event = report_training_event;
}

}  // namespace scripting
