/*
 * Builds the playable fighters from one table of profiles. art() makes each fighter's sheet and
 * portrait, clones the sheet's animated sprite into a tinted alternate skin, and files the
 * character with its moves. playable_characters() makes the selection entries from the same table
 * and points at those records by path, so both must go through the same path helpers. The table's
 * order sets each entry's left and right neighbours in the menu.
 */
#include "data_folder/fighters.h"

#include "data_folder/content_text_ids.h"
#include "data_folder/fighters_moves.h"
#include "persistence/reflection.h"
#include "schema/character_data.h"
#include "schema/sprite_data.h"

#include <stdexcept>
#include <string>

namespace fighters {

namespace {

// What tells the three fighters apart.
struct Profile {
    const char* name;  // the sheet's and the character's name
    const char* path;
    const char* displayName;
    textures::Look look;
    Color_s secondLook;  // the tint of the alternate skin's layers
    Fix walkSpeed;
    Fix runMaxSpeed;  // 0: no run
    int32_t maxLife;
    int32_t damagePercent;  // of the all-rounder's hits
    int32_t chainFirst;  // the frames a chain's next punch may be pressed in
    int32_t chainLast;
};

// Rook's 100 percent is the measure for the other two: Vela hits at 75 percent and Brick at 140.
const Profile profiles[playableCount] = {
    {"Rook", rookPath, text_ids::rookName,
     {{220, 170, 130}, {190, 40, 40}, {100, 130, 200}, {40, 30, 25}, textures::HeadShape::round, 4, 7, 100},
     Color_s(160, 190, 255, 255), Fix(0x1999), Fix(0x2666), 120, 100, 3, 9},
    {"Vela", velaPath, text_ids::velaName,
     {{240, 200, 160}, {30, 160, 150}, {60, 60, 70}, {230, 200, 90}, textures::HeadShape::round, 3, 6, 94},
     Color_s(255, 170, 200, 255), Fix(0x2000), Fix(0x3333), 100, 75, 2, 8},
    {"Brick", brickPath, text_ids::brickName,
     {{150, 100, 70}, {220, 150, 30}, {70, 50, 40}, {60, 60, 60}, textures::HeadShape::helmet, 5, 9, 108},
     Color_s(180, 255, 160, 255), Fix(0x1333), Fix(), 150, 140, 4, 11},
};

int32_t scaled(const Profile& p, int32_t damages)
{
    // Multiplies before dividing, since 75 / 100 alone would be 0 in whole numbers. The fraction
    // is dropped: 10 at 75 percent gives 7.
    return damages * p.damagePercent / 100;
}

Array<std::shared_ptr<CharacterData::Move>> moves(const Profile& p)
{
    using C = MoveConditionEnum;
    using S = StanceEnum;
    // Of the chain, only Punch1 answers the button by itself; the other two carry no button
    // condition and are reached through the links below, each open for the profile's frame window.
    auto punch1 = move("Punch1", C::pressX, S::stand);
    auto punch2 = move("Punch2", C::None, S::stand);
    auto punch3 = move("Punch3", C::None, S::stand);
    punch1->linkArray = Array<std::shared_ptr<CharacterData::Link>>{chain_link("Punch2", p.chainFirst, p.chainLast)};
    punch2->linkArray = Array<std::shared_ptr<CharacterData::Link>>{chain_link("Punch3", p.chainFirst, p.chainLast)};
    punch1->hitArray = hits(hit(scaled(p, 12), Fix(0x0400), Fix()));
    punch2->hitArray = hits(hit(scaled(p, 10), Fix(0x0400), Fix()));
    punch3->hitArray = hits(hit(scaled(p, 20), Fix(0x0800), Fix(0x4000)));  // the chain's end launches
    // Forward and attack: a kick that pushes away.
    auto kick = move("Kick", C::pressX, S::stand);
    // The kick shares its button and stance with Punch1; the held direction is what tells them
    // apart.
    kick->command = MoveCommandEnum::HoldForward;
    kick->hitArray = hits(hit(scaled(p, 16), Fix(0x2000), Fix()));
    auto jumpKick = move("JumpKick", C::pressX, S::air);
    jumpKick->hitArray = hits(hit(scaled(p, 12), Fix(0x1999), Fix()));
    // The special, paid with life: a charge that knocks down with a slam and a bounce.
    auto special = move("Special", C::pressY, S::stand);
    // A flat cost for all three fighters, so it weighs more on Vela's 100 life than on Brick's
    // 150.
    special->lifeCost = Fix::from_int(15);
    auto slam = hit(scaled(p, 25), Fix(0x1999), Fix(0x3333));
    slam->bounceCount = 2;
    slam->slamCount = 1;
    special->hitArray = hits(slam);
    // The star move, paid with half the fury gauge.
    auto fury = move("Fury", C::starMove, S::stand);
    fury->isFury = true;
    fury->furyCostCoef = Fix(0x8000);
    fury->hitArray = hits(hit(scaled(p, 40), Fix(0x2000), Fix(0x6000)));
    // The bat in hand: the attack button swings it overhead, striking with the bat's own blow.
    auto batSwing = weapon_move("BatSwing", WeaponTypeEnum::bat, "Punch3");
    return Array<std::shared_ptr<CharacterData::Move>>{kick, punch1, punch2, punch3, jumpKick, special, fury, batSwing};
}

std::shared_ptr<CharacterData> character(const Profile& p)
{
    auto fighter = std::make_shared<CharacterData>();
    fighter->spriteDataRef.set_Path(String(textures::animated_sprite_path(p.name)));
    fighter->portraitSpriteRef.set_Path(String(textures::portrait_path(p.name)));
    fighter->maxLife = Fix::from_int(p.maxLife);
    fighter->walkSpeed = FixVec2(p.walkSpeed, p.walkSpeed);
    fighter->runMaxSpeed = p.runMaxSpeed;
    fighter->displayName = String(p.displayName);
    fighter->moveArray = moves(p);
    return fighter;
}

// Both the skin's record and the menu entry's reference take their path from here, which keeps
// them in step.
std::string skin_path(const Profile& p)
{
    return textures::animated_sprite_path(p.name) + "_Alt";
}

// The alternate skin: the fighter's animated sprite with every layer
// tinted, drawing the same textures.
std::shared_ptr<AnimatedSpriteData> second_look(const textures::Art& sheet, const Profile& p)
{
    const std::string path = textures::animated_sprite_path(p.name);
    for (const sample_stage::Asset& asset : sheet.records) {
        if (asset.path != path) continue;
        // The clone must be deep: the unboxed pointer leads to the record the normal skin uses,
        // and tinting its layers in place would recolour that one too.
        auto skin = reflection::deep_clone(unbox<std::shared_ptr<AnimatedSpriteData>>(asset.record));
        // Multiplying lets each layer's own colour count in the result, where a plain assignment
        // would wipe it out.
        for (const auto& animation : skin->animationArray)
            for (auto& frame : animation->runtimeFrameArray)
                for (auto& layer : frame.drawingCommandArray) layer.color = layer.color * p.secondLook;
        return skin;
    }
    // Reached when no record has the expected path, for instance if the sheet began to file its
    // sprite under another name.
    throw std::logic_error("no animated sprite on the sheet of " + std::string(p.name));
}

}  // namespace

textures::Art art()
{
    textures::Art all;
    for (const Profile& p : profiles) {
        textures::Art sheet = textures::character_art(p.name, p.look);
        // The skin has to be made before the sheet is moved away on the next line; swapped, the
        // search would run over a moved-from list.
        all.records.push_back(sample_stage::asset<AnimatedSpriteData>(skin_path(p), second_look(sheet, p)));
        all.add(std::move(sheet));
        all.add(textures::portrait_art(p.name, p.look));
        all.records.push_back(sample_stage::asset<CharacterData>(p.path, character(p)));
    }
    return all;
}

Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playable_characters()
{
    Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playables(playableCount);
    for (int32_t i = 0; i < playableCount; ++i) {
        playables[i] = std::make_shared<MetaGameConfigData::PlayableCharacter>();
        playables[i]->set_Name(String(profiles[i].name));
        playables[i]->characterRef.set_Path(String(profiles[i].path));
        playables[i]->portraitRef.set_Path(String(textures::portrait_path(profiles[i].name)));
        playables[i]->menuId = 0;
        // The neighbours form a ring. Adding playableCount before the remainder keeps the first
        // index from going negative: with three fighters, index 0 gets 2 on its left and index 2
        // gets 0 on its right.
        playables[i]->menuLeftId = (i + playableCount - 1) % playableCount;
        playables[i]->menuRightId = (i + 1) % playableCount;
        auto skin = std::make_shared<MetaGameConfigData::AlternateSkin>();
        skin->skin.set_Path(String(skin_path(profiles[i])));
        playables[i]->alternateSkinArray = Array<std::shared_ptr<MetaGameConfigData::AlternateSkin>>{skin};
    }
    return playables;
}

}  // namespace fighters
