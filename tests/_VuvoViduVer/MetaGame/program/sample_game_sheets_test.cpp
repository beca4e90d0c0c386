// The sample game's painted sheets: every fighter's and enemy's sprite has
// each animation its moves play, and each attack's boxes come from where
// the blow is painted: the hit box in front of the body and off the ground,
// inside the detection box the AI chooses the attack by, live within the
// animation.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/enemies.h"
#include "data_folder/fighters.h"
#include "schema/character_data.h"
#include "schema/sprite_data.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(SampleGameSheets, EveryMoveHasItsAnimationAndEveryBlowLandsInFrontWithinItsDetector)
{
    run_in_fresh_process([] {
        program::install_serializer_delegates();
        textures::Art art = fighters::art();
        art.add(enemies::art());
        std::map<std::string, std::shared_ptr<AnimatedSpriteData>> sprites;
        std::vector<std::pair<std::string, std::shared_ptr<CharacterData>>> characters;
        for (const sample_stage::Asset& asset : art.records) {
            if (asset.kind == type_of<AnimatedSpriteData>()) sprites[asset.path] = unbox<std::shared_ptr<AnimatedSpriteData>>(asset.record);
            if (asset.kind == type_of<CharacterData>())
                characters.emplace_back(asset.path, unbox<std::shared_ptr<CharacterData>>(asset.record));
        }
        ASSERT_EQ(characters.size(), 8u);
        for (const auto& [path, character] : characters) {
            SCOPED_TRACE(path);
            const std::shared_ptr<AnimatedSpriteData>& sprite = sprites.at(character->spriteDataRef.Path().str());
            for (const std::shared_ptr<CharacterData::Move>& move : character->moveArray) {
                const String name = String::IsNullOrEmpty(move->overrideAnimationName) ? move->Name() : move->overrideAnimationName;
                SCOPED_TRACE(name.str());
                std::shared_ptr<AnimatedSpriteData::Animation> animation;
                for (const auto& each : sprite->animationArray)
                    if (each->Name() == name) animation = each;
                ASSERT_NE(animation, nullptr);
                if (move->hitArray.is_null() || move->hitArray.Length() == 0) continue;
                const AnimatedSpriteData::Box_s* hit = nullptr;
                const AnimatedSpriteData::Box_s* detection = nullptr;
                for (const AnimatedSpriteData::Box_s& box : animation->boxArray) {
                    if (box.type == CollisionBoxEnum::hit) hit = &box;
                    if (box.type == CollisionBoxEnum::detection) detection = &box;
                }
                ASSERT_NE(hit, nullptr);
                ASSERT_NE(detection, nullptr);
                EXPECT_GT(hit->box.min.x, 0.0f);
                // Bodies stand at least 1.5 apart (their ellipses) and a hurt box is about 0.45 wide
                // each side: a blow that stops short of 1.1 never lands.
                EXPECT_GT(hit->box.max.x, 1.1f);
                EXPECT_GE(hit->box.min.y, 0.0f);
                EXPECT_GT(hit->box.max.y, hit->box.min.y);
                EXPECT_LE(hit->box.max.x, detection->box.max.x);
                EXPECT_GT(hit->duration, 0);
                EXPECT_LE(hit->time + hit->duration, animation->Length());
            }
        }
    });
}
