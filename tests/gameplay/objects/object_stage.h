#pragma once
// ObjectStage: the world stage (../world_stage.h) with the game's generator
// seeded and helpers that put level-object sprites into the asset cache:
// named animations of a few frames, with hit windows where a test wants
// them, and fighters made by the characters' factory.

#include "../world_stage.h"
#include "schema/sprite_data.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A target that takes every hit and notes the horizontal force of each, with
// a hurt box 1.0 wide, 2.0 high and 1.0 deep standing on its position.
class HitTarget final : public PhysicalObjectBase {
public:
    bool can_be_hit_by(PhysicalObjectBase*, const CharacterData::Hit&, int32_t) override { return true; }
    void receive_hit(PhysicalObjectBase*, const std::shared_ptr<CharacterData::Hit>& hit, Vec3) override
    {
        forces.push_back(hit->horizontalForce);
    }
    FixBoundingBox3d_s get_HurtBox() override
    {
        const FixVec3 p = Position();
        return FixBoundingBox3d_s(p.x - Fix(0x8000), p.y, p.z - Fix(0x8000), p.x + Fix(0x8000), p.y + Fix::from_int(2),
                                  p.z + Fix(0x8000));
    }
    std::vector<Fix> forces;
};

class ObjectStage : public WorldStage {
protected:
    // One animation: its name, frame count and hit windows (first frame,
    // frames) each with the box (-1, 0)-(1, 2).
    struct AnimationSpec {
        const char* name;
        int32_t frames = 1;
        std::vector<std::pair<int32_t, int32_t>> hitWindows = {};
    };

    void SetUp() override
    {
        WorldStage::SetUp();
        state->random->init(11);
    }

    // A fighter made by the characters' own factory (its controller and
    // first state), of a definition whose sprite stands, at `at` on the
    // ground plane and `height` above it, with 50 life; team 0 for players.
    std::shared_ptr<Character> spawn_fighter(int32_t playerId, FixVec2 at, Fix height = Fix())
    {
        if (!_fighterData) {
            put_sprite("sprites/fighter", {{"Stand", 4}});
            _fighterData = std::make_shared<CharacterData>();
            _fighterData->spriteDataRef.set_Path("sprites/fighter");
            put("characters/fighter", _fighterData);
        }
        auto character = Character::spawn(AssetRef_s<CharacterData>(String("characters/fighter")), playerId,
                                          game::level_position_to_world_position(at, height), -1, 0, Fix::from_int(-1), nullptr);
        character->teamId = playerId >= 0 ? 0 : 1;
        character->life = Fix::from_int(50);
        return character;
    }

    std::shared_ptr<AnimatedSpriteData> put_sprite(const std::string& path, std::initializer_list<AnimationSpec> specs)
    {
        return put_sprite(path, std::vector<AnimationSpec>(specs));
    }

    std::shared_ptr<AnimatedSpriteData> put_sprite(const std::string& path, const std::vector<AnimationSpec>& specs)
    {
        auto sprite = std::make_shared<AnimatedSpriteData>();
        std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations;
        for (const AnimationSpec& spec : specs) {
            auto animation = std::make_shared<AnimatedSpriteData::Animation>();
            animation->set_Name(String(spec.name));
            animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(spec.frames);
            std::vector<AnimatedSpriteData::Box_s> boxes;
            for (const auto& [time, duration] : spec.hitWindows) {
                AnimatedSpriteData::Box_s box;
                box.box = BoundingBox2d_s(-1.0f, 0.0f, 1.0f, 2.0f);
                box.type = CollisionBoxEnum::hit;
                box.time = time;
                box.duration = duration;
                boxes.push_back(box);
            }
            animation->boxArray = Array<AnimatedSpriteData::Box_s>(static_cast<int32_t>(boxes.size()));
            for (size_t i = 0; i < boxes.size(); ++i) animation->boxArray[static_cast<int32_t>(i)] = boxes[i];
            animations.push_back(animation);
        }
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(static_cast<int32_t>(animations.size()));
        for (size_t i = 0; i < animations.size(); ++i) sprite->animationArray[static_cast<int32_t>(i)] = animations[i];
        sprite->on_root_asset_modified(String(path));
        put(path, sprite);
        return sprite;
    }

private:
    std::shared_ptr<CharacterData> _fighterData;
};
