// The kinds that play feedbacks and sounds, and the three steps of a boss
// ending. Sounds and music go through the audio layer only while a view
// listens, so a quiet copy of the game posts nothing.
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/object_sound.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/script_text.h"
#include "platform/audio.h"
#include "schema/commands/camera_commands.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_search.h"
#include "sprites/display_position.h"

namespace scripting {
namespace {

using PlayPosition = FunctionData::play_feedback::PlayPositionEnum;

// Simulation positions are fixed-point; they turn into floats here for feedbacks and sounds, and
// nothing in this family writes the floats back into an object's position.
Vec3 to_float(FixVec3 p) { return Vec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)); }

// Chooses between following a subject, a fixed point and no place at all. A relative feedback
// without offset is handed the character or sprite itself; with an offset it gets a position
// worked out once, at the moment the command runs.
void run_play_feedback(FunctionData::play_feedback& kind, FunctionContext_s& context)
{
    if (is_blank(kind.feedbackDataRef.Path())) return;
    const FeedbackLinks& feedback = feedback_links::get();
    PlayPosition where = kind.playPosition;
    // Relative to nothing cannot be placed, so it is played globally instead of being dropped.
    // After this line the relative case has at least a character or a sprite.
    if (where == PlayPosition::relative && context.character == nullptr && context.sprite == nullptr) where = PlayPosition::global;
    switch (where) {
    case PlayPosition::relative: {
        // An exact comparison with zero: a single non-zero component is enough to take the
        // computed position below.
        const bool still = kind.offset.x == 0.0f && kind.offset.y == 0.0f && kind.offset.z == 0.0f;
        if (still) {
            if (context.character != nullptr) feedback.playOnPhysicalObject(kind.feedbackDataRef, context.character, 1.0f);
            else feedback.playOnAnimatedSprite(kind.feedbackDataRef, context.sprite, 1.0f);
            return;
        }
        // The character's sprite wins over the context's own, as in the case without offset. The
        // null test that follows covers a character that has no sprite.
        const AnimatedSprite* subject = context.character != nullptr ? context.character->sprite.get() : context.sprite;
        if (subject == nullptr) return;
        // Mirrors the x offset with the sprite: for a flipped sprite at x 10, an offset of 1.5
        // plays at 8.5. The same sign goes along as the last argument, so the feedback can face
        // the same way.
        const float facing = subject->flipX ? -1.0f : 1.0f;
        const Vec3 at = to_float(subject->position);
        feedback.playAtPosition(kind.feedbackDataRef, Vec3(at.x + kind.offset.x * facing, at.y + kind.offset.y, at.z + kind.offset.z),
                                facing);
        return;
    }
    // Here the offset is itself the world position, with no subject added and no mirroring.
    case PlayPosition::world: feedback.playAtPosition(kind.feedbackDataRef, kind.offset, 1.0f); return;
    case PlayPosition::global: feedback.playGlobally(kind.feedbackDataRef, 1.0f); return;
    default: return;
    }
}

// Goes from the most specific source to the least: a character's own sound object, then the
// position of a sprite, then no position at all. Without a view it returns before any of them.
void run_post_audio_event(FunctionData::post_audio_event& kind, FunctionContext_s& context)
{
    if (!game::has_view() || is_blank(kind.audioEvent)) return;
    const std::string_view name = kind.audioEvent.view_or_empty();
    // A fighter's sound says who it is: on its own sound object, with its switches.
    if (context.character != nullptr) {
        object_sound::post(name, *context.character);
        return;
    }
    const AnimatedSprite* at = context.sprite;
    if (at == nullptr) {
        game::post_audio_event(name);
        return;
    }
    // The sound is placed where the sprite appears on display, not at its simulation position. The
    // display depth is then set to zero, so x and y alone place it.
    Vec3 display = game::world_position_to_display_position(to_float(at->position));
    display.z = 0.0f;
    game::post_audio_event(name, display);
}

// Looks for the cut-scene node inside the referenced layout and starts it by writing the game
// state. The last step, which spends the pressed command, runs even when no cut-scene was found.
void run_launch_cutscene(FunctionData::launch_cutscene& kind, FunctionContext_s& context)
{
    const std::shared_ptr<GuiNodeData> layout = kind.cutsceneDataRef.get();
    const std::shared_ptr<GuiCutsceneData> cutscene =
        layout && game::state ? find_node_in_children<GuiCutsceneData>(*layout) : nullptr;
    // Reference and timer are written together, so a layout without a cut-scene node, or no game
    // state, leaves both as they were.
    if (cutscene) {
        game::state->currentCutsceneDataRef = kind.cutsceneDataRef;
        game::state->currentCutsceneTimer = cutscene->cutsceneGlobalDuration;
    }
    // What the player pressed before the cut-scene is spent: it must not start a move after it.
    if (context.character != nullptr && context.character->controller) context.character->controller->validate_command();
}

// Opens the boss sequence: set_boss_end_1 answers negative for as long as this flag is not set.
// The flag is simulation state and is set with or without a view; just the notice needs one.
void run_set_boss_mode(FunctionData::set_boss_mode&, FunctionContext_s&)
{
    if (!game::state) return;
    game::state->bossMode = true;
    if (game::has_view()) game_view_links::get().onNewBoss();
}

// The reference of a level character whose definition is `data`, to track it.
AssetRef_s<CharacterData> reference_of(const LevelState& level, const std::shared_ptr<CharacterData>& data)
{
    // Matches on the definition object itself, so with several characters sharing it the first in
    // the list is taken. A null definition or no match gives an empty reference.
    if (data)
        for (const std::shared_ptr<Character>& character : level.characterList)
            if (character->dataRef.get() == data) return character->dataRef;
    return {};
}

// Both a condition and an action. It answers negative while there is no boss mode or a boss still
// lives, and has no other effect then; once the bosses are dead it plays the final hit, clears the
// enemies, slows the game and turns the cameras to the last boss. On that path it does not write a
// result of its own.
void run_set_boss_end_1(FunctionData::set_boss_end_1& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!game::state || !level || !game::state->bossMode) {
        context.result = FunctionResultEnum::negative;
        return;
    }
    std::shared_ptr<CharacterData> lastBoss;
    // Also fills lastBoss, which the cameras are aimed at further down.
    if (!level->are_boss_dead(lastBoss, true)) {
        context.result = FunctionResultEnum::negative;
        return;
    }
    GameState& game = *game::state;
    game.bossHasBeenKilled = true;
    // Builds a play_feedback command in place and runs it with the same context, so the final hit
    // follows that kind's rules for blank references and placement.
    FunctionData::play_feedback finalHit;
    finalHit.feedbackDataRef = kind.finalHitSound;
    finalHit.execute(context);
    static const Array<AssetRef_s<CharacterData>> everyone = Array<AssetRef_s<CharacterData>>(0);
    level->kill_all_enemies(false, everyone, false);
    // The slow motion lasts until set_boss_end_3 puts the factor back to one.
    game.speedFactor = Fix(0x4000);  // 0.25
    for (const std::shared_ptr<Camera>& camera : level->cameraList) {
        // A new target for each camera, so that changing one camera's target later does not touch
        // the others.
        auto target = std::make_shared<Camera::Target>();
        target->character = reference_of(*level, lastBoss);
        target->sizeY = Fix::from_int(8);
        // Raw 16.16 value: 0x3333 is 13107, and 13107 / 65536 is just under 0.2. Writing the raw
        // number keeps floats out of the simulation.
        target->dampingFactor = Fix(0x3333);  // 0.2
        target->maxSpeed = Fix::One;
        target->characterTrackingOffset = FixVec2(Fix(), Fix::One);
        camera->gotoTarget = target;
    }
    if (game::has_view()) audio::set_music_manager_state("Level_boss_died", false, true);
}

// Shows the clear screen by running a launch_cutscene command, which also spends a pending command
// of the context's character. The music needs a view, the cut-scene does not.
void run_set_boss_end_2(FunctionData::set_boss_end_2& kind, FunctionContext_s& context)
{
    if (kind.playStageClearedMusic && game::has_view()) audio::set_music_manager_state("Level_stage_cleared", true, true);
    FunctionData::launch_cutscene clear;
    clear.cutsceneDataRef = kind.clearGuiRef;
    clear.execute(context);
}

// Ends the slow motion begun by set_boss_end_1, then runs two other commands built in place: a
// switch to the cinematic session mode and a set_camera with its fields left at their defaults.
void run_set_boss_end_3(FunctionData::set_boss_end_3&, FunctionContext_s& context)
{
    if (game::state) game::state->speedFactor = Fix::One;
    FunctionData::set_session_mode cinematic;
    cinematic.mode = GameSessionModeEnum::cinematic;
    cinematic.execute(context);
    FunctionData::set_camera release;
    release.execute(context);
}

}  // namespace

void add_feedback_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::play_feedback, run_play_feedback>(table);
    set_kind<FunctionData::post_audio_event, run_post_audio_event>(table);
    set_kind<FunctionData::launch_cutscene, run_launch_cutscene>(table);
    set_kind<FunctionData::set_boss_mode, run_set_boss_mode>(table);
    set_kind<FunctionData::set_boss_end_1, run_set_boss_end_1>(table);
    set_kind<FunctionData::set_boss_end_2, run_set_boss_end_2>(table);
    set_kind<FunctionData::set_boss_end_3, run_set_boss_end_3>(table);
}

}  // namespace scripting
