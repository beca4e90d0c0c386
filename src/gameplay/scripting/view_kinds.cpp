// The kinds that act only while a view is installed: stopping the looping
// screen effects, spawning a particle at the running sprite, playing a
// decor object's animation and granting an achievement. A quiet step, or a
// game without a view, does nothing here, so none of them may change the
// game state.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_view_links.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/decor_data.h"

#include <cstdint>

namespace scripting {
namespace {

void run_stop_feedback(FunctionData::stop_feedback&, FunctionContext_s&)
{
    if (game::has_view()) game_view_links::get().stopLoopingEffects();
}

// Placed from the running sprite, its offset and velocity mirrored with it;
// the position is worked out in float, as the view places its particles.
void run_spawn_particle(FunctionData::spawn_particle& kind, FunctionContext_s& context)
{
    if (!game::has_view() || context.sprite == nullptr) return;
    const AnimatedSprite& sprite = *context.sprite;
    const float facing = sprite.flipX ? -1.0f : 1.0f;
    const FixVec3 position(Fix::from_float(static_cast<float>(sprite.position.x) + kind.offset.x * facing),
                           Fix::from_float(static_cast<float>(sprite.position.y) + kind.offset.y),
                           Fix::from_float(static_cast<float>(sprite.position.z) + kind.offset.z));
    const Vec3 velocity(kind.velocity.x * facing, kind.velocity.y, kind.velocity.z);
    const int32_t life = kind.duration == -1 ? INT32_MAX : kind.duration;
    game_view_links::get().spawnParticle(kind.animatedSprite, position, sprite.flipX, velocity, life);
}

void run_play_anim_on_decor_object(FunctionData::play_anim_on_decor_object& kind, FunctionContext_s&)
{
    if (!game::has_view()) return;
    const std::shared_ptr<DecorData> decor = game::Decor();
    const std::shared_ptr<DecorObject> object = decor ? decor->get_object_by_name(kind.objectName) : nullptr;
    if (object) game_view_links::get().playDecorAnimation(*object, kind.animationName, kind.reset);
}

// A player's character earns it for that player; anything else for everyone.
// The program's gate refuses repeats, training and the demo.
void run_set_achievement(FunctionData::set_achievement& kind, FunctionContext_s& context)
{
    if (!game::has_view() || String::IsNullOrEmpty(kind.id)) return;
    const GameProgramLinks& program = game_program_links::get();
    if (context.character != nullptr && context.character->playerId != -1)
        program.setAchievementForPlayer(kind.id.str(), context.character->playerId);
    else
        program.setAchievementEveryone(kind.id.str());
}

}  // namespace

void add_view_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::stop_feedback, run_stop_feedback>(table);
    set_kind<FunctionData::spawn_particle, run_spawn_particle>(table);
    set_kind<FunctionData::play_anim_on_decor_object, run_play_anim_on_decor_object>(table);
    set_kind<FunctionData::set_achievement, run_set_achievement>(table);
}

}  // namespace scripting
