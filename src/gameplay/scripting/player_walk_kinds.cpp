// The character kinds of the command language that bring players to a
// start grid: walking them there (a condition that holds its timeline until
// everyone has arrived) or placing them there at once.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "schema/commands/character_commands.h"

namespace scripting {
namespace {

void run_chr_players_auto_goto(FunctionData::chr_players_auto_goto& kind, FunctionContext_s& context)
{
    if (!game::state) return;
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid =
        level_refs::try_get_first(kind.target, context, "chr_players_auto_goto");
    if (!grid) return;
    const Fix direction = math::sign(kind.direction);
    bool arrived = true;
    if (kind.players) {
        for (auto it = game::PlayerCharacters(); it.MoveNext();)
            if (const std::shared_ptr<Character> player = it.Current();
                player && !player->auto_goto(grid->get_player_start_position(player->playerId), direction,
                                             kind.jumpMinDistance))
                arrived = false;
    } else {
        if (!context.character) return;
        arrived = context.character->auto_goto(grid->get_player_start_position(0), direction, kind.jumpMinDistance);
    }
    context.set_result(arrived);
}

void run_chr_players_teleport(FunctionData::chr_players_teleport& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    if (!game::state || !c) return;
    const std::shared_ptr<LevelObject::PlayerStartGrid> grid =
        level_refs::try_get_first(kind.target, context, "chr_players_teleport");
    if (!grid) return;
    const FixVec2 start = grid->get_player_start_position(c->playerId);
    const FixVec3 at(start.x, Fix(), -start.y);
    c->set_Position(at);
    c->previousPosition = at;
    c->previousPreviousPosition = at;
    if (kind.direction != Fix()) c->change_direction(kind.direction);
}

}  // namespace

void add_player_walk_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_players_auto_goto, run_chr_players_auto_goto>(table);
    set_kind<FunctionData::chr_players_teleport, run_chr_players_teleport>(table);
}

}  // namespace scripting
