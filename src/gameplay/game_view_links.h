#pragma once
// GameViewLinks: what the simulation tells the gameplay view, as one table of
// plain function pointers. The view lives above the simulation, so the
// program installs the real table at start-up; the default is a game with no
// view, which is what every quiet step sees too (game::has_view asks both).
//
// Threads: installed once on the main thread before any game runs; the
// calls run on the thread stepping the game, only in non-quiet steps.

#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/string.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "gameplay/score_increase_reason.h"
#include "sprites/graphics_affector.h"
#include "schema/move_vocabulary.h"
#include "schema/ui_event_type_enum.h"

#include <cstdint>
#include <string_view>

class AnimatedSpriteData;
class DecorObject;
class PhysicalObjectBase;

struct GameViewLinks {
    // Whether a gameplay view is installed.
    bool (*viewInstalled)() = [] { return false; };
    // An object's life changed by `amount` (negative for a loss).
    void (*onObjectLifeChange)(PhysicalObjectBase& object, Fix amount, UiEventTypeEnum eventType,
                               PhysicalObjectBase* source) = [](PhysicalObjectBase&, Fix, UiEventTypeEnum,
                                                                PhysicalObjectBase*) {};
    void (*onBonusLevelStart)() = [] {};
    void (*onBackFromBonusLevel)() = [] {};
    // The level-exit swoosh (arriving false) or the arrival's.
    void (*playSwoosh)(bool arriving) = [](bool) {};
    // The score and combo HUD events: `hint` is what is left to the next
    // reward (-1 for none, 0 when one was earned).
    void (*onScoreIncreased)(int32_t playerId, int32_t amount, ScoreIncreaseReasonEnum reason, int32_t hint) =
        [](int32_t, int32_t, ScoreIncreaseReasonEnum, int32_t) {};
    void (*onComboBreak)() = [] {};
    void (*onComboTotalBonus)(int32_t bonus, const String& label, std::string_view audioEvent) =
        [](int32_t, const String&, std::string_view) {};
    // An object moving or standing this frame (the view's water ripples).
    void (*addAffector)(const GraphicsAffector_s& affector) = [](const GraphicsAffector_s&) {};
    // The training display of the input that started a move (the acting
    // character's, a player's or none).
    void (*validateCommand)(MoveConditionEnum button, MoveCommandEnum command, float direction, RawButtonEnum raw) =
        [](MoveConditionEnum, MoveCommandEnum, float, RawButtonEnum) {};
    // A boss fight starts: the HUD brings in the boss's life bar.
    void (*onNewBoss)() = [] {};
    // The view's looping full-screen effects stop.
    void (*stopLoopingEffects)() = [] {};
    // A particle of the view's feedback pool showing `sprite` (a random
    // animation of it) at `position`, flipped with `flipX`, moving by
    // `velocity` each tick for `life` ticks (the animation's length when not
    // above 0); nothing when the pool gives none.
    void (*spawnParticle)(AssetRef_s<AnimatedSpriteData>& sprite, FixVec3 position, bool flipX, Vec3 velocity,
                          int32_t life) = [](AssetRef_s<AnimatedSpriteData>&, FixVec3, bool, Vec3, int32_t) {};
    // A decor object of the level plays the named animation (a blank name
    // freezes a sprite's procedural animations), from the start with `reset`.
    void (*playDecorAnimation)(DecorObject& object, const String& animation, bool reset) =
        [](DecorObject&, const String&, bool) {};
};

namespace game_view_links {

const GameViewLinks& get();
// Start-up only, on the main thread, before any game runs.
void install(const GameViewLinks& links);

}  // namespace game_view_links
