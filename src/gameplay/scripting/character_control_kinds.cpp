// The character kinds of the command language that take over characters:
// throwing the characters held in a grab, forcing a move, and freezing
// everything but one character.
#include "gameplay/acting_character_scope.h"
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "schema/commands/character_commands.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

namespace scripting {
namespace {

void throw_as_ally(Character& grabbed)
{
    const ActingCharacterScope acting(grabbed);
    const std::shared_ptr<CharacterState> jump = grabbed.state->ChangeState(CharacterStateKind::Jump);
    // If the change of state yields something other than a Jump, the flag is skipped, but the jump
    // count and gravity below are still set.
    if (auto* state = dynamic_cast<Jump*>(jump.get())) state->isAllyThrown = true;
    grabbed.jumpCount = 0;
    grabbed.gravityCoef = game::Config().allyThrowGrativyCoef;
}

void run_chr_throw_grabbed_character(FunctionData::chr_throw_grabbed_character& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!c) return;
    // Here the throw is only noted on the thrower, as a hit id. The held characters keep their
    // speed and state, and the jump speeds are not used.
    if (!kind.throwIfAlly && kind.hitId >= 0) {
        c->_throwHitId = kind.hitId;
        return;
    }
    const int32_t count = c->grabbedCharacterUidList.Count();
    // The parity of the number held picks the speed: one or three held use jumpSpeed0, two use
    // jumpSpeed1. It is chosen once, before the loop, so a list that shrinks during the throw does
    // not change it.
    const FixVec2 jump = count % 2 == 1 ? kind.jumpSpeed0 : kind.jumpSpeed1;
    // Throwing may release the grab: the list is read afresh at each step.
    for (int32_t i = 0; i < c->grabbedCharacterUidList.Count(); ++i) {
        const std::shared_ptr<PhysicalObjectBase> held = game::get_physical_object_from_uid(c->grabbedCharacterUidList[i]);
        auto* grabbed = dynamic_cast<Character*>(held.get());
        // A held uid may no longer name a character; such an entry is passed over and the others
        // are still thrown.
        if (!grabbed || !grabbed->state) continue;
        // The configured speed is written for a thrower facing right. A jump.x of 2 becomes -2
        // when the thrower faces left.
        grabbed->speed.x = jump.x * c->get_Direction();
        grabbed->speed.y = jump.y * game::Config().hitVerticalForceMultiplier;
        // Without throwIfAlly this point is reached only with a negative hitId, and everyone held
        // is then thrown as an ally. With throwIfAlly, an ally must share the thrower's team and
        // both must belong to players; for anyone else the thrower's hit id is set instead.
        const bool ally = !kind.throwIfAlly || (grabbed->teamId == c->teamId && grabbed->playerId != -1 && c->playerId != -1);
        if (ally)
            throw_as_ally(*grabbed);
        else
            c->_throwHitId = kind.hitId;
    }
}

void force_on(Character& c, const FunctionData::chr_force_move& kind)
{
    // A given name takes precedence, and the condition, stance and command are then ignored.
    if (!kind.moveName.view_or_empty().empty()) {
        c.force_move(kind.moveName);
        return;
    }
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data || data->moveArray.is_null()) return;
    // Array order decides between several matches: the first move that agrees in condition, stance
    // and command is forced. When none agrees, the character carries on unchanged.
    for (const std::shared_ptr<CharacterData::Move>& move : data->moveArray)
        if (move && move->startCondition == kind.moveCondition && move->startStance == kind.moveStance &&
            move->command == kind.moveCommand) {
            c.force_move(move->name);
            return;
        }
}

void run_chr_force_move(FunctionData::chr_force_move& kind, FunctionContext_s& context)
{
    using Target = FunctionData::chr_force_move::TargetTypeEnum;
    switch (kind.targetType) {
    case Target::current:
        if (context.character) force_on(*context.character, kind);
        return;
    case Target::spawner:
        // A null spawner, or one for which no character is found, is skipped without stopping the
        // rest.
        for (const std::shared_ptr<LevelObject::CharacterSpawner>& spawner :
             level_refs::get_array(kind.targets, context, "chr_force_move"))
            if (const std::shared_ptr<Character> made =
                    spawner ? game::get_character_by_spawner_id(spawner->_globalTypeSpecificId) : nullptr)
                force_on(*made, kind);
        return;
    case Target::characterType: {
        // Definitions are compared by the text of their path, so every listed character sharing it
        // is forced. The context's own character is not excepted.
        const std::string_view path = kind.characterType.Path().view_or_empty();
        for (const std::shared_ptr<Character>& c : game::Characters())
            if (c && c->dataRef.Path().view_or_empty() == path) force_on(*c, kind);
        return;
    }
    default: return;
    }
}

void run_chr_freeze_everything_else(FunctionData::chr_freeze_everything_else& kind, FunctionContext_s& context)
{
    if (!game::state) return;
    GameState& state = *game::state;
    if (!kind.freeze) {
        // A uid of 0 means that no character holds the freeze. Lifting it needs no character in
        // the context and does not check who started it.
        state.onlyCharacterToUpdateUid = 0;
        state.freezeEffectEnabled = false;
    } else if (Character* c = context.character; c && state.onlyCharacterToUpdateUid != c->uid) {
        // The starting effect plays only when the freeze begins from nothing. Passing it from one
        // character to another just replaces the uid, and a repeat by the same holder never gets
        // here.
        if (state.onlyCharacterToUpdateUid == 0)
            feedback_links::get().playGlobally(main_::get_Globals()->freezeStartingEffect, 1.0f);
        state.onlyCharacterToUpdateUid = c->uid;
        state.freezeEffectEnabled = true;
    }
    // The camera values are written on every run, also when the freeze is lifted or its holder is
    // unchanged, so a later command can adjust the framing of a running freeze.
    if (const std::shared_ptr<LevelState> level = game::get_LevelState())
        for (const std::shared_ptr<Camera>& camera : level->cameraList) {
            if (!camera) continue;
            camera->freezeZoomCoef = kind.zoomCoef;
            camera->freezeOffset = kind.cameraOffset;
            camera->freezeSpeed = kind.cameraSpeed;
        }
}

}  // namespace

void add_character_control_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_throw_grabbed_character, run_chr_throw_grabbed_character>(table);
    set_kind<FunctionData::chr_force_move, run_chr_force_move>(table);
    set_kind<FunctionData::chr_freeze_everything_else, run_chr_freeze_everything_else>(table);
}

}  // namespace scripting
