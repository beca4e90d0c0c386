// The character conditions of the command language: the stance (which only
// ever refuses), the AI phase, the player's alternate-move choice and the
// life left.
#include "core/utils_checks.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/character_commands.h"
#include "schema/meta_game_config_data.h"

namespace scripting {
namespace {

void run_chr_check_stance(FunctionData::chr_check_stance& kind, FunctionContext_s& context)
{
    // A matching stance, or a context without a character, leaves the result as it already was.
    if (context.character && context.character->stanceId != static_cast<uint8_t>(kind.stance))
        context.result = FunctionResultEnum::negative;
}

void run_chr_check_phase(FunctionData::chr_check_phase& kind, FunctionContext_s& context)
{
    // Without a character, or with a controller that is not the AI's, the result stays untouched.
    auto* ai = context.character ? dynamic_cast<AiCharacterController*>(context.character->controller.get()) : nullptr;
    if (ai) context.set_result(utils::compare(ai->phase, kind.phaseId, kind.comparison, false));
}

void run_chr_check_alt_move(FunctionData::chr_check_alt_move& kind, FunctionContext_s& context)
{
    // Set first, so that each early return below refuses: no character, no player behind it, or no
    // game state.
    context.result = FunctionResultEnum::negative;
    const Character* c = context.character;
    if (!c || c->playerId == -1 || !game::state) return;
    const Array<PlayerState_s>& players = game::state->playerStateArray;
    // The range test must come before the indexing; it also refuses negative ids other than -1.
    if (!players.is_null() && c->playerId >= 0 && c->playerId < players.Length() &&
        players[c->playerId].is_alternate_move_selected(kind.move))
        context.result = FunctionResultEnum::positive;
}

void run_chr_check_life(FunctionData::chr_check_life& kind, FunctionContext_s& context)
{
    context.result = FunctionResultEnum::negative;
    // The bound is inclusive. With a maximum life of 100 and a factor of 0.5, a life of 50 passes
    // and 51 fails.
    if (context.character && context.character->life <= context.character->get_MaxLife() * kind.referenceFactor)
        context.result = FunctionResultEnum::positive;
}

}  // namespace

// The run functions above are local to this file, so a kind gets its behaviour only by being
// paired with its function here.
void add_character_condition_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_check_stance, run_chr_check_stance>(table);
    set_kind<FunctionData::chr_check_phase, run_chr_check_phase>(table);
    set_kind<FunctionData::chr_check_alt_move, run_chr_check_alt_move>(table);
    set_kind<FunctionData::chr_check_life, run_chr_check_life>(table);
}

}  // namespace scripting
