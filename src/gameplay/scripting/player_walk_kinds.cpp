// The character kinds of the command language that bring players to a
// start grid: walking them there (a condition that holds its timeline until
// everyone has arrived) or placing them there at once.
#include "core/fix_math.h"
#include "core/utils_log.h"
#include "gameplay/function_data_extensions.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "schema/commands/character_commands.h"

#include <string>

namespace scripting {
namespace {

using Walk = FunctionData::chr_players_auto_goto::Instance;

// Ten seconds of waiting at sixty frames a second: past it the walkers
// count as arrived where they stand.
constexpr int32_t longestWalk = 600;

// Whether the walk still holds its timeline after another frame of waiting.
bool keeps_waiting(const FunctionData::chr_players_auto_goto& kind)
{
    const std::shared_ptr<Walk> walk = function_data_extensions::get_instance<Walk>(kind);
    if (!walk || ++walk->waitedFrames < longestWalk) return true;
    walk->waitedFrames = 0;
    utils::log_write_line("Levels", "chr_players_auto_goto: the walkers did not reach their start grid in " +
                                        std::to_string(longestWalk) + " frames; the timeline goes on.",
                          utils::LogImportanceEnum::warning);
    return false;
}

// A finished walk leaves no waiting behind for the next one.
void walk_ended(const FunctionData::chr_players_auto_goto& kind)
{
    if (const std::shared_ptr<Walk> walk = function_data_extensions::find_instance<Walk>(kind)) walk->waitedFrames = 0;
}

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
    if (!arrived && !keeps_waiting(kind)) arrived = true;
    if (arrived) walk_ended(kind);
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
    game::report_character_moved(*c);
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
