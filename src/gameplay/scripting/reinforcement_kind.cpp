// spawn_reinforcements: enemies brought in at free places around the
// screen, as many per run as the difficulty's enemy multiplier adds up to.
// A run that spawns several spreads them over neighbouring locations.
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/reinforcement_locations.h"
#include "gameplay/scripting/script_text.h"
#include "schema/commands/spawn_commands.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <vector>

namespace scripting {
namespace {

using Location = game::SpawnLocationEnum;

// Draws entries of `list` until one names a place; true with the place.
bool try_list(game::SpawnSearch& search, std::vector<ReinforcementLocation_s>& list, FixVec2 margin, FixVec3& point)
{
    while (!list.empty()) {
        // The size is the exclusive upper bound, which gives indexes 0 to size - 1. Failed tries
        // use up random numbers too, so the number of draws depends on which places are free.
        const auto index = static_cast<size_t>(game::Random().Next(0, static_cast<int32_t>(list.size())));
        const ReinforcementLocation_s entry = list[index];
        // The entry leaves the list before it is tried, so no entry is tried twice and the loop
        // ends after at most as many searches as there were entries.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        FixVec3 start;
        FixVec3 end;
        if (search.try_get(entry.location, margin, start, end)) {
            // Only the start of the found stretch is used. When the list runs out, `point` keeps
            // its old value.
            point = start + entry.offset;
            return true;
        }
    }
    return false;
}

// The caller must have checked that a level state exists, since it is dereferenced at once.
// `countThisFrame` is 0 for the first arrival of a run and spreads the later ones.
std::shared_ptr<Character> choose_location_and_spawn(FunctionData::spawn_reinforcements& kind, const String& path,
                                                     const FunctionContext_s& context, int32_t countThisFrame)
{
    LevelState& level = *game::get_LevelState();
    // Kept between calls to reuse their memory. Their contents do not carry over, because the fill
    // empties them first.
    thread_local std::vector<ReinforcementLocation_s> priority;
    thread_local std::vector<ReinforcementLocation_s> secondary;
    thread_local std::vector<ReinforcementLocation_s> sky;
    fill_reinforcement_locations(kind.spawners, countThisFrame, priority, secondary, sky);

    const std::shared_ptr<CharacterData> data = kind.characterDataRef.get();
    // Sideways the margin is a full body width, twice the half width: 0.5 gives 1. Without
    // character data it is zero.
    const FixVec2 margin(data ? data->RawHurtBoxHalfWidth() * Fix::from_int(2) : Fix(), game::Config().defaultCharacterEllipseDepthRadius);
    String btPath = path;
    // The command's own tree wins, then the global starting AI, and failing both an empty but
    // non-null string.
    if (is_blank(btPath)) {
        const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
        btPath = globals && !globals->reinforcementStartingAi.Path().is_null() ? globals->reinforcementStartingAi.Path() : String("");
    }
    const auto* timeline = dynamic_cast<const LevelObject::Timeline*>(context.levelObject.get());
    const int32_t timelineId = timeline ? timeline->_globalTypeSpecificId : -1;
    FixVec3 point;
    // The draws only ask: the world stands still until one names a place.
    game::SpawnSearch search;
    // The order matters: `||` stops at the first success, so a later list is drawn from only when
    // the earlier ones are used up.
    if (try_list(search, priority, margin, point) || try_list(search, secondary, margin, point) ||
        try_list(search, sky, margin, point))
        return level.spawn_npc(kind.characterDataRef, point, -1, timelineId, btPath, static_cast<uint8_t>(kind.startStance), -1,
                               Fix::from_int(kind.overrideMaxLife));
    utils::log_write_line("Levels", "Could not find a location to spawn reinforcment.", utils::LogImportanceEnum::error);
    auto players = game::PlayerCharacters().GetEnumerator();
    if (players.MoveNext()) {
        // The fallback puts the character one screen height above the first player: at y 0 with
        // bounds 9 high, it enters at y 9.
        const FixVec3 p = players.Current()->Position();
        const FixBoundingBox2d_s bounds = game::CamerasBounds();
        point = FixVec3(p.x, p.y + bounds.Height(), p.z);
    } else {
        const FixVec2 centre = game::CamerasBounds().Center();
        // Camera bounds are flat, and their y axis runs against the world's z axis, hence the
        // minus sign.
        point = FixVec3(centre.x, Fix(), -centre.y);
    }
    // The fallback passes fixed values here, so the command's start stance and life override do
    // not apply to it.
    return level.spawn_npc(kind.characterDataRef, point, -1, timelineId, btPath, 0, -1, Fix::from_int(-1));
}

void run_spawn_reinforcements(FunctionData::spawn_reinforcements& kind, FunctionContext_s& context)
{
    if (!game::get_LevelState()) return;
    // A refused run returns before the counter is touched, so it saves up nothing for later.
    if (kind.checkMaxEnemiesForReinforcements && game::LivingEnemyCount() >= game::MaxEnemiesForReinforcements()) {
        context.result = FunctionResultEnum::negative;
        return;
    }
    GameState& game = *game::state;
    const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings();
    // The fraction carries over between runs. With a multiplier of 1.5 and a counter at 0, the
    // first run spawns one and keeps 0.5; the second reaches 2 and may spawn two. The
    // spawn_character kind feeds the same counter.
    game.reinforcementsCounter = game.reinforcementsCounter + (difficulty ? difficulty->enemyMultiplier : Fix::One);
    const String path = is_blank(kind.btStartRootRef.Path()) ? String() : kind.btStartRootRef.Path();
    for (int32_t i = 0; game.reinforcementsCounter >= Fix::One; ++i) {
        const std::shared_ptr<Character> character = choose_location_and_spawn(kind, path, context, i);
        if (character) {
            const ActingCharacterScope scope;
            game::character = character;
            character->speed = kind.spawnSpeed;
            // Without an acting character the newcomer keeps the team it was spawned with.
            if (context.character != nullptr) character->teamId = context.character->teamId;
            if (!is_blank(kind.weaponRef.Path())) character->heldPickup = LevelState::create_pickup(kind.weaponRef);
        }
        // Paid even when the spawn returned nothing; otherwise a spawn that keeps failing would
        // hold the loop forever.
        game.reinforcementsCounter = game.reinforcementsCounter - Fix::One;
        // A command that may not be multiplied brings one character and saves the rest, up to 2: a
        // counter of 3.5 drops to 2.5 and is then cut to 2.
        if (!kind.canBeMultiplied) {
            if (game.reinforcementsCounter > Fix::from_int(2)) game.reinforcementsCounter = Fix::from_int(2);
            break;
        }
    }
}

}  // namespace

void add_reinforcement_kind(function_kinds::Table& table)
{
    set_kind<FunctionData::spawn_reinforcements, run_spawn_reinforcements>(table);
}

}  // namespace scripting
