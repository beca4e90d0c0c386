/*
 * Builds a robot definition and its sprites in code and spawns robots from it. The free functions
 * make keyframes, which go into part tracks and then into an animation; set_animations stores
 * these in the definition, and spawn looks that definition up by its cache path. SetUp has to run
 * first, and later changes made through data count because the cache was handed the same object.
 * Drivers take a separate route: a character is made to match the accepted definition, and its uid
 * is written into the robot.
 */
#pragma once
// RobotStage: the object stage with a two-part robot in the asset cache: a
// "body" (the seat) and an "arm", one chain of joints from the body to the
// arm, a driver definition the robot accepts and sprites with the
// animations robots play on parts, joints and drivers. Tests set the
// robot's animations and numbers before spawning it.

#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/objects/robot_instance.h"
#include "object_stage.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using RobotKey = RobotAnimation::Keyframe;

inline std::shared_ptr<RobotKey::PosKey> pos_key(int32_t time, FixVec3 position,
                                                 CurveKeyTypeEnum type = CurveKeyTypeEnum::linear, Fix curveHeight = Fix())
{
    auto key = std::make_shared<RobotKey::PosKey>();
    key->time = time;
    key->type = type;
    key->position = position;
    key->curveHeight = curveHeight;
    return key;
}

// Hit ids count from 0 into the robot's hitArray, and -1 ends a hit window: keys (2, 0) and (6,
// -1) make frames 2 to 5 strike.
inline std::shared_ptr<RobotKey::HitKey> hit_key(int32_t time, int32_t hitId)
{
    auto key = std::make_shared<RobotKey::HitKey>();
    key->time = time;
    key->hitId = hitId;
    return key;
}

// A keyframe of an animation, not the JointFx::Shake that a robot keeps in its list; it is given
// nothing but its time.
inline std::shared_ptr<RobotKey::Shake> shake_key(int32_t time)
{
    auto key = std::make_shared<RobotKey::Shake>();
    key->time = time;
    return key;
}

// Keys of different kinds can share a track, since each is held as a RobotKey pointer. They are
// stored in the order given, without sorting, and the name has to match a part of the robot, such
// as "arm".
inline std::shared_ptr<RobotAnimation::PartAnimation> track(const char* part, std::vector<std::shared_ptr<RobotKey>> keys)
{
    auto track = std::make_shared<RobotAnimation::PartAnimation>();
    track->partName = String(part);
    track->keyframeArray = Array<std::shared_ptr<RobotKey>>(static_cast<int32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) track->keyframeArray[static_cast<int32_t>(i)] = keys[i];
    return track;
}

// The defaults give an animation with no tracks, no phase comparison and a weight of 1, so a test
// passes just what it needs.
inline std::shared_ptr<RobotAnimation> robot_animation(const char* name, int32_t duration,
                                                       std::vector<std::shared_ptr<RobotAnimation::PartAnimation>> tracks = {},
                                                       utils::ComparisonEnum comparison = utils::ComparisonEnum::none,
                                                       int32_t weight = 1, int32_t phase = 0)
{
    auto animation = std::make_shared<RobotAnimation>();
    animation->set_Name(String(name));
    animation->duration = duration;
    animation->aiPhaseComparison = comparison;
    animation->aiWeight = weight;
    animation->aiPhaseId = phase;
    animation->partAnimArray = Array<std::shared_ptr<RobotAnimation::PartAnimation>>(static_cast<int32_t>(tracks.size()));
    for (size_t i = 0; i < tracks.size(); ++i) animation->partAnimArray[static_cast<int32_t>(i)] = tracks[i];
    return animation;
}

class RobotStage : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        put_sprite("sprites/robot_part", {{"Idle", 4}, {"Shock", 2}});
        put_sprite("sprites/robot_joint", {{"Idle", 3}, {"Shock", 2}});
        put_sprite("sprites/driver", {{"Stand", 1}, {"AirHit", 3}, {"MechaJump", 2}, {"Jump", 2}, {"MechaLand", 2},
                                      {"MechaHit", 2}});
        driverData = std::make_shared<CharacterData>();
        put("characters/driver", driverData);
        data = std::make_shared<RobotData>();
        // The chain's end names and the seat name below must match these two names.
        data->partArray = Array<std::shared_ptr<RobotData::RobotPartData>>{part_data("body"), part_data("arm")};
        auto chain = std::make_shared<RobotData::RobotJointData>();
        chain->startPartName = String("body");
        chain->endPartName = String("arm");
        chain->joint.set_Path("sprites/robot_joint");
        data->jointArray = Array<std::shared_ptr<RobotData::RobotJointData>>{chain};
        data->seatPartName = String("body");
        data->potentialDriverCharacterArray = Array<AssetRef_s<CharacterData>>{AssetRef_s<CharacterData>(String("characters/driver"))};
        put("robots/robot", data);
    }

    // Replaces the whole list, so animations set earlier are gone.
    void set_animations(std::initializer_list<std::shared_ptr<RobotAnimation>> animations)
    {
        data->animationArray = Array<std::shared_ptr<RobotAnimation>>(animations);
    }

    std::shared_ptr<RobotInstance> spawn()
    {
        return level->spawn_robot(AssetRef_s<RobotData>(String("robots/robot")), origin);
    }

    static std::shared_ptr<RobotPartInstance> part(const RobotInstance& robot, const char* name)
    {
        return robot.get_part(String(name));
    }

    // A character of the driver definition, free to board (standing).
    std::shared_ptr<Character> candidate(Fix life)
    {
        auto character = add_character(at(2, 3));
        // Ties the character to the one definition listed in potentialDriverCharacterArray.
        character->dataRef.set_Path("characters/driver");
        character->sprite->dataRef.set_Path("sprites/driver");
        character->state = std::make_shared<StandWalk>();
        character->life = life;
        return character;
    }

    // A character already seated as the robot's main driver.
    std::shared_ptr<Character> seat_driver(RobotInstance& robot, Fix life)
    {
        // Fills the seat directly and skips the boarding steps. The robot is given the uid rather
        // than a pointer, so the character has to be in the level, where candidate puts it.
        auto character = candidate(life);
        character->isScriptControlled = true;
        robot.driverUids[0] = character->uid;
        robot.isFirstDriver = false;
        return character;
    }

    const FixVec3 origin = FixVec3(Fix::from_int(10), Fix(), -Fix::from_int(3));
    std::shared_ptr<CharacterData> driverData;
    std::shared_ptr<RobotData> data;

private:
    static std::shared_ptr<RobotData::RobotPartData> part_data(const char* name)
    {
        auto part = std::make_shared<RobotData::RobotPartData>();
        part->set_Name(String(name));
        part->spriteData.set_Path("sprites/robot_part");
        // Tests compare a part's life with this 50 after a hit to show that the damage went
        // elsewhere.
        part->life = 50;
        return part;
    }
};
