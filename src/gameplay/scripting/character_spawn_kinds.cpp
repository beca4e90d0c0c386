// The character kinds of the command language that make a character bring
// something into the level: a weapon in its hands, a companion character,
// a damage area in front of it, projectiles. Each acts on the context's
// character and does nothing without one, except the projectiles, which
// come from the context's body or from the screen.
#include "core/fix_math.h"
#include "core/random_picks.h"
#include "core/utils_log.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/script_text.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/commands/character_commands.h"
#include "schema/projectile_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace scripting {
namespace {

void run_chr_spawn_weapon(FunctionData::chr_spawn_weapon& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    // A weapon already in hand is kept, and no pickup is created in that case.
    if (c && !c->heldPickup && game::state) c->heldPickup = LevelState::create_pickup(kind.pickupRef);
}

void run_chr_spawn_npc(FunctionData::chr_spawn_npc& kind, FunctionContext_s& context)
{
    Character* source = context.character;
    // The game state is tested first, so the level is not asked for when no game is running.
    const std::shared_ptr<LevelState> level = game::state ? game::get_LevelState() : nullptr;
    if (!source || !level || is_blank(kind.character.Path())) return;
    const String btPath = is_blank(kind.startAi.Path()) ? String() : kind.startAi.Path();
    // forceTeamIdToSourceTeamId affects only the team that spawn_npc receives. Once it returns,
    // the teamId assignment below gives the companion its source's team either way.
    const std::shared_ptr<Character> made =
        level->spawn_npc(kind.character, source->Position(), -1, -1, btPath, 0,
                         kind.forceTeamIdToSourceTeamId ? source->teamId : -1, Fix::from_int(-1));
    if (!made) return;
    {
        // The scope lasts for the set-up steps inside these braces; the palette is handled after
        // it has ended.
        const ActingCharacterScope acting(*made);
        made->spawnedByPlayerId = source->playerId;
        made->teamId = source->teamId;
        made->change_direction(source->get_Direction());
        survival::add_current_bonuses_to_target_dynamic_bonuses(*source, *made);
    }
    if (!kind.applyCurrentPalette) return;
    const std::shared_ptr<AnimatedSpriteData> look = source->sprite->Data();
    // Only the sprite's override is set, so the data shared by other sprites stays untouched. A
    // source with a blank palette leaves the companion its own.
    if (look && !is_blank(look->paletteRef.Path())) made->sprite->paletteRefOverride = look->paletteRef;
}

void run_chr_spawn_damage_area(FunctionData::chr_spawn_damage_area& kind, FunctionContext_s& context)
{
    Character* c = context.character;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!c || !level) return;
    // Works on a copy, since mirroring the command's own offset would carry over into its next
    // run.
    FixVec2 offset = kind.offset;
    // With an offset of 2, a character at X 10 facing -1 gets its area at X 8. Without the flag
    // the area lands at 12 whatever the facing.
    if (kind.offsetInTheDirectionOfTheCharacter) offset.x = offset.x * c->get_Direction();
    const std::shared_ptr<DamageAreaInstance> area =
        level->spawn_damage_area(kind.dataRef, FixVec3(c->X() + offset.x, Fix(), c->Z() - offset.y));
    if (!area) return;
    area->change_direction(c->get_Direction());
    // Keeps the area from hurting the character that made it.
    area->immuneObjectUidList.Add(c->uid);
    area->teamId = c->teamId;
    area->playerId = c->playerId;
    survival::add_current_bonuses_to_target_dynamic_bonuses(*c, *area);
}

// The team of a projectile that hurts everybody.
constexpr int32_t everybodysTeam = 98;
// The most projectiles one call spawns.
constexpr int32_t maxVolley = 256;

// The scratch list of candidates, one per thread, cleared at each use.
List<std::shared_ptr<Character>>& living_characters()
{
    thread_local List<std::shared_ptr<Character>> list = List<std::shared_ptr<Character>>::make();
    return list;
}

// Where the projectile starts, by the first mode that applies; false when
// the mode finds no place.
bool projectile_position(FunctionData::chr_spawn_projectile& kind, PhysicalObjectBase* body,
                         const FunctionContext_s& context, Fix d, FixVec3& position)
{
    RandomGenerator& random = game::Random();
    const FixVec3 offset = kind.offset;
    if (kind.onRandomLivingCharacter) {
        List<std::shared_ptr<Character>>& candidates = living_characters();
        candidates.Clear();
        // Only characters with life above zero are candidates, whatever their team.
        for (const std::shared_ptr<Character>& c : game::get_LevelState()->characterList)
            if (c->life > Fix()) candidates.Add(c);
        const std::shared_ptr<Character> chosen = utils::get_random(candidates, random);
        // Emptied again after the pick, so that this long-lived list does not keep characters
        // alive through its shared pointers.
        candidates.Clear();
        if (!chosen) return false;
        position = chosen->Position();
        // The projectile starts at ground height even if the chosen character is in the air, and
        // the command's offset is not applied in this mode.
        position.y = Fix();
        return true;
    }
    // Opponents are defined by the body's team, so without a body this mode is passed over and the
    // next ones are tried. The offset is added without mirroring.
    if (kind.onRandomEnemyCharacter && body) {
        position = game::get_position_on_random_opponent(body->teamId) + offset;
        return true;
    }
    if (kind.randomPosition) {
        const FixBoundingBox2d_s view = game::CamerasBounds();
        // Keeps one unit clear of both side edges and of the lower bound in depth, and uses only
        // the first quarter of the view's depth. For a view of 0 to 16 by 0 to 8, x falls between
        // 1 and 15 and depth between 1 and 2, so Z lies between -2 and -1.
        const Fix x = random.get_fix(view.min.x + Fix::One, view.max.x - Fix::One);
        const Fix depth = random.get_fix(view.min.y + Fix::One, view.min.y + (view.max.y - view.min.y) / Fix::from_int(4));
        position = FixVec3(x, Fix(), -depth);
        return true;
    }
    if (kind.xyRelative) {
        const std::shared_ptr<ProjectileData> data = kind.dataRef.get();
        const std::shared_ptr<AnimatedSpriteData> look = data ? data->spriteRef.get() : nullptr;
        // Half the sprite's width is added to the distance below so that the projectile starts
        // wholly off screen; without data or a sprite it counts as zero.
        const Fix radius = look ? look->EllipseRadiusX() : Fix();
        position = offset;
        // Replaces the offset's x, while its y and z are used as level coordinates. With the
        // camera at X 50, a view 20 wide and a radius of 2, a positive kind.speed.x starts at 38
        // and a negative one at 62.
        position.x = game::CameraPosition().x -
                     math::sign(kind.speed.x) * (game::CamerasBounds().Width() / Fix::from_int(2) + radius);
        return true;
    }
    // The camera also serves as the last resort when there is neither a body nor a sprite.
    // Otherwise the body comes before the sprite.
    if (kind.relativeToScreen || (!body && !context.sprite)) position = game::CameraPosition();
    else position = body ? body->Position() : context.sprite->position;
    // Only x is mirrored by the facing; d is 1 without a body.
    position = position + FixVec3(offset.x * d, offset.y, offset.z);
    return true;
}

void spawn_projectile(FunctionData::chr_spawn_projectile& kind, PhysicalObjectBase* body, int32_t delay,
                      const FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    const Fix d = body ? body->get_Direction() : Fix::One;
    FixVec3 position;
    if (!projectile_position(kind, body, context, d, position)) return;
    const FixVec3 speed(kind.speed.x * d, kind.speed.y, kind.speed.z);
    // damagesAllCharacters overrides the body's team. A projectile with no body belongs to team 1
    // and to no player.
    const int32_t team = kind.damagesAllCharacters ? everybodysTeam : (body ? body->teamId : 1);
    const int32_t player = body ? body->playerId : -1;
    // Has to come before the walkable test, which must judge the final depth.
    if (kind.alignWithCharacterDepth && body) position.z = body->Z();
    // The walkable area is measured with depth positive, hence the sign change: Z -3 is tested as
    // 3. A point outside it, or in a hole, drops this projectile silently.
    if (!kind.canSpawnOutsideOfWalkable && !game::is_point_inside_walkable_no_hole(FixVec2(position.x, -position.z)))
        return;
    const std::shared_ptr<ProjectileInstance> projectile = level->spawn_projectile(team, player, kind.dataRef, position, speed);
    if (!projectile) return;
    if (kind.takeBodyDirection) projectile->change_direction(d);
    projectile->delayTimer = delay;
    if (body) survival::add_current_bonuses_to_target_dynamic_bonuses(*body, *projectile);
}

void run_chr_spawn_projectile(FunctionData::chr_spawn_projectile& kind, FunctionContext_s& context)
{
    if (!game::state) return;
    // The context's character takes precedence over its body; both may be missing, and the helpers
    // then use the sprite or the camera.
    PhysicalObjectBase* body = context.character ? context.character : context.body;
    // A quantity of 0, 1 or less still spawns one projectile, and that one waits a whole period. A
    // volley starts at once instead: quantity 3 with period 10 gives delays of 0, 10 and 20.
    if (kind.quantity < 2) {
        spawn_projectile(kind, body, kind.period, context);
        return;
    }
    // A volley from data is bounded: a count in the millions would fill the
    // level (and memory) in one frame, and the later delays would overflow.
    int32_t quantity = kind.quantity;
    if (quantity > maxVolley) {
        utils::data_error("chr_spawn_projectile", "A volley of " + std::to_string(quantity) + " projectiles; " +
                                                      std::to_string(maxVolley) + " are spawned.");
        quantity = maxVolley;
    }
    for (int32_t i = 0; i < quantity; ++i) {
        // Multiplied in 64 bits and then clamped: index 255 with a period of 10,000,000 gives
        // 2,550,000,000, which is stored as 2,147,483,647. The position is worked out anew for
        // each projectile, so the random modes scatter a volley.
        const int64_t delay = static_cast<int64_t>(i) * kind.period;
        spawn_projectile(kind, body,
                         static_cast<int32_t>(std::clamp<int64_t>(delay, std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max())),
                         context);
    }
}

}  // namespace

void add_character_spawn_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::chr_spawn_weapon, run_chr_spawn_weapon>(table);
    set_kind<FunctionData::chr_spawn_npc, run_chr_spawn_npc>(table);
    set_kind<FunctionData::chr_spawn_damage_area, run_chr_spawn_damage_area>(table);
    set_kind<FunctionData::chr_spawn_projectile, run_chr_spawn_projectile>(table);
}

}  // namespace scripting
