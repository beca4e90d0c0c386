#pragma once
// The hurt box's depth of a character, inline for the background pass,
// which asks it of every character at every frame (each call through the
// character cost as much as the rule). With the game state current.

#include "gameplay/characters/character.h"
#include "schema/gameplay_config_data.h"

inline Fix Character::HurtBoxHalfDepth(const GameplayConfigData& config, CharacterStateKind kind) const
{
    return is_ko_in_air(kind) ? config.defaultCharacterHutBoxHalfDepthWhenKoInAir : config.defaultCharacterHurtBoxHalfDepth;
}

inline Character::HurtBoxDepth Character::hurt_box_depth(const GameplayConfigData& config)
{
    // The state's kind is asked once: each ask is a call through the state.
    const CharacterStateKind kind = StateKind();
    const HurtBoxDepth depth{HurtBoxHalfDepth(config, kind), Fix()};
    return kind == CharacterStateKind::StandWalk && IsPlayer() ? walking_player_hurt_box_depth(depth) : depth;
}
