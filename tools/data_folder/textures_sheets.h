#pragma once
// A character's sprite sheet: one texture per pose of textures_poses.h
// painted in the character's look, one sprite per texture, and the animated
// sprite whose animations play them, each with its hurt box, and for an
// attack the hit box where the striking hand or foot is painted (and the
// detection box the AI chooses its attacks by).
//
// For a character named N:
//   "Textures/N/<pose>"      the poses' textures (80 x 96 pixels),
//   "Sprites/N/<pose>"       the sprites drawing them four times larger,
//                            100 pixels a world unit, feet on the ground,
//   "AnimatedSprites/N"      the animated sprite: "Stand", "Walk", "Run",
//                            "JumpStart", "Jump", "Land", "Crouch",
//                            "Crouched", the chain "Punch1", "Punch2",
//                            "Punch3", "Kick", "JumpKick", "Special",
//                            "Fury", "Grab", "Throw", the reactions
//                            "StandHitHigh", "AirHit", "SmallBounce",
//                            "HitGround", "StandUp", "Die", "Guard",
//                            "GuardHit", the AI's held guard "Block" and
//                            "Victory";
//   "Textures/N/Portrait"    the head and shoulders of the standing pose,
//   "Sprites/N/Portrait"     the portrait's sprite, 120 pixels square.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/sample_stage.h"
#include "data_folder/textures_figures.h"
#include "persistence/texture_container_writer.h"
#include "persistence/type_of.h"

#include <string>
#include <vector>

namespace textures {

// Records for the asset cache and the textures the containers carry.
struct Art {
    std::vector<sample_stage::Asset> records;
    std::vector<asset_cache::TextureEntry> textures;

    void add(Art other);
};


std::string animated_sprite_path(const std::string& name);
Art character_art(const std::string& name, const Look& look);
// The portrait of a character named N in its look, and its sprite's path.
Art portrait_art(const std::string& name, const Look& look);
std::string portrait_path(const std::string& name);

// A texture entry of a canvas.
asset_cache::TextureEntry texture_entry(const std::string& path, const Canvas& canvas);
// A sprite drawing a whole texture of `width` x `height` sprite pixels.
std::shared_ptr<SpriteData> sprite_of(const std::string& texturePath, int32_t width, int32_t height);

}  // namespace textures
